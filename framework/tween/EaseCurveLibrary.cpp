/*
 * Shares one library asset between callers and keeps its named curves in an ordered list. Lookups
 * by name scan that list, while access by index passes CheckIndex first.
 */
#include "framework/tween/EaseCurveLibrary.h"

#include <algorithm>

#include "engine/resource/Resources.h"
#include "engine/util/Exceptions.h"

namespace orvo {

std::shared_ptr<EaseCurveLibrary> EaseCurveLibrary::Instance() {
    // Held weakly: the resource cache owns the asset, and an unloaded library is loaded again.
    static std::weak_ptr<EaseCurveLibrary> instance;
    std::shared_ptr<EaseCurveLibrary> library = instance.lock();
    if (!library) {
        library = engine::Resources::Load<EaseCurveLibrary>(kResourcePath);
        // When the load yields null, the weak reference stays empty and the next call tries again.
        instance = library;
    }
    return library;
}

void EaseCurveLibrary::Add(std::shared_ptr<NamedCurve> entry) {
    // Null entries are dropped because Find dereferences each entry without a check.
    if (entry) entries_.push_back(std::move(entry));
}

bool EaseCurveLibrary::Remove(const NamedCurve& entry) {
    // Matches by address, not by name: another entry with the same name stays.
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const auto& e) { return e.get() == &entry; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void EaseCurveLibrary::RemoveAt(int index) {
    CheckIndex(index);
    entries_.erase(entries_.begin() + index);
}

NamedCurve& EaseCurveLibrary::operator[](int index) const {
    CheckIndex(index);
    return *entries_[static_cast<std::size_t>(index)];
}

// With duplicate names the entry added first wins. The returned pointer does not own the entry.
NamedCurve* EaseCurveLibrary::Find(std::string_view name) const {
    for (const auto& entry : entries_) {
        if (entry->name == name) return entry.get();
    }
    return nullptr;
}

// With 3 entries, 0 to 2 pass; an empty library rejects every index, as 0 >= 0 holds.
void EaseCurveLibrary::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) {
        throw engine::ArgumentOutOfRangeException("EaseCurveLibrary: index " +
                                                  std::to_string(index) + " outside 0.." +
                                                  std::to_string(Count() - 1));
    }
}

}  // namespace orvo
