/*
 * Turns tier chances, or the weights of a user's file, into one number per word in the order of
 * Tiers::words(). parseWeights fills an OwnWeights keyed by folded word, and sessionWeights looks
 * each tier word up in it, so both sides must hold words in the same folded form. Without a file,
 * sessionWeights splits each chance from tierChances over its tier's words; widenedWeights and, in
 * normal mode, defaultWeights go through it.
 */
#include "assist/weights.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "assist/session.h"

namespace glimra {

std::vector<double> tierChances(std::size_t tiers, std::span<const double> named) {
    std::vector<double> chances;
    double total = 0;
    for (std::size_t t = 0; t < tiers; ++t) {
        chances.push_back(t < named.size() ? named[t] : chances.back() / 2);
        total += chances.back();
    }
    // With two tiers the defaults 0.9 and 0.05 sum to 0.95, so they become about 0.947 and 0.053.
    for (double& chance : chances) chance /= total;
    return chances;
}

// Entries read before a faulty line stay in `weights`, so a caller should use it only when ""
// comes back. Words that fold alike share one entry, the last line winning.
std::string parseWeights(std::string_view text, const Language* language, OwnWeights& weights) {
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        // Takes the next field off the front of `rest`, so repeated calls walk along the line;
        // empty once nothing is left.
        const auto field = [&](std::string_view& rest) {
            while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
            std::size_t k = 0;
            while (k < rest.size() && !blank(rest[k])) ++k;
            const std::string_view out = rest.substr(0, k);
            rest.remove_prefix(k);
            return out;
        };
        const std::string_view word = field(line);
        if (word.empty()) continue;
        const std::string_view value = field(line);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (value.empty() || !field(line).empty()) return where + "a word and a number expected";
        // strtod needs a terminated string, which a view into the text is not.
        const std::string digits(value);
        char* at = nullptr;
        const double weight = std::strtod(digits.c_str(), &at);
        if (at != digits.c_str() + digits.size() || !std::isfinite(weight)) {
            return where + "\"" + std::string(value) + "\" is no number";
        }
        if (weight < 0) return where + "a weight may not be negative (" + std::string(value) + ")";
        const std::vector<std::string> folded = sessionWords({std::string(word)}, nullptr, language);
        if (folded.empty()) continue;  // no word of five letters: it weighs nothing in a game
        weights.byWord[folded.front()] = weight;
    }
    return "";
}

std::vector<double> widenedWeights(const Tiers& tiers) {
    return sessionWeights(tiers, nullptr, tierChances(tiers.count(), kWidenedTierChances));
}

std::vector<double> defaultWeights(const Tiers& tiers, bool hard) {
    return hard ? std::vector<double>{} : sessionWeights(tiers);
}

std::vector<double> sessionWeights(const Tiers& tiers, const OwnWeights* own, const std::vector<double>& chances) {
    if (own == nullptr && tiers.count() < 2) return {};
    std::vector<double> weights(tiers.words().size());
    if (own == nullptr) {
        // Chances whose number differs from the tier count are passed over for the defaults.
        const std::vector<double> chance = chances.size() == tiers.count() ? chances : tierChances(tiers.count());
        for (std::size_t t = 0; t < tiers.count(); ++t) {
            const double each = chance[t] / static_cast<double>(tiers.size(t));
            std::fill(weights.begin() + static_cast<std::ptrdiff_t>(tiers.begin(t)),
                      weights.begin() + static_cast<std::ptrdiff_t>(tiers.end(t)), each);
        }
        return weights;
    }
    double leastOfAll = std::numeric_limits<double>::infinity();
    for (const auto& entry : own->byWord) leastOfAll = std::min(leastOfAll, entry.second);
    // Still infinite only when the file named no words: every word then weighs 1.
    if (!std::isfinite(leastOfAll)) leastOfAll = 1;
    for (std::size_t t = 0; t < tiers.count(); ++t) {
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t i = tiers.begin(t); i < tiers.end(t); ++i) {
            const auto at = own->byWord.find(tiers.words()[i]);
            // -1 can mark a word missing from the file because parseWeights refuses negative
            // weights; 0 stays a real weight.
            weights[i] = at == own->byWord.end() ? -1 : at->second;
            if (at != own->byWord.end()) least = std::min(least, at->second);
        }
        if (!std::isfinite(least)) least = leastOfAll;
        for (std::size_t i = tiers.begin(t); i < tiers.end(t); ++i) {
            if (weights[i] < 0) weights[i] = least;
        }
    }
    return weights;
}

}  // namespace glimra
