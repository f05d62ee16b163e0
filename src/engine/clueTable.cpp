/*
 * Keeps the pool's words in two layouts, by word for single lookups and by letter place for passes
 * of the rule over many words, and fills a table of codes from them. The table is built over one
 * base set, and position_ then turns a pool index into its row, so rows follow the order of the
 * base. A column view owns nothing: it points into the pool or the caller's storage, and holds
 * only while that memory stays in place.
 */
#include "engine/clueTable.h"

#include <algorithm>

#include "engine/parallel.h"

namespace glimra {

WordPool::WordPool(std::vector<std::string> words) : words_(std::move(words)) {
    const std::size_t n = words_.size();
    letters_.resize(n);
    columns_.resize(5 * n);
    for (std::size_t w = 0; w < n; ++w) {
        // emplace keeps the first index of a repeated word, so indexOf would not find the later
        // one.
        index_.emplace(words_[w], static_cast<int>(w));
        for (std::size_t i = 0; i < 5; ++i) {
            const auto c = static_cast<std::uint8_t>(words_[w][i]);
            letters_[w][i] = c;
            // With 100 words, place 2 of word 7 lies at 2 * 100 + 7 = 207.
            columns_[i * n + w] = c;
        }
    }
}

std::optional<int> WordPool::indexOf(const std::string& word) const {
    const auto it = index_.find(word);
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

SecretColumns WordPool::columns() const {
    SecretColumns view;
    for (std::size_t i = 0; i < 5; ++i) view.at[i] = columns_.data() + i * words_.size();
    view.count = words_.size();
    return view;
}

SecretColumns WordPool::gather(const std::vector<int>& set, std::vector<std::uint8_t>& storage) const {
    const std::size_t m = set.size();
    storage.resize(5 * m);
    for (std::size_t k = 0; k < m; ++k) {
        const auto& l = letters_[static_cast<std::size_t>(set[k])];
        // Indexed by k, the rank within the set, so a code computed from the view belongs to
        // set[k].
        for (std::size_t i = 0; i < 5; ++i) storage[i * m + k] = l[i];
    }
    SecretColumns view;
    for (std::size_t i = 0; i < 5; ++i) view.at[i] = storage.data() + i * m;
    view.count = m;
    return view;
}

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
    // Each k writes its own n codes from k * n on, so the threads need no lock.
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

// An empty set is covered once a table over a non-empty pool is built, but not after clear().
bool CodeTable::covers(const std::vector<int>& set) const {
    if (position_.empty()) return false;
    return std::all_of(set.begin(), set.end(), [&](int s) {
        return static_cast<std::size_t>(s) < position_.size() && position_[static_cast<std::size_t>(s)] >= 0;
    });
}

}  // namespace glimra
