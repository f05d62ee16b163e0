/*
 * Keeps solved sets in buckets under a 64-bit hash of set and context, and compares both in full
 * on lookup, so two sets sharing a key are still told apart. The other calls take the key as
 * given: it must be what keyOf returns for that same set and context, or the entry is not found.
 */
#include "engine/solvedCache.h"

#include <array>

namespace glimra {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

}  // namespace

// The set is hashed in four independent lanes, two indices a step, which the processor
// overlaps instead of waiting on one chain of multiplications.
std::uint64_t SolvedCache::keyOf(const std::vector<int>& set, const std::string& context) {
    std::array<std::uint64_t, 4> lane = {0x243F6A8885A308D3ull ^ set.size(), 0x13198A2E03707344ull,
                                         0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
    const auto pair = [&](std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(set[i])) << 32 |
               static_cast<std::uint32_t>(set[i + 1]);
    };
    std::size_t i = 0;
    // A set of 19 indices takes two rounds here, 16 indices in all, and leaves the last three to
    // the loop after the lanes are joined.
    for (; i + 8 <= set.size(); i += 8) {
        for (std::size_t l = 0; l < 4; ++l) lane[l] = mix(lane[l], pair(i + 2 * l));
    }
    std::uint64_t h = mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]);
    for (; i < set.size(); ++i) h = mix(h, static_cast<std::uint64_t>(set[i]));
    for (char c : context) h = mix(h, static_cast<unsigned char>(c));
    return h;
}

std::size_t SolvedCache::bytesFor(std::size_t setSize, std::size_t contextSize) {
    return setSize * sizeof(int) + contextSize + sizeof(std::vector<int>) * 2 + 96;
}

// The pointer leads into a bucket's vector, so a later add or erase under the same key, or a
// clear, can leave it dangling.
Solved* SolvedCache::find(const std::vector<int>& set, const std::string& context, std::uint64_t key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    for (Solved& solved : it->second) {
        if (solved.set == set && solved.context == context) return &solved;
    }
    return nullptr;
}

void SolvedCache::add(Solved solved, std::uint64_t key) {
    bytes_ += bytesFor(solved.set.size(), solved.context.size());
    entries_[key].push_back(std::move(solved));
}

// The byte count needs no change, as the entry found has an equal set and context; when none is
// found, nothing is put back.
void SolvedCache::restore(Solved before, std::uint64_t key) {
    if (Solved* solved = find(before.set, before.context, key)) *solved = std::move(before);
}

void SolvedCache::erase(std::uint64_t key, std::uint32_t draft) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    std::erase_if(it->second, [&](const Solved& solved) {
        if (solved.draft != draft) return false;
        // The same sum add counted, so the total stays in step.
        bytes_ -= bytesFor(solved.set.size(), solved.context.size());
        return true;
    });
    if (it->second.empty()) entries_.erase(it);
}

void SolvedCache::clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace glimra
