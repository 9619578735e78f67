/*
 * Runs the built game as a child process and judges it by exit status and printed text.
 * RunBlocktime forks, redirects both output streams into a pipe, reads until the child closes it
 * or 60 seconds pass, and can send a signal once a given text appears. The tests cover normal
 * runs, bad command lines, scene choice, quit signals, escaped terminal text and screenshots. Exit
 * status 0 means a proper end, 2 a refused command line or start setting, and 1 a screenshot that
 * could not be written.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// The defaults describe a failed run, so a pipe that cannot be created also reads as status -1
// with no output.
struct RunResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string output;
};

// Run the built game with the arguments, collecting stdout and stderr together. When
// `signalAfter` is set, send the signal once that text has appeared in the output.
RunResult RunBlocktime(const std::vector<std::string>& args, const std::string& signalAfter = {},
                       int signalNumber = SIGTERM) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        // After dup2 the child holds the pipe through stdout and stderr, so the original
        // descriptors are closed and do not leak into the game.
        close(pipeFds[0]);
        close(pipeFds[1]);
        // execv wants pointers to non-const char and a null at the end. The strings belong to
        // args, which outlives the call.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(BLOCKTIME_EXECUTABLE));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(BLOCKTIME_EXECUTABLE, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, which exit would run and flush a second time; 127 is the shell's
        // status for a command not found.
        _exit(127);
    }
    // The parent must drop its write end, or read would not report end of file after the child
    // exits.
    close(pipeFds[1]);
    RunResult result;
    bool signalled = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // The short timeout brings the loop back to the deadline check even when the child prints
        // nothing.
        if (poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
        // Searches everything collected so far, not just the last chunk, as the text may be split
        // between two reads. The flag keeps the signal to a single send.
        if (!signalled && !signalAfter.empty() &&
            result.output.find(signalAfter) != std::string::npos) {
            kill(pid, signalNumber);
            signalled = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    // A child still running at the deadline would block waitpid, so it is killed first; its status
    // then comes out as -1. Waiting also reaps the child, so no zombie remains.
    if (std::chrono::steady_clock::now() >= deadline) kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class BlocktimeExecutableTest : public ::testing::Test {
  protected:
    // Must stay declared before dataDir_, whose initializer reads its path.
    engine::TempDirectory temp_{"blocktime-e2e"};
    // Not made yet: the game creates it.
    const fs::path dataDir_ = temp_.path() / "data";
};

TEST_F(BlocktimeExecutableTest, HeadlessRunsTheFramesAndExitsZero) {
    const RunResult r =
        RunBlocktime({"--headless", "--frames", "3", "--seed", "7", "--data-dir", dataDir_});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("OnApplicationQuit sent after 3 frames"), std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::is_directory(dataDir_)) << "the data folder is created at start";
}

TEST_F(BlocktimeExecutableTest, BadCommandLinesPrintUsageAndExitTwo) {
    // An unknown option, a malformed number, a missing value, and a well-formed line naming a
    // scene that does not exist: all end the same way.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--headless", "--frames", "many"},
        {"--seed"},
        {"--headless", "--frames", "1", "--scene", "NoSuchScene"},
    };
    for (const auto& args : cases) {
        const RunResult r = RunBlocktime(args);
        EXPECT_EQ(r.status, 2) << args[0] << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: blocktime"), std::string::npos) << r.output;
    }
    // Asking for help prints the same usage text but counts as success.
    const RunResult help = RunBlocktime({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: blocktime"), std::string::npos);
}

// The game opens its start scene itself, the named one when the command line gives a name.
TEST_F(BlocktimeExecutableTest, StartsInTheNamedSceneOrTheStartScreen) {
    for (const std::vector<std::string>& scene :
         {std::vector<std::string>{}, std::vector<std::string>{"--scene", "Start"}}) {
        // The run without a scene and the one naming Start expect the same output, since Start is
        // also the default.
        std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", dataDir_};
        args.insert(args.end(), scene.begin(), scene.end());
        const RunResult r = RunBlocktime(args);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("GameApp: started, opening Start"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("StartScreen: ready"), std::string::npos) << r.output;
    }
}

// Ctrl-C, kill and a closed terminal (SIGHUP) all quit through OnApplicationQuit and exit 0,
// instead of ending the process before anything is saved.
TEST_F(BlocktimeExecutableTest, HeadlessQuitsCleanlyOnEachQuitSignal) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        // Without --frames the game runs until the signal. Waiting for "running headless" matters:
        // a signal arriving before the game handles it would end the process and give status -1.
        const RunResult r =
            RunBlocktime({"--headless", "--data-dir", dataDir_}, "running headless", number);
        EXPECT_EQ(r.status, 0) << "signal " << number << "\n" << r.output;
        EXPECT_NE(r.output.find("quitting on signal " + std::to_string(number)), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("OnApplicationQuit sent after"), std::string::npos) << r.output;
    }
}

TEST_F(BlocktimeExecutableTest, DoubleDashEndsTheOptions) {
    const RunResult ok =
        RunBlocktime({"--headless", "--frames", "1", "--data-dir", dataDir_, "--"});
    EXPECT_EQ(ok.status, 0) << ok.output;
    // After "--" the text --frames is a plain argument, which the game refuses by name.
    const RunResult after = RunBlocktime({"--headless", "--", "--frames", "1"});
    EXPECT_EQ(after.status, 2) << after.output;
    EXPECT_NE(after.output.find("unexpected argument '--frames'"), std::string::npos)
        << after.output;
}

// Text from the command line that would retitle and clear the terminal is printed escaped.
TEST_F(BlocktimeExecutableTest, CommandLineTextIsPrintedEscaped) {
    // The first sequence sets the window title and the second clears the screen. The expected text
    // has doubled backslashes because the output must contain a literal backslash, x and two hex
    // digits.
    const std::string hostile = "\x1B]2;owned\x07\x1B[2J";
    const std::string shown = "\\x1B]2;owned\\x07\\x1B[2J";
    const fs::path file = temp_.path() / "file";
    { std::ofstream(file) << "not a folder"; }
    // The text arrives by four routes: a scene name, a number, a folder path and an option. The
    // path case fails because its parent is a regular file, so the text comes back in a folder
    // error.
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--frames", "1", "--data-dir", dataDir_, "--scene", hostile},
        {"--headless", "--frames", hostile},
        {"--headless", "--data-dir", (file / hostile).string()},
        {hostile},
    };
    for (const auto& args : cases) {
        const RunResult r = RunBlocktime(args);
        EXPECT_EQ(r.status, 2) << args.back();
        // Finding the escaped form is not enough; no raw escape or bell byte may appear anywhere
        // in the output.
        EXPECT_EQ(r.output.find_first_of("\x1B\x07"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(shown), std::string::npos) << r.output;
    }
}

// A screenshot the disk cannot take fails the run instead of being reported as written.
TEST_F(BlocktimeExecutableTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // On Linux, /dev/full opens normally but fails each write with "no space left", so the error
    // shows up while writing, not on opening.
    const RunResult full = RunBlocktime(
        {"--headless", "--frames", "2", "--data-dir", dataDir_, "--screenshot", "/dev/full"});
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_NE(full.output.find("'/dev/full' cannot be written"), std::string::npos) << full.output;
    EXPECT_EQ(full.output.find("screenshot written"), std::string::npos) << full.output;

    const fs::path shot = temp_.path() / "shot.png";
    const RunResult ok = RunBlocktime(
        {"--headless", "--frames", "2", "--data-dir", dataDir_, "--screenshot", shot.string()});
    EXPECT_EQ(ok.status, 0) << ok.output;
    // Stops the test here if the file is missing, as file_size would throw.
    ASSERT_TRUE(fs::exists(shot)) << ok.output;
    EXPECT_GT(fs::file_size(shot), 0u);
}

TEST_F(BlocktimeExecutableTest, WindowQuitsCleanlyOnSigterm) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no display";
    // No --headless here, so this run needs a display. The default signal is SIGTERM, number 15 in
    // the expected message.
    const RunResult r = RunBlocktime({"--data-dir", dataDir_}, "window open");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("quitting on signal 15"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("OnApplicationQuit sent"), std::string::npos) << r.output;
}

}  // namespace
