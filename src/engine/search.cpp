// A one-step score ranks the guesses; sets up to the search limit are then solved by a
// bounded lookahead over the best few, larger ones by a two-step estimate. Every solved
// set is cached by its exact contents (and, with a try limit or in hard mode, by how it
// was reached), so a batch run builds one decision tree and then walks it.
#include "engine/search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/parallel.h"
#include "rules/hardMode.h"

namespace glimra {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

// A set's key in the cache. Large sets are looked up at every try of every game, so the
// set is hashed in four independent lanes, two indices a step, which the processor
// overlaps instead of waiting on one chain of multiplications.
std::uint64_t keyOf(const std::vector<int>& set, const std::string& context) {
    std::array<std::uint64_t, 4> lane = {0x243F6A8885A308D3ull ^ set.size(), 0x13198A2E03707344ull,
                                         0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
    const auto pair = [&](std::size_t i) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(set[i])) << 32 |
               static_cast<std::uint32_t>(set[i + 1]);
    };
    std::size_t i = 0;
    for (; i + 8 <= set.size(); i += 8) {
        for (std::size_t l = 0; l < 4; ++l) lane[l] = mix(lane[l], pair(i + 2 * l));
    }
    std::uint64_t h = mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]);
    for (; i < set.size(); ++i) h = mix(h, static_cast<std::uint64_t>(set[i]));
    for (char c : context) h = mix(h, static_cast<unsigned char>(c));
    return h;
}

// The secrets of `set` grouped by their codes (codes[k] for set[k]), in order of first
// secret; the solved code is no part.
std::vector<std::vector<int>> partsByCode(const std::vector<int>& set, const std::vector<ClueCode>& codes) {
    std::vector<std::vector<int>> parts;
    std::array<int, kCodeCount> slot;
    slot.fill(-1);
    for (std::size_t k = 0; k < set.size(); ++k) {
        const ClueCode c = codes[k];
        if (c == kSolvedCode) continue;
        if (slot[c] < 0) {
            slot[c] = static_cast<int>(parts.size());
            parts.emplace_back();
        }
        parts[static_cast<std::size_t>(slot[c])].push_back(set[k]);
    }
    return parts;
}

int threadsFor(int configured) {
    if (configured > 0) return configured;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::size_t nodeBytes(std::size_t setSize, std::size_t contextSize) {
    return setSize * sizeof(int) + contextSize + sizeof(std::vector<int>) * 2 + 96;
}

}  // namespace

Search::Search(const ClueRule& rule, std::vector<std::string> words, SearchConfig config)
    : rule_(rule), config_(config), pool_(std::move(words)) {
    config_.threads = threadsFor(config_.threads);
    const std::size_t n = pool_.size();
    estimate_.resize(n + 2);
    for (std::size_t m = 0; m < estimate_.size(); ++m) estimate_[m] = knobs::estimatedCost(m);
    step_.resize(n + 1);
    for (std::size_t m = 0; m <= n; ++m) step_[m] = estimate_[m + 1] - estimate_[m];
    inSet_.assign(n, 0);
}

ClueCode Search::code(int guess, int secret) const {
    if (const ClueCode* row = table_.row(secret)) return row[static_cast<std::size_t>(guess)];
    return rule_.code(pool_.word(guess), pool_.word(secret));
}

void Search::codesOf(int guess, const std::vector<int>& set, std::vector<ClueCode>& out) const {
    out.resize(set.size());
    if (set.size() < knobs::kVectorCodes || table_.covers(set)) {
        for (std::size_t k = 0; k < set.size(); ++k) out[k] = code(guess, set[k]);
    } else if (set.size() == pool_.size() && set.front() == 0 && set.back() == static_cast<int>(set.size()) - 1 &&
               std::adjacent_find(set.begin(), set.end(), [](int a, int b) { return b != a + 1; }) == set.end()) {
        rule_.row(pool_.letters(guess), pool_.columns(), out.data());  // the whole pool, in order
    } else {
        std::vector<std::uint8_t> storage;
        rule_.row(pool_.letters(guess), pool_.gather(set, storage), out.data());
    }
}

std::vector<std::vector<int>> Search::split(const std::vector<int>& set, int guess) const {
    std::vector<ClueCode> codes;
    codesOf(guess, set, codes);
    return partsByCode(set, codes);
}

long long Search::penalty(int tryNumber) const {
    return config_.tryLimit > 0 && tryNumber > config_.tryLimit ? knobs::kOverLimitPenalty : 0;
}

