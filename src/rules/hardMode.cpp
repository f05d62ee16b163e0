/*
 * Checks a guess against what earlier clues revealed. The constructor condenses the 256 letter
 * minimums into a short list; allows() stops at the first broken rule, while breaches() collects
 * them all. Fixed places are still read through the stored reference, so the Revealed must outlive
 * the rule, and minimums changed after construction go unnoticed.
 */
#include "rules/hardMode.h"

namespace glimra {

HardModeRule::HardModeRule(const Revealed& revealed) : revealed_(revealed) {
    for (int l = 0; l < 256; ++l) {
        const std::uint8_t c = revealed.atLeast[static_cast<std::size_t>(l)];
        if (c == 0) continue;
        letter_[named_] = static_cast<std::uint8_t>(l);
        least_[named_] = c;
        ++named_;
    }
}

bool HardModeRule::allows(const std::array<std::uint8_t, 5>& letters) const {
    const std::array<std::uint8_t, 5>& w = letters;
    for (unsigned i = 0; i < 5; ++i) {
        if (((revealed_.fixed >> i) & 1u) != 0 && w[i] != revealed_.green[i]) return false;
    }
    // Greens alone do not settle this: with two e's required and one fixed at place 0, a word
    // whose only e stands there passes the loop above and fails here, as 1 < 2.
    for (std::size_t k = 0; k < named_; ++k) {
        unsigned copies = 0;
        for (unsigned i = 0; i < 5; ++i) copies += w[i] == letter_[k] ? 1u : 0u;
        if (copies < least_[k]) return false;
    }
    return true;
}

bool HardModeRule::allows(std::string_view word) const {
    if (word.size() != 5) return false;
    std::array<std::uint8_t, 5> letters{};
    for (std::size_t i = 0; i < 5; ++i) letters[i] = static_cast<std::uint8_t>(word[i]);
    return allows(letters);
}

std::vector<HardModeRule::Breach> HardModeRule::breaches(std::string_view word) const {
    std::vector<Breach> out;
    std::array<int, 256> count{};
    // A shorter word is judged on the bytes it has; bytes past the fifth are not counted.
    for (unsigned i = 0; i < 5 && i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        ++count[c];
        if (((revealed_.fixed >> i) & 1u) != 0 && c != revealed_.green[i]) {
            out.push_back({Breach::Kind::Place, i, static_cast<char>(revealed_.green[i]), 0});
        }
    }
    for (std::size_t k = 0; k < named_; ++k) {
        if (count[letter_[k]] < least_[k]) {
            out.push_back({Breach::Kind::Copies, 0, static_cast<char>(letter_[k]), least_[k]});
        }
    }
    return out;
}

}  // namespace glimra
