// The two console modes run from the menu besides the batch harness.
#pragma once

#include <string>
#include <vector>

// One game watched by the user: the secret word is typed or drawn from
// `fiveLetterWordsIn`, then the strategy guesses try by try, at most glimra::kMaxTries
// times, starting from the whole list. Returns false when no game could be played (a draw
// from an empty dictionary).
bool playInteractiveGame(std::vector<std::string> fiveLetterWordsIn);

// Takes the clues a player typed from the real game and prints the strategy's pick.
void gamePlayMode();
