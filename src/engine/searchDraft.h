// A choice made in slices (Search::think), for a caller with one thread that must answer
// between them. A slice stops at the first node of the lookahead it enters once it has
// read its share of codes, by throwing Paused; the next slice makes the same choice from
// the start, in the same order, and passes over every node the slices before it finished
// (their costs, the work they took and the cache entries they wrote are known), so that
// the choice, its work count and the cache come out as though it had been made at once.
// Should it never be finished, the entries it wrote are taken out again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "engine/ranking.h"
#include "engine/solvedCache.h"
#include "rules/clueCode.h"

namespace glimra {

struct SearchDraft {
    struct Paused : std::exception {};

    // A node solved in full: the nodes are numbered in the order the lookahead enters them.
    struct Done {
        std::uint64_t node;
        long long cost;
        long long workAfter;  // the decision's work count once it was solved
        std::uint64_t nodesAfter;  // the next node's number then
        bool cutAfter;
    };
    // The ranking of a node still open, with the work it counted.
    struct Ranked {
        std::uint64_t node;
        std::vector<Scored> ranked;
        long long work;
    };
    // An entry the choice added (no `before`) or replaced.
    struct Undo {
        std::uint64_t key;
        std::optional<Solved> before;
    };

    SearchDraft(const std::vector<int>& set, int triesSoFar, const Revealed& revealed, bool cutBefore, std::uint32_t id)
        : set(set), triesSoFar(triesSoFar), revealed(revealed), cutBefore(cutBefore), id(id) {}

    // Whether this is the choice for `set` after `triesSoFar` tries, `revealed` (which
    // only hard mode's choices depend on).
    bool of(const std::vector<int>& other, int tries, const Revealed& shown, bool hard) const {
        if (other != set || tries != triesSoFar) return false;
        return !hard || shown == revealed;
    }

    // A slice starts: the nodes the last one finished are passed over again.
    void startSlice(long long work) {
        replay = std::move(done);
        done.clear();
        replayed = 0;
        nodes = 0;
        passed = 0;
        sliceWork = work;
    }

    // The node numbered `node` as the last slice finished it; null when it did not.
    const Done* replayedAt(std::uint64_t node) {
        if (replayed < replay.size() && replay[replayed].node == node) return &replay[replayed++];
        return nullptr;
    }
    // Whether a slice that has counted `work` codes stops at node `node`: only past the
    // node where the last slice stopped, so that each slice goes further.
    bool pausesAt(std::uint64_t node, long long work) {
        if (node <= pausedAt || work - passed < sliceWork) return false;
        pausedAt = node;
        return true;
    }

    // A node is finished: it stands for its children (those above `mark`) from now on.
    void finished(std::size_t mark, const Done& node) {
        done.resize(mark);
        done.push_back(node);
        while (!rankings.empty() && rankings.back().node >= node.node) rankings.pop_back();
    }
    const Ranked* rankingOf(std::uint64_t node) const {
        for (const Ranked& r : rankings) {
            if (r.node == node) return &r;
        }
        return nullptr;
    }

    std::vector<int> set;
    int triesSoFar;
    Revealed revealed;
    bool cutBefore;  // the budget's cut when the choice began
    std::uint32_t id;  // marks the cache entries it adds

    std::vector<Done> done;  // the finished children of the nodes open, in order
    std::vector<Done> replay;  // the last slice's
    std::size_t replayed = 0;
    std::vector<Ranked> rankings;  // of the nodes open, in order
    std::uint64_t nodes = 0;  // nodes entered so far in this slice
    std::uint64_t pausedAt = 0;  // where the last slice stopped (never at the first node)
    long long passed = 0;  // work counted in this slice for what the last slices did
    long long sliceWork = 0;
    std::vector<Undo> undo;
};

}  // namespace glimra
