// glimra-solver's batch run on word lists unlike English: its search is bounded by its
// work, so every such batch ends, and every word is either found or reported not found.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>

#include "process.h"

namespace {

using namespace glimra::testing;

struct Report {
    int tests = -1;
    int found = -1;
    int results = 0;  // "Well-Done!" and "Sorry." lines
};

Report readReport(const std::string& out) {
    Report report;
    std::smatch m;
    if (std::regex_search(out, m, std::regex("Out of ([0-9]+) 5-letter secret words, you found ([0-9]+) "))) {
        report.tests = std::stoi(m[1]);
        report.found = std::stoi(m[2]);
    }
    for (std::size_t at = 0; (at = out.find("\n\x1b[", at)) != std::string::npos; ++at) {
        const std::string_view rest(out.data() + at + 6, 12);
        if (rest.substr(0, 10) == "Well-Done!" || rest.substr(0, 6) == "Sorry.") ++report.results;
    }
    return report;
}

// Tokens of five bytes of any value but white space, from a fixed generator.
std::string randomBytes(std::size_t tokens) {
    std::string text;
    std::uint32_t state = 12345;
    for (std::size_t t = 0; t < tokens; ++t) {
        for (int i = 0; i < 5; ++i) {
            char c;
            do {
                state = state * 1664525u + 1013904223u;
                c = static_cast<char>(state >> 24);
            } while (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f');
            text += c;
        }
        text += '\n';
    }
    return text;
}

// Every word "aab" followed by two letters: the first three places never tell words apart.
std::string sharedPrefix() {
    std::string text;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b) text += std::string("aab") + a + b + "\n";
    return text;
}

TEST(SolverBatch, EndsOnUnusualWordLists) {
    const std::pair<const char*, std::string> lists[] = {{"random bytes", randomBytes(400)},
                                                         {"a shared prefix", sharedPrefix()}};
    for (const auto& [name, text] : lists) {
        const TempDir dir;
        dir.writeFile("dictionary.txt", text);
        const RunResult result = runProgram(GLIMRA_SOLVER_EXE, dir.path(), "y\n", 600);
        ASSERT_FALSE(result.timedOut) << name;
        EXPECT_EQ(result.exitCode, 0) << name << result.err;
        const Report report = readReport(result.out);
        const int words = name == std::string("a shared prefix") ? 676 : 400;
        EXPECT_EQ(report.tests, words) << name;
        EXPECT_EQ(report.results, words) << name;
        EXPECT_GT(report.found, 0) << name;
        EXPECT_LE(report.found, words) << name;
    }
}

}  // namespace
