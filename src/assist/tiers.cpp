/*
 * Joins ranked word lists into one pool without repeats, and works on that pool by index. The
 * constructor lays the tiers end to end and records where each stops, so a tier is a contiguous
 * range of indices. Those indices go through the filter by marks, which narrows a tier to the
 * words that fit the plays. The two functions that take a Search measure a guess over such a set:
 * one from the sizes of its parts, the other by playing every secret out. The rest words the
 * message for a change of tier and finds the tier files on disk.
 */
#include "assist/tiers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "rules/text.h"

namespace glimra {

namespace {

// How the switch line names a tier's words: by how common they are.
const char* const kTierNames[] = {"common", "less common", "rare", "very rare"};
constexpr std::size_t kNamedTiers = sizeof kTierNames / sizeof kTierNames[0];

// The suffixes of the tier files after the dictionary's own name, in tier order.
const char* const kTierSuffixes[] = {"-large", "-huge", "-insane"};

// 4667 as "4,667".
std::string withCommas(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string text;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A comma goes in wherever a multiple of three digits is left: in 4667 at k = 1, with
        // three to come. Without k > 0, 123 would start with one.
        if (k > 0 && (digits.size() - k) % 3 == 0) text += ',';
        text += digits[k];
    }
    return text;
}

}  // namespace

Tiers::Tiers(std::vector<std::vector<std::string>> lists) {
    std::vector<std::size_t> sizes;
    std::size_t total = 0;
    for (const std::vector<std::string>& list : lists) {
        sizes.push_back(list.size());
        total += list.size();
    }
    if (lists.size() == 1) {
        words_ = std::move(lists.front());
    } else {
        words_.reserve(total);
        for (std::vector<std::string>& list : lists) {
            for (std::string& word : list) words_.push_back(std::move(word));
            // Swapping with an empty vector frees the list's storage at once, which clear() need
            // not do, so the emptied lists do not pile up beside the pool.
            std::vector<std::string>().swap(list);
        }
    }
    // Each tier ends where its list did, less the words an earlier place already holds.
    const std::vector<bool> later = laterCopies(words_);
    std::size_t kept = 0;
    std::size_t at = 0;
    // Compacts in place: kept never passes at, so a word only moves to a slot already read. Lists
    // of 3 and 2 words whose fourth entry repeats the first give ends of 3 and 4.
    for (const std::size_t size : sizes) {
        const std::size_t before = kept;
        for (const std::size_t end = at + size; at < end; ++at) {
            if (later[at]) continue;
            if (kept != at) words_[kept] = std::move(words_[at]);
            ++kept;
        }
        // A list that adds no word gets no end, so no tier is empty and the lists after it move
        // down a number.
        if (kept > before) ends_.push_back(kept);
    }
    words_.resize(kept);
}

// Starts from every index of the tier and narrows the set play by play; with no plays the whole
// tier fits. The result stays in ascending order.
std::vector<int> Tiers::fitting(std::size_t tier, const std::vector<std::pair<std::string, ClueCode>>& plays) const {
    std::vector<int> fits(size(tier));
    std::iota(fits.begin(), fits.end(), static_cast<int>(begin(tier)));
    for (const auto& [word, marks] : plays) {
        if (fits.empty()) break;
        fits = fittingMarks(words_, fits, word, marks);
    }
    return fits;
}

std::string Tiers::switchLine(std::size_t from, std::size_t to, std::size_t fits) const {
    const auto named = [this](std::size_t tier) {
        // Tiers past the last name share it.
        return withCommas(size(tier)) + " " + kTierNames[std::min(tier, kNamedTiers - 1)] + (size(tier) == 1 ? " word" : " words");
    };
    std::string line = "No word of the " + named(from);
    for (std::size_t tier = from + 1; tier < to; ++tier) line += " or the " + named(tier);
    return line + " fits; going on with the " + named(to) + " (" + withCommas(fits) +
           (fits == 1 ? " of them fits).\n" : " of them fit).\n");
}

