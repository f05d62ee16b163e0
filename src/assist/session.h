// A session of glimra-assist: games of the real game played elsewhere, one line of the
// player at a time. It knows the dictionary, the accepted plays of the game, the
// candidates and what hard mode must keep, and answers every line: the answer as data
// (answer.h), and the text to write made from it (answerText.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assist/alternatives.h"
#include "assist/answer.h"
#include "assist/line.h"
#include "assist/review.h"
#include "assist/tiers.h"
#include "rules/clueCode.h"
#include "engine/search.h"
#include "engine/threadPool.h"
#include "text/alphabet.h"
#include "text/language.h"

namespace glimra {

struct AssistOptions {
    bool hard = false;
    bool colour = false;   // the board in coloured tiles and the recommended word in colour, for a terminal
    bool verbose = false;  // say when the search's budgets changed how a word was chosen
    std::size_t memoryBudget = knobs::kMemoryBudget;
    int threads = 0;
    std::shared_ptr<const Book> book{};  // taken by the first tier's search when it matches; its words as text
    // The language whose rules fold the words typed (nullptr: case only, for a list of one's own).
    std::shared_ptr<const Language> language{};
    std::string source{};                // the file the words came from, named by the greeting
    std::size_t leftOut = 0;             // entries of the lists that are no words (sessionWords), said once
    // Words the game did not take in an earlier sitting, never recommended (those not in
    // the dictionary are left aside): a page restores its player's session with them.
    std::vector<std::string> refused{};
    // How likely each word is to be the secret, in the order of the tiers' words
    // (sessionWeights); empty: the tiers' chances where there are tiers, else words alike.
    std::vector<double> weights{};
};

// The configuration of the session's searches (the memory is shared with the words).
SearchConfig assistSearchConfig(const AssistOptions& options);

// The memory the words take in a session, counted in its budget: its list of every tier's
// words and the pool of the search over all of them.
std::size_t sessionWordBytes(std::size_t words);
// Why a session on `tiers` cannot keep to `options.memoryBudget` (its words alone take
// more), or "".
std::string memoryProblem(const Tiers& tiers, const AssistOptions& options);

// The dictionary's words as a session takes them: five letters (UTF-8, in NFC), each folded
// to lower case and by the rules of `language` (the player may type either), repeats dropped,
// in the dictionary's order. Entries of five characters that are not all letters (digits,
// marks, escape codes, bytes that are not UTF-8) are left out, and counted in `leftOut`;
// entries of other lengths are no words and pass unremarked.
std::vector<std::string> sessionWords(std::vector<std::string> dictionary, std::size_t* leftOut = nullptr,
                                      const Language* language = nullptr);
// The letters of every tier's words, or "" and `alphabet` unset when there are more than a
// session can keep apart: the error to show.
std::string alphabetProblem(const Tiers& tiers, Alphabet& alphabet);

// The longest entry of a word list a session reads, in bytes: five letters of any alphabet,
// with room for marks not yet composed.
inline constexpr std::size_t kLongestEntry = 40;

// The longest line a session takes: a longer one is an error, whole.
inline constexpr std::size_t kLongestLine = std::size_t{64} << 10;
std::string lineTooLongError();

// The marks and the commands, as `help` shows them.
std::string assistHelpText();

class AssistSession {
  public:
    // `words`: the dictionary, folded to lower case, distinct, not empty.
    AssistSession(std::vector<std::string> words, AssistOptions options);
    // Plays on the first tier's words until none fits the clues, then on the next tier's.
    AssistSession(Tiers tiers, AssistOptions options);
    ~AssistSession();

