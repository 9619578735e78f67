/*
 * Runs the atlas tool as a separate process on folders of small SVG files and judges it by its
 * exit status, its printed text and the files it leaves. One test demands identical bytes from
 * identical sources, the other a failure that names the faulty file. Temporary folders keep the
 * runs apart.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the tool could not be started or did not exit normally, so a crash
// cannot pass for the expected exit status 1.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Run the atlas tool on a folder, capturing what it prints.
ToolRun RunTool(const fs::path& in, const fs::path& out, const std::string& name) {
    // Quotes keep paths with spaces whole, while the name goes in bare and must be a single plain
    // word. Error output is merged because the pipe carries standard output only.
    const std::string command = std::string(BLOCKTIME_ATLAS_TOOL) + " '" + in.string() + "' '" +
                                out.string() + "' " + name + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        run.output += buffer.data();
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code, so it has to be unpacked.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool starts.
    std::ofstream(file, std::ios::binary) << text;
}

constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="#ff0000"/></svg>)";

TEST(AtlasToolTest, BuildsTheSameBytesFromTheSameSources) {
    engine::TempDirectory in;
    engine::TempDirectory out;
    Write(in.path() / "b.svg", kSquare);
    Write(in.path() / "a.svg", kSquare);
    // Only b has a line here, so a must show the defaults. Although b.svg was written first, a is
    // placed at 0 and b at 22, which is a's width of 20 plus 2.
    Write(in.path() / "sprites.txt", "# comment\nb 0.5 0 4 4 2 2\n");
    ToolRun run = RunTool(in.path(), out.path() / "first", "set");
    ASSERT_EQ(run.status, 0) << run.output;
    run = RunTool(in.path(), out.path() / "second", "set");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string index = Read(out.path() / "first" / "set.atlas");
    EXPECT_EQ(index, Read(out.path() / "second" / "set.atlas"));
    EXPECT_EQ(Read(out.path() / "first" / "set.atlas.png"),
              Read(out.path() / "second" / "set.atlas.png"));
    EXPECT_NE(index.find("atlas 1 set.atlas.png 128 16\n"), std::string::npos) << index;
    EXPECT_NE(index.find("sprite a 0 0 20 10 0.5 0.5 0 0 0 0\n"), std::string::npos) << index;
    EXPECT_NE(index.find("sprite b 22 0 20 10 0.5 0 4 4 2 2\n"), std::string::npos) << index;
}

TEST(AtlasToolTest, FailsNamingTheFileThatIsWrong) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"", "broken.svg"},
        {"sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "sizeless.svg"},
        {"bad name.svg", kSquare, "bad name.svg"},
        {"sprites.txt", "ghost 0.5 0.5\n", "no SVG for 'ghost'"},
        {"sprites.txt", "ok 0.5\n", "sprites.txt:1"},
    };
    for (const Case& c : cases) {
        engine::TempDirectory in;
        engine::TempDirectory out;
        // A valid drawing is present in each case, which leaves the second file as the reason for
        // the failure.
        Write(in.path() / "ok.svg", kSquare);
        Write(in.path() / c.file, c.text);
        const ToolRun run = RunTool(in.path(), out.path(), "set");
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(out.path() / "set.atlas")) << c.file;
    }
}

}  // namespace
