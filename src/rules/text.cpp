#include "rules/text.h"

#include <unordered_set>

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

std::vector<std::string> distinctWords(std::vector<std::string> words) {
    std::vector<std::string> kept;
    kept.reserve(words.size());
    std::unordered_set<std::string> seen;
    for (std::string& word : words) {
        if (seen.insert(word).second) kept.push_back(std::move(word));
    }
    return kept;
}

}  // namespace glimra
