// Every set the search has solved, by its exact contents and by how it was reached, so
// that a batch run builds one decision tree and then walks it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace glimra {

struct Solved {
    enum class Kind : std::uint8_t { Searched, Estimated, LowerBound };
    std::vector<int> set;
    std::string context;
    int guess;
    long long cost;
    Kind kind;
    // What the guess leaves, kept once a choice reports it: a game asks again at every
    // try, and a large set's split costs as much as narrowing it.
    int worstLeft = -1;  // -1: not yet known
    double expectedLeft = 0;
    std::uint32_t draft = 0;  // the choice in slices that added it while it was not done, else 0
};

class SolvedCache {
  public:
    // A set's key: large sets are looked up at every try of every game.
    static std::uint64_t keyOf(const std::vector<int>& set, const std::string& context);
    // Bytes an entry for a set and context of these sizes is counted as.
    static std::size_t bytesFor(std::size_t setSize, std::size_t contextSize);

    Solved* find(const std::vector<int>& set, const std::string& context, std::uint64_t key);
    void add(Solved solved, std::uint64_t key);
    // Puts back an entry as it was before it was replaced (by its set and context).
    void restore(Solved before, std::uint64_t key);
    // Drops the entries under `key` added by the choice in slices `draft`.
    void erase(std::uint64_t key, std::uint32_t draft);
    void clear();
    std::size_t bytes() const { return bytes_; }

  private:
    std::unordered_map<std::uint64_t, std::vector<Solved>> entries_;
    std::size_t bytes_ = 0;
};

}  // namespace glimra
