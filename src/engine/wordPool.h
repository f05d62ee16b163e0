// The words the search reasons with, each known by its index and laid out by place for
// fast clue codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/clueCode.h"

namespace glimra {

// Distinct five-byte words, each known by its index. Every word may be a guess. A word
// takes its five letters twice (by word and by place) and a slot or two of the index,
// about 23 bytes: a list of millions of words fits beside the search's tables.
class WordPool {
  public:
    explicit WordPool(std::span<const std::string> words);

    // Bytes a pool of `count` words takes.
    static std::size_t bytesFor(std::size_t count);

    std::size_t size() const { return letters_.size(); }
    std::size_t bytes() const { return bytesFor(size()); }
    std::string_view word(int i) const {
        return {reinterpret_cast<const char*>(letters_[static_cast<std::size_t>(i)].data()), 5};
    }
    std::optional<int> indexOf(std::string_view word) const;
    const std::array<std::uint8_t, 5>& letters(int i) const { return letters_[static_cast<std::size_t>(i)]; }
    // The whole pool as secrets.
    SecretColumns columns() const;
    // The words at `indices`, copied by place into `storage`.
    SecretColumns gather(const int* indices, std::size_t count, std::vector<std::uint8_t>& storage) const;
    SecretColumns gather(const std::vector<int>& set, std::vector<std::uint8_t>& storage) const {
        return gather(set.data(), set.size(), storage);
    }

  private:
    static std::size_t slotsFor(std::size_t count);
    std::size_t slotOf(std::string_view word) const;

    std::vector<std::array<std::uint8_t, 5>> letters_;
    std::vector<std::uint8_t> columns_;  // place-major: 5 x size
    // An open-addressed index: the word's hash picks a slot, taken slots are passed over
    // in turn; -1 marks a free one. At least twice as many slots as words.
    std::vector<int> slots_;
};

}  // namespace glimra
