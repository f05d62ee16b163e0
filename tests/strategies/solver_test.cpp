#include "engine/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "harness/prototypes.h"
#include "harness/strategy.h"

namespace {

using Feedback = glimra::ClueCode;
Feedback feedbackOf(const std::string& g, const std::string& s) { return glimra::kClueFunctionsRule.code(g, s); }
using Words = std::vector<std::string>;

struct Triple {
    std::string grey, green, yellow;
    bool operator==(const Triple&) const = default;
};

Triple cluesOf(const std::string& guess, const std::string& secret) {
    return {getGreyLetters(guess, secret, "", false), getGreenPattern(guess, secret, "", false),
            getYellowPattern(guess, secret)};
}

// The three strings a code stands for, written out from the code's own meaning.
Triple decode(const std::string& guess, Feedback code) {
    Triple t{"", "*****", "*****"};
    for (int i = 0; i < 5; ++i) {
        switch ((code >> (2 * i)) & 3) {
            case 0:
                t.grey += guess[i];
                break;
            case 1:
                t.green[i] = guess[i];
                break;
            case 2:
                t.yellow[i] = guess[i];
                break;
            default:
                break;
        }
    }
    return t;
}

const Words& dictionary() {
    static const Words words = readDictionary(GLIMRA_DICTIONARY);
    return words;
}

// Every few words of the shipped dictionary, plus words built to repeat letters.
Words sample() {
    Words words;
    for (std::size_t i = 0; i < dictionary().size(); i += 16) words.push_back(dictionary()[i]);
    for (const char* w : {"ppppp", "apple", "hello", "llama", "eerie", "there", "speed", "abide", "geese",
                          "eeeee", "abcde", "edcba", "aabba", "babab", "upper", "tiger", "eager"}) {
        words.push_back(w);
    }
    return words;
}

TEST(Feedback, DecidesAndIsDecidedByTheClueStrings) {
    const Words words = sample();
    ASSERT_GT(words.size(), 300u);
    const glimra::Search solver(glimra::kClueFunctionsRule, words);
    for (std::size_t g = 0; g < words.size(); ++g) {
        std::map<Feedback, Triple> seen;
        std::map<std::string, Feedback> back;
        for (std::size_t s = 0; s < words.size(); ++s) {
            const Feedback code = feedbackOf(words[g], words[s]);
            const Triple clues = cluesOf(words[g], words[s]);
            ASSERT_EQ(decode(words[g], code), clues) << words[g] << " vs " << words[s];
            ASSERT_EQ(solver.code(static_cast<int>(g), static_cast<int>(s)), code)
                << words[g] << " vs " << words[s];
            const auto [it, fresh] = back.emplace(clues.grey + "|" + clues.green + "|" + clues.yellow, code);
            ASSERT_EQ(it->second, code) << "two codes for one clue of " << words[g];
            ASSERT_EQ(code == glimra::kSolvedCode, g == s || words[g] == words[s]);
        }
    }
}

TEST(Feedback, FollowsTheWorkedExamples) {
    // Duplicates: a green blots its letter for later places only; state 3 is present-not-yellow.
    EXPECT_EQ(decode("speed", feedbackOf("speed", "abide")), (Triple{"sp", "*****", "**eed"}));
    EXPECT_EQ(decode("ppppp", feedbackOf("ppppp", "apple")), (Triple{"", "*pp**", "p****"}));
    EXPECT_EQ(feedbackOf("ppppp", "apple"), 2 + 1 * 4 + 1 * 16 + 3 * 64 + 3 * 256);
    EXPECT_EQ(decode("eerie", feedbackOf("eerie", "there")), (Triple{"i", "****e", "eer**"}));
}

Words play(const Words& in, const std::string& lastGuess, const std::string& grey, const std::string& green,
           const std::string& yellow, std::string* guess = nullptr) {
    Words out = {"stale", "junk!"};
    const std::string g = nextGuess(in, out, lastGuess, grey, green, yellow, 2, true);
    if (guess != nullptr) *guess = g;
    return out;
}

struct NarrowCase {
    Words dictionary;
    std::string guess, secret;
    Words expected;
};

TEST(Narrowing, KeepsExactlyTheWordsWithTheSameClues) {
    const NarrowCase cases[] = {
        // ?pp?? with no other p
        {{"apple", "upper", "hippo", "ppppp", "happy"}, "ppppp", "apple", {"apple", "upper"}},
        // an l, not first or second; no a or m
        {{"hello", "dolly", "llama", "label", "lilac"}, "llama", "hello", {"hello", "dolly"}},
        {{"there", "where", "three", "theme", "eerie"}, "eerie", "there", {"there", "where"}},
        {{"speed", "abide", "spade", "erode"}, "speed", "abide", {"abide", "erode"}},
        // a guess from outside the list, and one no longer in it
        {{"crane", "crate", "grate"}, "trace", "crate", {"crate"}},
    };
    for (const NarrowCase& c : cases) {
        // The game starts with the list itself, so the guesses come from it.
        Words all = c.dictionary;
        all.push_back(c.guess);
        play(all, "", "", "*****", "*****");
        const Triple clues = cluesOf(c.guess, c.secret);
        EXPECT_EQ(play(c.dictionary, c.guess, clues.grey, clues.green, clues.yellow), c.expected) << c.guess;
    }
}

TEST(Narrowing, MatchesTheClueFunctionsOnALargeList) {
    Words all;
    for (std::size_t i = 0; i < dictionary().size(); i += 3) all.push_back(dictionary()[i]);
    play(all, "", "", "*****", "*****");
    for (const char* guess : {"tares", "geese", "mamma", "zorch"}) {
        for (const char* secret : {"abide", "eerie", "tepee", "alpha"}) {
            const Triple clues = cluesOf(guess, secret);
            Words expected;
            for (const std::string& w : all) {
                if (cluesOf(guess, w) == clues) expected.push_back(w);
            }
            EXPECT_EQ(play(all, guess, clues.grey, clues.green, clues.yellow), expected) << guess << secret;
        }
    }
}

// Games of a batch narrow the same lists again and again, and the lists narrowed are
// remembered; a list handed back changed must still be narrowed from its own words.
TEST(Narrowing, AListNarrowedAgainOrChangedGivesItsOwnWords) {
    Words all;
    for (std::size_t i = 0; i < dictionary().size(); i += 5) all.push_back(dictionary()[i]);
    const auto expected = [](const Words& in, const std::string& guess, const std::string& secret) {
        Words out;
        for (const std::string& w : in) {
            if (cluesOf(guess, w) == cluesOf(guess, secret)) out.push_back(w);
        }
        return out;
    };
    const auto narrow = [](const Words& in, const std::string& guess, const std::string& secret) {
        const Triple c = cluesOf(guess, secret);
        return play(in, guess, c.grey, c.green, c.yellow);
    };
    play(all, "", "", "*****", "*****");
    for (int round = 0; round < 2; ++round) {
        const Words first = narrow(all, "raise", "metal");
        ASSERT_EQ(first, expected(all, "raise", "metal"));
        ASSERT_GT(first.size(), 3u);
        EXPECT_EQ(narrow(first, "cloth", "metal"), expected(first, "cloth", "metal"));
        // The same guess and clues at another list.
        EXPECT_EQ(narrow(all, "cloth", "metal"), expected(all, "cloth", "metal"));
        // The same list with a word left out, and with one added, after the list itself.
        Words fewer(first.begin() + 1, first.end());
        EXPECT_EQ(narrow(fewer, "cloth", "metal"), expected(fewer, "cloth", "metal"));
        Words more = first;
        more.push_back("motel");
        EXPECT_EQ(narrow(more, "cloth", "metal"), expected(more, "cloth", "metal"));
        // Lists of the length expected with one word changed far in, after the kept words
        // before it have been moved: the dictionary itself, and a long list handed back.
        Words changed = all;
        changed[all.size() - 3] = changed[all.size() - 3] == "motel" ? "hotel" : "motel";
        EXPECT_EQ(narrow(changed, "raise", "metal"), expected(changed, "raise", "metal"));
        const Words big = narrow(all, "fuzzy", "metal");
        ASSERT_GT(big.size(), 300u);
        EXPECT_EQ(narrow(big, "cloth", "metal"), expected(big, "cloth", "metal"));
        ASSERT_EQ(narrow(all, "fuzzy", "metal"), big);
        Words bigChanged = big;
        bigChanged[big.size() - 2] = bigChanged[big.size() - 2] == "motel" ? "hotel" : "motel";
        EXPECT_EQ(narrow(bigChanged, "cloth", "metal"), expected(bigChanged, "cloth", "metal"));
    }
}

TEST(Narrowing, AGameStartFiltersNothingWhateverTheLastGuess) {
    const Words words = {"hello", "world", "crane", "hello"};
    // The harness carries the last miss of the previous test into the next test's first call.
    EXPECT_EQ(play(words, "hello", "", "*****", "*****"), words);
    EXPECT_EQ(play(words, "", "", "*****", "*****"), words);
}

TEST(Narrowing, EmptyListGivesNoWord) {
    std::string guess = "unset";
    EXPECT_TRUE(play({}, "", "", "*****", "*****", &guess).empty());
    EXPECT_EQ(guess, "");
    EXPECT_TRUE(play({}, "crane", "c", "*****", "*****", &guess).empty());
    EXPECT_EQ(guess, "");
}

struct TypedCase {
    std::string grey, green, yellow;
    Words expected;
};

TEST(GamePlay, ReadsWhatThePlayerTyped) {
    const Words words = {"tiger", "eager", "cheer", "greet", "ruler", "adorn", "trend"};
    const TypedCase cases[] = {
        // one e green, another copy grey: exactly one e, at the fourth place
        {"e", "***e*", "*****", {"tiger", "ruler"}},
        {"E", "***E*", "*****", {"tiger", "ruler"}},
        {"*", "t****", "*****", {"tiger", "trend"}},
        {"*", "ti", "", {"tiger"}},  // missing places are unknown
        {"", "***e*xyzzy", "*****", {"tiger", "eager", "cheer", "greet", "ruler"}},
        {"*", "*****", "e****", {"tiger", "cheer", "greet", "ruler", "trend"}},
        {"e", "*****", "e****", {"tiger", "ruler", "trend"}},  // yellow and grey: one copy only
        {"\xff\x01#e", "\x80\x80", "\xfe*?", {"adorn"}},       // junk bytes ignored
        {"xyz", "\x7f\x7f\x7f\x7f\x7f\x7f", "", words},
        {"", "", "", words},
        {"ae", "*****", "*****", {}},
    };
    for (const TypedCase& c : cases) {
        std::string guess;
        EXPECT_EQ(play(words, "", c.grey, c.green, c.yellow, &guess), c.expected) << c.grey << " " << c.green;
        EXPECT_EQ(guess.empty(), c.expected.empty());
    }
}

// Typed clues are folded to lower case, so the dictionary's words are compared folded too:
// a clue that names a dictionary word finds it whatever the case of either.
TEST(GamePlay, UpperCaseWordsAndTypedCluesFindEachOther) {
    const Words words = {"TIGER", "EAGER", "Trend", "ruler", "ADORN"};
    const TypedCase cases[] = {
        {"*", "t****", "*****", {"TIGER", "Trend"}},
        {"*", "TIGER", "*****", {"TIGER"}},
        {"E", "*****", "*****", {"ADORN"}},
        {"*", "*****", "*R***", {"TIGER", "EAGER", "ruler", "ADORN"}},
    };
    for (const TypedCase& c : cases) {
        std::string guess;
        EXPECT_EQ(play(words, "", c.grey, c.green, c.yellow, &guess), c.expected) << c.grey << " " << c.green;
        EXPECT_FALSE(guess.empty());
    }
}

std::string captured(const std::function<void()>& body) {
    std::ostringstream sink;
    std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
    body();
    std::cout.rdbuf(old);
    return sink.str();
}

TEST(Explaining, SilentWritesNothingOtherwiseTheCountAndTheGuess) {
    const Words words = {"crane", "crate", "grate", "trace", "react"};
    Words out;
    std::string guess;
    EXPECT_EQ(captured([&] { guess = nextGuess(words, out, "", "", "*****", "*****", 1, true); }), "");
    const std::string said = captured([&] { nextGuess(words, out, "", "", "*****", "*****", 1, false); });
    EXPECT_NE(said.find("5 candidates remain"), std::string::npos) << said;
    EXPECT_NE(said.find("Possible Words: crane"), std::string::npos) << said;
    EXPECT_NE(said.find("\"" + guess + "\""), std::string::npos) << said;
}

TEST(Choosing, IsDeterministicAndIndependentOfHistory) {
    const Words words = sample();
    glimra::Search fresh(glimra::kClueFunctionsRule, words);
    glimra::Search used(glimra::kClueFunctionsRule, words);
    std::vector<int> all(words.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    // One solver first works through other sets, whose cache the second call may hit.
    used.playedCost(all);
    for (std::size_t start = 0; start + 40 <= words.size(); start += 37) {
        std::vector<int> set(all.begin() + static_cast<long>(start),
                             all.begin() + static_cast<long>(start) + 40);
        EXPECT_EQ(fresh.choose(set).guess, used.choose(set).guess);
    }
}

// Plays every word of a small dictionary through nextGuess the way the batch harness does.
TEST(Choosing, FindsEverySecretAndMatchesItsOwnCost) {
    Words words;
    for (std::size_t i = 0; i < dictionary().size(); i += 9) words.push_back(dictionary()[i]);
    long long total = 0;
    int worst = 0;
    std::string lastGuess;
    for (const std::string& secret : words) {
        Words in = words, out;
        std::string guess;
        Triple clues{"", "*****", "*****"};
        int tries = 1;
        for (; tries <= 10; ++tries) {
            guess = nextGuess(in, out, lastGuess, clues.grey, clues.green, clues.yellow, tries, true);
            ASSERT_NE(std::find(out.begin(), out.end(), secret), out.end()) << "dropped " << secret;
            if (guess == secret) break;
            clues = cluesOf(guess, secret);
            lastGuess = guess;
            in = out;
        }
        ASSERT_EQ(guess, secret);
        total += tries;
        worst = std::max(worst, tries);
    }
    glimra::Search solver(glimra::kClueFunctionsRule, words);
    std::vector<int> all(words.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    EXPECT_EQ(total, solver.playedCost(all));
    EXPECT_LE(worst, 6);
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(words.size()), 3.5);
}

// One-step rules a greedy player may follow; each gives a guess a value to minimise.
enum class Rule { SmallestExpectedRemainder, MostParts, MostInformation };

double ruleValue(Rule rule, const std::map<Feedback, int>& parts, std::size_t setSize) {
    double value = 0;
    for (const auto& [code, size] : parts) {
        const double share = static_cast<double>(size) / static_cast<double>(setSize);
        switch (rule) {
            case Rule::SmallestExpectedRemainder:
                value += static_cast<double>(size) * size;
                break;
            case Rule::MostParts:
                value -= 1;
                break;
            case Rule::MostInformation:
                value += share * std::log2(share);
                break;
        }
    }
    return value;
}

// Total tries of a player that always takes the best guess by `rule`, a candidate first
// among equals, then the earliest word.
long long greedyCost(const Words& pool, const std::vector<int>& set, Rule rule) {
    if (set.size() <= 1) return static_cast<long long>(set.size());
    const auto codeOf = [&](int g, int s) {
        return feedbackOf(pool[static_cast<std::size_t>(g)], pool[static_cast<std::size_t>(s)]);
    };
    double best = 0;
    int bestGuess = -1;
    bool bestInSet = false;
    for (int g = 0; g < static_cast<int>(pool.size()); ++g) {
        std::map<Feedback, int> parts;
        for (int s : set) ++parts[codeOf(g, s)];
        const double value = ruleValue(rule, parts, set.size());
        const bool inSet = std::find(set.begin(), set.end(), g) != set.end();
        if (bestGuess < 0 || value < best - 1e-9 || (value <= best + 1e-9 && inSet && !bestInSet)) {
            best = value;
            bestGuess = g;
            bestInSet = inSet;
        }
    }
    std::map<Feedback, std::vector<int>> parts;
    for (int s : set) parts[codeOf(bestGuess, s)].push_back(s);
    long long total = static_cast<long long>(set.size());
    for (const auto& [code, part] : parts) {
        if (code != glimra::kSolvedCode) total += greedyCost(pool, part, rule);
    }
    return total;
}

// A dictionary where every one-step rule needs a try more than the solver: without its
// lookahead the solver does no better than they do.
TEST(Choosing, LooksAheadWhereEveryGreedyRuleCostsATry) {
    const Words words = {"brims", "eases", "edify", "fatal", "fizzy", "intro", "ketch",
                         "mowed", "quaff", "quark", "singe", "thous", "wimps", "xxxix"};
    glimra::Search solver(glimra::kClueFunctionsRule, words);
    std::vector<int> all(words.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    const long long played = solver.playedCost(all);
    for (Rule rule : {Rule::SmallestExpectedRemainder, Rule::MostParts, Rule::MostInformation}) {
        EXPECT_LT(played, greedyCost(words, all, rule)) << "rule " << static_cast<int>(rule);
    }
}

}  // namespace
