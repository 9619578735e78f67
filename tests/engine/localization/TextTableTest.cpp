/*
 * Checks how language tables are read: Parse turns a string into keys and texts and lists what it
 * skipped or repaired, and Load does the same for a file or gives an error instead of a table.
 * Damage in a line is a problem that leaves the rest usable, while an unreadable or oversized file
 * yields no table at all. The limits on file size, line length, entries and listed problems are
 * tested at or just past their edges.
 */
#include "engine/localization/TextTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace engine {
namespace {

// Copies the table into a map so that a whole table can be compared at once, extra keys included.
// Find is dereferenced unchecked because the keys come from the table itself.
std::map<std::string, std::string> Texts(const TextTable& table) {
    std::map<std::string, std::string> texts;
    for (const std::string& key : table.Keys())
        texts[key] = *table.Find(key);
    return texts;
}

TEST(TextTableTest, ReadsTextsAndReportsWhatItSkipsOrRepairs) {
    struct Case {
        std::string contents;
        std::map<std::string, std::string> texts;
        std::vector<std::string> problems;  // each must appear in the problem with its index
    };
    // A line splits at its first '=', so "b=y=z" gives "y=z", and "c =" is a valid empty text. The
    // byte order mark has its own literal because the hex escape would otherwise swallow the
    // following 'a'. In "c:\path\" neither backslash starts a known escape, so both stay and each
    // is reported.
    const Case cases[] = {
        {"# a comment\n\n  a = x  \r\nb=y=z\n\t# indented comment\nc =",
         {{"a", "x"}, {"b", "y=z"}, {"c", ""}},
         {}},
        {"\xEF\xBB\xBF"
         "a.b-c_9 = 1",
         {{"a.b-c_9", "1"}},
         {}},
        {"a = one\\ntwo\\t\\\\", {{"a", "one\ntwo\t\\"}}, {}},
        {"a = c:\\path\\", {{"a", "c:\\path\\"}}, {"line 1: a backslash", "line 1: a backslash"}},
        {"a = \xC3( ok", {{"a", "\xEF\xBF\xBD( ok"}}, {"line 1: malformed UTF-8"}},
        {"a = Привет", {{"a", "Привет"}}, {}},
        {"no equals\nbad key = x\n= x\nk\xFF = y\n" + std::string(129, 'k') + " = z",
         {},
         {"line 1: no '='", "line 2: the key", "line 3: the key", "line 4: the key",
          "line 5: the key"}},
        {"a = 1\na = 2", {{"a", "1"}}, {"line 2: the key 'a' appears again; the first text stays"}},
        {"a = " + std::string(5000, 'x') + "\nb = 2", {{"b", "2"}}, {"line 1: longer than 4096"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const TextTable table = TextTable::Parse(c.contents, problems);
        EXPECT_EQ(Texts(table), c.texts) << "case " << index;
        // Stops the test on a mismatch, since the loop below indexes both lists with the same i.
        ASSERT_EQ(problems.size(), c.problems.size()) << "case " << index;
        for (std::size_t i = 0; i < problems.size(); ++i) {
            EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos)
                << "case " << index << ": " << problems[i];
        }
        ++index;
    }
}

TEST(TextTableTest, CountsAndProblemListsAreBounded) {
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many.append("k").append(std::to_string(i)).append(" = t\n");
    std::vector<std::string> problems;
    TextTable table = TextTable::Parse(many, problems);
    // 5000 lines leave 904 over the limit of 4096, yet they cause one problem, at the first line
    // that does not fit, not 904.
    EXPECT_EQ(table.size(), TextTable::kMaxEntries);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("line 4097: more than 4096 texts"), std::string::npos);

    std::string bad;
    for (int i = 0; i < 30; ++i)
        bad += "broken line\n";
    problems.clear();
    table = TextTable::Parse(bad, problems);
    // 30 bad lines with 10 summed up in the last entry means 20 are listed, so the list holds 21.
    ASSERT_EQ(problems.size(), TextTable::kMaxListedProblems + 1);
    EXPECT_EQ(problems.back(), "10 more problems");
}

TEST(TextTableTest, LoadRefusesWhatIsNoFileOrTooLarge) {
    TempDirectory dir;
    // Writes the file and returns its path, so building the case table below also creates the
    // files it names.
    const auto write = [&](const std::string& name, const std::string& contents) {
        std::ofstream(dir.path() / name, std::ios::binary) << contents;
        return (dir.path() / name).string();
    };
    struct Case {
        std::string path;
        const char* error;  // empty: loads
    };
    // The size limit is inclusive: a file of exactly kMaxFileBytes loads and one byte more is
    // refused. A folder gives the same error as an absent file.
    const Case cases[] = {
        {write("ok.lang", "a = 1"), ""},
        {write("limit.lang", std::string(TextTable::kMaxFileBytes, '\n')), ""},
        {write("big.lang", std::string(TextTable::kMaxFileBytes + 1, '\n')), "larger than"},
        {(dir.path() / "absent.lang").string(), "not a readable file"},
        {dir.path().string(), "not a readable file"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::vector<std::string> problems;
        const auto table = TextTable::Load(c.path, error, problems);
        // For files that should load, this is the check that decides, because the empty expected
        // error is found in any string.
        EXPECT_EQ(table.has_value(), std::string(c.error).empty()) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
    }
}

}  // namespace
}  // namespace engine
