// The words the search reasons with, each known by its index and laid out by place for
// fast clue codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rules/clueCode.h"

namespace glimra {

// Distinct five-byte words, each known by its index. Every word may be a guess.
class WordPool {
  public:
    explicit WordPool(std::vector<std::string> words);

    std::size_t size() const { return words_.size(); }
    const std::string& word(int i) const { return words_[static_cast<std::size_t>(i)]; }
    std::optional<int> indexOf(const std::string& word) const;
    const std::array<std::uint8_t, 5>& letters(int i) const { return letters_[static_cast<std::size_t>(i)]; }
    // The whole pool as secrets.
    SecretColumns columns() const;
    // The words at `indices`, copied by place into `storage`.
    SecretColumns gather(const int* indices, std::size_t count, std::vector<std::uint8_t>& storage) const;
    SecretColumns gather(const std::vector<int>& set, std::vector<std::uint8_t>& storage) const {
        return gather(set.data(), set.size(), storage);
    }

  private:
    std::vector<std::string> words_;
    std::vector<std::array<std::uint8_t, 5>> letters_;
    std::vector<std::uint8_t> columns_;  // place-major: 5 x size
    std::unordered_map<std::string, int> index_;
};

}  // namespace glimra
