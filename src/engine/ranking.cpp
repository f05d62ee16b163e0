#include "engine/ranking.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <mutex>

#include "engine/parallelWork.h"

namespace glimra {

namespace {

// A guess's one-step score from its codes against the set. A large set is scored by
// summing the estimate over its parts; a small one by adding each secret's step as it
// joins its part, which gives the same sum (a guess in the set is a part of its own that
// costs nothing more). Each way keeps its own order of additions, so the scores, and the
// choices they lead to, are the same however the codes were obtained.
// Counts of codes, all zero between uses, one set per thread: they are far too large to
// clear for every ranking of a small set. Four separate arrays for four guesses scored
// at once: the compiler then knows that a count of one guess is never a count of another,
// and need not wait for one chain's store before the next chain's load.
thread_local std::array<int, kCodeCount> tCounts{};
thread_local std::array<int, kCodeCount> tCounts1{};
thread_local std::array<int, kCodeCount> tCounts2{};
thread_local std::array<int, kCodeCount> tCounts3{};

struct Scorer {
    const std::vector<double>& estimate;
    const std::vector<double>& step;
    bool wide;
    std::array<int, kCodeCount>& hist = tCounts;

    double operator()(bool guessInSet, const ClueCode* codes, std::size_t count) {
        if (!wide) return one(guessInSet, codes, 1, count);
        double value = 0;
        for (std::size_t k = 0; k < count; ++k) ++hist[codes[k]];
        hist[kSolvedCode] = 0;
        for (int& c : hist) {
            if (c != 0) {
                value += estimate[static_cast<std::size_t>(c)];
                c = 0;
            }
        }
        return value;
    }

    // The small-set score of one guess whose code against secret k is at codes[k * stride].
    double one(bool guessInSet, const ClueCode* codes, std::size_t stride, std::size_t count) {
        double value = guessInSet ? -step[0] : 0.0;
        for (std::size_t k = 0, at = 0; k < count; ++k, at += stride) {
            value += step[static_cast<std::size_t>(hist[codes[at]]++)];
        }
        for (std::size_t k = 0, at = 0; k < count; ++k, at += stride) hist[codes[at]] = 0;
        return value;
    }

    // The small-set score of four guesses at once, each summed in the same order as one
    // guess alone: four independent chains keep the processor busy where one would wait.
    // The codes of guess j against secret k are at codes[j][k * stride].
    void four(const bool guessInSet[4], const ClueCode* const codes[4], std::size_t stride, std::size_t count,
              double out[4]) {
        int* h0 = tCounts.data();
        int* h1 = tCounts1.data();
        int* h2 = tCounts2.data();
        int* h3 = tCounts3.data();
        double v0 = guessInSet[0] ? -step[0] : 0.0;
        double v1 = guessInSet[1] ? -step[0] : 0.0;
        double v2 = guessInSet[2] ? -step[0] : 0.0;
        double v3 = guessInSet[3] ? -step[0] : 0.0;
        for (std::size_t k = 0, at = 0; k < count; ++k, at += stride) {
            v0 += step[static_cast<std::size_t>(h0[codes[0][at]]++)];
            v1 += step[static_cast<std::size_t>(h1[codes[1][at]]++)];
            v2 += step[static_cast<std::size_t>(h2[codes[2][at]]++)];
            v3 += step[static_cast<std::size_t>(h3[codes[3][at]]++)];
        }
        for (std::size_t k = 0, at = 0; k < count; ++k, at += stride) {
            h0[codes[0][at]] = 0;
            h1[codes[1][at]] = 0;
            h2[codes[2][at]] = 0;
            h3[codes[3][at]] = 0;
        }
        out[0] = v0;
        out[1] = v1;
        out[2] = v2;
        out[3] = v3;
    }

