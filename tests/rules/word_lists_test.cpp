// Telling lists of words apart: a list of strings against another, and against one kept
// packed, where a word of another length, a list one word short and a word one letter off
// must all tell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/wordLists.h"

namespace {

using Words = std::vector<std::string>;

TEST(WordLists, ListsAreTheSameOnlyWordForWordInOrder) {
    const Words kept{"crane", "slate", "crane", "plumb"};
    EXPECT_TRUE(glimra::sameWords(kept, kept));
    EXPECT_TRUE(glimra::sameWords({"crane", "aa", "crane!"}, {"crane", "aa", "crane!"}));
    glimra::PackedWords packed;
    packed.assign(kept);
    ASSERT_TRUE(packed.packed());
    EXPECT_TRUE(packed.equals(kept));
    EXPECT_EQ(std::string(packed.letters(3), 5), "plumb");
    for (const Words& other :
         {Words{"crane", "slate", "crane"}, Words{"crane", "slate", "crane", "plumbs"},
          Words{"crane", "slate", "crane", "plumo"}, Words{"crane", "crane", "slate", "plumb"},
          Words{"crane", "slate", "crane", "plum"}, Words{}}) {
        EXPECT_FALSE(glimra::sameWords(kept, other)) << ::testing::PrintToString(other);
        EXPECT_FALSE(glimra::sameWords(other, kept)) << ::testing::PrintToString(other);
        EXPECT_FALSE(packed.equals(other)) << ::testing::PrintToString(other);
    }
}

TEST(WordLists, APackedListLooksUpItsWordsWhenAskedTo) {
    glimra::PackedWords packed;
    packed.assign({"crane", "slate", "crane", "plumb"}, true);
    for (const std::string word : {"crane", "slate", "plumb"}) EXPECT_TRUE(packed.holds(word)) << word;
    for (const std::string word : {"plumo", "plum", "plumbs", ""}) EXPECT_FALSE(packed.holds(word)) << word;
    packed.assign({"crane", "slate"});  // no table asked for: nothing is looked up
    EXPECT_FALSE(packed.holds("crane"));
    packed.assign({"crane", "slates"}, true);  // not every word has five bytes: nothing is packed
    EXPECT_FALSE(packed.packed());
    EXPECT_FALSE(packed.equals({"crane", "slates"}));
    EXPECT_FALSE(packed.holds("crane"));
}

}  // namespace
