// How likely each word of a session is to be the secret. With tiers of words, a tier's
// chance is spread evenly over its words; a file of one's own (--weights) gives words
// their own weights instead. A session with weights plays every tier's words from the
// first try, the likelier first; one list and no file: every word alike.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assist/tiers.h"
#include "text/language.h"

namespace glimra {

// The chance that the secret is a word of each tier, most common first: the shipped
// words, then the large, huge and insane lists' words. The real game's secrets are
// nearly all common words; the rest is set so that a rarer tier's secret still takes few
// tries. Measured against other settings in docs/assistant.md (the frontier of common
// against rare words' tries). A tier past the fourth has half the chance of the one
// before; the chances are scaled to add up to 1 over the tiers there are.
inline constexpr double kTierChances[] = {0.9, 0.05, 0.025, 0.025};
std::vector<double> tierChances(std::size_t tiers, std::span<const double> named = kTierChances);

// Hard mode plays the tiers one after the other; with few candidates left, the guess is
// chosen for them and the next tiers' fitting words together (AssistSession::widen), each
// word weighted by its tier's chance here: the less common words count nearly as much as
// the common ones, the rare and very rare less. Measured by the self-play over the shipped
// tiers in hard mode against the normal chances and other settings (docs/assistant.md).
inline constexpr double kWidenedTierChances[] = {0.9, 0.3, 0.05, 0.05};
std::vector<double> widenedWeights(const Tiers& tiers);

// The weights of a file: a word and a number a line (counts from a corpus, say), blank
// lines and lines from '#' passed over; words folded as the session folds them.
struct OwnWeights {
    std::unordered_map<std::string, double> byWord;
};
// "" when `text` is such a file, else why not (its line and what is wrong: a negative
// number, no number, a number that is not finite).
std::string parseWeights(std::string_view text, const Language* language, OwnWeights& weights);

// Each word's weight, in the order of tiers.words() (as text): the tier chances, or with
// `own` the file's weights, a word not in it taking the least weight of its tier's words
// in it (of the whole file where its tier has none). Empty where every word is alike:
// one tier and no file.
std::vector<double> sessionWeights(const Tiers& tiers, const OwnWeights* own = nullptr,
                                   const std::vector<double>& chances = {});

// The weights a session on `tiers` takes when no file gives them: the tiers' chances in
// normal mode. Hard mode plays the tiers one after the other, weighing the tiers only in
// the widened sets of few candidates (widenedWeights): over every tier's words its search
// lets more shipped words past six (67 of the 4,667), one tier after the other 30, against
// 31 on the shipped words alone (docs/assistant.md).
std::vector<double> defaultWeights(const Tiers& tiers, bool hard);

}  // namespace glimra