    // The small-set scores of `width` guesses, four at a time while four are left: the code
    // of guess i against secret k is at codes[i * guessStride + k * secretStride], and
    // inSet(i) says whether guess i is a candidate.
    template <class InSet>
    void block(const ClueCode* codes, std::size_t guessStride, std::size_t secretStride, std::size_t count,
               std::size_t width, const InSet& inSet, double* out) {
        std::size_t i = 0;
        for (; i + 4 <= width; i += 4) {
            bool in[4];
            const ClueCode* from[4];
            for (std::size_t j = 0; j < 4; ++j) {
                in[j] = inSet(i + j);
                from[j] = codes + (i + j) * guessStride;
            }
            four(in, from, secretStride, count, out + i);
        }
        for (; i < width; ++i) out[i] = one(inSet(i), codes + i * guessStride, secretStride, count);
    }
};

// The small-set score of the guesses guessAt(begin) .. guessAt(end - 1) at a set of M
// secrets, read straight from the table's rows (rows[k] for secret k). For so few secrets
// the count of earlier secrets with the same code is cheaper than a histogram and its
// clearing, and adds the same steps in the same order, so the scores are the same.
template <std::size_t M, class GuessAt, class Emit>
void scoreFew(const ClueCode* const* rows, const std::vector<double>& step, const std::vector<char>& inSet,
              std::size_t begin, std::size_t end, const GuessAt& guessAt, const Emit& emit) {
    const ClueCode* r[M];
    for (std::size_t k = 0; k < M; ++k) r[k] = rows[k];
    for (std::size_t i = begin; i < end; ++i) {
        const auto g = static_cast<std::size_t>(guessAt(i));
        ClueCode c[M];
        for (std::size_t k = 0; k < M; ++k) c[k] = r[k][g];
        double value = inSet[g] != 0 ? -step[0] : 0.0;
        for (std::size_t k = 0; k < M; ++k) {
            std::size_t same = 0;
            for (std::size_t j = 0; j < k; ++j) same += c[j] == c[k] ? 1 : 0;
            value += step[same];
        }
        emit(i, value);
    }
}

template <class GuessAt, class Emit>
void scoreFew(std::size_t m, const ClueCode* const* rows, const std::vector<double>& step,
              const std::vector<char>& inSet, std::size_t begin, std::size_t end, const GuessAt& guessAt,
              const Emit& emit) {
    switch (m) {
        case 1: return scoreFew<1>(rows, step, inSet, begin, end, guessAt, emit);
        case 2: return scoreFew<2>(rows, step, inSet, begin, end, guessAt, emit);
        case 3: return scoreFew<3>(rows, step, inSet, begin, end, guessAt, emit);
        case 4: return scoreFew<4>(rows, step, inSet, begin, end, guessAt, emit);
        case 5: return scoreFew<5>(rows, step, inSet, begin, end, guessAt, emit);
        case 6: return scoreFew<6>(rows, step, inSet, begin, end, guessAt, emit);
        case 7: return scoreFew<7>(rows, step, inSet, begin, end, guessAt, emit);
        default: return scoreFew<knobs::kFewSecrets>(rows, step, inSet, begin, end, guessAt, emit);
    }
}

// The weighted one-step score: each part a guess leaves, but the guess's own, costs its
// weight times the estimated tries of one word of a part of its size. A likely candidate
// as the guess takes its weight out of the parts. The parts' sums are added in order of
// first secret, so the score is the same however the codes were obtained.
thread_local std::array<double, kCodeCount> tWeights{};
thread_local std::array<ClueCode, kCodeCount> tTouched{};

struct WeightedScorer {
    const std::vector<double>& perWord;  // estimate[m] / m
    const std::vector<double>& weight;   // of the set's secrets, in set order

