// The session on the shipped tiers: a secret of a later tier is found after the tier
// before runs out, and undo back across the switch returns to the earlier tier.
#include <gtest/gtest.h>

#include "assist/session.h"
#include "harness/prototypes.h"
#include "rules/marks.h"

namespace {

using glimra::AssistSession;

glimra::Tiers shippedTiers() {
    std::vector<std::vector<std::string>> lists;
    for (const char* suffix : {"", "-large", "-huge", "-insane"}) {
        lists.push_back(glimra::sessionWords(readDictionary(std::string(GLIMRA_SOURCE_DIR) + "/dictionary" + suffix + ".txt")));
    }
    return glimra::Tiers(std::move(lists));
}

std::string marksFor(const AssistSession& session, const std::string& secret) {
    return glimra::marksText(glimra::kCountedColoursRule.code(session.recommendation(), secret));
}

class ShippedTiers : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { tiers = new glimra::Tiers(shippedTiers()); }
    static void TearDownTestSuite() { delete tiers; }
    static glimra::Tiers* tiers;
};
glimra::Tiers* ShippedTiers::tiers = nullptr;

TEST_F(ShippedTiers, TheTiersAreTheShippedFiles) {
    ASSERT_EQ(tiers->count(), 4u);
    EXPECT_EQ(tiers->size(0), 4667u);
    EXPECT_EQ(tiers->size(1), 2081u);
    EXPECT_EQ(tiers->size(2), 4658u);
    EXPECT_EQ(tiers->size(3), 6052u);
}

// Each secret is played to the end in normal and hard mode: every answer is free of
// errors, the switches are announced in order, and the game ends within a few tries.
TEST_F(ShippedTiers, ASecretOfEachLaterTierIsFound) {
    for (const bool hard : {false, true}) {
        AssistSession session(*tiers, {.hard = hard});
        session.start();
        for (const std::string secret : {"zesty", "umbra", "pinot", "larve"}) {
            std::string said;
            const int solvedBefore = session.gamesSolved();
            while (session.gamesSolved() == solvedBefore) {
                ASSERT_LT(session.triesSoFar(), 12) << secret << said;
                ASSERT_FALSE(session.recommendation().empty()) << secret << said;
                said += session.handle(marksFor(session, secret));
            }
            EXPECT_EQ(said.find("Error:"), std::string::npos) << secret << said;
            EXPECT_NE(said.find("No word of the 4,667 common words"), std::string::npos) << secret << said;
            EXPECT_LE(session.lastSolvedIn(), hard ? 9 : 7) << secret << said;
        }
    }
}

TEST_F(ShippedTiers, UndoBackAcrossASwitchReturnsToTheEarlierTier) {
    AssistSession session(*tiers, {});
    session.start();
    std::string before;
    std::string answer;
    while ((answer = session.handle(marksFor(session, "zesty"))).rfind("No word of", 0) != 0) {
        ASSERT_EQ(answer.find("Error:"), std::string::npos) << answer;
        ASSERT_LT(session.triesSoFar(), 6);
        before = answer;
    }
    EXPECT_EQ(answer.substr(0, answer.find('\n')),
              "No word of the 4,667 common words fits; going on with the 2,081 less common words (" +
                  std::to_string(session.candidateCount()) +
                  (session.candidateCount() == 1 ? " of them fits)." : " of them fit)."));
    ASSERT_GE(session.triesSoFar(), 2);  // `before` is the answer to the line before
    const int tries = session.triesSoFar();
    const std::string undone = session.handle("undo");
    EXPECT_EQ(undone.substr(undone.find('\n') + 1), before);
    EXPECT_EQ(session.triesSoFar(), tries - 1);
    // The same line again switches again, to the same words.
    EXPECT_EQ(session.handle(marksFor(session, "zesty")), answer);
}

// Marks that leave no word of any tier are refused, as with one list; the next tier's
// words that fit are taken even where the tier after has more.
TEST(SmallTiers, MarksThatLeaveNoWordOfAnyTierAreRefused) {
    AssistSession one(std::vector<std::string>{"there", "where", "three"}, {});
    AssistSession three(glimra::Tiers({{"there", "where"}, {"three", "tarot"}, {"stout"}}), {});
    for (AssistSession* session : {&one, &three}) {
        session->start();
        EXPECT_EQ(session->handle("zesty .....").rfind("Error: no word of the dictionary fits", 0), 0u);
        EXPECT_EQ(session->triesSoFar(), 0);
    }
    EXPECT_EQ(three.handle("hence .....").rfind("No word of the 2 common words fits; going on with the 2 less common "
                                                "words (1 of them fits).\n  hence .....\n1 candidate: tarot\n",
                                                0),
              0u);
    EXPECT_EQ(three.handle("tarot y..yg").rfind("No word of the 2 less common words fits; going on with the 1 rare "
                                                "word (1 of them fits).\n  hence .....\n  tarot y..yg\n1 candidate: stout\n",
                                                0),
              0u);
}

// A refused word of a later tier reaches only the searches that hold it (here a word of
// the third tier, while the first tier's search has chosen already), and is not
// recommended again, in this game or the next.
TEST(SmallTiers, ARefusedWordOfALaterTierIsNeverRecommendedAgain) {
    AssistSession session(
        glimra::Tiers({{"there", "where", "theme", "other", "ether", "sheer"}, {"three", "tarot"}, {"stout", "spout"}}),
        {});
    session.start();
    session.handle("hence .....");
    const std::string refused = session.recommendation();
    ASSERT_TRUE(refused == "tarot" || refused == "stout" || refused == "spout") << refused;
    EXPECT_EQ(session.handle("refused").rfind("Refused: " + refused + " is not recommended again.\n", 0), 0u);
    EXPECT_NE(session.recommendation(), refused);
    EXPECT_EQ(session.refusedWords(), std::vector<std::string>{refused});
    session.handle("new");
    session.handle("hence .....");
    EXPECT_NE(session.recommendation(), refused);
}

// Every guess refused in turn while the next tier's words widen the choice: the last
// refusal leaves nothing to play, which is said, and nothing else goes wrong.
TEST(SmallTiers, RefusingEveryGuessOfAWidenedChoiceLeavesNothingToPlay) {
    AssistSession session(
        glimra::Tiers({{"there", "where", "theme", "other", "ether", "sheer"}, {"three", "tarot", "tapir"}, {"stout", "spout"}}),
        {});
    session.start();
    session.handle("hence .....");
    std::string answer;
    for (int k = 0; k < 12 && !session.recommendation().empty(); ++k) answer = session.handle("refused");
    EXPECT_EQ(session.recommendation(), "");
    EXPECT_NE(answer.find("Every word that could help here was refused"), std::string::npos) << answer;
    EXPECT_EQ(session.candidateWords(), (std::vector<std::string>{"tarot", "tapir"}));
}

}  // namespace
