// The game-play assist mode (menu answers "no", "yes"), run through the real programs:
// the typed clues as the strategy receives them, and what the mode writes back.
#include <gtest/gtest.h>

#include "expected.h"
#include "process.h"

namespace {

using namespace glimra::testing;

std::string menu(int words) { return banner(words) + FIRST_QUESTION + SECOND_QUESTION; }
const std::string MENU_TO_GAME_PLAY = "n\ny\n";

const std::string NOTHING_FITS = "Your function found no word that fits those clues\n";

std::string oneCall(const std::string& in, const std::string& grey, const std::string& green,
                    const std::string& yellow) {
    return "call=1 " + in + " outOnEntry=0 last= grey=" + grey + " green=" + green + " yellow=" + yellow +
           " tries=1 silent=0\n";
}

struct ClueCase {
    const char* name;
    std::string input;  // after the menu answers
    std::string grey, green, yellow;
    friend void PrintTo(const ClueCase& c, std::ostream* os) { *os << c.name; }
};

class TypedClues : public ::testing::TestWithParam<ClueCase> {};

TEST_P(TypedClues, ReachTheStrategyAsTyped) {
    const TempDir dir;
    dir.writeDictionary({"crane", "slate"});
    dir.writeFile("script.txt", "crane\n");
    const auto result = runProgram(GLIMRA_SCRIPTED_EXE, dir.path(), MENU_TO_GAME_PLAY + GetParam().input);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, menu(2) + CLUE_PROMPTS + recommendation("crane"));
    EXPECT_EQ(readFile(dir.path() + "/calls.log"),
              oneCall("in=2[crane slate]", GetParam().grey, GetParam().green, GetParam().yellow));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TypedClues,
    ::testing::Values(ClueCase{"oneALine", "xyz\ncr***\n**a**\n", "xyz", "cr***", "**a**"},
                      // Neither checked nor trimmed to five characters, nor lowercased.
                      ClueCase{"unchecked", "* CR*NE! **\n", "*", "CR*NE!", "**"},
                      // A blank ends the green pattern; what follows answers the yellow prompt,
                      // and the rest of the line is left unread.
                      ClueCase{"blankInsideAPattern", "sl\nc r***\n**a**\n", "sl", "c", "r***"},
                      ClueCase{"endOfInputAfterGrey", "qz\n", "qz", "*****", "*****"},
                      ClueCase{"endOfInput", "", "", "*****", "*****"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GamePlay, ReloadsTheDictionaryWhenTheModeStarts) {
    const TempDir dir;
    dir.writeDictionary({"crane"});
    dir.writeFile("script.txt", "pious\n");
    Session session(GLIMRA_SCRIPTED_EXE, dir.path());
    session.send("n\n");
    // The words are replaced while the program waits at the second menu question.
    ASSERT_TRUE(session.waitForOutputEnding(menu(1).substr(menu(1).rfind('\n')), 10000)) << session.output();
    dir.writeDictionary({"slate", "pious", "lemon"});
    session.send("y\n* ***** *****\n");
    const auto result = session.finish();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, menu(1) + CLUE_PROMPTS + recommendation("pious"));
    EXPECT_EQ(readFile(dir.path() + "/calls.log"), oneCall("in=3[slate pious lemon]", "*", "*****", "*****"));
}

TEST(GamePlay, EmptyAnswerIsReportedAsNoFittingWord) {
    const TempDir dir;
    dir.writeDictionary({"crane"});
    dir.writeFile("script.txt", "-\n");
    const auto result = runProgram(GLIMRA_SCRIPTED_EXE, dir.path(), MENU_TO_GAME_PLAY + "cr ***** *****\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, menu(1) + CLUE_PROMPTS + NOTHING_FITS);
}

TEST(GamePlay, MissingDictionaryLeavesTheBaselineNothingToRecommend) {
    const TempDir dir;
    const auto result = runProgram(GLIMRA_EXE, dir.path(), MENU_TO_GAME_PLAY + "* ***** *****\n");
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, menu(0) + CLUE_PROMPTS + NOTHING_FITS);
    // Once at start-up and once when the mode loads it again.
    EXPECT_EQ(result.err,
              "cannot open dictionary.txt: No such file or directory\n"
              "cannot open dictionary.txt: No such file or directory\n");
}

}  // namespace