    // The codes of one guess against secret k at codes[k * stride].
    double operator()(const ClueCode* codes, std::size_t stride, std::size_t count) const {
        std::array<int, kCodeCount>& counts = tCounts;
        std::array<double, kCodeCount>& sums = tWeights;
        std::size_t touched = 0;
        for (std::size_t k = 0, at = 0; k < count; ++k, at += stride) {
            const ClueCode c = codes[at];
            if (counts[c]++ == 0) tTouched[touched++] = c;
            sums[c] += weight[k];
        }
        double value = 0;
        for (std::size_t t = 0; t < touched; ++t) {
            const ClueCode c = tTouched[t];
            if (c != kSolvedCode) value += sums[c] * perWord[static_cast<std::size_t>(counts[c])];
            counts[c] = 0;
            sums[c] = 0;
        }
        return value;
    }
};

std::vector<double> weightsOf(const GameModel& model, const std::vector<int>& set) {
    std::vector<double> w;
    if (!model.weighted()) return w;
    w.reserve(set.size());
    for (const int s : set) w.push_back(static_cast<double>(model.weight(s)));
    return w;
}

// The best `keep` of the guesses offered, by score and then pool index: no caller of a
// ranking looks further, and most offers are turned away by one comparison.
class Best {
  public:
    Best(std::size_t keep, std::size_t guesses) : keep_(std::max<std::size_t>(1, std::min(keep, guesses))) {}

    void offer(double score, int guess) {
        if (full_ && !rankedBefore(score, guess, worst_.score, worst_.guess)) return;
        held_.push_back({score, guess});
        if (held_.size() >= 2 * keep_ + knobs::kRankingSlack) shrink();
    }
    // Adds what another thread's Best holds; several threads may join at once.
    void join(const Best& other) {
        const std::lock_guard<std::mutex> lock(joining_);
        for (const Scored& s : other.held_) offer(s.score, s.guess);
    }
    // Best first.
    std::vector<Scored> sorted() {
        std::sort(held_.begin(), held_.end(), byScore);
        if (held_.size() > keep_) held_.resize(keep_);
        return std::move(held_);
    }

  private:
    static bool byScore(const Scored& a, const Scored& b) { return rankedBefore(a.score, a.guess, b.score, b.guess); }
    void shrink() {
        std::nth_element(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(keep_ - 1), held_.end(), byScore);
        held_.resize(keep_);
        worst_ = held_.back();
        full_ = true;
    }

