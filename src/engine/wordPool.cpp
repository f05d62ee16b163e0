#include "engine/wordPool.h"

namespace glimra {

WordPool::WordPool(std::vector<std::string> words) : words_(std::move(words)) {
    const std::size_t n = words_.size();
    letters_.resize(n);
    columns_.resize(5 * n);
    for (std::size_t w = 0; w < n; ++w) {
        index_.emplace(words_[w], static_cast<int>(w));
        for (std::size_t i = 0; i < 5; ++i) {
            const auto c = static_cast<std::uint8_t>(words_[w][i]);
            letters_[w][i] = c;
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

SecretColumns WordPool::gather(const int* indices, std::size_t count, std::vector<std::uint8_t>& storage) const {
    const std::size_t m = count;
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
