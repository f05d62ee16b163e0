#include "strategies/pipeGames.h"

#include <cstdio>
#include <random>
#include <string_view>
#include <utility>

#include "harness/constants.h"
#include "harness/prototypes.h"

namespace glimra::pipe {

namespace {

void appendJson(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            // Bytes as Latin-1 code points: the log stays valid JSON whatever a word holds.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendJsonWords(std::string& out, const std::vector<std::string>& words) {
    out += '[';
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out += ',';
        appendJson(out, words[i]);
    }
    out += ']';
}

// A list of more words than this is shown as its count line and one line in their place,
// unless the words are asked for: the dictionary's thousands would bury the exchange.
constexpr std::size_t kListShownWhole = 10;

// The number of words a "candidates N" or "candidates dictionary N" line announces, else 0.
std::size_t listedWords(std::string_view line) {
    constexpr std::string_view kKey = "candidates ";
    constexpr std::string_view kDictionary = "dictionary ";
    if (line.substr(0, kKey.size()) != kKey) return 0;
    line.remove_prefix(kKey.size());
    if (line.substr(0, kDictionary.size()) == kDictionary) line.remove_prefix(kDictionary.size());
    if (line.empty() || line.size() > 18 || line.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    std::size_t count = 0;
    for (const char digit : line) count = count * 10 + static_cast<std::size_t>(digit - '0');
    return count;
}

// Each line of `bytes` to `out`, marked by `mark`; "" is the part after the last newline.
// The words of a long list are one line saying how many, unless `showWords`.
void showLines(std::ostream& out, const std::string& bytes, const char* mark, bool showWords) {
    std::size_t at = 0;
    std::size_t hidden = 0;  // words of a long list still to pass over
    for (std::size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', at)) {
        const std::string_view line(bytes.data() + at, end - at);
        at = end + 1;
        if (hidden > 0) {
            --hidden;
            continue;
        }
        out << mark << line << '\n';
        const std::size_t count = showWords ? 0 : listedWords(line);
        if (count > kListShownWhole) {
            out << mark << "(" << count << " words not shown; --show-words shows them)\n";
            hidden = count;
        }
    }
    out.flush();
}

}  // namespace

std::string jsonLine(const GameRecord& game) {
    std::string out = "{\"secret\":";
    appendJson(out, game.secret);
    out += ",\"guesses\":";
    appendJsonWords(out, game.guesses);
    out += ",\"clues\":[";
    for (std::size_t i = 0; i < game.clues.size(); ++i) {
        if (i > 0) out += ',';
        const std::string& c = game.clues[i];
        const std::size_t a = c.find(' ');
        const std::size_t b = c.find(' ', a + 1);
        out += '[';
        appendJson(out, c.substr(0, a));
        out += ',';
        appendJson(out, c.substr(a + 1, b - a - 1));
        out += ',';
        appendJson(out, c.substr(b + 1));
        out += ']';
    }
    out += "],\"tries\":" + std::to_string(game.tries) + ",\"found\":" + (game.found ? "true" : "false") + "}";
    return out;
}

std::string faultJsonLine(const std::string& secret, const std::vector<std::string>& guesses, const std::string& fault) {
    std::string out = "{\"fault\":";
    appendJson(out, fault);
    out += ",\"secret\":";
    appendJson(out, secret);
    out += ",\"guesses\":";
    appendJsonWords(out, guesses);
    out += '}';
    return out;
}

GameRecord recordOf(const std::string& secret, const std::vector<std::string>& guesses, int tries, bool found) {
    GameRecord game{secret, guesses, {}, tries, found};
    game.clues.reserve(guesses.size());
    for (const std::string& guess : guesses) {
        game.clues.push_back(getGreyLetters(guess, secret, "", false) + ' ' + getGreenPattern(guess, secret, "", false) +
                             ' ' + getYellowPattern(guess, secret));
    }
    return game;
}

std::vector<std::string> drawSample(const std::vector<std::string>& dictionary, std::size_t count,
                                    std::uint64_t seed) {
    std::vector<std::size_t> order(dictionary.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::mt19937_64 generator(seed);
    std::vector<std::string> sample;
    sample.reserve(count);
    for (std::size_t i = 0; i < count && i < order.size(); ++i) {
        const std::size_t pick = i + static_cast<std::size_t>(generator() % (order.size() - i));
        std::swap(order[i], order[pick]);
        sample.push_back(dictionary[order[i]]);
    }
    return sample;
}

std::vector<GameRecord> playGames(PipeStrategy& strategy, const std::vector<std::string>& dictionary,
                                  const std::vector<std::string>& secrets, std::ostream* transcript,
                                  std::ostream* log, bool showWords) {
    if (transcript != nullptr) {
        strategy.keepTranscript([transcript, showWords](bool sent, const std::string& bytes) {
            showLines(*transcript, bytes, sent ? "> " : "< ", showWords);
        });
    }
    if (log != nullptr) {
        strategy.recordFaults([log](const std::string& secret, const std::vector<std::string>& guesses,
                                    const std::string& fault) {
            *log << faultJsonLine(secret, guesses, fault) << '\n' << std::flush;
        });
    }
    std::vector<GameRecord> games;
    std::string lastGuess;
    std::vector<std::string> out;
    for (const std::string& secret : secrets) {
        GameRecord game{secret, {}, {}, 0, false};
        strategy.playing(secret);
        std::vector<std::string> in = dictionary;
        // The clues of no guess at the first call, then those of each guess.
        std::string grey;
        std::string green(kEmptyPattern);
        std::string yellow(kEmptyPattern);
        int tries = 1;
        for (; tries <= kMaxTries; ++tries) {
            // Not a use after the move: a miss that goes on to another try refills the list
            // first, and after a hit or the last try it is never looked at again.
            // NOLINTNEXTLINE(bugprone-use-after-move)
            const std::string guess = strategy.call(std::move(in), out, lastGuess, grey, green, yellow, tries, transcript == nullptr);
            grey = getGreyLetters(guess, secret, "", false);
            green = getGreenPattern(guess, secret, "", false);
            yellow = getYellowPattern(guess, secret);
            game.guesses.push_back(guess);
            std::string clues = grey;
            clues += ' ';
            clues += green;
            clues += ' ';
            clues += yellow;
            game.clues.push_back(std::move(clues));
            if (guess == secret) {
                game.found = true;
                break;
            }
            lastGuess = guess;
            if (tries < kMaxTries) in = out;
        }
        game.tries = game.found ? tries : kMaxTries + 1;
        if (log != nullptr) *log << jsonLine(game) << '\n' << std::flush;
        games.push_back(std::move(game));
    }
    return games;
}

}  // namespace glimra::pipe
