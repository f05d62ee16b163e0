#include "engine/estimate.h"

#include <limits>

#include "engine/threadPool.h"

namespace glimra {

namespace {

// One part a compared guess leaves, and the best one-step score found for it.
struct Part {
    std::size_t guess;  // index into the compared guesses
    std::vector<int> set;
    std::vector<int> allowed;  // in hard mode, the guesses that keep what the part revealed
    bool restricted = false;
    double best = 0;
};

// Every part of every compared guess.
std::vector<Part> partsOf(const GameModel& model, const std::vector<int>& set, const std::vector<int>& top,
                          Guesses allowed, const Revealed& revealed) {
    std::vector<Part> parts;
    for (std::size_t t = 0; t < top.size(); ++t) {
        for (std::vector<int>& part : model.split(set, top[t])) {
            Part p{t, std::move(part), {}, false, 0};
            if (model.hard() && p.set.size() > 2) {
                p.allowed = model.allowedAfter(allowed, model.revealedAfter(revealed, top[t], p.set));
                p.restricted = true;
            }
            parts.push_back(std::move(p));
        }
    }
    return parts;
}

// Ranks every part of more than two secrets, each part's best score in its own slot. A
// part that holds more than a thread's share of the work is ranked on every thread in
// turn: a poor split leaves one part holding nearly the whole set, which one thread would
// rank alone while the rest wait. The other parts go one to a thread at once.
void rankParts(const GameModel& model, std::vector<Part>& parts, Guesses allowed) {
    const auto guessesOf = [&](const Part& p) { return p.restricted ? Guesses(p.allowed) : allowed; };
    const auto rank = [&](Part& p, int threads) {
        const std::vector<Scored> ranked = rankStreamed(model, p.set, guessesOf(p), threads, 1);
        p.best = ranked.empty() ? std::numeric_limits<double>::max() : ranked.front().score;
    };
    const auto workOf = [&](const Part& p) {
        return p.set.size() <= 2 ? 0
                                 : static_cast<long long>(guessesOf(p).size()) * static_cast<long long>(p.set.size());
    };
    long long allWork = 0;
    for (const Part& p : parts) allWork += workOf(p);
    const auto large = [&](const Part& p) {
        const long long w = workOf(p);
        return w >= knobs::kParallelWork && w * model.threads() > allWork;
    };
    for (Part& p : parts) {
        if (p.set.size() > 2 && large(p)) rank(p, model.threads());
    }
    forEachIndex(parts.size(), model.threads(), [&](std::size_t i) {
        Part& p = parts[i];
        if (p.set.size() > 2 && !large(p)) rank(p, 1);
    });
}

}  // namespace

int twoStepChoice(const GameModel& model, Ranking& ranking, WorkBudget& budget, const std::vector<int>& set,
                  Guesses allowed, const Revealed& revealed, int width) {
    const std::vector<int> top = ranking.distinctTop(set, ranking.rank(set, allowed, knobs::distinctLook(width)), width);
    std::vector<Part> parts = partsOf(model, set, top, allowed, revealed);
    rankParts(model, parts, allowed);

    // A compared guess costs a try for every secret, then, for each part, what its best
    // guess leaves (or the exact cost of a part of one or two).
    std::vector<double> total(top.size(), static_cast<double>(model.weightOf(set)));
    for (const Part& p : parts) {
        budget.add(static_cast<long long>(p.set.size()) * static_cast<long long>(allowed.size()));
        total[p.guess] += p.set.size() <= 2 ? model.smallCost(p.set) : static_cast<double>(model.weightOf(p.set)) + p.best;
    }
    int bestGuess = -1;
    double best = std::numeric_limits<double>::max();
    for (std::size_t t = 0; t < top.size(); ++t) {
        if (total[t] < best) {
            best = total[t];
            bestGuess = top[t];
        }
    }
    return bestGuess;
}

}  // namespace glimra
