// Loads any bytes through FileStorage from a real folder: the first byte chooses the serializer
// (bit 0: JSON text, else the binary node format) and which copies exist (bit 1: main, bit 2:
// backup), the second where the rest splits into the main and the backup copy. The load must
// give what the serializer reads from the first copy that reads, or nothing when none does; what
// it gives saves and loads back as the same tree.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/util/Exceptions.h"
#include "framework/storage/FileStorage.h"
#include "framework/storage/JsonBinarySerializer.h"
#include "framework/storage/JsonSerializer.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzTree.h"

using orvo::FileStorage;
using orvo::fuzz::FuzzFolder;
using orvo::fuzz::FuzzTree;

namespace {

const std::string kName = "fuzz.dat";
// What the serializer reads from the bytes; nothing when it refuses them. Only the refusals a
// reader promises are expected; anything else it raises is a fault and escapes.
std::optional<orvo::JsonNodePtr> ReadDirectly(orvo::NodeSerializer& serializer,
                                              std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    try {
        return serializer.Deserialize(in);
    } catch (const engine::FormatException&) {
    } catch (const engine::EndOfStreamException&) {
    } catch (const engine::ArgumentException&) {
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    FuzzFolder::UseAsDataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t flags = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t split = rest.size() * data[1] / 255;
    const std::string_view mainBytes = rest.substr(0, split);
    const std::string_view backupBytes = rest.substr(split);
    orvo::JsonSerializer text;
    orvo::JsonBinarySerializer binary;
    orvo::NodeSerializer& serializer =
        (flags & 1) != 0 ? static_cast<orvo::NodeSerializer&>(text) : binary;
    const bool hasMain = (flags & 2) != 0;
    const bool hasBackup = (flags & 4) != 0;

    FuzzFolder::LayCopies(kName, hasMain, mainBytes, hasBackup, backupBytes);

    std::optional<orvo::JsonNodePtr> expected;
    if (hasMain) expected = ReadDirectly(serializer, mainBytes);
    if (!expected && hasBackup) expected = ReadDirectly(serializer, backupBytes);

    orvo::JsonNodePtr loaded;
    bool read = false;
    const bool ok = FileStorage::Load(kName, [&](orvo::CommitStream& stream) {
        loaded = serializer.Deserialize(stream);
        read = true;
    });
    if (read != expected.has_value())
        FuzzTree::Fail("the load and a direct read disagree on whether a copy reads");
    if (ok != (read || (!hasMain && !hasBackup)))
        FuzzTree::Fail("the load reported " + std::string(ok ? "success" : "failure"));
    if (!read) return 0;
    FuzzTree::CheckSame(expected->get(), loaded.get(), "load against a direct read");
    FuzzTree::CheckUtf8(loaded.get());

    FuzzTree::Must("saving what was loaded",
                   [&] { FileStorage::SaveNode(kName, loaded.get(), &serializer); });
    if (loaded == nullptr) {
        // Saving a null tree deletes the copies.
        if (FileStorage::Exists(kName)) FuzzTree::Fail("saving a null tree left a copy");
        return 0;
    }
    // JSON text keeps numbers only as text (see the JSON text target).
    FuzzTree::CheckSame(loaded.get(), FileStorage::LoadNode(kName, &serializer).get(),
                        "save and load",
                        (flags & 1) != 0 ? FuzzTree::Match::AsText : FuzzTree::Match::Exact);
    return 0;
}
