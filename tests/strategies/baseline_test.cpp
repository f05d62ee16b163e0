/*
 * Checks two functions of the strategy under test: `nextGuess`, which narrows a word list and
 * picks a random word, and `printWords`, which prints a list cut short. The guessing tests go
 * through one helper that fixes the clues, so just the list, the output and the last guess vary.
 * The printing cases are a table of inputs and exact output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "harness/strategy.h"

namespace {

using Words = std::vector<std::string>;

std::string callBaseline(const Words& in, Words& out, const std::string& lastGuess) {
    return nextGuess(in, out, lastGuess, "", "*****", "*****", 1, true);
}

TEST(Baseline, DropsEveryCopyOfTheLastGuessAndNothingElse) {
    Words out;
    callBaseline({"crane", "slate", "crane", "plumb", "crane"}, out, "crane");
    EXPECT_EQ(out, (Words{"slate", "plumb"}));
    callBaseline({"crane", "slate"}, out, "");
    EXPECT_EQ(out, (Words{"crane", "slate"}));
}

// The output starts with more words than the result has, so a strategy that appended or overwrote
// only the first places would fail.
TEST(Baseline, ReplacesWhateverTheOutputListHeldBefore) {
    Words out{"old01", "old02", "old03", "old04"};
    callBaseline({"crane", "slate"}, out, "slate");
    EXPECT_EQ(out, Words{"crane"});
}

TEST(Baseline, PicksFromTheInputListWithExactlyOneDraw) {
    // Seeding, discarding one number and recording the next tells what `rand` must give after a
    // single draw. No draw or two draws in the strategy would leave the sequence elsewhere.
    const Words in{"aaaaa", "bbbbb", "ccccc", "ddddd", "eeeee", "fffff", "ggggg"};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        std::rand();
        const int afterOneDraw = std::rand();
        std::srand(seed);
        Words out;
        const std::string pick = callBaseline(in, out, "");
        EXPECT_NE(std::find(in.begin(), in.end(), pick), in.end()) << pick;
        EXPECT_EQ(std::rand(), afterOneDraw) << "seed " << seed;
        // The same draw with that pick as the last guess gives it again: the pick comes from
        // the input list, not from the narrowed one without the last guess.
        std::srand(seed);
        EXPECT_EQ(callBaseline(in, out, pick), pick) << "seed " << seed;
        EXPECT_EQ(std::rand(), afterOneDraw) << "seed " << seed;
    }
}

TEST(Baseline, EmptyInputGivesNoWordAndAnEmptyOutputList) {
    Words out{"stale"};
    EXPECT_EQ(callBaseline({}, out, "crane"), "");
    EXPECT_TRUE(out.empty());
}

struct PrintCase {
    Words words;
    int count;
    std::string expected;
    friend void PrintTo(const PrintCase& c, std::ostream* os) {
        *os << c.words.size() << " words, count " << c.count;
    }
};

class PrintWords : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintWords, CutsAfterCountPlusTwoWords) {
    ::testing::internal::CaptureStdout();
    printWords(GetParam().words, GetParam().count);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().expected);
}

// With count 0 the cut falls after 0 + 2 = 2 words, and with -1 after one. Count -5 still prints
// one word, and an empty list prints just the end mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintWords,
    ::testing::Values(PrintCase{{"a", "b", "c", "d", "e"}, 0, "Possible Words: a, b, ...(more)\n"},
                      PrintCase{{"a", "b"}, 0, "Possible Words: a, b, (END)\n"},
                      PrintCase{{"a", "b", "c", "d"}, 3, "Possible Words: a, b, c, d, (END)\n"},
                      PrintCase{{"a", "b", "c"}, -1, "Possible Words: a, ...(more)\n"},
                      PrintCase{{"a", "b", "c"}, -5, "Possible Words: a, ...(more)\n"},
                      PrintCase{{}, 3, "Possible Words: (END)\n"}));

}  // namespace
