// How likely each word is: a weights file of one's own, the tiers' chances, and a session
// that lists and plays the likeliest first.
#include <gtest/gtest.h>

#include "assist/session.h"
#include "assist/weights.h"
#include "engine/book.h"

#include <sstream>

namespace {

using glimra::OwnWeights;

TEST(Weights, AFileGivesWordsTheirWeightsAndRefusesNegativeOnes) {
    OwnWeights weights;
    EXPECT_EQ(glimra::parseWeights("# counts\nCrane 120\n\nslate 0   # never seen\nzzzzzzz 4\nbrick 2.5\r\n",
                                   nullptr, weights),
              "");
    EXPECT_EQ(weights.byWord, (std::unordered_map<std::string, double>{{"crane", 120}, {"slate", 0}, {"brick", 2.5}}));
    struct Bad {
        const char* text;
        const char* why;
    };
    for (const Bad& bad : {Bad{"crane 1\nslate -3\n", "line 2: a weight may not be negative (-3)"},
                           Bad{"crane\n", "line 1: a word and a number expected"},
                           Bad{"crane 1 2\n", "line 1: a word and a number expected"},
                           Bad{"crane lots\n", "line 1: \"lots\" is no number"},
                           Bad{"crane inf\n", "line 1: \"inf\" is no number"}}) {
        OwnWeights none;
        EXPECT_EQ(glimra::parseWeights(bad.text, nullptr, none), bad.why) << bad.text;
    }
}

// A word not in the file takes the least weight of its tier's words in it; with no file, a
// tier's chance is spread over its words, and one list is words alike.
TEST(Weights, SessionWeightsFollowTheFileOrTheTiers) {
    const glimra::Tiers tiers({{"crane", "slate", "brick"}, {"zesty", "umbra"}});
    OwnWeights own;
    own.byWord = {{"crane", 8}, {"slate", 2}, {"umbra", 0}, {"other", 100}};
    EXPECT_EQ(glimra::sessionWeights(tiers, &own), (std::vector<double>{8, 2, 2, 0, 0}));
    const std::vector<double> chances = glimra::sessionWeights(tiers);
    ASSERT_EQ(chances.size(), 5u);
    EXPECT_DOUBLE_EQ(chances[0] * 3 + chances[3] * 2, 1.0);
    // Two tiers: 0.9 and 0.05 of the default chances, scaled to add up to 1.
    EXPECT_DOUBLE_EQ(chances[0], 0.9 / 0.95 / 3);
    EXPECT_DOUBLE_EQ(chances[3], 0.05 / 0.95 / 2);
    EXPECT_TRUE(glimra::sessionWeights(glimra::Tiers(std::vector<std::vector<std::string>>{{"crane", "slate"}})).empty());
}

// A list of one's own with weights: the likeliest word is listed first with its chance, a
// word of under a hundredth of its weight is marked rare, and a candidate at least as
// likely as the rest together is played.
TEST(Weights, ASessionListsAndPlaysTheLikeliestFirst) {
    const std::vector<std::string> words{"cigar", "jumpy", "cider", "crane", "slate"};
    glimra::AssistOptions options;
    options.weights = {1, 50, 0.1, 1, 1};
    glimra::AssistSession session(words, options);
    session.start();
    EXPECT_EQ(session.recommendation(), "jumpy");
    EXPECT_EQ(session.candidateWords(), (std::vector<std::string>{"jumpy", "cigar", "crane", "slate", "cider"}));
    EXPECT_EQ(session.handle("list"),
              "5 candidates: the likeliest first, with the chance of each\n"
              "  jumpy 94%  cigar 1.9%  crane 1.9%  slate 1.9%  cider 0.19%*\n"
              "(* a rare word: under a hundredth of the likeliest word's weight)\n");
}

// A book names its weights: a book of a search of words alike is not one of a weighted search.
TEST(Weights, ABooksKeyIncludesTheWeights) {
    const std::vector<std::string> words{"cigar", "jumpy", "cider", "crane", "slate"};
    const glimra::WordPool pool(words);
    glimra::SearchConfig alike;
    glimra::SearchConfig weighted;
    weighted.weights = {1, 50, 0.1, 1, 1};
    glimra::SearchConfig other = weighted;
    other.weights[2] = 0.2;
    const glimra::BookKey plain = glimra::bookKeyOf(glimra::kCountedColoursRule, pool, alike);
    const glimra::BookKey key = glimra::bookKeyOf(glimra::kCountedColoursRule, pool, weighted);
    EXPECT_EQ(plain.weights, 0u);
    EXPECT_NE(key.weights, 0u);
    EXPECT_NE(key, glimra::bookKeyOf(glimra::kCountedColoursRule, pool, other));
    glimra::SearchConfig equal;
    equal.weights.assign(words.size(), 3.0);
    EXPECT_EQ(plain, glimra::bookKeyOf(glimra::kCountedColoursRule, pool, equal));
    // The key's weights line is written and read back; a book of words alike has none.
    glimra::Book book;
    book.key = key;
    book.opening = "jumpy";
    std::ostringstream text;
    glimra::writeBook(text, book);
    EXPECT_NE(text.str().find("\nweights "), std::string::npos);
    glimra::Book read;
    std::string why;
    ASSERT_TRUE(glimra::readBook(text.str(), read, why)) << why;
    EXPECT_EQ(read.key, key);
    book.key = plain;
    std::ostringstream plainText;
    glimra::writeBook(plainText, book);
    EXPECT_EQ(plainText.str().find("\nweights "), std::string::npos);
}

}  // namespace