// Keeps the words that, as the secret, would give `guess` exactly `marks`, in the order of `set`.
// The guess and the words must have five one-byte letters. A set of 300 is read as blocks of 256
// and 44.
std::vector<int> fittingMarks(const std::vector<std::string>& words, const std::vector<int>& set,
                              const std::string& guess, ClueCode marks) {
    // The words are laid out by place a block at a time, for the rule's row of codes.
    constexpr std::size_t kBlock = 256;
    std::uint8_t at[5][kBlock];
    ClueCode codes[kBlock];
    std::array<std::uint8_t, 5> g{};
    for (std::size_t i = 0; i < 5; ++i) g[i] = static_cast<std::uint8_t>(guess[i]);
    std::vector<int> fits;
    for (std::size_t from = 0; from < set.size(); from += kBlock) {
        const std::size_t count = std::min(kBlock, set.size() - from);
        for (std::size_t k = 0; k < count; ++k) {
            const std::string& word = words[static_cast<std::size_t>(set[from + k])];
            for (std::size_t i = 0; i < 5; ++i) at[i][k] = static_cast<std::uint8_t>(word[i]);
        }
        const SecretColumns columns{{at[0], at[1], at[2], at[3], at[4]}, count};
        kCountedColoursRule.row(g, columns, codes);
        for (std::size_t k = 0; k < count; ++k) {
            if (codes[k] == marks) fits.push_back(set[from + k]);
        }
    }
    return fits;
}

// With a guess, `set` must not be empty, since its size is the divisor. Parts of 3, 2 and 1 from
// six words give 14 / 6, about 2.33 expected, and 3 at worst.
Search::Choice choiceOver(const Search& search, const std::vector<int>& set, int guess) {
    Search::Choice choice;
    choice.guess = guess;
    if (guess < 0) return choice;  // nothing could be played
    long long squares = 0;
    for (const std::vector<int>& part : search.split(set, guess)) {
        const auto size = static_cast<long long>(part.size());
        squares += size * size;
        choice.worstLeft = std::max(choice.worstLeft, static_cast<int>(size));
    }
    choice.expectedLeft = static_cast<double>(squares) / static_cast<double>(set.size());
    return choice;
}

// Counts the secrets of `set` not found within `limit` tries when `guess` is played next,
// recursing into each part with the word `own` chooses for it. With five tries made and a limit of
// 6, the guess itself is found in time and every other secret counts as past.
int gamesPastLimit(Search& own, const std::vector<std::string>& words, const std::vector<int>& set, int guess,
                   int triesSoFar, const Revealed& revealed, int limit) {
    const int tries = triesSoFar + 1;
    const std::string& played = words[static_cast<std::size_t>(guess)];
    // The secrets by the marks `guess` gives them, in order of first secret; each part sorted.
    std::vector<std::pair<ClueCode, std::vector<int>>> parts;
    int past = 0;
    for (const int secret : set) {
        const ClueCode marks = kCountedColoursRule.code(played, words[static_cast<std::size_t>(secret)]);
        if (marks == kSolvedCode) {
            past += tries > limit ? 1 : 0;
            continue;
        }
        const auto part = std::find_if(parts.begin(), parts.end(), [marks](const auto& p) { return p.first == marks; });
        if (part == parts.end()) {
            parts.push_back({marks, {secret}});
        } else {
            part->second.push_back(secret);
        }
    }
    for (const auto& [marks, part] : parts) {
        // Not found by the limit (which also ends a game that makes no progress).
        if (tries >= limit) {
            past += static_cast<int>(part.size());
            continue;
        }
        // Each part gets its own copy, so what one set of marks reveals does not reach its
        // siblings.
        Revealed next = revealed;
        kCountedColoursRule.reveal(played, marks, next);
        const int choice = own.choose(part, tries, next).guess;
        // With no word to play, the whole part counts as past the limit.
        past += choice < 0 ? static_cast<int>(part.size()) : gamesPastLimit(own, words, part, choice, tries, next, limit);
    }
    return past;
}

std::vector<std::string> tierFilesBeside(const std::string& dictionary) {
    const std::filesystem::path path(dictionary);
    std::vector<std::string> files;
    for (const char* suffix : kTierSuffixes) {
        std::filesystem::path tier = path;
        // The suffix goes before the extension and the folder stays: words.txt gives
        // words-large.txt.
        tier.replace_filename(path.stem().string() + suffix + path.extension().string());
        // With an error code, a path that cannot be examined counts as absent instead of throwing,
        // and the later suffixes are still tried.
        std::error_code error;
        if (std::filesystem::is_regular_file(tier, error)) files.push_back(tier.string());
    }
    return files;
}

}  // namespace glimra
