// The start-up dialogue, run through the real program's standard input and output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "expected.h"
#include "process.h"

namespace {

using namespace glimra::testing;

// What each mode writes on the one-word dictionary "crane" when no more input follows.
const std::string HARNESS =
    "\nStarting test...\n\nStarting test #0 with secret 5 letter word = \"" + ESC + "[34mcrane\"" + ESC +
    "[0m\n\n" + ESC + "[32mWell-Done!.  You guessed the secret word crane in 1 tries" + ESC +
    "[0m\ntestMe(): Your average number of tries across 1 is 1\n"
    "testMe(): Out of 1 5-letter secret words, you found 1 secret words, (100.00% success "
    "rate)\n";
// Reached by answering no, then yes. Input ends at the clue prompts, so the game gives one
// recommendation, and the only word in the dictionary is the only one it can give.
const std::string GAME_PLAY = CLUE_PROMPTS + recommendation("crane");
// Reached when neither question gets a yes. The text after "(y/n) " continues on the same line
// because input has ended: the missing answer counts as no, so the program picks the secret
// itself, and the key prompt does not hold it up either.
const std::string INTERACTIVE =
    "\nWould you like to specify the 5-letter secret word yourself? (y/n) ok... picking a random 5-letter "
    "word "
    "for you..\n.. the secret 5 letter word is \"" +
    ESC + "[34mcrane\"" + ESC +
    "[0m\n\nNow, I will call your function for new guesses until your function guesses the secret word...\n"
    "\nReady for Try #1? (press any character and enter) \nTRY #1:\n"
    "Calling your function with 1 5-letter word possibilities...\n\nYour function recommended \"" +
    ESC + "[46mcrane" + ESC +
    "[0m\" on TRY #1\n\nYour function reduced the total possible words from 1 to 1\n\n" + ESC +
    "[32mWell-Done!.  You guess the secret word crane in 1 tries" + ESC + "[0m\n";

struct MenuCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    std::string input;
    // Standard output without the banner, which the test puts in front.
    std::string expectedAfterBanner;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }
};

// Only the TEST_P below uses this fixture. The plain TESTs named Menu derive from ::testing::Test
// and are listed apart from the Answers/Menu cases.
class Menu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(Menu, OnlyALowercaseFirstYMeansYes) {
    const TempDir dir;
    // With a single word, the random secret and the recommendation can only be crane, so the
    // output can be compared whole.
    dir.writeDictionary({"crane"});
    const auto result = runProgram(GLIMRA_EXE, dir.path(), GetParam().input);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, banner(1) + GetParam().expectedAfterBanner);
    EXPECT_EQ(result.err, "");
}

// "Y" is not a yes, so the second question is asked, finds no input and falls through to the
// interactive game. "n y" on one line answers both questions, since the second reads on from where
// the first stopped. Blank lines are skipped until a word comes.
INSTANTIATE_TEST_SUITE_P(
    Answers, Menu,
    ::testing::Values(MenuCase{"y", "y\n", FIRST_QUESTION + HARNESS},
                      MenuCase{"yes", "yes\n", FIRST_QUESTION + HARNESS},
                      MenuCase{"yup", "yup\n", FIRST_QUESTION + HARNESS},
                      MenuCase{"capitalY", "Y\n", FIRST_QUESTION + SECOND_QUESTION + INTERACTIVE},
                      MenuCase{"capitalYesThenNo", "Yes\nno\n",
                               FIRST_QUESTION + SECOND_QUESTION + INTERACTIVE},
                      MenuCase{"noThenYes", "no\nyes\n", FIRST_QUESTION + SECOND_QUESTION + GAME_PLAY},
                      MenuCase{"emptyLinesAnswerNothing", "\n\n  \n\ny\n", FIRST_QUESTION + HARNESS},
                      MenuCase{"oneLineAnswersBoth", "n y\n", FIRST_QUESTION + SECOND_QUESTION + GAME_PLAY},
                      MenuCase{"endOfInput", "", FIRST_QUESTION + SECOND_QUESTION + INTERACTIVE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Menu, MissingDictionaryIsCountedAsZeroAndExplainedOnStandardError) {
    const TempDir dir;
    const auto result = runProgram(GLIMRA_EXE, dir.path(), "y\n");
    EXPECT_EQ(result.exitCode, 0);
    // Only the start is compared here; what the harness prints after it is left open.
    EXPECT_EQ(result.out.substr(0, banner(0).size() + FIRST_QUESTION.size()), banner(0) + FIRST_QUESTION);
    // Once at start-up and once more when the harness loads the dictionary again.
    EXPECT_EQ(result.err,
              "cannot open dictionary.txt: No such file or directory\n"
              "cannot open dictionary.txt: No such file or directory\n");
    // A FIFO in its place, which nobody writes, is the same: refused, never opened to wait.
    ASSERT_EQ(::mkfifo((dir.path() + "/dictionary.txt").c_str(), 0600), 0);
    // Opening a FIFO to read normally blocks until a writer appears, so a program that tried it
    // would run into this time limit.
    const auto fifo = runProgram(GLIMRA_EXE, dir.path(), "y\n", 20);
    EXPECT_FALSE(fifo.timedOut);
    // Only the reason on standard error may differ from the run without a file.
    EXPECT_EQ(fifo.out, result.out);
    EXPECT_EQ(fifo.err,
              "cannot open dictionary.txt: not a regular file\n"
              "cannot open dictionary.txt: not a regular file\n");
}

TEST(Menu, EveryPromptIsOnScreenBeforeTheProgramWaits) {
    const TempDir dir;
    dir.writeDictionary({"crane"});
    Session session(GLIMRA_EXE, dir.path());
    // Each answer is sent only after its prompt has been read back; a prompt left in an
    // unflushed buffer makes the wait fail instead of hanging.
    ASSERT_TRUE(session.waitForOutputEnding(banner(1) + FIRST_QUESTION, 10000)) << session.output();
    session.send("n\n");
    ASSERT_TRUE(session.waitForOutputEnding(SECOND_QUESTION, 10000)) << session.output();
    session.send("n\n");
    ASSERT_TRUE(session.waitForOutputEnding("(y/n) ", 10000)) << session.output();
    // Yes here means typing the secret, a path the INTERACTIVE text above does not cover.
    session.send("y\n");
    ASSERT_TRUE(session.waitForOutputEnding("What is your 5-letter secret word? ", 10000))
        << session.output();
    session.send("crane\n");
    ASSERT_TRUE(session.waitForOutputEnding("Ready for Try #1? (press any character and enter) ", 10000))
        << session.output();
    session.send("x\n");
    const auto result = session.finish();
    EXPECT_EQ(result.exitCode, 0);
    // The batch harness writes "You guessed", so this wording shows that the interactive game was
    // the one that finished.
    EXPECT_NE(result.out.find("You guess the secret word crane in 1 tries"), std::string::npos);
}

}  // namespace
