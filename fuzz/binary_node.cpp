// Reads any bytes as the binary node format. A tree that reads writes back to bytes that read to
// the same tree.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonBinarySerializer.h"
#include "fuzz/FuzzTree.h"

using orvo::fuzz::FuzzTree;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    orvo::JsonNodePtr tree;
    try {
        tree = orvo::JsonBinarySerializer::FromBytes(bytes);
    } catch (const engine::FormatException&) {
        return 0;
    } catch (const engine::EndOfStreamException&) {
        return 0;
    } catch (const engine::ArgumentException&) {  // a duplicate key
        return 0;
    }
    FuzzTree::CheckUtf8(tree.get());
    const std::string written =
        FuzzTree::Must("writing", [&] { return orvo::JsonBinarySerializer::ToBytes(tree.get()); });
    const orvo::JsonNodePtr reread = FuzzTree::Must(
        "reading what was written", [&] { return orvo::JsonBinarySerializer::FromBytes(written); });
    FuzzTree::CheckSame(tree.get(), reread.get(), "binary node format");
    return 0;
}
