// The search strategy's internals, exposed so the tests can reach them. nextGuess itself
// is declared in strategy.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace glimra {

// The clue of one guess against one secret as one number: per place (4^i) 0 = the letter
// occurs nowhere in the secret, 1 = green, 2 = yellow, 3 = present elsewhere but not
// yellow. For a fixed guess the code decides the three clue strings.
using Feedback = std::uint16_t;
constexpr Feedback kSolvedFeedback = 1 + 4 + 16 + 64 + 256;
constexpr int kFeedbackCount = 1024;

// Both words must be five bytes long.
Feedback feedbackOf(const std::string& guess, const std::string& secret);

// True when the clue strings are those of a game's first call: there is no guess yet.
bool isOpeningClue(const std::string& greyLetters, const std::string& greenPattern,
                   const std::string& yellowPattern);

// What a player typed from the real game, where colours count copies of a letter.
struct TypedClues {
    std::string green = "*****";   // a letter where it is known, '*' elsewhere
    std::string yellow = "*****";  // a letter the word holds, but not at that place
    std::vector<int> minCount = std::vector<int>(256, 0);
    std::vector<int> maxCount = std::vector<int>(256, 5);
};
TypedClues parseTypedClues(const std::string& greyLetters, const std::string& greenPattern,
                           const std::string& yellowPattern);
bool fitsTypedClues(const std::string& word, const TypedClues& clues);

// Chooses guesses from a fixed pool of five-byte words. Candidate sets are sorted,
// duplicate-free lists of pool indices.
class Solver {
  public:
    explicit Solver(std::vector<std::string> pool);

    const std::vector<std::string>& pool() const { return pool_; }
    std::optional<int> indexOf(const std::string& word) const;
    Feedback code(int guess, int secret) const {
        return byGuess_[static_cast<std::size_t>(guess) * pool_.size() + static_cast<std::size_t>(secret)];
    }

    struct Choice {
        int guess = -1;
        double expectedLeft = 0;  // candidates left after a miss, averaged over the secrets
        int worstLeft = 0;
    };
    Choice choose(const std::vector<int>& candidates);

    // Total tries to find every candidate, playing the solver's own choices throughout.
    long long playedCost(const std::vector<int>& candidates);

    // The opening chosen by the deeper search alone, for tuning the quick estimate.
    long long searchedCost(const std::vector<int>& candidates, int guess);

  private:
    struct Scored {
        double score;
        int guess;
    };
    struct Node {
        std::vector<int> set;
        int guess;
        long long cost;  // -1 when the choice came from the estimate, not the search
    };

    std::vector<Scored> rankGuesses(const std::vector<int>& set);
    std::vector<std::vector<int>> split(const std::vector<int>& set, int guess) const;
    std::vector<int> distinctTop(const std::vector<int>& set, const std::vector<Scored>& ranked, int count);
    const Node* lookup(const std::vector<int>& set, std::uint64_t key) const;
    long long solve(const std::vector<int>& set);
    long long costWith(const std::vector<int>& set, int guess, long long bound);
    int estimateChoice(const std::vector<int>& set);
    double futureEstimate(std::size_t size) const;

    std::vector<std::string> pool_;
    std::unordered_map<std::string, int> index_;
    std::unique_ptr<Feedback[]> byGuess_;   // [guess][secret]
    std::unique_ptr<Feedback[]> bySecret_;  // [secret][guess], the same codes
    std::vector<double> estimate_;
    std::vector<double> step_;  // estimate_[m + 1] - estimate_[m]
    std::vector<int> hist_;
    std::vector<char> inSet_;
    std::vector<Feedback> scratch_;
    std::unordered_map<std::uint64_t, std::vector<Node>> memo_;
};

}  // namespace glimra
