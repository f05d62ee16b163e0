/*
 * Checks the clue strings worked out for a guess against a secret, and the coloured text that
 * reports them. A table of guess and secret pairs covers grey, green and yellow with accumulation
 * off, and a separate test turns it on. The report is compared with captured standard output byte
 * for byte.
 */
#include "harness/clues.h"

#include <gtest/gtest.h>

#include "harness/prototypes.h"

namespace {

struct ClueCase {
    std::string guess, secret, grey, green, yellow;
    friend void PrintTo(const ClueCase& c, std::ostream* os) {
        *os << '"' << c.guess << "\" vs " << c.secret;
    }
};

class Clues : public ::testing::TestWithParam<ClueCase> {};

TEST_P(Clues, MatchTheWorkedExamples) {
    const ClueCase& c = GetParam();
    // With false as the last argument the earlier value is dropped, so neither "old" nor "ab" may
    // leak into a result.
    EXPECT_EQ(getGreyLetters(c.guess, c.secret, "old", false), c.grey);
    EXPECT_EQ(getGreenPattern(c.guess, c.secret, "ab", false), c.green);
    EXPECT_EQ(getYellowPattern(c.guess, c.secret), c.yellow);
}

// Yellow does not count copies: both e's of "speed" are marked though "abide" has one. In "ppppp"
// against "apple" the p before the two greens is yellow, while the two after them stay unmarked
// without being grey.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Clues,
    ::testing::Values(
        ClueCase{"speed", "abide", "sp", "*****", "**eed"}, ClueCase{"eerie", "there", "i", "****e", "eer**"},
        ClueCase{"ppppp", "apple", "", "*pp**", "p****"}, ClueCase{"llama", "hello", "ama", "*****", "ll***"},
        ClueCase{"crane", "crane", "", "crane", "*****"}, ClueCase{"", "crane", "", "*****", "*****"},
        // Shorter guesses leave the missing places "*"; longer ones mark only five.
        ClueCase{"ca", "crane", "", "c****", "*a***"}, ClueCase{"nxc", "crane", "x", "*****", "n*c**"},
        ClueCase{"cranesz", "crane", "sz", "crane", "*****"},
        ClueCase{"aaaaaaaaaa", "crane", "", "**a**", "aa***"},
        // A guess longer than the secret, and a secret shorter than five.
        ClueCase{"crane", "cr", "ane", "cr***", "*****"}, ClueCase{"crane", "", "crane", "*****", "*****"}));

TEST(Clues, AccumulateKeepsEarlierGreyLettersAndTheFirstFiveOfTheGreenStart) {
    // Letters are appended without removing repeats: "xsp" followed by "sp".
    EXPECT_EQ(getGreyLetters("speed", "abide", "xsp", true), "xspsp");
    // New greens s, p, e replace "ab*", the old d and e keep places four and five, and "fg" is cut
    // off.
    EXPECT_EQ(getGreenPattern("speed", "spent", "ab*defg", true), "spede");
    EXPECT_EQ(getGreenPattern("xxxxx", "crane", "q*", true), "q****");
    EXPECT_EQ(getGreenPattern("", "crane", "", true), "*****");
}

TEST(Clues, ReportNamesGuessSecretAndEachClueInItsColour) {
    ::testing::internal::CaptureStdout();
    writeClueReport("sp", "*****", "**eed", "speed", "abide");
    const std::string guess = "\" from the guess \"\x1b[46mspeed\x1b[0m";
    const std::string secret = "\" are IN in the secret word \"\x1b[34mabide\"\x1b[0m";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "The following GREY letters \"\x1b[47msp\x1b[0m" + guess +
                  "\" are NOT in the secret word \"\x1b[34mabide\"\x1b[0m\n"
                  "The following GREEN pattern \"\x1b[32m*****\x1b[0m" +
                  guess + secret +
                  " AND they are at CORRECT locations in the guess\n"
                  "The following YELLOW pattern \"\x1b[33m**eed\x1b[0m" +
                  guess + secret + " but they are at incorrect locations in the guess\n\n");
}

}  // namespace
