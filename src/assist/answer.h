// What a session answered to one line, as data: what happened, the game as it then stands
// (its board, its candidates, the recommendation and its figures) and the notes and errors
// said on the way, each with its kind. The console writes it as text (answerText.h), the
// module as JSON (answerJson.h): both from the same answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "rules/clueCode.h"

namespace glimra {

// One word played with its marks: a row of the board.
struct AnswerRow {
    std::string word;   // UTF-8, lower case
    std::string upper;  // the same in capitals, as the board shows it
    ClueCode marks = 0;
};

// A note beside the game. Its kind says where the console writes it.
struct AnswerNotice {
    enum class Kind {
        LeftOut,                // entries of the lists that are no words (the greeting)
        HardMode,               // the rule hard mode keeps (the greeting)
        TierSwitched,           // no word of a tier fits: the game goes on with a later one
        PastTheLimit,           // six tries without a win
        SearchBudget,           // what a budget of the search changed (verbose)
        NothingPlayable,        // every word that could help was refused
        OutOfMemory,            // the search ran out of memory choosing
        OnlyCandidateRefused,   // the one candidate left is a word the game did not take
        NothingToUndo,          // undo at a game's start
    };
    Kind kind;
    std::string text;  // the console's line, with its newline
};

// A line the session did not take; the game is as it was.
struct AnswerError {
    enum class Kind {
        Line,              // not a line the session reads (a word of other than five letters, ...)
        LineTooLong,
        NoRecommendation,  // marks alone when nothing is recommended
        NothingToRefuse,   // refused when nothing is recommended
        Letters,           // a word of letters of too many kinds
        HardMode,          // hard mode refuses the word
        Marks,             // no secret gives the word those marks
        NothingFits,       // no word of any list fits every clue
        NotRefused,        // a refusal taken back of a word not refused
    };
    Kind kind;
    std::string text;    // the console's line, "Error: ..." with its newline
    std::string reason;  // what is wrong, without "Error: " and without the console's advice
};

// The word recommended now and what it is expected to leave.
struct AnswerRecommendation {
    std::string word;
    int tryNumber = 1;            // the try it would be, from 1
    bool onlyCandidate = false;   // it is the one candidate left (the figures then say nothing)
    double expectedLeft = 0;      // candidates left on average after it
    std::size_t worstLeft = 0;    // candidates left at most
};

// The first answer of a session.
struct AnswerGreeting {
    std::size_t words = 0;  // of the first list
    std::size_t tiers = 1;  // lists, the first included
    std::size_t leftOut = 0;
    std::string source;     // the file the words came from, "" for none named
    bool hard = false;
    bool bookUsed = false;  // the first list's search took the opening book
};

struct AssistAnswer {
    enum class Kind {
        Nothing,  // a blank line, quit
        Started,
        Played,
        Won,
        Undone,   // `undone` unset: nothing to undo
        Refused,
        TakenBack,  // a refusal taken back: `refused` may be recommended again
        NewGame,
        List,
        Help,
        Review,
        Best,  // the best guesses now (`best`)
        Error,
    };
    Kind kind = Kind::Nothing;
    std::optional<AnswerGreeting> greeting;  // Started
    // Won: the game won, its winning row last, and its tries.
    std::vector<AnswerRow> wonBoard;
    int solvedIn = 0;
    std::optional<AnswerRow> undone;  // Undone: the row taken back
    std::string refused;              // Refused, TakenBack: the word
    // The game as it now stands, when the answer shows it (`game`): its board, its
    // candidates (how many, and the likeliest few the console names).
    bool game = false;
    std::vector<AnswerRow> board;
    std::size_t candidates = 0;
    std::vector<std::string> shownCandidates;
    // The word recommended now, with the game shown and with help.
    std::optional<AnswerRecommendation> recommendation;
    std::vector<AnswerNotice> notices;
    std::optional<AnswerError> error;
    std::string text;  // List, Help, Review, Best: their text as the console writes it
};

}  // namespace glimra
