// Reads any bytes as a language folder's string table. Whatever it keeps must be bounded and
// valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzTree.h"
#include "native/JsonText.h"
#include "native/StringsFile.h"

using native::StringsFile;
using orvo::fuzz::FuzzTree;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto table = StringsFile::Parse(text, &error);
    if (!table) {
        if (error.empty()) FuzzTree::Fail("a refused table names no problem");
        return 0;
    }
    if (table->size() > StringsFile::kMaxEntries) FuzzTree::Fail("more entries than allowed");
    for (const auto& [key, value] : *table) {
        if (!native::IsValidUtf8(key) || !native::IsValidUtf8(value))
            FuzzTree::Fail("a kept text is not UTF-8");
        // An escape grows a text by at most four bytes past the bound it is checked at.
        if (key.size() > StringsFile::kMaxTextBytes + 4 ||
            value.size() > StringsFile::kMaxTextBytes + 4)
            FuzzTree::Fail("a kept text is longer than allowed");
    }
    return 0;
}
