// Games played by glimra-pipe itself, outside the menu: one chosen secret with every call
// shown, or a sample of secrets drawn from the dictionary; each game may be logged.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "strategies/pipeStrategy.h"

namespace glimra::pipe {

struct GameRecord {
    std::string secret;
    std::vector<std::string> guesses;
    std::vector<std::string> clues;  // "grey green yellow" after each guess
    int tries = 0;                   // as the batch counts them: kMaxTries + 1 when not found
    bool found = false;
};

// One JSON object on one line: {"secret":..., "guesses":[...], "clues":[[grey, green,
// yellow], ...], "tries":N, "found":true|false}.
std::string jsonLine(const GameRecord& game);

// A game cut short by its strategy's fault, on one line of the same log:
// {"fault":..., "secret":..., "guesses":[...]}, the fault's text first, as the mark that
// tells it from a game played to its end.
std::string faultJsonLine(const std::string& secret, const std::vector<std::string>& guesses, const std::string& fault);

// The record of a game played elsewhere (the menu's batch): its clues worked out again
// from the secret and the guesses.
GameRecord recordOf(const std::string& secret, const std::vector<std::string>& guesses, int tries, bool found);

// `count` distinct words of `dictionary`, the same for the same seed on every system (the
// generator is std::mt19937_64, whose sequence the standard fixes, reduced by modulo).
std::vector<std::string> drawSample(const std::vector<std::string>& dictionary, std::size_t count,
                                    std::uint64_t seed);

// Plays each secret in turn as the batch does (the dictionary at each game's first call,
// the last wrong guess carried over as `last`). With `transcript`, every request and
// reply goes there, each line marked "> " (to the strategy) or "< ", and the strategy's
// calls are not silent; a list of more than ten words shows its count and not its words,
// unless `showWords`. Each game is written to `log` when given, and so is one that a fault
// of the strategy cuts short (faultJsonLine).
std::vector<GameRecord> playGames(PipeStrategy& strategy, const std::vector<std::string>& dictionary,
                                  const std::vector<std::string>& secrets, std::ostream* transcript,
                                  std::ostream* log, bool showWords = false);

}  // namespace glimra::pipe