// No set can be found in fewer tries: one secret at the next try at best, every other
// one a try later.
long long Search::lowerBound(std::size_t size, int depth) const {
    if (size == 0) return 0;
    const auto n = static_cast<long long>(size);
    return 2 * n - 1 + penalty(depth + 1) + (n - 1) * penalty(depth + 2);
}

// How a set was reached, where that changes its best tree: the tries already made (only
// up to the try limit: past it every game costs the same penalty) and, in hard mode,
// what the clues revealed.
std::string Search::context(int depth, const Revealed& revealed) const {
    std::string c;
    if (config_.tryLimit > 0) c.push_back(static_cast<char>(std::min(depth, config_.tryLimit)));
    if (config_.hard) {
        c.push_back(static_cast<char>(revealed.fixed));
        for (unsigned i = 0; i < 5; ++i) {
            if ((revealed.fixed >> i) & 1u) c.push_back(static_cast<char>(revealed.green[i]));
        }
        for (int l = 0; l < 256; ++l) {
            if (revealed.atLeast[static_cast<std::size_t>(l)] != 0) {
                c.push_back(static_cast<char>(l));
                c.push_back(static_cast<char>(revealed.atLeast[static_cast<std::size_t>(l)]));
            }
        }
    }
    return c;
}

// The guesses of `allowed` (the whole pool when nullptr) that keep `revealed`: this runs
// once for every hard-mode set the search opens.
std::vector<int> Search::allowedAfter(Guesses allowed, const Revealed& revealed) const {
    const HardModeRule rule(revealed);
    std::vector<int> out;
    const auto keep = [&](int g) {
        if (rule.allows(pool_.letters(g))) out.push_back(g);
    };
    if (allowed != nullptr) {
        for (int g : *allowed) keep(g);
    } else {
        for (int g = 0; g < static_cast<int>(pool_.size()); ++g) keep(g);
    }
    return out;
}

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

}  // namespace

// The best `keep` of the guesses offered, by score and then pool index: no caller of a
// ranking looks further, and most offers are turned away by one comparison.
class Search::Best {
  public:
    Best(std::size_t keep, std::size_t guesses) : keep_(std::max<std::size_t>(1, std::min(keep, guesses))) {}

