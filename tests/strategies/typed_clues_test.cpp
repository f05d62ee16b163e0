// The parser of the clues a player types in the menu's game-play assist.
#include "strategies/typedClues.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(TypedClues, GreyBesideAMarkedCopyOnlyCapsTheCount) {
    const glimra::TypedClues clues = glimra::parseTypedClues("L", "l****", "****L");
    const std::pair<const char*, bool> cases[] = {
        {"lilac", true}, {"loser", true}, {"lolly", false}, {"label", false}, {"alley", false}};
    for (const auto& [word, fits] : cases) EXPECT_EQ(glimra::fitsTypedClues(word, clues), fits) << word;
}

}  // namespace
