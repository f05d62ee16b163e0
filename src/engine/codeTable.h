// The table of the codes of every guess of the pool against one base set of secrets.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/wordPool.h"

namespace glimra {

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
