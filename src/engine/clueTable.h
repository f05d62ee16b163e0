// The words the search reasons with, laid out for fast clue codes, and the table of the
// codes of every guess against one base set of secrets.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
    const std::vector<std::string>& words() const { return words_; }
    std::optional<int> indexOf(const std::string& word) const;
    const std::array<std::uint8_t, 5>& letters(int i) const { return letters_[static_cast<std::size_t>(i)]; }
    // The whole pool as secrets.
    SecretColumns columns() const;
    // The secrets of `set`, copied by place into `storage`.
    SecretColumns gather(const std::vector<int>& set, std::vector<std::uint8_t>& storage) const;

  private:
    std::vector<std::string> words_;
    std::vector<std::array<std::uint8_t, 5>> letters_;
    std::vector<std::uint8_t> columns_;  // place-major: 5 x size
    std::unordered_map<std::string, int> index_;
};

// Codes of every guess of the pool against every secret of a base set, secret-major: the
// row of a secret holds its code against guess 0, 1, ... Subsets of the base read it.
class CodeTable {
  public:
    // Bytes a table over `baseSize` secrets takes.
    static std::size_t bytesFor(std::size_t poolSize, std::size_t baseSize);

    void build(const WordPool& pool, const ClueRule& rule, const std::vector<int>& base, int threads);
    void clear();
    std::size_t bytes() const { return bytesFor(guesses_, secrets_); }
    // True when every secret of the sorted `set` is in the base.
    bool covers(const std::vector<int>& set) const;
    // The row of a secret of the base, or nullptr.
    const ClueCode* row(int secret) const {
        const std::size_t s = static_cast<std::size_t>(secret);
        if (s >= position_.size() || position_[s] < 0) return nullptr;
        return &codes_[static_cast<std::size_t>(position_[s]) * guesses_];
    }

  private:
    std::size_t guesses_ = 0;
    std::size_t secrets_ = 0;
    std::vector<int> position_;  // pool index -> row, -1 outside the base
    std::unique_ptr<ClueCode[]> codes_;
};

}  // namespace glimra
