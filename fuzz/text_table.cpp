// Reads any bytes as a culture's text table. Whatever it keeps must hold the table's promises:
// valid keys, valid UTF-8 texts, the entry bound, and problems listed within their bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/TextTable.h"
#include "engine/util/Utf8.h"
#include "fuzz/FuzzTree.h"

using orvo::fuzz::FuzzTree;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzTree::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    const engine::TextTable table = engine::TextTable::Parse(contents, problems);
    if (table.size() > engine::TextTable::kMaxEntries) FuzzTree::Fail("more texts than allowed");
    if (problems.size() > engine::TextTable::kMaxListedProblems + 1)
        FuzzTree::Fail("more problems listed than allowed");
    for (const std::string& key : table.Keys()) {
        if (!engine::TextTable::IsValidKey(key)) FuzzTree::Fail("an invalid key was kept");
        const std::string* text = table.Find(key);
        if (text == nullptr) FuzzTree::Fail("a listed key finds no text");
        if (!engine::Utf8::IsValid(*text)) FuzzTree::Fail("a text is not valid UTF-8");
        if (text->size() > engine::TextTable::kMaxLineBytes * 4)
            FuzzTree::Fail("a text longer than its line");
    }
    return 0;
}
