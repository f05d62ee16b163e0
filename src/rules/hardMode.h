// The real game's hard mode: every word played keeps each revealed green letter in its
// place and holds at least as many copies of each letter as the clues so far revealed.
// The one statement of that rule, for the search's allowed guesses and the assistant's
// refusals alike.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/clueCode.h"

namespace glimra {

class HardModeRule {
  public:
    explicit HardModeRule(const Revealed& revealed);

    // Whether hard mode accepts the word with these five letters.
    bool allows(const std::array<std::uint8_t, 5>& letters) const;
    // The same for a word given as text; a word of another length is never accepted.
    bool allows(std::string_view word) const;

    // One rule a word breaks: a revealed green letter missing from its place, or too few
    // copies of a revealed letter.
    struct Breach {
        enum class Kind : std::uint8_t { Place, Copies };
        Kind kind;
        unsigned place;  // Place: 0 to 4
        char letter;     // the letter that belongs there, or that is short
        int copies;      // Copies: how many the word must hold
    };
    // Every rule the five-byte `word` breaks: places left to right, then letters in byte order.
    std::vector<Breach> breaches(std::string_view word) const;

  private:
    const Revealed& revealed_;
    // The letters the clues named, with their fewest copies: most words are turned away
    // by one of a handful of letters rather than a scan of every byte value.
    std::array<std::uint8_t, 256> letter_{};
    std::array<std::uint8_t, 256> least_{};
    std::size_t named_ = 0;
};

}  // namespace glimra
