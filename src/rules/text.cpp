#include "rules/text.h"

#include <algorithm>
#include <numeric>

namespace glimra {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerCase(c);
    return out;
}

const char* ordinal(unsigned place) {
    static const char* const names[] = {"1st", "2nd", "3rd", "4th", "5th"};
    return names[place];
}

// By sorting the words' places rather than hashing the words: a list of millions then
// costs a few bytes a word beside itself, not a copy in a hash set.
std::vector<bool> laterCopies(const std::vector<std::string>& words) {
    std::vector<std::size_t> order(words.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return words[a] < words[b]; });
    std::vector<bool> later(words.size(), false);
    for (std::size_t k = 1; k < order.size(); ++k) {
        if (words[order[k]] == words[order[k - 1]]) later[order[k]] = true;
    }
    return later;
}

std::vector<std::string> distinctWords(std::vector<std::string> words) {
    const std::vector<bool> later = laterCopies(words);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (later[i]) continue;
        if (kept != i) words[kept] = std::move(words[i]);
        ++kept;
    }
    words.resize(kept);
    return words;
}

}  // namespace glimra
