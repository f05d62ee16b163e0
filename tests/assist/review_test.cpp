// The review of a game: its rows against a search of the test's own, played on from each
// word by Search::playedCost, and which game is reviewed as the player goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "assist/session.h"
#include "harness/prototypes.h"
#include "reference.h"
#include "rules/clueCode.h"

namespace {

using glimra::AssistOptions;
using glimra::AssistSession;
using glimra::GameReview;
using glimra::kCountedColoursRule;
using glimra::Revealed;
using glimra::Search;
using glimra::testing::referenceMarks;

std::vector<std::string> shippedWords(std::size_t count) {
    std::vector<std::string> words = glimra::sessionWords(readDictionary(GLIMRA_DICTIONARY));
    words.resize(std::min(count, words.size()));
    return words;
}

AssistOptions oneThread(bool hard) {
    AssistOptions options;
    options.threads = 1;
    options.hard = hard;
    return options;
}

// The session's search, built anew: six tries, the mode, one thread.
glimra::SearchConfig sessionConfig(bool hard) {
    glimra::SearchConfig config;
    config.tryLimit = 6;
    config.hard = hard;
    config.threads = 1;
    return config;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Plays the recommendations until `secret` is found; false if there was none to play.
bool playOut(AssistSession& session, const std::string& secret) {
    for (int tries = 0; tries < 12; ++tries) {
        const std::string word = session.recommendation();
        if (word.empty()) return false;
        session.handle(referenceMarks(word, secret));
        if (word == secret) return true;
    }
    return false;
}

// Total tries to find every candidate of `set`, `guess` played after `tries` tries and the
// search's own choices after it.
long long totalWith(Search& search, const std::vector<int>& set, int guess, int tries,
                    const Revealed& revealed) {
    auto total = static_cast<long long>(set.size());
    for (const std::vector<int>& part : search.split(set, guess)) {
        Revealed next = revealed;
        kCountedColoursRule.reveal(search.pool().word(guess), search.code(guess, part.front()), next);
        total += search.playedCost(part, tries + 1, next);
    }
    return total;
}

// Played by the recommendations throughout, a game costs nothing at any word, in either
// mode and across a switch of tiers; each row is the word of its try.
TEST(AssistReview, AGamePlayedByTheRecommendationsCostsNothing) {
    struct Case {
        std::vector<std::vector<std::string>> tiers;
        bool hard;
        std::string secret;
    };
    const std::vector<std::string> shipped = shippedWords(500);
    const std::vector<std::string> common = {"there", "where", "three", "sheer", "shire", "shore",
                                             "chore", "spore", "store", "stare", "share", "shake"};
    // After the common words the secret is among many rare ones, searched by their tier's search.
    const std::vector<std::string> rare = {"pizza", "jumpy", "fluky", "gawky", "jazzy",
                                           "fizzy", "dizzy", "fuzzy", "zippy", "mucky",
                                           "lucky", "ducky", "funky", "hunky", "junky"};
    const std::vector<Case> cases = {{{shipped}, false, shipped[321]},
                                     {{shipped}, true, shipped[57]},
                                     {{common, rare}, false, "hunky"},
                                     {{common, rare}, true, "lucky"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secret + (c.hard ? " hard" : ""));
        AssistSession session(glimra::Tiers(c.tiers), oneThread(c.hard));
        session.start();
        std::vector<std::string> played;
        while (!session.recommendation().empty() && played.size() < 12) {
            played.push_back(session.recommendation());
            if (played.back() == c.secret) break;
            session.handle(referenceMarks(played.back(), c.secret));
        }
        session.handle("ggggg");
        ASSERT_EQ(session.gamesSolved(), 1);
        const GameReview review = session.review();
        EXPECT_TRUE(review.won);
        ASSERT_EQ(review.rows.size(), played.size());
        for (std::size_t k = 0; k < played.size(); ++k) {
            EXPECT_EQ(review.rows[k].played, played[k]);
            EXPECT_EQ(review.rows[k].recommended, played[k]);
            EXPECT_EQ(review.rows[k].cost, 0.0);
        }
        EXPECT_EQ(review.rows.back().left, 0u);
        EXPECT_EQ(review.cost, 0.0);
        EXPECT_TRUE(has(review.text, "The words played cost nothing against the recommended ones."))
            << review.text;
        EXPECT_EQ(session.handle("review"), review.text);
    }
}

// A poor second word, the candidate that leaves the most on average, is charged what the
// test's own search finds: the totals of tries after each word, over the candidates. On
// words that differ in one letter the try limit is reached, so the tries so far count.
TEST(AssistReview, APoorSecondWordIsChargedTheDifferenceOfThePlayedCosts) {
    const std::vector<std::string> shipped = shippedWords(500);
    const std::vector<std::string> close = {"bills", "dills", "fills", "gills", "hills", "kills", "mills",
                                            "pills", "rills", "sills", "tills", "wills", "zills", "cills",
                                            "jills", "nills", "bdfgh", "kmprt", "wzcjn", "bakes", "dates"};
    for (const auto& [words, hard] :
         {std::pair{shipped, false}, std::pair{shipped, true}, std::pair{close, false}}) {
        SCOPED_TRACE(std::to_string(words.size()) + (hard ? " hard" : " normal"));
        Search search(kCountedColoursRule, words, sessionConfig(hard));
        std::vector<int> all(words.size());
        for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
        const int opening = search.choose(all).guess;
        // The secret is in the largest part the opening leaves; the poor word is its candidate
        // that leaves the most, the secret another one.
        std::vector<std::vector<int>> parts = search.split(all, opening);
        const std::vector<int> set = *std::max_element(
            parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
        Revealed revealed;
        kCountedColoursRule.reveal(words[static_cast<std::size_t>(opening)],
                                   search.code(opening, set.front()), revealed);
        const auto squares = [&](int guess) {
            std::size_t sum = 0;
            for (const auto& part : search.split(set, guess)) sum += part.size() * part.size();
            return sum;
        };
        const int poor =
            *std::max_element(set.begin(), set.end(), [&](int a, int b) { return squares(a) < squares(b); });
        const std::string secret = words[static_cast<std::size_t>(set[set.front() == poor ? 1 : 0])];
        const int best = search.choose(set, 1, revealed).guess;
        ASSERT_NE(poor, best);
        const auto count = static_cast<double>(set.size());
        const long long poorTotal = totalWith(search, set, poor, 1, revealed);
        const long long bestTotal = totalWith(search, set, best, 1, revealed);

        AssistSession session(words, oneThread(hard));
        session.start();
        ASSERT_EQ(session.recommendation(), words[static_cast<std::size_t>(opening)]);
        session.handle(referenceMarks(session.recommendation(), secret));
        const std::string& poorWord = words[static_cast<std::size_t>(poor)];
        session.handle(poorWord + " " + referenceMarks(poorWord, secret));
        ASSERT_EQ(session.triesSoFar(), 2);

        const GameReview review = session.review();
        EXPECT_FALSE(review.won);
        ASSERT_EQ(review.rows.size(), 2u);
        EXPECT_EQ(review.rows[0].cost, 0.0);
        EXPECT_EQ(review.rows[0].left, set.size());
        EXPECT_DOUBLE_EQ(review.rows[0].recommendedTries,
                         static_cast<double>(search.playedCost(all)) / static_cast<double>(all.size()));
        const glimra::ReviewRow& row = review.rows[1];
        EXPECT_EQ(row.candidates, set.size());
        EXPECT_EQ(row.played, poorWord);
        EXPECT_EQ(row.recommended, words[static_cast<std::size_t>(best)]);
        EXPECT_DOUBLE_EQ(row.playedLeft, static_cast<double>(squares(poor)) / count);
        EXPECT_DOUBLE_EQ(row.playedTries, static_cast<double>(poorTotal) / count);
        EXPECT_DOUBLE_EQ(row.recommendedTries, static_cast<double>(bestTotal) / count);
        EXPECT_DOUBLE_EQ(row.cost, static_cast<double>(poorTotal - bestTotal) / count);
        EXPECT_GT(row.cost, 0.0);
        EXPECT_EQ(row.left, session.candidateCount());
        EXPECT_DOUBLE_EQ(review.cost, row.cost);
        EXPECT_TRUE(has(review.text, "The words played cost ")) << review.text;
    }
}

// Undo, a win, undo of the win and a new game each change the game reviewed.
TEST(AssistReview, UndoWinsAndNewGamesChangeWhatIsReviewed) {
    const std::vector<std::string> words = shippedWords(500);
    const std::string& secret = words[123];
    AssistSession session(words, oneThread(false));
    session.start();
    const auto playedWords = [&] {
        std::vector<std::string> played;
        for (const glimra::ReviewRow& row : session.review().rows) played.push_back(row.played);
        return played;
    };
    EXPECT_EQ(session.review().text, "Nothing to review: no word has been played in this game.\n");
    const std::string first = session.recommendation();
    session.handle(referenceMarks(first, secret));
    session.handle("crane " + referenceMarks("crane", secret));
    EXPECT_EQ(playedWords(), (std::vector<std::string>{first, "crane"}));
    session.handle("undo");
    EXPECT_EQ(playedWords(), std::vector<std::string>{first});

    ASSERT_TRUE(playOut(session, secret));
    const int tries = session.lastSolvedIn();
    GameReview review = session.review();
    EXPECT_TRUE(review.won);
    ASSERT_EQ(review.rows.size(), static_cast<std::size_t>(tries));
    EXPECT_EQ(review.rows.back().played, secret);
    EXPECT_TRUE(has(review.text, "Review of the game won in " + std::to_string(tries) + " tries:\n"))
        << review.text;
    session.handle("undo");
    review = session.review();
    EXPECT_FALSE(review.won);
    EXPECT_EQ(review.rows.size(), static_cast<std::size_t>(tries - 1));
    // The win again, then the next game's first word: that game is reviewed.
    session.handle("ggggg");
    EXPECT_TRUE(session.review().won);
    session.handle("crane " + referenceMarks("crane", words[7]));
    EXPECT_EQ(playedWords(), std::vector<std::string>{"crane"});
    EXPECT_FALSE(session.review().won);
    session.handle("new");
    EXPECT_TRUE(session.review().rows.empty());
}

// A word from outside the dictionary is judged by its marks on the candidates, the search
// playing on from each part.
TEST(AssistReview, AWordOutsideTheDictionaryIsReviewed) {
    const std::vector<std::string> words = shippedWords(500);
    const std::string& secret = words[400];
    for (const std::string outside : {"zesty", "qxzvj"}) {
        SCOPED_TRACE(outside);
        ASSERT_EQ(std::find(words.begin(), words.end(), outside), words.end());
        Search search(kCountedColoursRule, words, sessionConfig(false));
        std::map<std::string, std::vector<int>> parts;  // by the reference marks
        for (std::size_t k = 0; k < words.size(); ++k) {
            parts[referenceMarks(outside, words[k])].push_back(static_cast<int>(k));
        }
        auto total = static_cast<long long>(words.size());
        std::size_t squares = 0;
        for (const auto& [marks, part] : parts) {
            total += search.playedCost(part, 1);
            squares += part.size() * part.size();
        }

        AssistSession session(words, oneThread(false));
        session.start();
        session.handle(outside + " " + referenceMarks(outside, secret));
        const GameReview review = session.review();
        ASSERT_EQ(review.rows.size(), 1u);
        const glimra::ReviewRow& row = review.rows[0];
        EXPECT_TRUE(row.outside);
        EXPECT_EQ(row.left, parts[referenceMarks(outside, secret)].size());
        const auto count = static_cast<double>(words.size());
        EXPECT_DOUBLE_EQ(row.playedLeft, static_cast<double>(squares) / count);
        EXPECT_DOUBLE_EQ(row.playedTries, static_cast<double>(total) / count);
        EXPECT_DOUBLE_EQ(row.cost, row.playedTries - row.recommendedTries);
        EXPECT_TRUE(has(review.text, "  " + outside + "*  ")) << review.text;
        EXPECT_TRUE(has(review.text, "* not in the dictionary\n")) << review.text;
    }
}

// With refused words, a part may hold only secrets no guess allowed can find: the search
// playing on counts them at the next try rather than playing forever.
TEST(AssistReview, RefusedWordsLeftAsTheOnlySecretsEndTheReview) {
    const std::vector<std::string> words = {"there", "where", "three", "sheer", "shire", "shore",
                                            "chore", "spore", "store", "stare", "share", "shake"};
    AssistSession session(words, oneThread(false));
    session.start();
    for (int k = 0; k < 3; ++k) session.handle("refused");
    session.handle("where ggggg");
    const GameReview review = session.review();
    ASSERT_EQ(review.rows.size(), 1u);
    EXPECT_EQ(review.rows[0].played, "where");
    // Every secret is found, the refused ones at most a try after the search's last.
    EXPECT_GT(review.rows[0].playedTries, 1.0);
    EXPECT_LT(review.rows[0].playedTries, 4.0);
    EXPECT_GT(review.rows[0].recommendedTries, 1.0);
    EXPECT_LT(review.rows[0].recommendedTries, 4.0);
}

}  // namespace
