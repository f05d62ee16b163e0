// The lists glimra-solver hands out and gets back: a list that is nearly the one expected,
// differing only at its last word, is checked and narrowed in place, then found out; its
// words must come back as they were, and be narrowed from what they are.
#include "strategies/candidateLists.h"

#include <gtest/gtest.h>

#include "harness/prototypes.h"

namespace {

using Words = std::vector<std::string>;

struct Clues {
    std::string guess, grey, green, yellow;
    glimra::GuessClues view() const { return {guess, grey, green, yellow}; }
};

Clues cluesOf(const std::string& guess, const std::string& secret) {
    return {guess, getGreyLetters(guess, secret, "", false), getGreenPattern(guess, secret, "", false),
            getYellowPattern(guess, secret)};
}

Words expected(const Words& in, const Clues& clues) {
    Words out;
    for (const std::string& w : in) {
        const Clues c = cluesOf(clues.guess, w);
        if (c.grey == clues.grey && c.green == clues.green && c.yellow == clues.yellow) out.push_back(w);
    }
    return out;
}

struct Narrowing {
    Words out;
    glimra::Listed index;
    std::uint64_t id = 0;
};

Narrowing narrowed(glimra::CandidateLists& lists, Words in, const Clues& clues) {
    Narrowing n;
    n.id = lists.narrow(in, n.out, n.index, clues.view());
    return n;
}

TEST(CandidateLists, AListThatDiffersAtItsLastWordIsRestoredAndNarrowedAsItIs) {
    Words words = readDictionary(GLIMRA_DICTIONARY);
    // The last word shares no letter with the guess, so every word kept is written over
    // before the mismatch at the end is seen.
    while (words.back().find_first_of("fuzy") != std::string::npos) words.pop_back();
    const glimra::Search search(glimra::kClueFunctionsRule, words);
    glimra::CandidateLists lists;
    lists.adopt(words, search);
    const Clues clues = cluesOf("fuzzy", words.back());

    // The dictionary: narrowed once by the clue functions, then from the places kept.
    const Words first = expected(words, clues);
    ASSERT_GT(first.size(), 2 * glimra::knobs::kCheckAhead);  // checked in several blocks
    ASSERT_EQ(first.back(), words.back());
    EXPECT_EQ(narrowed(lists, words, clues).out, first);
    const Narrowing again = narrowed(lists, words, clues);
    EXPECT_EQ(again.out, first);

    const auto changedAtTheEnd = [](Words list) {
        list.back() = list.back() == "motel" ? "hotel" : "motel";
        return list;
    };
    const auto expectRestoredAndNarrowed = [&](const Words& list, const Clues& c) {
        Words in = list;
        Words out;
        glimra::Listed index;
        lists.narrow(in, out, index, c.view());
        EXPECT_EQ(in, list);  // the places written before the mismatch are put back
        EXPECT_EQ(out, expected(list, c));
    };
    expectRestoredAndNarrowed(changedAtTheEnd(words), clues);

    // A list handed out comes back: narrowed by the clue functions, then from the places
    // kept, then with its last word changed.
    const Clues next = cluesOf("cloth", first.back());
    const Words second = expected(first, next);
    ASSERT_GT(second.size(), 1u);
    for (int round = 0; round < 2; ++round) {
        lists.handOut(first, again.index, again.id);
        EXPECT_EQ(narrowed(lists, first, next).out, second);
    }
    lists.handOut(first, again.index, again.id);
    expectRestoredAndNarrowed(changedAtTheEnd(first), next);
    // What is remembered is not corrupted by the mismatches.
    lists.handOut(first, again.index, again.id);
    EXPECT_EQ(narrowed(lists, first, next).out, second);
    EXPECT_EQ(narrowed(lists, words, clues).out, first);
}

}  // namespace