    std::size_t keep_;
    std::vector<Scored> held_;
    Scored worst_{0, 0};
    bool full_ = false;
    std::mutex joining_;
};

}  // namespace

Ranking::Ranking(const GameModel& model, WorkBudget& budget)
    : model_(model), budget_(budget), inSet_(model.pool().size(), 0) {}

std::vector<Scored> Ranking::rank(const std::vector<int>& set, Guesses allowed, std::size_t keep) {
    budget_.add(rankingWork(allowed.size(), set.size()));
    if (set.size() >= knobs::kWideSet || !model_.table().covers(set)) {
        return rankStreamed(model_, set, allowed, model_.threads(), keep);
    }
    return rankCovered(set, allowed, keep);
}

int Ranking::oneStepChoice(const std::vector<int>& set, Guesses allowed) {
    const std::vector<Scored> ranked = rank(set, allowed, 1);
    return ranked.empty() ? set.front() : ranked.front().guess;
}

std::vector<Scored> Ranking::rankCovered(const std::vector<int>& set, Guesses allowed, std::size_t keep) {
    const CodeTable& table = model_.table();
    const std::vector<double>& step = model_.step();
    const std::size_t guesses = allowed.size();
    Best best(keep, guesses);
    const std::size_t m = set.size();
    std::vector<const ClueCode*> rows;
    rows.reserve(m);
    for (int s : set) rows.push_back(table.row(s));
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 1;
    const std::vector<double> weights = weightsOf(model_, set);
    // The set's rows are read a block of guesses at a time and turned guess-major, so
    // that each guess's codes are scored from consecutive memory.
    const long long work = static_cast<long long>(guesses) * static_cast<long long>(m);
    parallelChunks(guesses, model_.threads(), work, [&](std::size_t begin, std::size_t end) {
        Best mine(keep, guesses);
        if (m <= knobs::kFewSecrets && !model_.weighted()) {
            scoreFew(m, rows.data(), step, inSet_, begin, end, [&](std::size_t i) { return allowed[i]; },
                     [&](std::size_t i, double value) { mine.offer(value, allowed[i]); });
        } else {
            constexpr std::size_t block = knobs::kRankBlock;
            Scorer score{model_.estimate(), step, false};
            std::vector<ClueCode> codes(block * m);
            std::vector<double> values(block);
            for (std::size_t b0 = begin; b0 < end; b0 += block) {
                const std::size_t width = std::min(block, end - b0);
                if (allowed.isWhole()) {
                    for (std::size_t k = 0; k < m; ++k) {
                        const ClueCode* row = rows[k] + b0;
                        for (std::size_t i = 0; i < width; ++i) codes[i * m + k] = row[i];
                    }
                } else {
                    for (std::size_t k = 0; k < m; ++k) {
                        for (std::size_t i = 0; i < width; ++i) codes[i * m + k] = rows[k][allowed[b0 + i]];
                    }
                }
                if (model_.weighted()) {
                    const WeightedScorer weighted{model_.perWord(), weights};
                    for (std::size_t i = 0; i < width; ++i) values[i] = weighted(codes.data() + i * m, 1, m);
                } else {
                    score.block(codes.data(), m, 1, m, width,
                                [&](std::size_t i) { return inSet_[static_cast<std::size_t>(allowed[b0 + i])] != 0; },
                                values.data());
                }
                for (std::size_t i = 0; i < width; ++i) mine.offer(values[i], allowed[b0 + i]);
            }
        }
        best.join(mine);
    });
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 0;
    return best.sorted();
}

namespace {

// `count` of `list`, evenly spread and in order (all of it when it holds no more).
std::vector<int> evenSample(std::size_t size, std::size_t count, const std::function<int(std::size_t)>& at) {
    count = std::min(count, size);
    std::vector<int> sample(count);
    for (std::size_t k = 0; k < count; ++k) sample[k] = at(k * size / count);
    return sample;
}

}  // namespace

long long rankingWork(std::size_t guesses, std::size_t secrets) {
    return std::min(knobs::kRankingWork, static_cast<long long>(guesses) * static_cast<long long>(secrets));
}

std::vector<Scored> rankStreamed(const GameModel& model, const std::vector<int>& set, Guesses allowed, int threads,
                                 std::size_t keep) {
    if (static_cast<long long>(allowed.size()) * static_cast<long long>(set.size()) > knobs::kRankingWork) {
        // Too many codes for one ranking: an even sample of the secrets, at most the square
        // root of the bound, scores an even sample of the guesses, as many as the bound
        // then allows. The same sample every time, so the choice is still reproducible.
        const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(knobs::kRankingWork)));
        const std::vector<int> secrets = evenSample(set.size(), root, [&](std::size_t k) { return set[k]; });
        const auto guessCount = static_cast<std::size_t>(knobs::kRankingWork / static_cast<long long>(secrets.size()));
        const std::vector<int> sampled = evenSample(allowed.size(), guessCount, [&](std::size_t k) { return allowed[k]; });
        return rankStreamed(model, secrets, Guesses(sampled), threads, keep);
    }
    const WordPool& pool = model.pool();
    const ClueRule& rule = model.rule();
    const std::size_t guesses = allowed.size();
    const auto inSet = [&](int g) { return std::binary_search(set.begin(), set.end(), g); };
    const long long work = static_cast<long long>(guesses) * static_cast<long long>(set.size());
    Best best(keep, guesses);
    const std::vector<double> weights = weightsOf(model, set);
    const WeightedScorer weighted{model.perWord(), weights};
    if (set.size() >= knobs::kWideSet) {
        // A large set: each guess's row over the set is computed as it is scored.
        std::vector<std::uint8_t> storage;
        const SecretColumns secrets = pool.gather(set, storage);
        parallelChunks(guesses, threads, work, [&](std::size_t begin, std::size_t end) {
            Best mine(keep, guesses);
            Scorer score{model.estimate(), model.step(), true};
            std::vector<ClueCode> codes(set.size());
            for (std::size_t i = begin; i < end; ++i) {
                const int g = allowed[i];
                rule.row(pool.letters(g), secrets, codes.data());
                mine.offer(model.weighted() ? weighted(codes.data(), 1, codes.size())
                                            : score(false, codes.data(), codes.size()),
                           g);
            }
            best.join(mine);
        });
        return best.sorted();
    }
    // A small set: the codes of a block of guesses against each secret are computed a
    // column at a time, the long way of the vector, then scored.
    std::vector<std::uint8_t> storage;
    const SecretColumns all = allowed.isWhole() ? pool.columns() : pool.gather(allowed.list(), allowed.size(), storage);
    parallelChunks(guesses, threads, work, [&](std::size_t begin, std::size_t end) {
        Best mine(keep, guesses);
        constexpr std::size_t block = knobs::kStreamBlock;
        Scorer score{model.estimate(), model.step(), false};
        std::vector<ClueCode> columns(set.size() * std::min(block, end - begin));
        std::vector<double> values(std::min(block, end - begin));
        for (std::size_t b0 = begin; b0 < end; b0 += block) {
            const std::size_t width = std::min(block, end - b0);
            SecretColumns part = all;
            for (auto& at : part.at) at += b0;
            part.count = width;
            for (std::size_t k = 0; k < set.size(); ++k) {
                rule.column(pool.letters(set[k]), part, &columns[k * width]);
            }
            if (model.weighted()) {
                for (std::size_t i = 0; i < width; ++i) values[i] = weighted(columns.data() + i, width, set.size());
            } else {
                score.block(columns.data(), 1, width, set.size(), width,
                            [&](std::size_t i) { return inSet(allowed[b0 + i]); }, values.data());
            }
            for (std::size_t i = 0; i < width; ++i) mine.offer(values[i], allowed[b0 + i]);
        }
        best.join(mine);
    });
    return best.sorted();
}

