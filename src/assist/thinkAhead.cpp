// Thinking ahead while the player marks the tiles, for a session with no thread to spare
// (the WebAssembly module): the sets the recommended word can leave are chosen for one at
// a time, the likeliest first, between the player's lines. Each choice is made in slices
// of a bounded count of codes, so that a line that comes while the session thinks waits
// for one slice, not for a whole choice (which takes up to a tenth of a second in the
// module).
#include <algorithm>
#include <map>
#include <tuple>

#include "assist/session.h"
#include "assist/tiers.h"

namespace glimra {

namespace {

// A set this small is chosen for at once, and with tiers it may be widened by the next
// tier's words, which is a set of its own.
constexpr std::size_t kSmallestAhead = kWidenAtCandidates + 1;

// The codes one call reads, about a millisecond in the module: the longest a call that
// comes meanwhile waits. A slice of 1,000,000 (a few milliseconds) put the page's median
// answer over 15 ms when played at once (bench/web.sh: 15.6 ms, against 13.8 ms with this).
// The slices of a choice go through the nodes earlier ones finished again, which costs
// little beside this.
constexpr long long kSliceWork = 250'000;

}  // namespace

bool AssistSession::thinkAhead() {
    const Step& step = steps_.back();
    // Verbose notes tell what a budget changed about a choice: thinking ahead would take
    // that note from the answer it belongs to.
    if (options_.verbose || step.guess < 0) return false;
    if (ahead_.guess != step.guess || ahead_.tries != steps_.size() || ahead_.candidates != step.candidates) {
        ahead_ = Ahead{step.candidates, step.guess, steps_.size(), {}, 0};
        std::map<ClueCode, std::vector<int>> byMarks;
        const std::string& guess = words_[static_cast<std::size_t>(step.guess)];
        for (int c : step.candidates) {
            byMarks[kCountedColoursRule.code(guess, words_[static_cast<std::size_t>(c)])].push_back(c);
        }
        for (auto& [marks, part] : byMarks) {
            if (marks != kSolvedCode && part.size() >= kSmallestAhead) ahead_.parts.emplace_back(marks, std::move(part));
        }
        // The likeliest first: by the weight of their words (with tiers, a large set of rare
        // words is less likely than a smaller one of common words), then the largest.
        const Search& search = searchOf(step.tier);
        // Sorted ascending: the heaviest, then the largest, then the first found.
        std::vector<std::tuple<long long, long long, std::size_t>> order;  // -weight, -size, place
        for (std::size_t k = 0; k < ahead_.parts.size(); ++k) {
            const std::vector<int>& part = ahead_.parts[k].second;
            order.emplace_back(-search.weightOf(part), -static_cast<long long>(part.size()), k);
        }
        std::sort(order.begin(), order.end());
        std::vector<std::pair<ClueCode, std::vector<int>>> parts;
        parts.reserve(order.size());
        for (const auto& [weight, size, place] : order) parts.push_back(std::move(ahead_.parts[place]));
        ahead_.parts = std::move(parts);
    }
    if (ahead_.next >= ahead_.parts.size()) return false;
    const auto& [marks, part] = ahead_.parts[ahead_.next];
    Revealed revealed = step.revealed;
    kCountedColoursRule.reveal(words_[static_cast<std::size_t>(step.guess)], marks, revealed);
    try {
        if (searchOf(step.tier).think(part, triesSoFar() + 1, revealed, kSliceWork)) ++ahead_.next;
    } catch (const std::bad_alloc&) {
        // A saving of time only: the searches start afresh at the next recommendation,
        // and the one shown now stands.
        dropSearches();
        return false;
    }
    return ahead_.next < ahead_.parts.size();
}

}  // namespace glimra
