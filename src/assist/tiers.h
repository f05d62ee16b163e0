// The word lists glimra-assist plays on, most common first. A game is played on the first
// tier's words; when no word of it fits the clues, on the words of the next tier that fit
// them all, and so on. The words of every tier stand in one list, tier after tier, so a
// word's index is the same in the words of any tier and of the tiers before it.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/search.h"
#include "rules/clueCode.h"
#include "text/alphabet.h"

namespace glimra {

// Up to this many candidates left in a tier, the guess is chosen for them and the next
// tier's words that fit, together. The self-play over the shipped dictionary and the next
// tier measured 1, 2, 3, 5 and 10: the more, the sooner a secret of the next tier is found
// and the later one of the tier's own (README, glimra-assist).
inline constexpr std::size_t kWidenAtCandidates = 5;
// The later tiers whose fitting words a widened set takes: the next two. With the next
// one alone, the rare and very rare words were found later (docs/assistant.md).
inline constexpr std::size_t kWidenTiers = 2;

class Tiers {
  public:
    // `lists`: each tier's words as a session takes them (sessionWords); a word of an earlier
    // tier is dropped from a later one, and a tier left empty is dropped. The first must not
    // be empty.
    explicit Tiers(std::vector<std::vector<std::string>> lists);

    std::size_t count() const { return ends_.size(); }
    // Every tier's words, tier after tier.
    const std::vector<std::string>& words() const { return words_; }
    // The indices of tier `tier`'s words: from begin(tier) to end(tier).
    std::size_t begin(std::size_t tier) const { return tier == 0 ? 0 : ends_[tier - 1]; }
    std::size_t end(std::size_t tier) const { return ends_[tier]; }
    std::size_t size(std::size_t tier) const { return end(tier) - begin(tier); }
    // Every word turned into its key under `alphabet`, which holds all their letters.
    void keyWords(const Alphabet& alphabet) { glimra::keyWords(words_, alphabet); }

    // The words of tier `tier` whose codes under the counted colours against every play
    // (word, marks) are those marks.
    std::vector<int> fitting(std::size_t tier, const std::vector<std::pair<std::string, ClueCode>>& plays) const;

    // The line that says a game goes on from tier `from` with tier `to` (later), where
    // `fits` of its words fit.
    std::string switchLine(std::size_t from, std::size_t to, std::size_t fits) const;

  private:
    std::vector<std::string> words_;
    std::vector<std::size_t> ends_;
};

// The words of `set` (indices into `words`), in order, whose codes under the counted
// colours against `guess` are `marks`. Computed a vector of words at a time.
std::vector<int> fittingMarks(const std::vector<std::string>& words, const std::vector<int>& set,
                              const std::string& guess, ClueCode marks);

// What `guess` leaves of `set`, as Search::choose describes its choice; for a guess chosen
// for a larger set (-1, no guess: the empty choice).
Search::Choice choiceOver(const Search& search, const std::vector<int>& set, int guess);

// How many secrets of `set` are found only after more than `limit` tries when `guess` is
// played now, after `triesSoFar` tries that revealed `revealed`, and `own`'s choices from
// then on: what a guess chosen for a widened set costs the tier's own candidates. `guess`
// may be a word of a later tier than `own` holds; `words` are every tier's words as keys.
int gamesPastLimit(Search& own, const std::vector<std::string>& words, const std::vector<int>& set, int guess,
                   int triesSoFar, const Revealed& revealed, int limit);

// The tier files that stand beside `dictionary` (a path), in tier order, those that exist:
// for dictionary.txt, dictionary-large.txt, dictionary-huge.txt and dictionary-insane.txt.
std::vector<std::string> tierFilesBeside(const std::string& dictionary);

}  // namespace glimra
