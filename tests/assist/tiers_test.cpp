// The session on the shipped tiers: every tier's words are candidates from the first try,
// each weighted by its tier's chance, and a secret of a later tier is found.
#include <gtest/gtest.h>

#include "assist/bookFiles.h"
#include "assist/session.h"
#include "assist/weights.h"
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

// The tiers' book of the mode, as glimra-assist takes it beside the dictionary: the first
// answers then come from it.
glimra::AssistOptions withBook(const glimra::Tiers& tiers, bool hard) {
    glimra::AssistOptions options;
    options.hard = hard;
    options.weights = glimra::defaultWeights(tiers, hard);
    std::string problem;
    options.book = glimra::loadAssistBook(
        glimra::defaultAssistBook(std::string(GLIMRA_SOURCE_DIR) + "/dictionary.txt", hard, !hard), true,
        hard ? std::vector<std::string>(tiers.words().begin(), tiers.words().begin() + 4667) : tiers.words(), options,
        problem);
    EXPECT_EQ(problem, "");
    return options;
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
// errors, and the game ends within a few tries. Every tier's words are candidates from
// the first try.
TEST_F(ShippedTiers, ASecretOfEachLaterTierIsFound) {
    for (const bool hard : {false, true}) {
        AssistSession session(*tiers, withBook(*tiers, hard));
        // Normal mode weighs every tier's words from the first try; hard mode plays the
        // tiers one after the other.
        EXPECT_NE(session.start().find(hard ? "\n4667 candidates: " : "\n17458 candidates: "), std::string::npos);
        EXPECT_TRUE(session.bookTaken());
        EXPECT_EQ(session.candidateCount(), hard ? 4667u : tiers->words().size());
        for (const std::string secret : {"zesty", "umbra", "pinot", "larve"}) {
            std::string said;
            const int solvedBefore = session.gamesSolved();
            while (session.gamesSolved() == solvedBefore) {
                ASSERT_LT(session.triesSoFar(), 12) << secret << said;
                ASSERT_FALSE(session.recommendation().empty()) << secret << said;
                said += session.handle(marksFor(session, secret));
            }
            EXPECT_EQ(said.find("Error:"), std::string::npos) << secret << said;
            EXPECT_LE(session.lastSolvedIn(), hard ? 8 : 6) << secret << said;
        }
    }
}

// In hard mode the shipped words that went past six only with the later tiers: a guess
// chosen for few candidates and the next tiers' words together played the candidates one
// by one (after gawks .g.yg, makes for cakes fakes hakes makes, where hacks tells them
// apart). Each is found in as many tries as on the shipped words alone, within six.
TEST_F(ShippedTiers, HardModeKeepsTheShippedGamesWithinSix) {
    AssistSession session(*tiers, withBook(*tiers, true));
    session.start();
    for (const auto& [secret, alone] : {std::pair{"doffs", 6}, {"hakes", 5}, {"water", 6}, {"wight", 5}}) {
        std::string said;
        const int solvedBefore = session.gamesSolved();
        while (session.gamesSolved() == solvedBefore) {
            ASSERT_LT(session.triesSoFar(), 12) << secret << said;
            said += session.handle(marksFor(session, secret));
        }
        EXPECT_EQ(said.find("Error:"), std::string::npos) << secret << said;
        EXPECT_LE(session.lastSolvedIn(), alone) << secret << said;
    }
}

// The page's game: after tares y...., count .y.yg and ingot yy.gg the likeliest word left,
// pinot of the large tier, is played (when the tiers were played one after the other it was
// passed over for ample).
TEST_F(ShippedTiers, TheOneLikelyCandidateIsPlayed) {
    AssistSession session(*tiers, withBook(*tiers, false));
    session.start();
    for (const char* line : {"tares y....", "count .y.yg", "ingot yy.gg"}) {
        ASSERT_EQ(session.handle(line).find("Error:"), std::string::npos) << line;
    }
    ASSERT_GT(session.candidateCount(), 1u);
    EXPECT_EQ(session.candidateWords().front(), "pinot");
    const std::vector<glimra::AssistSession::Candidate> listed = session.likeliestCandidates();
    EXPECT_GT(listed[0].chance, listed[1].chance);
    EXPECT_TRUE(listed[0].rare);
    EXPECT_EQ(session.recommendation(), "pinot");
    // list gives each candidate's chance, the likeliest first, and marks the rare ones.
    const std::string list = session.handle("list");
    EXPECT_EQ(list.find("\n  pinot "), list.find('\n')) << list;
    EXPECT_NE(list.find('*'), std::string::npos) << list;
    EXPECT_NE(list.find("(* a rare word: not one of the 4667 common words)"), std::string::npos) << list;
}

// At the opening over every tier's words, the best guesses come at once: what each word
// leaves is worked out, its tries are not (each word would be played out to the end).
TEST_F(ShippedTiers, TheOpeningsBestGuessesLeaveTheTriesOut) {
    AssistSession session(*tiers, withBook(*tiers, false));
    session.start();
    const glimra::Alternatives best = session.alternatives(glimra::kAlternatives);
    ASSERT_EQ(best.rows.size(), glimra::kAlternatives) << best.text;
    EXPECT_EQ(best.rows[0].word, session.recommendation());
    std::size_t parted = 0;
    for (std::size_t part : best.parts) parted += part;
    EXPECT_EQ(parted, tiers->words().size());
    for (const glimra::Alternative& row : best.rows) {
        EXPECT_LT(row.tries, 0) << row.word;
        EXPECT_GT(row.left, 0) << row.word;
    }
    EXPECT_NE(best.text.find("(tries are worked out at 5000 candidates or fewer"), std::string::npos) << best.text;
}

// Thinking ahead between lines changes no answer: the same games, with a refusal and an
// undo on the way, written the same with and without it, in both modes, whether the
// thinking is done before each line or cut short after a few slices (the line then
// finishes the choice begun, or another is made and the one begun is dropped).
TEST_F(ShippedTiers, ThinkingAheadChangesNoAnswer) {
    for (const bool hard : {false, true}) {
        for (const int slices : {-1, 2, 9}) {
            AssistSession plain(*tiers, withBook(*tiers, hard));
            AssistSession thinking(*tiers, withBook(*tiers, hard));
            ASSERT_EQ(plain.start(), thinking.start());
            int sets = 0;
            bool refused = false;
            const auto both = [&](const std::string& line) {
                const std::string said = plain.handle(line);
                ASSERT_EQ(said, thinking.handle(line)) << line << ", " << slices << " slices";
                for (int k = 0; k != slices && thinking.thinkAhead(); ++k) ++sets;
            };
            for (const std::string secret : {"zesty", "umbra", "pinot", "larve", "shard", "vexed", "pages"}) {
                const int solvedBefore = plain.gamesSolved();
                while (plain.gamesSolved() == solvedBefore) {
                    ASSERT_LT(plain.triesSoFar(), 12) << secret;
                    both(marksFor(plain, secret));
                    if (plain.triesSoFar() == 2 && secret == "larve" && !refused) {
                        refused = true;
                        both("undo");
                        both("refused");
                    }
                }
            }
            EXPECT_GT(sets, 20) << "hard " << hard;
        }
    }
}

// Marks that leave no word of any tier are refused, as with one list.
TEST(SmallTiers, MarksThatLeaveNoWordOfAnyTierAreRefused) {
    AssistSession one(std::vector<std::string>{"there", "where", "three"}, {});
    AssistSession three(glimra::Tiers({{"there", "where"}, {"three", "tarot"}, {"stout"}}), {});
    for (AssistSession* session : {&one, &three}) {
        session->start();
        EXPECT_EQ(session->handle("zesty .....").rfind("Error: no word of the dictionary fits", 0), 0u);
        EXPECT_EQ(session->triesSoFar(), 0);
    }
    // Every tier's words fit from the first try; a later tier's are no longer a switch.
    EXPECT_EQ(three.handle("hence .....").rfind("  hence .....\n2 candidates: tarot stout\n", 0), 0u);
    EXPECT_EQ(three.handle("tarot y..yg").rfind("  hence .....\n  tarot y..yg\n1 candidate: stout\n", 0), 0u);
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

// Every guess refused in turn: the last refusal leaves nothing to play, which is said,
// and nothing else goes wrong.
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
    EXPECT_EQ(session.candidateWords(), (std::vector<std::string>{"tarot", "tapir", "stout", "spout"}));
}

}  // namespace
