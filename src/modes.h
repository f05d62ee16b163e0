// The two console modes run from the menu besides the batch harness.
#pragma once

#include <string>
#include <vector>

// One game watched by the user, on the state the menu set up: the secret word is typed
// or drawn from `fiveLetterWordsIn`, then the strategy guesses try by try, at most 50
// times. Returns false when no game could be played (a draw from an empty dictionary).
bool playInteractiveGame(std::vector<std::string>& fiveLetterWordsIn,
                         std::vector<std::string>& fiveLetterWordsOut, std::string& secretWord,
                         std::string& lastGuess, std::string& greyLetters, std::string& greenPattern,
                         std::string& yellowPattern);

// Takes the clues a player typed from the real game and prints the strategy's pick.
void gamePlayMode();
