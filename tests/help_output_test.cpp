// --help and --version whose text cannot be written: every installed program, run with
// standard output on /dev/full or closed, exits non-zero with one line on standard
// error. The menu programs read no arguments: they run their menu (a batch here), whose
// output fails the same way.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

using glimra::testing::RunResult;
using glimra::testing::TempDir;

// glimra-pipe and glimra-assist, the menu program glimra-pipe runs, and every strategy
// program the build registered.
std::vector<std::string> programs() {
    std::vector<std::string> names = {"glimra-pipe", "glimra-pipe-menu", "glimra-assist"};
    std::ifstream registered(GLIMRA_BUILD_DIR "/strategy-programs.txt");
    for (std::string name; std::getline(registered, name);) {
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

TEST(HelpAndVersion, ThatCannotBeWrittenFailWithOneLine) {
    const std::vector<std::string> names = programs();
    ASSERT_GT(names.size(), 4U) << "no registered strategy program listed";
    TempDir dir;
    dir.writeDictionary({"crane", "slate", "plumb"});
    for (const std::string& name : names) {
        const std::string exe = GLIMRA_BUILD_DIR "/" + name;
        for (const std::string option : {"--help", "--version"}) {
            const RunResult full = glimra::testing::runProgramWritingTo(exe, dir.path(), "y\n", "/dev/full", 120, {option});
            const RunResult closed = glimra::testing::runProgramWith(
                "/bin/sh", {"-c", "exec \"$0\" \"$@\" >&-", exe, option}, dir.path(), "y\n", 120);
            for (const auto& [how, run] : {std::pair<const char*, const RunResult&>{"/dev/full", full},
                                           std::pair<const char*, const RunResult&>{"closed", closed}}) {
                std::string what = name;
                what.append(" ").append(option).append(" with standard output ").append(how);
                EXPECT_FALSE(run.timedOut) << what;
                EXPECT_GT(run.exitCode, 0) << what << ": " << run.err;
                EXPECT_EQ(run.err.rfind(name + ": ", 0), 0U) << what << ": " << run.err;
                EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << ": not one line: " << run.err;
            }
        }
    }
}

// The scripts' usage too: bash reports the failed write; the status must say so.
TEST(HelpAndVersion, ScriptsWhoseUsageCannotBeWrittenFail) {
    TempDir dir;
    for (const char* script : {"run.sh", "score.sh", "test.sh", "web.sh", "fuzz.sh", "make-dictionary.sh"}) {
        const std::string path = std::string(GLIMRA_SOURCE_DIR "/scripts/") + script;
        for (const char* redirect : {">/dev/full", ">&-"}) {
            const RunResult run = glimra::testing::runProgramWith(
                "/bin/sh", {"-c", std::string("exec bash \"$0\" --help ") + redirect, path}, dir.path(), "", 60);
            EXPECT_FALSE(run.timedOut) << script << redirect;
            EXPECT_GT(run.exitCode, 0) << script << " --help " << redirect << ": " << run.err;
        }
    }
}

}  // namespace
