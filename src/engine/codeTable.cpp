#include "engine/codeTable.h"

#include <algorithm>

#include "engine/parallelWork.h"

namespace glimra {

std::size_t CodeTable::bytesFor(std::size_t poolSize, std::size_t baseSize) {
    return poolSize * baseSize * sizeof(ClueCode) + poolSize * sizeof(int);
}

void CodeTable::build(const WordPool& pool, const ClueRule& rule, const std::vector<int>& base, int threads) {
    clear();
    const std::size_t n = pool.size();
    const std::size_t m = base.size();
    guesses_ = n;
    secrets_ = m;
    position_.assign(n, -1);
    for (std::size_t k = 0; k < m; ++k) position_[static_cast<std::size_t>(base[k])] = static_cast<int>(k);
    codes_.reset(new ClueCode[n * m]);
    // A secret's row is its code against every guess of the pool: one pass of the rule
    // down the pool's columns, written in place. (Rows of guesses over the base, scattered
    // into place, cost six times as much per code for a small base.)
    const SecretColumns guesses = pool.columns();
    parallelChunks(m, threads, static_cast<long long>(n) * static_cast<long long>(m), [&](std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) rule.column(pool.letters(base[k]), guesses, &codes_[k * n]);
    });
}

void CodeTable::clear() {
    guesses_ = 0;
    secrets_ = 0;
    position_.clear();
    codes_.reset();
}

bool CodeTable::covers(const std::vector<int>& set) const {
    if (position_.empty()) return false;
    return std::all_of(set.begin(), set.end(), [&](int s) {
        return static_cast<std::size_t>(s) < position_.size() && position_[static_cast<std::size_t>(s)] >= 0;
    });
}

}  // namespace glimra