std::vector<int> Ranking::distinctTop(const std::vector<int>& set, const std::vector<Scored>& ranked, int count) {
    const std::size_t look = std::min(ranked.size(), knobs::distinctLook(count));

    std::vector<int> chosen;
    std::vector<std::uint64_t> seen;
    std::array<int, kCodeCount> label;
    std::vector<ClueCode> codes;
    for (std::size_t k = 0; k < look && static_cast<int>(chosen.size()) < count; ++k) {
        const int g = ranked[k].guess;
        label.fill(0);
        int next = 0;
        std::uint64_t sig = 0x9AE16A3B2F90404Full;
        model_.codesOf(g, set, codes);
        for (const ClueCode c : codes) {
            int& l = label[c];
            if (l == 0) l = ++next;
            // A guess in the set solves its own part: that must not look like a miss.
            const std::uint64_t mark = c == kSolvedCode ? 0xFFFFu : static_cast<std::uint64_t>(l);
            sig = (sig ^ mark) * 0x100000001B3ull;
        }
        budget_.add(static_cast<long long>(set.size()));
        // A guess that leaves every secret together teaches nothing; searching below it
        // would meet the same set again.
        if (next == 1 && label[kSolvedCode] == 0) continue;
        if (std::find(seen.begin(), seen.end(), sig) != seen.end()) continue;
        seen.push_back(sig);
        chosen.push_back(g);
    }
    // A candidate always tells itself apart from the rest.
    if (chosen.empty()) chosen.push_back(set.front());
    return chosen;
}

}  // namespace glimra
