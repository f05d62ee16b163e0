/*
 * Keeps five-byte words in two layouts, by word and by place, and finds a word's index through a
 * hash table probed slot by slot. The constructor fills all three, and indexOf repeats the same
 * probe to look a word up. The views that columns and gather return own nothing: they point into
 * the pool or into the caller's storage.
 */
#include "engine/wordPool.h"

namespace glimra {

namespace {

// Reads five bytes without checking the length, so a shorter word must be turned away first, as
// indexOf does.
std::uint64_t hashOf(std::string_view word) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 5; ++i) key = key << 8 | static_cast<std::uint8_t>(word[i]);
    key *= 0x9E3779B97F4A7C15ull;
    // The slot is taken from the low bits, so the high half is folded into them.
    return key ^ (key >> 32);
}

}  // namespace

std::size_t WordPool::slotsFor(std::size_t count) {
    // A power of two lets slotOf wrap with a mask, and the spare slots guarantee that its probe
    // ends. For 100 words the count doubles from 16 to 256.
    std::size_t slots = 16;
    while (slots < 2 * count) slots *= 2;
    return slots;
}

std::size_t WordPool::bytesFor(std::size_t count) {
    return count * (sizeof(std::array<std::uint8_t, 5>) + 5) + slotsFor(count) * sizeof(int);
}

WordPool::WordPool(std::span<const std::string> words) : letters_(words.size()), slots_(slotsFor(words.size()), -1) {
    const std::size_t n = words.size();
    columns_.resize(5 * n);
    for (std::size_t w = 0; w < n; ++w) {
        for (std::size_t i = 0; i < 5; ++i) {
            const auto c = static_cast<std::uint8_t>(words[w][i]);
            letters_[w][i] = c;
            // With 3 words, letter 2 of word 1 lands at 2 * 3 + 1 = 7.
            columns_[i * n + w] = c;
        }
        // A repeated word keeps its first index.
        if (int& slot = slots_[slotOf(words[w])]; slot < 0) slot = static_cast<int>(w);
    }
}

// The slot holding `word`, or the free slot where it would go.
std::size_t WordPool::slotOf(std::string_view word) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hashOf(word) & mask;; s = (s + 1) & mask) {
        const int w = slots_[s];
        if (w < 0 || this->word(w) == word) return s;
    }
}

std::optional<int> WordPool::indexOf(std::string_view word) const {
    if (word.size() != 5) return std::nullopt;
    const int w = slots_[slotOf(word)];
    if (w < 0) return std::nullopt;
    return w;
}

SecretColumns WordPool::columns() const {
    SecretColumns view;
    for (std::size_t i = 0; i < 5; ++i) view.at[i] = columns_.data() + i * size();
    view.count = size();
    return view;
}

SecretColumns WordPool::gather(const int* indices, std::size_t count, std::vector<std::uint8_t>& storage) const {
    const std::size_t m = count;
    // Resizing may move the buffer, so a view gathered earlier into the same storage must not be
    // used afterwards.
    storage.resize(5 * m);
    for (std::size_t k = 0; k < m; ++k) {
        const auto& l = letters_[static_cast<std::size_t>(indices[k])];
        for (std::size_t i = 0; i < 5; ++i) storage[i * m + k] = l[i];
    }
    SecretColumns view;
    for (std::size_t i = 0; i < 5; ++i) view.at[i] = storage.data() + i * m;
    view.count = m;
    return view;
}

}  // namespace glimra