    // The greeting and the first game's recommendation.
    std::string start();
    // The answer to one line (without its newline); "" for a blank line and for quit.
    std::string handle(const std::string& text);
    // `word` (UTF-8, any case), refused before, may be recommended again: the game goes on
    // as though it had never been refused, each of its tries chosen again. The text of the
    // answer, or an error when the word is not one refused.
    std::string takeBack(const std::string& word);
    // The answer start, handle or takeBack gave last, as data: the text they returned is
    // this answer written out.
    const AssistAnswer& lastAnswer() const { return answer_; }
    // Waits until what the session solves ahead while the player reads and plays (the sets
    // the first recommendation can leave) is done. Nothing written depends on it.
    void settle();
    // The review of the game going on, or else of the game just won (until the next one
    // moves on): what `review` writes, and its rows.
    GameReview review();
    // The best `count` guesses now, the recommended word first, each as the review judges
    // a word, and the recommended word's parts: what `best` writes (alternatives.cpp).
    // Worked out when asked, never for the recommendation itself.
    Alternatives alternatives(std::size_t count);
    // True once quit was typed.
    bool finished() const { return finished_; }
    // Solves ahead, for the word recommended now, the largest set of candidates its marks
    // can leave that is not solved yet, so that the answer to those marks is quick: a
    // slice of a bounded count of codes a call (Search::think), for a caller with one
    // thread that thinks while the player marks the tiles and answers between the slices.
    // Returns whether anything is left. Nothing written depends on it: each set is chosen
    // for as the game would choose for it, a choice left unfinished is taken out of the
    // cache, and sets apart share nothing in the search's cache.
    bool thinkAhead();

    // Words go out as UTF-8 text, lower case.
    // The word recommended now, "" when there is none (the search ran out of memory).
    std::string recommendation() const;
    std::size_t candidateCount() const { return steps_.back().candidates.size(); }
    // Accepted plays of the game going on.
    int triesSoFar() const { return static_cast<int>(steps_.size()) - 1; }
    int gamesSolved() const { return gamesSolved_; }
    // Tries of the game solved last, 0 before the first.
    int lastSolvedIn() const { return lastSolvedIn_; }
    // True once the first tier's search has taken the options' book.
    bool bookTaken() const { return bookTaken_; }
    // `book` replaces the options' book from the next game on (one made while this one
    // was played); the game going on is not changed.
    void takeBookNextGame(std::shared_ptr<const Book> book) { nextBook_ = std::move(book); }
    // The candidates of the game going on, the likeliest first (in dictionary order among
    // words alike).
    std::vector<std::string> candidateWords() const;
    // The candidates as candidateWords() orders them, each with its chance of being the
    // secret and whether it is a rare word (of a later tier, or far less likely than the
    // likeliest word).
    struct Candidate {
        std::string word;
        double chance;
        bool rare;
    };
    std::vector<Candidate> likeliestCandidates() const;
    // The words refused so far, in the order they were refused.
    std::vector<std::string> refusedWords() const;
    // The accepted plays of the game going on, each word with its marks: the board.
    std::vector<std::pair<std::string, ClueCode>> plays() const;
    // The letters of the session's words (and of the words typed that no word holds).
    const Alphabet& alphabet() const { return alphabet_; }

  private:
    // The game after a number of accepted plays.
    struct Step {
        std::vector<int> candidates;  // pool indices, sorted
        Revealed revealed;
        std::string word;  // the play that led here (its key), for the board and undo's message
        ClueCode marks = 0;
        std::size_t tier = 0;  // the tier of the candidates
        int guess = -1;        // the recommendation, -1 when there is none
        Search::Choice choice;
    };

    // What choosing a word for the game as it stands came to; the word is the last step's.
    struct Advice {
        enum class Kind {
            Recommended,      // a word is recommended, chosen now or before
            NothingToPlay,    // the one candidate left is a word the game does not take
            NothingPlayable,  // every word that could help was refused
            OutOfMemory,      // the search ran out of memory choosing
        };
        Kind kind = Kind::Recommended;
        SearchEvent event = SearchEvent::None;  // what a budget changed about the choice
    };

