// The interactive game (menu answers "no", "no"), run through the real programs' standard
// input and output: choosing the secret word, the tries, the hand-over between strategy
// calls and the end of the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "expected.h"
#include "process.h"

namespace {

using namespace glimra::testing;

// Start-up banner and both menu questions, answered "no" to reach the game.
std::string menu(int words) { return banner(words) + FIRST_QUESTION + SECOND_QUESTION; }
const std::string MENU_NO = "n\nn\n";

const std::string ASK = "\nWould you like to specify the 5-letter secret word yourself? (y/n) ";
const std::string TYPE = "What is your 5-letter secret word? ";
const std::string OOPS = "  Ooops.. that word is not 5 letters...";
const std::string DRAW = "ok... picking a random 5-letter word for you..\n";
const std::string NO_WORDS = "The dictionary has no words to pick a secret word from.\n";

std::string start(const std::string& secret) {
    return ".. the secret 5 letter word is \"" + BLUE + secret + "\"" + RESET +
           "\n\nNow, I will call your function for new guesses until your function guesses the secret "
           "word...\n";
}

std::string prompt(int n) {
    return "\nReady for Try #" + std::to_string(n) + "? (press any character and enter) ";
}

// One try from its key prompt to the "reduced" line.
std::string attempt(int n, int in, const std::string& guess, int out) {
    const std::string t = std::to_string(n);
    return prompt(n) + "\nTRY #" + t + ":\nCalling your function with " + std::to_string(in) +
           " 5-letter word possibilities...\n\nYour function recommended \"" + CYAN + guess + RESET +
           "\" on TRY #" + t + "\n\nYour function reduced the total possible words from " +
           std::to_string(in) + " to " + std::to_string(out) + "\n";
}

std::string won(const std::string& secret, int tries) {
    return "\n" + GREEN + "Well-Done!.  You guess the secret word " + secret + " in " +
           std::to_string(tries) + " tries" + RESET + "\n";
}

std::string lost(const std::string& guess, const std::string& secret) {
    return "\n" + RED + "Sorry.  Your final guess of \"" + guess + "\" did not match the secret word " +
           secret + " in <=50 tries" + RESET + "\n";
}

// A game asking the same question over and over at end of input writes gigabytes within
// seconds: such a run is cut short and fails.
RunResult runBounded(const std::string& exe, const TempDir& dir, const std::string& input) {
    return runProgram(exe, dir.path(), input, 20, 4'000'000);
}

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// --- Choosing the secret word --------------------------------------------------------------

struct SecretCase {
    const char* name;
    const char* exe;
    std::string script;  // script.txt of the scripted strategy
    std::string input;   // after the menu answers
    std::string expected;
    friend void PrintTo(const SecretCase& c, std::ostream* os) { *os << c.name; }
};

class SecretWord : public ::testing::TestWithParam<SecretCase> {};

TEST_P(SecretWord, IsTypedUntilItHasFiveCharactersOrDrawn) {
    const TempDir dir;
    dir.writeDictionary({"crane"});
    dir.writeFile("script.txt", GetParam().script);
    const auto result = runBounded(GetParam().exe, dir, MENU_NO + GetParam().input);
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, menu(1) + GetParam().expected);
    EXPECT_EQ(result.err, "");
}

// On a one-word dictionary every draw is "crane", and the baseline guesses it at once: a
// first-try win has no clue report, but still its "reduced" line.
const std::string CRANE_WON_AT_ONCE = start("crane") + attempt(1, 1, "crane", 1) + won("crane", 1);

