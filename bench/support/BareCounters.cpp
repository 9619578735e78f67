/*
 * Builds the objects for the dispatch baseline in two layouts: separate heap blocks, or one block
 * with a chosen object size. The size is a run-time number but a template argument of the class,
 * so PlaceSized matches it against a compile-time list.
 */
#include "bench/support/BareCounters.h"

#include <benchmark/benchmark.h>

#include <new>
#include <stdexcept>
#include <utility>

namespace bench {
namespace {

struct BareCounter : BareBase {
    int count = 0;
    void Update() override { benchmark::DoNotOptimize(++count); }
};

template <std::size_t Bytes>
struct SizedCounter : BareBase {
    // Padding that brings the object to Bytes. With an 8-byte base and a 4-byte int, 24 leaves 12.
    std::byte state[Bytes - sizeof(BareBase) - sizeof(int)];
    int count = 0;
    void Update() override { benchmark::DoNotOptimize(++count); }
};

template <std::size_t Bytes>
void Place(std::byte* storage, int count, std::vector<BareBase*>& objects) {
    static_assert(sizeof(SizedCounter<Bytes>) == Bytes);
    for (int i = 0; i < count; ++i)
        objects.push_back(new (storage + static_cast<std::size_t>(i) * Bytes) SizedCounter<Bytes>);
}

template <std::size_t... Steps>
void PlaceSized(std::size_t bytes, std::byte* storage, int count, std::vector<BareBase*>& objects,
                std::index_sequence<Steps...>) {
    // Steps 0 to 29 give 24 to 256; the fold stops at the first match.
    const bool placed =
        ((bytes == 24 + 8 * Steps ? (Place<24 + 8 * Steps>(storage, count, objects), true)
                                  : false) ||
         ...);
    if (!placed) throw std::invalid_argument("SizedCounters: unsupported size");
}

}  // namespace

std::vector<std::unique_ptr<BareBase>> MakeBareCounters(int count) {
    std::vector<std::unique_ptr<BareBase>> objects;
    for (int i = 0; i < count; ++i)
        objects.push_back(std::make_unique<BareCounter>());
    return objects;
}

SizedCounters::SizedCounters(int count, std::size_t bytes)
    : storage_(new std::byte[static_cast<std::size_t>(count) * bytes]) {
    PlaceSized(bytes, storage_.get(), count, objects_, std::make_index_sequence<30>());
}

SizedCounters::~SizedCounters() {
    // Placement new needs explicit destructor calls; storage_ frees the block afterwards.
    for (BareBase* object : objects_)
        object->~BareBase();
}

}  // namespace bench
