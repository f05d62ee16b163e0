/*
 * Turns an answer into the console's text in one pass. A switch on the answer's kind either
 * returns a finished text or writes the opening lines, and the kinds that leave it go on to the
 * board, the candidates and the recommendation when the answer carries a game. The notices come as
 * one list: each has a place by its kind, and the list is gone through again at each place the
 * text reaches. No state is kept between calls.
 */
#include "assist/answerText.h"

#include <cstdio>

#include "assist/board.h"
#include "rules/marks.h"

namespace glimra {

namespace {

// Where the console writes a notice of each kind.
enum class Place { Greeting, BeforeBoard, BeforeCandidates, BeforeRecommendation, Alone };

Place placeOf(AnswerNotice::Kind kind) {
    switch (kind) {
        case AnswerNotice::Kind::LeftOut:
        case AnswerNotice::Kind::HardMode:
            return Place::Greeting;
        case AnswerNotice::Kind::TierSwitched:
            return Place::BeforeBoard;
        case AnswerNotice::Kind::PastTheLimit:
        case AnswerNotice::Kind::SearchBudget:
        case AnswerNotice::Kind::NothingPlayable:
        case AnswerNotice::Kind::OutOfMemory:
            return Place::BeforeCandidates;
        case AnswerNotice::Kind::OnlyCandidateRefused:
            return Place::BeforeRecommendation;
        case AnswerNotice::Kind::NothingToUndo:
            return Place::Alone;
    }
    // Reached only by a value that is none of the cases above. As Alone, its text would show only
    // in the answer to an undo that undid nothing.
    return Place::Alone;
}

// Notices of one place keep their order in the answer, and each must bring its own newline, as
// none is added here. A notice whose place the answer's kind never reaches is not written: a
// Greeting one shows only with Started.
void appendNotices(std::string& out, const AssistAnswer& answer, Place place) {
    for (const AnswerNotice& notice : answer.notices) {
        if (placeOf(notice.kind) == place) out += notice.text;
    }
}

void appendRows(std::string& out, const std::vector<AnswerRow>& rows, bool colour) {
    for (const AnswerRow& row : rows) out += boardRow(row.word, row.upper, row.marks, colour);
}

std::string oneDecimal(double value) {
    // snprintf cuts a longer text to fit the array instead of writing past it. 12.34 gives "12.3".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The recommendation's line, or why there is none.
void appendRecommendation(std::string& out, const AssistAnswer& answer, bool colour) {
    // Written before the test for a recommendation, so that the notice still shows when no
    // recommendation follows it.
    appendNotices(out, answer, Place::BeforeRecommendation);
    if (!answer.recommendation) return;
    const AnswerRecommendation& r = *answer.recommendation;
    out += "Recommended: " + recommendedWord(r.word, colour) + " (try " + std::to_string(r.tryNumber);
    // The bracket opened above is closed in both branches: "(try 3, the only candidate left)", or
    // "(try 3: leaves about 4.5 candidates on average, at most 11)".
    if (r.onlyCandidate) {
        out += ", the only candidate left)\n";
        return;
    }
    out += ": leaves about " + oneDecimal(r.expectedLeft) + " candidates on average, at most " +
           std::to_string(r.worstLeft) + ")\n";
}

// The game as it stands: the board, the candidates and the recommendation.
void appendGame(std::string& out, const AssistAnswer& answer, bool colour) {
    appendNotices(out, answer, Place::BeforeBoard);
    appendRows(out, answer.board, colour);
    appendNotices(out, answer, Place::BeforeCandidates);
    const std::size_t count = answer.candidates;
    out += std::to_string(count) + (count == 1 ? " candidate:" : " candidates:");
    for (const std::string& word : answer.shownCandidates) out += ' ' + word;
    // The words shown may be fewer than the count: 40 candidates with 10 shown end in " and 30
    // more". The test also keeps the unsigned subtraction from wrapping round.
    if (count > answer.shownCandidates.size()) {
        out += " and " + std::to_string(count - answer.shownCandidates.size()) + " more (list shows them all)";
    }
    out += '\n';
    appendRecommendation(out, answer, colour);
}

std::string greetingLine(const AnswerGreeting& greeting) {
    return "glimra-assist: " + std::to_string(greeting.words) + " words" +
           (greeting.source.empty() ? "" : " from " + greeting.source) +
           ". After each word you play, type the marks the game showed "
           "(g green, y yellow, . grey); help shows more.\n";
}

}  // namespace

std::string answerText(const AssistAnswer& answer, bool colour) {
    std::string out;
    switch (answer.kind) {
        case AssistAnswer::Kind::Nothing:
            return "";
        case AssistAnswer::Kind::Error:
            return answer.error ? answer.error->text : "";
        // These kinds bring their whole text with them; no board or recommendation is added, even
        // if the answer carries a game.
        case AssistAnswer::Kind::List:
        case AssistAnswer::Kind::Review:
        case AssistAnswer::Kind::Best:
            return answer.text;
        // Help repeats the recommendation after its text, but not the board or the candidates.
        case AssistAnswer::Kind::Help:
            out = answer.text;
            appendRecommendation(out, answer, colour);
            return out;
        case AssistAnswer::Kind::Started:
            if (answer.greeting) out = greetingLine(*answer.greeting);
            appendNotices(out, answer, Place::Greeting);
            out += "New game.\n";
            break;
        case AssistAnswer::Kind::Won:
            // appendGame writes `board` further down, so the rows of the solved game come from a
            // list of their own and stand above "New game."
            appendRows(out, answer.wonBoard, colour);
            out += "Solved in " + std::to_string(answer.solvedIn) + (answer.solvedIn == 1 ? " try.\n" : " tries.\n");
            out += "New game.\n";
            break;
        case AssistAnswer::Kind::Undone:
            // With no word taken back, the notice is the whole answer: this returns before the
            // game would be written again.
            if (!answer.undone) {
                appendNotices(out, answer, Place::Alone);
                return out;
            }
            out = "Undone: " + answer.undone->word + " " + marksText(answer.undone->marks) + "\n";
            break;
        case AssistAnswer::Kind::Refused:
            out = "Refused: " + answer.refused + " is not recommended again.\n";
            break;
        case AssistAnswer::Kind::TakenBack:
            out = "Taken back: " + answer.refused + " may be recommended again.\n";
            break;
        case AssistAnswer::Kind::NewGame:
            out = "New game.\n";
            break;
        // A word played needs no heading; its answer starts with the game itself.
        case AssistAnswer::Kind::Played:
            break;
    }
    if (answer.game) appendGame(out, answer, colour);
    return out;
}

}  // namespace glimra
