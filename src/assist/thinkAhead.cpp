// Thinking ahead while the player marks the tiles, for a session with no thread to spare
// (the WebAssembly module): the sets the recommended word can leave are chosen for one at
// a time, the largest (the likeliest, and the slowest to choose for) first, between the
// player's lines.
#include <algorithm>
#include <map>

#include "assist/session.h"
#include "assist/tiers.h"

namespace glimra {

namespace {

// A set this small is chosen for at once, and with tiers it may be widened by the next
// tier's words, which is a set of its own.
constexpr std::size_t kSmallestAhead = kWidenAtCandidates + 1;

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
        std::stable_sort(ahead_.parts.begin(), ahead_.parts.end(),
                         [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    }
    if (ahead_.next >= ahead_.parts.size()) return false;
    const auto& [marks, part] = ahead_.parts[ahead_.next++];
    Revealed revealed = step.revealed;
    kCountedColoursRule.reveal(words_[static_cast<std::size_t>(step.guess)], marks, revealed);
    try {
        searchOf(step.tier).choose(part, triesSoFar() + 1, revealed);
    } catch (const std::bad_alloc&) {
        // A saving of time only: the searches start afresh at the next recommendation,
        // and the one shown now stands.
        dropSearches();
        return false;
    }
    return ahead_.next < ahead_.parts.size();
}

}  // namespace glimra