    void offer(double score, int guess) {
        if (full_ && !less(score, guess, worst_.score, worst_.guess)) return;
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
    static bool byScore(const Scored& a, const Scored& b) { return less(a.score, a.guess, b.score, b.guess); }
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

std::vector<Search::Scored> Search::rankGuesses(const std::vector<int>& set, Guesses allowed, std::size_t keep) {
    const std::size_t n = pool_.size();
    const std::size_t guesses = allowed != nullptr ? allowed->size() : n;
    work_ += static_cast<long long>(guesses) * static_cast<long long>(set.size());
    if (set.size() >= knobs::kWideSet || !table_.covers(set)) return rankStreamed(set, allowed, config_.threads, keep);

    const auto guessAt = [&](std::size_t i) { return allowed != nullptr ? (*allowed)[i] : static_cast<int>(i); };
    Best best(keep, guesses);
    const std::size_t m = set.size();
    std::vector<const ClueCode*> rows;
    rows.reserve(m);
    for (int s : set) rows.push_back(table_.row(s));
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 1;
    // The set's rows are read a block of guesses at a time and turned guess-major, so
    // that each guess's codes are scored from consecutive memory.
    parallelChunks(guesses, config_.threads, static_cast<long long>(guesses) * static_cast<long long>(m), [&](std::size_t begin, std::size_t end) {
        Best mine(keep, guesses);
        if (m <= knobs::kFewSecrets) {
            scoreFew(m, rows.data(), step_, inSet_, begin, end, guessAt,
                     [&](std::size_t i, double value) { mine.offer(value, guessAt(i)); });
        } else {
            constexpr std::size_t block = knobs::kRankBlock;
            Scorer score{estimate_, step_, false};
            std::vector<ClueCode> codes(block * m);
            std::vector<double> values(block);
            for (std::size_t b0 = begin; b0 < end; b0 += block) {
                const std::size_t width = std::min(block, end - b0);
                if (allowed == nullptr) {
                    for (std::size_t k = 0; k < m; ++k) {
                        const ClueCode* row = rows[k] + b0;
                        for (std::size_t i = 0; i < width; ++i) codes[i * m + k] = row[i];
                    }
                } else {
                    for (std::size_t k = 0; k < m; ++k) {
                        for (std::size_t i = 0; i < width; ++i) codes[i * m + k] = rows[k][(*allowed)[b0 + i]];
                    }
                }
                score.block(codes.data(), m, 1, m, width,
                            [&](std::size_t i) { return inSet_[static_cast<std::size_t>(guessAt(b0 + i))] != 0; },
                            values.data());
                for (std::size_t i = 0; i < width; ++i) mine.offer(values[i], guessAt(b0 + i));
            }
        }
        best.join(mine);
    });
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 0;
    return best.sorted();
}

// The same ranking with every code computed, for sets the table does not cover. Touches
// nothing of the search's own, so several can run at once.
std::vector<Search::Scored> Search::rankStreamed(const std::vector<int>& set, Guesses allowed, int threads,
                                                 std::size_t keep) const {
    const std::size_t guesses = allowed != nullptr ? allowed->size() : pool_.size();
    const auto guessAt = [&](std::size_t i) { return allowed != nullptr ? (*allowed)[i] : static_cast<int>(i); };
    const auto inSet = [&](int g) { return std::binary_search(set.begin(), set.end(), g); };
    const long long work = static_cast<long long>(guesses) * static_cast<long long>(set.size());
    Best best(keep, guesses);
    if (set.size() >= knobs::kWideSet) {
        // A large set: each guess's row over the set is computed as it is scored.
        std::vector<std::uint8_t> storage;
        const SecretColumns secrets = pool_.gather(set, storage);
        parallelChunks(guesses, threads, work, [&](std::size_t begin, std::size_t end) {
            Best mine(keep, guesses);
            Scorer score{estimate_, step_, true};
            std::vector<ClueCode> codes(set.size());
            for (std::size_t i = begin; i < end; ++i) {
                const int g = guessAt(i);
                rule_.row(pool_.letters(g), secrets, codes.data());
                mine.offer(score(false, codes.data(), codes.size()), g);
            }
            best.join(mine);
        });
        return best.sorted();
    }
    // A small set: the codes of a block of guesses against each secret are computed a
    // column at a time, the long way of the vector, then scored.
    std::vector<std::uint8_t> storage;
    const SecretColumns all = allowed != nullptr ? pool_.gather(*allowed, storage) : pool_.columns();
    parallelChunks(guesses, threads, work, [&](std::size_t begin, std::size_t end) {
        Best mine(keep, guesses);
        constexpr std::size_t block = knobs::kStreamBlock;
        Scorer score{estimate_, step_, false};
        std::vector<ClueCode> columns(set.size() * std::min(block, end - begin));
        std::vector<double> values(std::min(block, end - begin));
        for (std::size_t b0 = begin; b0 < end; b0 += block) {
            const std::size_t width = std::min(block, end - b0);
            SecretColumns part = all;
            for (auto& at : part.at) at += b0;
            part.count = width;
            for (std::size_t k = 0; k < set.size(); ++k) {
                rule_.column(pool_.letters(set[k]), part, &columns[k * width]);
            }
            score.block(columns.data(), 1, width, set.size(), width,
                        [&](std::size_t i) { return inSet(guessAt(b0 + i)); }, values.data());
            for (std::size_t i = 0; i < width; ++i) mine.offer(values[i], guessAt(b0 + i));
        }
        best.join(mine);
    });
    return best.sorted();
}

// The best `count` guesses by score, skipping any that split the set exactly as a better
// one does (same parts under other codes): they lead to the same subtrees. `ranked` is
// a ranking's best knobs::distinctLook(count), best first.
std::vector<int> Search::distinctTop(const std::vector<int>& set, const std::vector<Scored>& ranked, int count) {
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
        codesOf(g, set, codes);
        for (const ClueCode c : codes) {
            int& l = label[c];
            if (l == 0) l = ++next;
            // A guess in the set solves its own part: that must not look like a miss.
            const std::uint64_t mark = c == kSolvedCode ? 0xFFFFu : static_cast<std::uint64_t>(l);
            sig = (sig ^ mark) * 0x100000001B3ull;
        }
        work_ += static_cast<long long>(set.size());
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

Search::Node* Search::lookup(const std::vector<int>& set, const std::string& context, std::uint64_t key) {
    const auto it = memo_.find(key);
    if (it == memo_.end()) return nullptr;
    for (Node& node : it->second) {
        if (node.set == set && node.context == context) return &node;
    }
    return nullptr;
}

void Search::remember(const std::vector<int>& set, const std::string& context, std::uint64_t key, int guess,
                      long long cost, Kind kind) {
    if (Node* node = lookup(set, context, key)) {
        if (node->guess != guess) node->worstLeft = -1;
        node->guess = guess;
        node->cost = cost;
        node->kind = kind;
        return;
    }
    const std::size_t bytes = nodeBytes(set.size(), context.size());
    if (memoBytes_ + bytes + table_.bytes() > config_.memoryBudget) {
        // The cache is emptied whole: what is dropped is recomputed the same way when
        // needed, so the choices do not depend on when this happens.
        memo_.clear();
        memoBytes_ = 0;
        notice("The search's memory budget is full: its cache of solved sets was emptied.");
    }
    memo_[key].push_back({set, context, guess, cost, kind});
    memoBytes_ += bytes;
}

long long Search::costWith(const std::vector<int>& set, int guess, long long bound, int depth,
                           const Revealed& revealed, Guesses allowed) {
    std::vector<std::vector<int>> parts = split(set, guess);
    work_ += static_cast<long long>(set.size());
    std::stable_sort(parts.begin(), parts.end(),
                     [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() > b.size(); });
    long long rest = 0;
    for (const auto& part : parts) rest += lowerBound(part.size(), depth + 1);
    long long total = static_cast<long long>(set.size());
    if (std::binary_search(set.begin(), set.end(), guess)) total += penalty(depth + 1);
    for (const auto& part : parts) {
        rest -= lowerBound(part.size(), depth + 1);
        const long long partBound = bound == kUnbounded ? kUnbounded : bound - total - rest;
        if (config_.hard && part.size() > 2) {
            Revealed next = revealed;
            rule_.reveal(pool_.word(guess), code(guess, part.front()), next);
            total += solve(part, depth + 1, next, allowed, partBound, true);
        } else {
            total += solve(part, depth + 1, revealed, allowed, partBound);
        }
        if (bound != kUnbounded && total + rest >= bound) return total + rest;
    }
    return total;
}

// The least total of tries (and penalties) to find every secret of `set`, exact when it
// is below `bound`; otherwise some value at or above `bound`.
long long Search::solve(const std::vector<int>& set, int depth, const Revealed& revealed, Guesses allowed,
                        long long bound, bool narrow) {
    const std::size_t n = set.size();
    if (n <= 2 || abandoned_.load(std::memory_order_relaxed)) return lowerBound(n, depth);
    const std::string ctx = context(depth, revealed);
    const std::uint64_t key = keyOf(set, ctx);
    if (const Node* node = lookup(set, ctx, key)) {
        if (node->kind == Kind::Searched) return node->cost;
        if (node->kind == Kind::LowerBound && node->cost >= bound) return node->cost;
    }
    if (work_ > workLimit_) {
        // Past the budget a subtree is valued by the estimate; it is searched when a game
        // reaches it.
        budgetHit_ = true;
        return std::max(lowerBound(n, depth),
                        lowerBound(n, depth) - static_cast<long long>(2 * n - 1) + std::llround(estimate_[n]));
    }

    int bestGuess = -1;
    long long best = bound;
    // A candidate that tells every other one apart cannot be beaten.
    if (n <= knobs::kPerfectSplitLimit) {
        for (int g : set) {
            std::array<bool, kCodeCount> used{};
            bool perfect = true;
            for (int s : set) {
                bool& u = used[code(g, s)];
                if (u) {
                    perfect = false;
                    break;
                }
                u = true;
            }
            work_ += static_cast<long long>(n);
            if (perfect) {
                bestGuess = g;
                best = lowerBound(n, depth);
                break;
            }
        }
    }
    std::vector<int> narrowed;
    if (bestGuess < 0 && narrow) {
        // The guesses that keep what the clues revealed, found only now that the set is
        // searched: most sets are answered by the cache or by a perfect split first.
        narrowed = allowedAfter(allowed, revealed);
        allowed = &narrowed;
    }
    // Candidates always keep what was revealed; should nothing else, they are the guesses.
    if (allowed != nullptr && allowed->empty()) allowed = &set;
    // With no perfect candidate no tree takes fewer than 2n tries, and a guess takes
    // exactly that when it tells every secret apart from outside the set, or is a
    // candidate that leaves one pair. Those are also the guesses of the least one-step
    // score (n), so the search would try the one of lowest index first and stop at it.
    // Without a try limit near, it is the answer as soon as it is known.
    const bool splitterEnds = bestGuess < 0 && n <= knobs::kPerfectSplitLimit && penalty(depth + 3) == 0;
    const auto endAt = [&](int g) {
        if (2 * static_cast<long long>(n) >= bound) {
            remember(set, ctx, key, -1, bound, Kind::LowerBound);
            return bound;
        }
        remember(set, ctx, key, g, 2 * static_cast<long long>(n), Kind::Searched);
        return 2 * static_cast<long long>(n);
    };
    // At the smallest sets there nearly always is one, found by looking at the guesses
    // in order, most of them for a code or two.
    if (splitterEnds && n <= knobs::kLookFirst && table_.covers(set)) {
        if (const int g = firstSplitter(set, allowed); g >= 0) return endAt(g);
    }
    if (bestGuess < 0) {
        const int width = config_.hard ? knobs::hardSearchWidth(n, depth) : knobs::searchWidth(n);
        const std::vector<Scored> ranked = rankGuesses(set, allowed, knobs::distinctLook(width));
        if (splitterEnds && !ranked.empty() && ranked.front().score == static_cast<double>(n)) {
            return endAt(ranked.front().guess);
        }
        // Nothing outside the set does better than every secret at the try after next.
        const long long outside =
            2 * static_cast<long long>(n) + static_cast<long long>(n) * penalty(depth + 2);
        for (int g : distinctTop(set, ranked, width)) {
            const long long cost = costWith(set, g, best, depth, revealed, allowed);
            if (cost < best) {
                best = cost;
                bestGuess = g;
                if (best == outside) break;
            }
        }
    }
    if (bestGuess < 0) {
        remember(set, ctx, key, -1, bound, Kind::LowerBound);
        return bound;
    }
    remember(set, ctx, key, bestGuess, best, Kind::Searched);
    return best;
}

// The first guess, in pool order, that gives every secret of `set` a code of its own,
// or is in the set and gives all but two of the others codes of their own; -1 for none.
// The set is covered by the table.
int Search::firstSplitter(const std::vector<int>& set, Guesses allowed) {
    const std::size_t n = set.size();
    std::vector<const ClueCode*> rows;
    rows.reserve(n);
    for (int s : set) rows.push_back(table_.row(s));
    const std::size_t guesses = allowed != nullptr ? allowed->size() : pool_.size();
    std::array<std::uint64_t, kCodeCount / 64> seen{};
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 1;
    int found = -1;
    for (std::size_t i = 0; i < guesses && found < 0; ++i) {
        const int g = allowed != nullptr ? (*allowed)[i] : static_cast<int>(i);
        const auto at = static_cast<std::size_t>(g);
        int repeats = 0;
        const int allowedRepeats = inSet_[at] != 0 ? 1 : 0;
        std::size_t k = 0;
        for (; k < n; ++k) {
            const ClueCode c = rows[k][at];
            std::uint64_t& word = seen[c >> 6];
            const std::uint64_t bit = std::uint64_t{1} << (c & 63);
            if ((word & bit) != 0 && ++repeats > allowedRepeats) break;
            word |= bit;
        }
        work_ += static_cast<long long>(std::min(k + 1, n));
        for (std::size_t j = 0; j < std::min(k + 1, n); ++j) seen[rows[j][at] >> 6] = 0;
        if (k == n && repeats == allowedRepeats) found = g;
    }
    for (int s : set) inSet_[static_cast<std::size_t>(s)] = 0;
    return found;
}

int Search::oneStepChoice(const std::vector<int>& set, Guesses allowed) {
    const std::vector<Scored> ranked = rankGuesses(set, allowed, 1);
    return ranked.empty() ? set.front() : ranked.front().guess;
}

int Search::estimateChoice(const std::vector<int>& set, int depth, Guesses allowed, const Revealed& revealed) {
    const std::size_t guesses = allowed != nullptr ? allowed->size() : pool_.size();
    // The whole pool is a game's opening; any smaller set too large to search comes later.
    const int width = set.size() == pool_.size() ? knobs::kEstimateWidth : knobs::kLaterEstimateWidth;
    const long long work = static_cast<long long>(guesses) * static_cast<long long>(set.size()) *
                           (1 + knobs::kEstimateWidth);
    if (work > knobs::kEstimateWorkBudget) {
        notice("The word list is too large for the two-step estimate here: this choice is the best one-step score.");
        return oneStepChoice(set, allowed);
    }
    // The playouts read about (guesses x set) codes for each guess played out again.
    if (config_.hard && work <= knobs::kEstimateWorkBudget / (1 + knobs::kEstimateWidth) * (1 + knobs::kPlayoutWidth)) {
        return playoutChoice(set, depth, allowed, revealed);
    }
    // Late in a game the decisions get less work, and a set still this large is one of
    // many that split poorly: the one-step score alone.
    if (depth > knobs::kFullBudgetTries) return oneStepChoice(set, allowed);
    const std::vector<int> top = distinctTop(set, rankGuesses(set, allowed, knobs::distinctLook(width)), width);

    // Every part of every compared guess is ranked on its own, the parts shared out
    // among the threads; each part's best score lands in its own slot.
    struct Part {
        std::size_t guess;  // index into top
        std::vector<int> set;
        std::vector<int> allowed;
        bool restricted = false;
        double best = 0;
    };
    std::vector<Part> parts;
    std::vector<double> total(top.size());
    for (std::size_t t = 0; t < top.size(); ++t) {
        total[t] = static_cast<double>(set.size());
        for (std::vector<int>& part : split(set, top[t])) {
            Part p{t, std::move(part), {}, false, 0};
            if (config_.hard && p.set.size() > 2) {
                Revealed next = revealed;
                rule_.reveal(pool_.word(top[t]), code(top[t], p.set.front()), next);
                p.allowed = allowedAfter(allowed, next);
                p.restricted = true;
            }
            parts.push_back(std::move(p));
        }
    }
    // A part that holds more than a thread's share of the work is ranked on every thread
    // in turn: a poor split leaves one part holding nearly the whole set, which one thread
    // would rank alone while the rest wait. The other parts go one to a thread at once.
    const auto rank = [&](Part& p, int threads) {
        const std::vector<Scored> ranked = rankStreamed(p.set, p.restricted ? &p.allowed : allowed, threads, 1);
        p.best = ranked.empty() ? std::numeric_limits<double>::max() : ranked.front().score;
    };
    const auto workOf = [&](const Part& p) {
        const std::size_t g = p.restricted ? p.allowed.size() : guesses;
        return p.set.size() <= 2 ? 0 : static_cast<long long>(g) * static_cast<long long>(p.set.size());
    };
    long long allWork = 0;
    for (const Part& p : parts) allWork += workOf(p);
    // Large: more than a thread's share of the whole, and worth splitting.
    const auto large = [&](const Part& p) {
        const long long w = workOf(p);
        return w >= knobs::kParallelWork && w * config_.threads > allWork;
    };
    for (Part& p : parts) {
        if (p.set.size() > 2 && large(p)) rank(p, config_.threads);
    }
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < parts.size(); i = next++) {
            Part& p = parts[i];
            if (p.set.size() > 2 && !large(p)) rank(p, 1);
        }
    };
    runOnThreads(config_.threads, worker);

    for (const Part& p : parts) {
        work_ += static_cast<long long>(p.set.size()) * static_cast<long long>(guesses);
        total[p.guess] += p.set.size() <= 2 ? estimate_[p.set.size()] : static_cast<double>(p.set.size()) + p.best;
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

// A table over the set's secrets, unless the one there covers them already. False when
// the memory budget has no room for it, even with the cache emptied.
bool Search::makeTable(const std::vector<int>& set) {
    if (!config_.tables) return false;
    if (table_.covers(set)) return true;
    const std::size_t bytes = CodeTable::bytesFor(pool_.size(), set.size());
    table_.clear();
    if (bytes > config_.memoryBudget / 2) return false;
    if (bytes + memoBytes_ > config_.memoryBudget) {
        memo_.clear();
        memoBytes_ = 0;
        notice("The search's memory budget is full: its cache of solved sets was emptied.");
    }
    table_.build(pool_, rule_, set, config_.threads);
    return true;
}

Search::Choice Search::choose(const std::vector<int>& set, int triesSoFar, const Revealed& revealed) {
    Choice choice;
    if (set.empty()) return choice;
    work_ = 0;
    const long long perCandidate = std::min(knobs::kWorkPerCandidate,
                                            knobs::kRankingsPerCandidate * static_cast<long long>(pool_.size()));
    workLimit_ = std::min(config_.workBudget, perCandidate * static_cast<long long>(set.size())) >>
                 std::clamp(triesSoFar - knobs::kFullBudgetTries, 0, 16);
    Node* node = nullptr;
    if (set.size() <= 2) {
        choice.guess = set.front();
    } else {
        std::vector<int> allowedStore;
        Guesses allowed = nullptr;
        if (config_.hard) {
            allowedStore = allowedAfter(nullptr, revealed);
            allowed = &allowedStore;
        }
        const std::string ctx = context(triesSoFar, revealed);
        const std::uint64_t key = keyOf(set, ctx);
        node = lookup(set, ctx, key);
        if (node == nullptr || node->guess < 0) {
            const char* const budgetNotice = "The search reached its work budget: some of its lookahead was estimated.";
            const bool searchable = set.size() <= knobs::kSearchLimit;
            const long long ranking = static_cast<long long>(allowed != nullptr ? allowed->size() : pool_.size()) *
                                      static_cast<long long>(set.size());
            if (searchable && workLimit_ < knobs::kSearchRankings * ranking) {
                // Too few rankings of the set in the budget leave no lookahead worth a
                // table: the choice is the one-step score, streamed.
                notice(budgetNotice);
                remember(set, ctx, key, oneStepChoice(set, allowed), -1, Kind::Estimated);
            } else if (searchable && (!config_.tables || makeTable(set))) {
                solve(set, triesSoFar, revealed, allowed, kUnbounded);
                if (budgetHit_) {
                    budgetHit_ = false;
                    notice(budgetNotice);
                }
            } else if (searchable) {
                notice("The search's memory budget has no room for a clue table: this choice is the best one-step score.");
                remember(set, ctx, key, oneStepChoice(set, allowed), -1, Kind::Estimated);
            } else {
                remember(set, ctx, key, estimateChoice(set, triesSoFar, allowed, revealed), -1, Kind::Estimated);
            }
            node = lookup(set, ctx, key);
        }
        // The cache may have been emptied on the way: the choice is then made again.
        choice.guess = node != nullptr ? node->guess : oneStepChoice(set, allowed);
    }
    if (node != nullptr && node->worstLeft >= 0) {
        choice.worstLeft = node->worstLeft;
        choice.expectedLeft = node->expectedLeft;
        return choice;
    }
    long long squares = 0;
    for (const auto& part : split(set, choice.guess)) {
        const auto size = static_cast<long long>(part.size());
        squares += size * size;
        choice.worstLeft = std::max(choice.worstLeft, static_cast<int>(size));
    }
    choice.expectedLeft = static_cast<double>(squares) / static_cast<double>(set.size());
    if (node != nullptr) {
        node->worstLeft = choice.worstLeft;
        node->expectedLeft = choice.expectedLeft;
    }
    return choice;
}

void Search::prepare(const std::vector<int>& set, int guess, int triesSoFar, const Revealed& revealed,
                     long long budget) {
    std::vector<std::vector<int>> parts = split(set, guess);
    std::stable_sort(parts.begin(), parts.end(),
                     [](const std::vector<int>& a, const std::vector<int>& b) { return a.size() > b.size(); });
    long long spent = 0;
    for (const std::vector<int>& part : parts) {
        if (spent >= budget || part.size() <= 2 || abandoned_) break;
        Revealed next = revealed;
        if (config_.hard) rule_.reveal(pool_.word(guess), code(guess, part.front()), next);
        choose(part, triesSoFar + 1, next);
        spent += work_;
    }
}

long long Search::playedCost(const std::vector<int>& set, int triesSoFar, const Revealed& revealed) {
    if (set.empty()) return 0;
    const int guess = choose(set, triesSoFar, revealed).guess;
    long long total = static_cast<long long>(set.size());
    for (const auto& part : split(set, guess)) {
        Revealed next = revealed;
        if (config_.hard) rule_.reveal(pool_.word(guess), code(guess, part.front()), next);
        total += playedCost(part, triesSoFar + 1, next);
    }
    return total;
}

long long Search::searchedCost(const std::vector<int>& set, int guess) {
    long long total = static_cast<long long>(set.size());
    for (const auto& part : split(set, guess)) total += playedCost(part, 1);
    return total;
}

void Search::notice(const std::string& text) {
    if (noticed_) return;
    noticed_ = true;
    notice_ = text;
}

std::string Search::takeNotice() {
    std::string text;
    text.swap(notice_);
    return text;
}

}  // namespace glimra