    void newGame();
    // Chooses for the last step when nothing is recommended there yet.
    Advice advise();
    Advice recommend(Step& step);
    void solveAhead(Search& search, const Step& step);
    void finishPreparing();  // waits for the solving ahead to end
    // The game as it stands after a line was taken, into `answer`: the board, the
    // candidates and what `advice` came to.
    void report(const Advice& advice, AssistAnswer& answer) const;
    void adviceNote(const Advice& advice, AssistAnswer& answer) const;
    std::vector<AnswerRow> board() const;
    AnswerRow row(const std::string& word, ClueCode marks) const;
    // The recommendation, or why there is none, into `answer`.
    void recommendationOf(AssistAnswer& answer) const;
    AssistAnswer started();
    AssistAnswer play(const std::string& word, ClueCode marks);
    AssistAnswer won(const std::string& word);
    AssistAnswer refuse();
    AssistAnswer undo();
    // `answer` (or one of `kind`) with the game as it stands, once the last try is advised.
    AssistAnswer reported(AssistAnswer answer);
    AssistAnswer reported(AssistAnswer::Kind kind);
    bool isRefused(int word) const;
    // The step's candidates, the likeliest first.
    std::vector<int> likeliestFirst(const std::vector<int>& candidates) const;
    bool weighted() const { return !options_.weights.empty(); }
    bool isRare(int word) const;
    double rareBelow_ = 0;  // with weights of one's own on one list: a hundredth of the most
    Search& searchOf(std::size_t tier);  // built when first needed, with every word refused so far
    Search& widenedSearchOf(std::size_t tier);
    std::unique_ptr<Search> makeSearch(std::size_t count, SearchConfig config) const;
    void dropSearches();
    Advice recommendWidened(Step& step, Search& wide, const std::vector<int>& widened);
    std::string nextTier(const std::string& word, ClueCode marks, Step& next);
    std::size_t widen(const Step& step, std::vector<int>& set) const;
    std::optional<AnswerError> playError(const std::string& word, ClueCode marks) const;
    std::string hardModeBreach(const std::string& word) const;  // the rules hard mode finds broken, or ""
    std::string listAll() const;
    std::string text(int word) const { return alphabet_.text(words_[static_cast<std::size_t>(word)]); }
    // The plays of the game going on as the engine's words.
    std::vector<std::pair<std::string, ClueCode>> playedKeys() const;
    // The key of a word typed (UTF-8, lower case), folded by the language; letters no word
    // holds are added to the alphabet. nullopt when it is full.
    std::optional<std::string> typedKey(const std::string& word);
    // Whether the review is of the game just won: the next game has not moved on yet.
    bool reviewsWin() const { return steps_.size() == 1 && !wonGame_.empty(); }
    std::vector<ReviewedTry> reviewedTries() const;
    AssistAnswer answerTo(const std::string& text);
    AssistAnswer feedback(const AssistLine& line);
    AssistAnswer command(AssistCommand command);
    AssistAnswer newGameAsked();
    AssistAnswer takenBack(const std::string& word);
    std::string written(AssistAnswer answer);  // kept as the last answer, and its text

    Tiers tiers_;
    Alphabet alphabet_;
    const std::vector<std::string>& words_;  // every tier's words as keys, tier after tier
    AssistOptions options_;
    std::unique_ptr<Search> search_;  // over the first tier's words
    // [k - 1]: over the words of tiers 0 to k, built when a game first reaches tier k.
    std::vector<std::unique_ptr<Search>> tierSearches_;
    // [k - 1]: the widened sets' search over the words of tiers 0 to k (widenedSearchOf).
    std::vector<std::unique_ptr<Search>> widenedSearches_;
    bool prepared_ = false;  // the opening's largest parts are being, or have been, solved ahead
    AheadWork preparing_;
    std::vector<Step> steps_;
    bool finished_ = false;
    int gamesSolved_ = 0;
    int lastSolvedIn_ = 0;
    // The game last won, kept until the next game moves on, so that undo can take the win
    // back: its steps, the winning word and the tries of the game solved before it.
    std::vector<Step> wonGame_;
    std::string wonWith_;
    int solvedInBefore_ = 0;
    std::vector<int> refused_;  // words the game did not take, never recommended again
    bool bookTaken_ = false;
    std::shared_ptr<const Book> nextBook_;
    // What thinkAhead works through: the sets the recommendation of a step can leave, the
    // largest first, and the step they were found for; emptied with the searches, whose
    // choices it counted on.
    struct Ahead {
        std::vector<int> candidates;
        int guess = -1;
        std::size_t tries = 0;
        std::vector<std::pair<ClueCode, std::vector<int>>> parts;
        std::size_t next = 0;
    };
    Ahead ahead_;
    AssistAnswer answer_;
    // The opening's best guesses once worked out: every game's opening is the same until a
    // word is refused or another book is taken, and it is the longest to work out.
    std::optional<Alternatives> openingAlternatives_;
};

}  // namespace glimra
