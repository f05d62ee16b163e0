// The best guesses now (`best`): on lists small enough to work out by hand, and on the
// shipped one against the review's own figures for the same word.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "assist/session.h"
#include "harness/prototypes.h"
#include "reference.h"
#include "rules/clueCode.h"
#include "rules/hardMode.h"

namespace {

using glimra::Alternative;
using glimra::Alternatives;
using glimra::AssistOptions;
using glimra::AssistSession;
using glimra::testing::referenceMarks;

AssistOptions oneThread(bool hard = false) {
    AssistOptions options;
    options.threads = 1;
    options.hard = hard;
    return options;
}

struct Row {
    std::string word;
    double left;
    std::size_t worst;
    double tries;
};

void expectRows(const Alternatives& best, const std::vector<Row>& rows) {
    ASSERT_EQ(best.rows.size(), rows.size()) << best.text;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].word);
        EXPECT_EQ(best.rows[k].word, rows[k].word);
        EXPECT_EQ(best.rows[k].recommended, k == 0);
        EXPECT_DOUBLE_EQ(best.rows[k].left, rows[k].left);
        EXPECT_EQ(best.rows[k].worst, rows[k].worst);
        EXPECT_DOUBLE_EQ(best.rows[k].tries, rows[k].tries);
    }
}

// After fghij ....., the candidates are aaaaa bbbbb ccccc abcde. abcde tells the other
// three apart: 4 tries for it, then one each for three singles, 7/4; what it leaves is 1
// for three secrets of four, at most 1. aaaaa leaves bbbbb and ccccc together (found in
// 2 + 1 tries) and abcde alone: 4 + 3 + 1 = 8, 2 tries, (2 x 2 + 1) / 4 left. fghij tells
// nothing: 4 + the 7 of abcde after it.
TEST(AssistAlternatives, ASmallListByHand) {
    AssistSession session({"aaaaa", "bbbbb", "ccccc", "abcde", "fghij"}, oneThread());
    session.start();
    session.handle("fghij .....");
    ASSERT_EQ(session.recommendation(), "abcde");
    const Alternatives best = session.alternatives(5);
    EXPECT_EQ(best.candidates, 4u);
    EXPECT_EQ(best.tryNumber, 2);
    expectRows(best, {{"abcde", 0.75, 1, 1.75},
                      {"aaaaa", 1.25, 2, 2.0},
                      {"bbbbb", 1.25, 2, 2.0},
                      {"ccccc", 1.25, 2, 2.0},
                      {"fghij", 4.0, 4, 2.75}});
    EXPECT_EQ(best.parts, (std::vector<std::size_t>{1, 1, 1, 1}));
    EXPECT_EQ(session.alternatives(2).rows.size(), 2u);
    EXPECT_EQ(session.handle("best"),
              "The best guesses for try 2, 4 candidates:\n"
              "word    avg left  worst   tries\n"
              "abcde*       0.8      1   1.750  recommended\n"
              "aaaaa*       1.2      2   2.000\n"
              "bbbbb*       1.2      2   2.000\n"
              "ccccc*       1.2      2   2.000\n"
              "fghij        4.0      4   2.750\n"
              "* may be the secret itself\n"
              "abcde splits the 4 candidates into 4 parts: 1 1 1 1\n"
              "(avg left: the candidates a word leaves on average, worst: at most; tries: expected to find\n"
              " the secret, the word included, as the search plays on)\n");
    // The command is one of the assistant's, as help says; with nothing recommended, nothing to compare.
    EXPECT_NE(session.handle("help").find("best (the best five guesses now"), std::string::npos);
    session.handle("abcde g....");
    session.handle("refused");
    ASSERT_EQ(session.recommendation(), "");
    EXPECT_TRUE(session.alternatives(5).rows.empty());
    EXPECT_EQ(session.handle("BEST"), "No word is recommended this time, so there are no guesses to compare.\n");
}

// Weighted, aaaaa four times as likely as each other candidate: it is played at once, and
// the figures count by weight. aaaaa: 7 + 3 for bbbbb and ccccc after it + 1 for abcde,
// 11/7 tries; it leaves 2 for a weight of 2 and 1 for a weight of 1, 5/7. abcde: 7 + 4 + 1
// + 1, 13/7, and leaves 1 for a weight of 6 of 7.
TEST(AssistAlternatives, WeightedCountByWeight) {
    AssistOptions options = oneThread();
    options.weights = {4, 1, 1, 1, 1};
    AssistSession session({"aaaaa", "bbbbb", "ccccc", "abcde", "fghij"}, options);
    session.start();
    session.handle("fghij .....");
    ASSERT_EQ(session.recommendation(), "aaaaa");
    const Alternatives best = session.alternatives(5);
    ASSERT_GE(best.rows.size(), 2u) << best.text;
    EXPECT_EQ(best.rows[0].word, "aaaaa");
    EXPECT_DOUBLE_EQ(best.rows[0].tries, 11.0 / 7);
    EXPECT_DOUBLE_EQ(best.rows[0].left, 5.0 / 7);
    EXPECT_EQ(best.rows[0].worst, 2u);
    EXPECT_EQ(best.parts, (std::vector<std::size_t>{2, 1, 1}));
    const auto abcde = std::find_if(best.rows.begin(), best.rows.end(), [](const Alternative& r) { return r.word == "abcde"; });
    ASSERT_NE(abcde, best.rows.end()) << best.text;
    EXPECT_DOUBLE_EQ(abcde->tries, 13.0 / 7);
    EXPECT_DOUBLE_EQ(abcde->left, 6.0 / 7);
}

// On the shipped list, in both modes, after one word: five rows, the recommended word
// first, with the very figures the review gives it once it is played; its parts hold
// every candidate; in hard mode every word is one hard mode takes.
TEST(AssistAlternatives, TheShippedListAgainstTheReview) {
    const std::vector<std::string> words = glimra::sessionWords(readDictionary(GLIMRA_DICTIONARY));
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard" : "normal");
        AssistSession session(words, oneThread(hard));
        session.start();
        const std::string first = session.recommendation();
        const std::string& secret = words[1234];
        session.handle(referenceMarks(first, secret));
        const Alternatives best = session.alternatives(5);
        ASSERT_EQ(best.rows.size(), 5u) << best.text;
        EXPECT_EQ(best.rows[0].word, session.recommendation());
        EXPECT_EQ(best.candidates, session.candidateCount());
        EXPECT_EQ(std::accumulate(best.parts.begin(), best.parts.end(), std::size_t{0}), session.candidateCount());
        EXPECT_TRUE(std::is_sorted(best.parts.rbegin(), best.parts.rend()));
        EXPECT_EQ(best.rows[0].worst, best.parts.front());
        for (std::size_t k = 2; k < best.rows.size(); ++k) EXPECT_LE(best.rows[k - 1].tries, best.rows[k].tries);
        glimra::Revealed revealed;
        glimra::kCountedColoursRule.reveal(first, glimra::kCountedColoursRule.code(first, secret), revealed);
        for (const Alternative& row : best.rows) {
            EXPECT_TRUE(!hard || glimra::HardModeRule(revealed).allows(row.word)) << row.word;
        }
        EXPECT_EQ(session.handle("best"), best.text);
        session.handle(referenceMarks(best.rows[0].word, secret));
        const glimra::GameReview review = session.review();
        ASSERT_EQ(review.rows.size(), 2u);
        EXPECT_DOUBLE_EQ(review.rows[1].recommendedTries, best.rows[0].tries);
        EXPECT_DOUBLE_EQ(review.rows[1].recommendedLeft, best.rows[0].left);
    }
}

}  // namespace
