/*
 * Checks `nextGuess` and `printWords` by exact results. The `nextGuess` tests go through
 * `callBaseline`, which fixes the clues, so only the word list and last guess vary; they compare
 * the returned word, the output list and the use of `std::rand`. The `printWords` cases come from
 * a table and compare the captured standard output whole.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "strategy.h"

namespace {

using Words = std::vector<std::string>;

std::string callBaseline(const Words& in, Words& out, const std::string& lastGuess) {
    return nextGuess(in, out, lastGuess, "", "*****", "*****", 1, true);
}

TEST(Baseline, DropsEveryCopyOfTheLastGuessAndNothingElse) {
    Words out;
    callBaseline({"crane", "slate", "crane", "plumb", "crane"}, out, "crane");
    EXPECT_EQ(out, (Words{"slate", "plumb"}));
    // An empty last guess equals no word, so the full list comes through in order.
    callBaseline({"crane", "slate"}, out, "");
    EXPECT_EQ(out, (Words{"crane", "slate"}));
}

TEST(Baseline, ReplacesWhateverTheOutputListHeldBefore) {
    Words out{"old01", "old02", "old03", "old04"};
    callBaseline({"crane", "slate"}, out, "slate");
    EXPECT_EQ(out, Words{"crane"});
}

TEST(Baseline, PicksFromTheInputListWithExactlyOneDraw) {
    const Words in{"aaaaa", "bbbbb", "ccccc", "ddddd", "eeeee", "fffff", "ggggg"};
    // Records the first two draws of this seed, then seeds again so that the call starts from the
    // same sequence.
    std::srand(12345);
    const int first = std::rand();
    const int second = std::rand();
    std::srand(12345);
    Words out;
    // The pick may be the last guess: it is drawn from the input list, not the narrowed one.
    const std::string& lastGuess = in[static_cast<std::size_t>(first) % in.size()];
    EXPECT_EQ(callBaseline(in, out, lastGuess), lastGuess);
    // Had the call drawn nothing this would be `first`; had it drawn twice, the third value.
    EXPECT_EQ(std::rand(), second);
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
    // GoogleTest finds this by argument-dependent lookup and uses it to describe a case's
    // parameter.
    friend void PrintTo(const PrintCase& c, std::ostream* os) {
        *os << c.words.size() << " words, count " << c.count;
    }
};

class PrintWords : public ::testing::TestWithParam<PrintCase> {};

// Count 0 allows two words, so five are cut after "a, b"; count 3 allows five, so four end with
// "(END)". Count -5 still prints one word.
TEST_P(PrintWords, CutsAfterCountPlusTwoWords) {
    ::testing::internal::CaptureStdout();
    printWords(GetParam().words, GetParam().count);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintWords,
    ::testing::Values(PrintCase{{"a", "b", "c", "d", "e"}, 0, "Possible Words: a, b, ...(more)\n"},
                      PrintCase{{"a", "b"}, 0, "Possible Words: a, b, (END)\n"},
                      PrintCase{{"a", "b", "c", "d"}, 3, "Possible Words: a, b, c, d, (END)\n"},
                      PrintCase{{"a", "b", "c"}, -1, "Possible Words: a, ...(more)\n"},
                      PrintCase{{"a", "b", "c"}, -5, "Possible Words: a, ...(more)\n"},
                      PrintCase{{}, 3, "Possible Words: (END)\n"}));

}  // namespace
