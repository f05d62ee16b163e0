// The strength signatures: the batch of glimra-solver and the self-play of glimra-assist
// over the shipped dictionary must give exactly the figures the README documents. A
// change that moves them fails here until the README and these figures are updated,
// with the reason, together.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <regex>
#include <vector>

#include "process.h"

namespace {

using namespace glimra::testing;
using Histogram = std::map<int, int>;  // tries -> words

struct Signature {
    long long total;
    Histogram histogram;
};

// glimra-solver, the program's own clue functions, batch run from the menu.
const Signature kSolverBatch = {17351, {{1, 1}, {2, 70}, {3, 1724}, {4, 2363}, {5, 470}, {6, 37}, {7, 2}}};
// glimra-assist playing its own recommendations against every word, counted colours.
const Signature kAssistNormal = {17329, {{1, 1}, {2, 70}, {3, 1722}, {4, 2386}, {5, 450}, {6, 38}}};
// Hard mode opens with the book's `splat` (book-assist-hard.txt): 31 games past six, not 39.
const Signature kAssistHard = {18297, {{1, 1}, {2, 138}, {3, 1354}, {4, 2168}, {5, 785}, {6, 190}, {7, 27},
                                       {8, 4}}};

// glimra-assist on the shipped tiers, every word of every tier the secret in turn, normal
// mode: the games of each tier's secrets.
const std::vector<Signature> kAssistTiers = {
    {17340, {{1, 1}, {2, 58}, {3, 1746}, {4, 2368}, {5, 451}, {6, 43}}},
    {8632, {{2, 14}, {3, 367}, {4, 1089}, {5, 520}, {6, 90}, {7, 1}}},
    {21191, {{2, 11}, {3, 447}, {4, 1854}, {5, 1697}, {6, 617}, {7, 31}, {8, 1}}},
    {28048, {{2, 3}, {3, 492}, {4, 2272}, {5, 2319}, {6, 893}, {7, 59}, {8, 14}}}};
// The same in hard mode, the tiers played one after the other: 30 shipped words past six,
// against 31 on the shipped words alone (docs/assistant.md).
const std::vector<Signature> kAssistHardTiers = {
    {18433, {{1, 1}, {2, 136}, {3, 1307}, {4, 2153}, {5, 827}, {6, 213}, {7, 26}, {8, 4}}},
    {9148, {{2, 12}, {3, 276}, {4, 977}, {5, 593}, {6, 157}, {7, 49}, {8, 15}, {9, 2}}},
    {23098, {{2, 11}, {3, 320}, {4, 1411}, {5, 1673}, {6, 834}, {7, 253}, {8, 102}, {9, 36}, {10, 12}, {11, 3},
             {12, 1}, {13, 1}, {14, 1}}},
    {30692, {{2, 9}, {3, 308}, {4, 1626}, {5, 2274}, {6, 1227}, {7, 429}, {8, 118}, {9, 46}, {10, 12}, {11, 3}}}};

long long totalOf(const Histogram& histogram) {
    long long total = 0;
    for (const auto& [tries, words] : histogram) total += static_cast<long long>(tries) * words;
    return total;
}

TEST(Signature, SolverBatchOverTheShippedDictionary) {
    const TempDir dir;
    dir.writeFile("dictionary.txt", readFile(GLIMRA_DICTIONARY));
    const RunResult result = runProgram(GLIMRA_SOLVER_EXE, dir.path(), "y\n", 1200);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Histogram histogram;
    const std::regex won("You guessed the secret word [^ ]+ in ([0-9]+) tries");
    for (auto it = std::sregex_iterator(result.out.begin(), result.out.end(), won); it != std::sregex_iterator();
         ++it) {
        ++histogram[std::stoi((*it)[1])];
    }
    EXPECT_EQ(histogram, kSolverBatch.histogram);
    EXPECT_EQ(totalOf(histogram), kSolverBatch.total);
    EXPECT_NE(result.out.find("you found 4667 secret words"), std::string::npos);
}

Histogram histogramOf(const std::string& text) {
    Histogram histogram;
    const std::regex pair("([0-9]+):([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator(); ++it) {
        histogram[std::stoi((*it)[1])] = std::stoi((*it)[2]);
    }
    return histogram;
}

Histogram selfPlayHistogram(const std::string& out) {
    std::smatch line;
    if (!std::regex_search(out, line, std::regex("\ntries: ([^\n]*)\n"))) return {};
    return histogramOf(line[1]);
}

TEST(Signature, AssistSelfPlayOverTheShippedDictionary) {
    const TempDir dir;
    for (const auto& [mode, expected] : {std::pair<std::string, Signature>{"", kAssistNormal}, {"--hard", kAssistHard}}) {
        std::vector<std::string> args = {"--dictionary", GLIMRA_DICTIONARY};
        if (!mode.empty()) args.push_back(mode);
        const RunResult result = runProgramWith(GLIMRA_SELFPLAY_EXE, args, dir.path(), "", 1200);
        ASSERT_EQ(result.exitCode, 0) << mode << result.err;
        EXPECT_EQ(selfPlayHistogram(result.out), expected.histogram) << mode << "\n" << result.out;
        EXPECT_NE(result.out.find("\ntotal tries: " + std::to_string(expected.total) + "\n"), std::string::npos)
            << mode << "\n" << result.out;
        EXPECT_NE(result.out.find("\nnot found: 0\n"), std::string::npos) << mode;
    }
}

TEST(Signature, AssistSelfPlayOverTheShippedTiers) {
    const TempDir dir;
    const std::string source = GLIMRA_DICTIONARY;
    const std::string stem = source.substr(0, source.size() - 4);
    for (const auto& [mode, expected] : {std::pair{std::string(), &kAssistTiers}, {std::string("--hard"), &kAssistHardTiers}}) {
        std::vector<std::string> args = {"--tiers", source, stem + "-large.txt", stem + "-huge.txt", stem + "-insane.txt"};
        if (!mode.empty()) args.push_back(mode);
        const RunResult result = runProgramWith(GLIMRA_SELFPLAY_EXE, args, dir.path(), "", 1200);
        ASSERT_EQ(result.exitCode, 0) << mode << result.err;
        EXPECT_NE(result.out.find("\nnot found: 0\n"), std::string::npos) << mode << "\n" << result.out;
        long long total = 0;
        for (std::size_t tier = 0; tier < expected->size(); ++tier) {
            const Signature& signature = (*expected)[tier];
            std::smatch line;
            const std::regex pattern("\ntier " + std::to_string(tier + 1) + ", [0-9]+ words: total ([0-9]+),[^\n]*tries:([^\n]*)\n");
            ASSERT_TRUE(std::regex_search(result.out, line, pattern)) << mode << "\n" << result.out;
            EXPECT_EQ(histogramOf(line[2]), signature.histogram) << mode << " tier " << tier + 1 << "\n" << result.out;
            EXPECT_EQ(std::stoll(line[1]), signature.total) << mode << " tier " << tier + 1;
            EXPECT_EQ(totalOf(signature.histogram), signature.total) << mode << " tier " << tier + 1;
            total += signature.total;
        }
        EXPECT_NE(result.out.find("\ntotal tries: " + std::to_string(total) + "\n"), std::string::npos)
            << mode << "\n" << result.out;
    }
}

// Each language's self-play with its books, every word of its list the secret in turn: the
// table of docs/languages.md. Normal mode's total and games over six, then hard mode's.
struct LanguageSignature {
    const char* code;
    long long total;
    int overSix;
    long long hardTotal;
    int hardOverSix;
};

const LanguageSignature kLanguages[] = {
    {"it", 10443, 0, 10980, 4},      {"de", 16850, 0, 17581, 5},      {"es", 17601, 0, 18616, 24},
    {"pt-BR", 19921, 0, 20902, 20},  {"nl", 21173, 0, 22440, 56},     {"sv", 21887, 0, 22937, 13},
    {"fr", 22962, 0, 24564, 38},     {"da", 24831, 0, 26339, 36},     {"pt", 24599, 0, 25948, 33},
    {"ca", 41833, 0, 44914, 114},    {"nb", 47209, 0, 51864, 474},    {"bg", 51062, 0, 54540, 212},
    {"nn", 61032, 0, 66622, 427},    {"uk", 88357, 0, 95314, 727},    {"pl", 132240, 0, 144260, 1841},
};

// Named by its code in the test's output.
void PrintTo(const LanguageSignature& signature, std::ostream* out) { *out << signature.code; }

class LanguageSelfPlay : public ::testing::TestWithParam<LanguageSignature> {};

TEST_P(LanguageSelfPlay, IsTheDocumentedSignature) {
    const LanguageSignature& expected = GetParam();
    for (const bool hard : {false, true}) {
        std::vector<std::string> args = {"--language", expected.code};
        if (hard) args.emplace_back("--hard");
        const RunResult result = runProgramWith(GLIMRA_SELFPLAY_EXE, args, GLIMRA_SOURCE_DIR, "", 1200);
        ASSERT_EQ(result.exitCode, 0) << expected.code << " " << hard << result.err;
        const long long total = hard ? expected.hardTotal : expected.total;
        const int over = hard ? expected.hardOverSix : expected.overSix;
        EXPECT_NE(result.out.find("\ntotal tries: " + std::to_string(total) + "\n"), std::string::npos)
            << expected.code << " " << hard << "\n" << result.out;
        EXPECT_NE(result.out.find("\ngames over six: " + std::to_string(over) + "\n"), std::string::npos)
            << expected.code << " " << hard << "\n" << result.out;
        EXPECT_NE(result.out.find("\nnot found: 0\n"), std::string::npos) << expected.code << " " << hard;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageSelfPlay, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageSignature>& info) {
                             std::string name = info.param.code;
                             for (char& c : name) c = c == '-' ? '_' : c;
                             return name;
                         });

}  // namespace