INSTANTIATE_TEST_SUITE_P(
    Answers, SecretWord,
    ::testing::Values(SecretCase{"typed", GLIMRA_EXE, "", "y\ncrane\nx\n", ASK + TYPE + CRANE_WON_AT_ONCE},
                      SecretCase{"tooShortThenTooLongThenDrawn", GLIMRA_EXE, "", "y\ncat\ny\ncranes\nn\nx\n",
                                 ASK + TYPE + OOPS + ASK + TYPE + OOPS + ASK + DRAW + CRANE_WON_AT_ONCE},
                      SecretCase{"capitalYDraws", GLIMRA_EXE, "", "Y\n", ASK + DRAW + CRANE_WON_AT_ONCE},
                      SecretCase{"oneLineAnswersQuestionWordAndKey", GLIMRA_EXE, "", "yes crane go\n",
                                 ASK + TYPE + CRANE_WON_AT_ONCE},
                      // Input ends before the word: nothing was typed, so the word is asked for once more,
                      // and the unanswered question means a draw.
                      SecretCase{"endOfInputBeforeTheWord", GLIMRA_EXE, "", "y\n",
                                 ASK + TYPE + OOPS + ASK + DRAW + CRANE_WON_AT_ONCE},
                      // Capitals are folded, as in the dictionary's words, so the strategy finds it.
                      SecretCase{"typedCapitalsFolded", GLIMRA_EXE, "", "y\nCRANE\nx\n",
                                 ASK + TYPE + CRANE_WON_AT_ONCE},
                      // Neither in the dictionary nor letters: taken as typed but for the capitals.
                      SecretCase{"typedWordKeptButForCapitals", GLIMRA_SCRIPTED_EXE, "cr4n!\n", "y\nCr4N!\n",
                                 ASK + TYPE + start("cr4n!") + attempt(1, 1, "cr4n!", 1) + won("cr4n!", 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The tries ---------------------------------------------------------------------------

TEST(InteractiveGame, EachCallGetsThePreviousOutputGuessAndItsClues) {
    const TempDir dir;
    dir.writeDictionary({"lemon", "react", "pious", "crane"});
    dir.writeFile("script.txt", "react\npious\ncrane\n");
    const auto result = runBounded(GLIMRA_SCRIPTED_EXE, dir, MENU_NO + "y\ncrane\na\nb\nc\n");
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, menu(4) + ASK + TYPE + start("crane") + attempt(1, 4, "react", 3) +
                              clueReport("t", "**a**", "re*c*", "react", "crane") +
                              attempt(2, 3, "pious", 2) +
                              clueReport("pious", "*****", "*****", "pious", "crane") +
                              attempt(3, 2, "crane", 1) + won("crane", 3));
    // The clues are those of the previous guess alone, and the output list reaches the next
    // call as that call left it.
    EXPECT_EQ(readFile(dir.path() + "/calls.log"),
              "call=1 in=4[lemon react pious crane] outOnEntry=0 last= grey= green=***** yellow=***** "
              "tries=1 silent=0\n"
              "call=2 in=3[lemon pious crane] outOnEntry=3 last=react grey=t green=**a** yellow=re*c* "
              "tries=2 silent=0\n"
              "call=3 in=2[lemon crane] outOnEntry=2 last=pious grey=pious green=***** yellow=***** "
              "tries=3 silent=0\n");
}

TEST(InteractiveGame, IsLostAfterFiftyMissesAndRunsThemAllAtEndOfInput) {
    const TempDir dir;
    dir.writeDictionary({"crane"});
    dir.writeFile("script.txt", "slate\n");
    const auto result = runBounded(GLIMRA_SCRIPTED_EXE, dir, MENU_NO + "y\ncrane\n");
    ASSERT_EQ(result.exitCode, 0);
    std::string expected = menu(1) + ASK + TYPE + start("crane");
    for (int n = 1; n <= 50; ++n) {
        expected += attempt(n, 1, "slate", 1) + clueReport("slt", "**a*e", "*****", "slate", "crane");
    }
    EXPECT_EQ(result.out, expected + lost("slate", "crane"));
    EXPECT_EQ(lineCount(readFile(dir.path() + "/calls.log")), 50);
}

TEST(InteractiveGame, KeyPromptTakesOneCharacterAndEnterAloneStartsNothing) {
    const TempDir dir;
    dir.writeDictionary({"crane"});
    dir.writeFile("script.txt", "slate\nslate\nslate\ncrane\n");
    Session session(GLIMRA_SCRIPTED_EXE, dir.path());
    std::string expected = menu(1) + ASK + TYPE + start("crane");
    for (int n = 1; n <= 3; ++n) {
        expected += attempt(n, 1, "slate", 1) + clueReport("slt", "**a*e", "*****", "slate", "crane");
    }
    const std::string waitingForTry4 = expected + prompt(4);
    const std::string whole = expected + attempt(4, 1, "crane", 0) + won("crane", 4);
    session.send(MENU_NO + "y\ncrane\n");
    ASSERT_TRUE(session.waitForOutputEnding(prompt(1), 10000)) << session.output();
    // Three characters on one line answer three prompts; the line end after them is no
    // key, so the game waits at the fourth prompt with nothing after it.
    session.send("abc\n");
    ASSERT_TRUE(session.waitUntilWaitingForInput(10000)) << session.output();
    EXPECT_EQ(session.output(), waitingForTry4);
    // Blank lines are skipped too: the game still waits at the same prompt.
    session.send("\n  \n\n");
    ASSERT_TRUE(session.waitUntilWaitingForInput(10000)) << session.output();
    EXPECT_EQ(session.output(), waitingForTry4);
    // The next key starts try 4, which wins.
    session.send("d\n");
    ASSERT_TRUE(session.waitForOutputEnding(won("crane", 4), 10000)) << session.output();
    const auto result = session.finish();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, whole);
}

// --- No words in the dictionary ----------------------------------------------------------

struct EmptyCase {
    const char* name;
    bool writeDictionary;  // one holding no five-letter word; otherwise dictionary.txt is missing
    std::string input;     // after the menu answers
    std::string expected;
    friend void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }
};

class EmptyDictionary : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyDictionary, DrawIsRefusedWithExitStatusOne) {
    const TempDir dir;
    if (GetParam().writeDictionary) {
        dir.writeDictionary({"cat", "cranes"});
    }
    const auto result = runBounded(GLIMRA_EXE, dir, GetParam().input);
    ASSERT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, menu(0) + GetParam().expected);
    EXPECT_EQ(result.err,
              GetParam().writeDictionary ? "" : "cannot open dictionary.txt: No such file or directory\n");
}

INSTANTIATE_TEST_SUITE_P(
    Draws, EmptyDictionary,
    ::testing::Values(EmptyCase{"answeredNo", false, MENU_NO + "n\n", ASK + DRAW + NO_WORDS},
                      EmptyCase{"endOfInput", false, "", ASK + DRAW + NO_WORDS},
                      EmptyCase{"shortWordThenEndOfInput", false, MENU_NO + "y\ncat\n",
                                ASK + TYPE + OOPS + ASK + DRAW + NO_WORDS},
                      EmptyCase{"noFiveLetterWordInTheFile", true, MENU_NO + "n\n", ASK + DRAW + NO_WORDS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmptyDictionary, TypedSecretWordIsPlayedWithAnEmptyList) {
    const TempDir dir;
    const auto result = runBounded(GLIMRA_EXE, dir, MENU_NO + "y\ncrane\n");
    ASSERT_EQ(result.exitCode, 0);
    // The baseline has nothing to pick and answers "", a miss with no grey letter.
    std::string expected = menu(0) + ASK + TYPE + start("crane");
    for (int n = 1; n <= 50; ++n) {
        expected += attempt(n, 0, "", 0) + clueReport("", "*****", "*****", "", "crane");
    }
    EXPECT_EQ(result.out, expected + lost("", "crane"));
}

}  // namespace
