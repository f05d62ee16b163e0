// Who is told of each game of the batch harness as it begins and ends. The batch prints what it
// prints either way; a program that keeps a record of the games (glimra-pipe --log)
// registers an observer here before the menu runs.
#pragma once

#include <string>
#include <vector>

namespace glimra {

// The secret, every guess in order, and the tries as the batch counts them (its limit
// plus one when the secret was not found).
using GameObserver = void (*)(const std::string& secret, const std::vector<std::string>& guesses, int tries,
                              bool found);

// nullptr: no observer, and the batch keeps no list of guesses.
void observeBatchGames(GameObserver observer);
GameObserver batchGameObserver();

// Told of each game's secret as the game begins, before the strategy's first call: a
// strategy that can fail midway (glimra-pipe's) names it in its fault.
using SecretObserver = void (*)(const std::string& secret);
void observeBatchSecrets(SecretObserver observer);
SecretObserver batchSecretObserver();

}  // namespace glimra
