// Reads any bytes as JSON text. A tree that reads writes, compact and indented, as text that
// reads back to the same tree (numbers as text, which is all JSON text keeps of them) and writes
// that same text again; it also writes to the binary node format and reads back exactly.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/util/Exceptions.h"
#include "framework/storage/JsonBinarySerializer.h"
#include "framework/storage/JsonSerializer.h"
#include "fuzz/FuzzTree.h"

using orvo::fuzz::FuzzTree;

namespace {

std::string Write(const orvo::JsonNodePtr& tree, bool compact) {
    orvo::JsonSerializer writer;
    std::ostringstream out;
    writer.Serialize(out, tree.get(), compact);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orvo::JsonNodePtr tree;
    try {
        tree = orvo::JsonSerializer::Parse(text);
    } catch (const engine::FormatException&) {
        return 0;
    } catch (const engine::ArgumentException&) {  // a duplicate key
        return 0;
    }
    FuzzTree::CheckUtf8(tree.get());

    for (const bool compact : {true, false}) {
        const std::string what = compact ? "compact text" : "indented text";
        const std::string written =
            FuzzTree::Must("writing " + what, [&] { return Write(tree, compact); });
        const orvo::JsonNodePtr reread =
            FuzzTree::Must("reading " + what, [&] { return orvo::JsonSerializer::Parse(written); });
        FuzzTree::CheckSame(tree.get(), reread.get(), what, FuzzTree::Match::AsText);
        if (Write(reread, compact) != written)
            FuzzTree::Fail(what + ": rewriting changed the text");
    }

    const std::string bytes = FuzzTree::Must("writing the binary node format", [&] {
        return orvo::JsonBinarySerializer::ToBytes(tree.get());
    });
    const orvo::JsonNodePtr reread = FuzzTree::Must("reading the binary node format", [&] {
        return orvo::JsonBinarySerializer::FromBytes(bytes);
    });
    FuzzTree::CheckSame(tree.get(), reread.get(), "binary node format");
    return 0;
}
