/*
 * Compares word lists exactly, either as two vectors of strings or against one list packed into a
 * single string. assign() fills the letters and, on request, a hash table of places, which holds()
 * probes from the same slotOf() start. One word of another length leaves the list unpacked, and
 * equals() and holds() then answer false.
 */
#include "rules/wordLists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace glimra {

bool sameWords(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameWord);
}

void PackedWords::assign(const std::vector<std::string>& words, bool lookUp) {
    count_ = words.size();
    packed_ =
        std::all_of(words.begin(), words.end(), [](const std::string& w) { return w.size() == kFiveBytes; });
    letters_.clear();
    slots_.clear();
    if (!packed_) return;
    letters_.reserve(count_ * kFiveBytes);
    for (const std::string& w : words) letters_ += w;
    if (!lookUp) return;
    // Open addressing at most half full, so that a word not kept ends its probe soon.
    std::size_t size = 16;
    while (size < 2 * count_) size *= 2;
    // The size stays a power of two, as the masks need: 10 words give 32 slots.
    slots_.assign(size, -1);
    for (std::size_t i = 0; i < count_; ++i) {
        std::size_t at = slotOf(letters(i));
        // A repeated word stops at its own slot and puts its later place there, so duplicates take
        // no extra slots.
        while (slots_[at] >= 0 &&
               std::memcmp(letters(static_cast<std::size_t>(slots_[at])), letters(i), kFiveBytes) != 0) {
            at = (at + 1) & (size - 1);
        }
        slots_[at] = static_cast<int>(i);
    }
}

std::size_t PackedWords::slotOf(const char* letters) const {
    std::uint64_t key = 0;
    // The key's other three bytes stay zero, so equal words start at the same slot.
    std::memcpy(&key, letters, kFiveBytes);
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>((key * kMix) >> 32) & (slots_.size() - 1);
}

bool PackedWords::equals(const std::vector<std::string>& words) const {
    if (!packed_ || words.size() != count_) return false;
    const char* at = letters_.data();
    for (const std::string& w : words) {
        if (!isFiveOf(w, at)) return false;
        at += kFiveBytes;
    }
    return true;
}

bool PackedWords::holds(const std::string& word) const {
    if (slots_.empty() || word.size() != kFiveBytes) return false;
    // The probe ends because at least half the slots hold -1.
    for (std::size_t at = slotOf(word.data());; at = (at + 1) & (slots_.size() - 1)) {
        const int place = slots_[at];
        if (place < 0) return false;
        if (isFiveOf(word, letters(static_cast<std::size_t>(place)))) return true;
    }
}

}  // namespace glimra
