/*
 * Writes a session's answer as one JSON object, built by appending to a single string. The object
 * opens with its kind, so each later member can start with its own comma; the kind, the flags and
 * the optionals of the answer then decide which members follow. Words and messages pass through
 * one escaping function, while the names of the answer's and the notices' kinds go in as they are.
 * A second entry point gives an error the same shape when there is only a kind and a reason to
 * tell.
 */
#include "assist/answerJson.h"

#include <cstdio>

#include "rules/marks.h"

namespace glimra {

namespace {

// The names are put between quotes without escaping, so they must hold no quote, backslash or
// control character. With no default case, a compiler can warn when a new kind is given no name.
const char* kindName(AssistAnswer::Kind kind) {
    switch (kind) {
        case AssistAnswer::Kind::Nothing: return "nothing";
        case AssistAnswer::Kind::Started: return "started";
        case AssistAnswer::Kind::Played: return "played";
        case AssistAnswer::Kind::Won: return "won";
        case AssistAnswer::Kind::Undone: return "undone";
        case AssistAnswer::Kind::Refused: return "refused";
        case AssistAnswer::Kind::TakenBack: return "takenBack";
        case AssistAnswer::Kind::NewGame: return "newGame";
        case AssistAnswer::Kind::List: return "list";
        case AssistAnswer::Kind::Help: return "help";
        case AssistAnswer::Kind::Review: return "review";
        case AssistAnswer::Kind::Best: return "best";
        case AssistAnswer::Kind::Error: return "error";
    }
    return "nothing";
}

const char* noticeName(AnswerNotice::Kind kind) {
    switch (kind) {
        case AnswerNotice::Kind::LeftOut: return "leftOut";
        case AnswerNotice::Kind::HardMode: return "hardMode";
        case AnswerNotice::Kind::TierSwitched: return "tierSwitched";
        case AnswerNotice::Kind::PastTheLimit: return "pastTheLimit";
        case AnswerNotice::Kind::SearchBudget: return "searchBudget";
        case AnswerNotice::Kind::NothingPlayable: return "nothingPlayable";
        case AnswerNotice::Kind::OutOfMemory: return "outOfMemory";
        case AnswerNotice::Kind::OnlyCandidateRefused: return "onlyCandidateRefused";
        case AnswerNotice::Kind::NothingToUndo: return "nothingToUndo";
    }
    // Only a value outside the enumerators gets here; an empty name still leaves the JSON well
    // formed.
    return "";
}

const char* errorName(AnswerError::Kind kind) {
    switch (kind) {
        case AnswerError::Kind::Line: return "line";
        case AnswerError::Kind::LineTooLong: return "lineTooLong";
        case AnswerError::Kind::NoRecommendation: return "noRecommendation";
        case AnswerError::Kind::NothingToRefuse: return "nothingToRefuse";
        case AnswerError::Kind::Letters: return "letters";
        case AnswerError::Kind::HardMode: return "hardMode";
        case AnswerError::Kind::Marks: return "marks";
        case AnswerError::Kind::NothingFits: return "nothingFits";
        case AnswerError::Kind::NotRefused: return "notRefused";
    }
    return "";
}

void appendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// A row as [word, marks]: ["crane",".yg.."].
void appendRow(std::string& out, const AnswerRow& row) {
    out += '[';
    appendJsonString(out, row.word);
    out += ',';
    appendJsonString(out, marksText(row.marks));
    out += ']';
}

void appendRows(std::string& out, const std::vector<AnswerRow>& rows) {
    out += '[';
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k > 0) out += ',';
        appendRow(out, rows[k]);
    }
    out += ']';
}

// Starts with a comma, so the object must already hold a member.
void appendError(std::string& out, std::string_view kind, const std::string& text, const std::string& reason) {
    out += ",\"error\":{\"kind\":";
    appendJsonString(out, kind);
    out += ",\"text\":";
    appendJsonString(out, text);
    out += ",\"reason\":";
    appendJsonString(out, reason);
    out += '}';
}

// The figures with the decimals the console writes, so that a page shows the same digits.
void appendRecommendation(std::string& out, const AnswerRecommendation& r) {
    out += ",\"recommendation\":{\"word\":";
    appendJsonString(out, r.word);
    // The fixed text takes 54 of the 95 characters that fit, which leaves 41 for the four values.
    // snprintf cuts off what goes beyond, the closing brace first, so a new figure or a longer
    // name needs a larger buffer.
    char figures[96];
    std::snprintf(figures, sizeof figures, ",\"try\":%d,\"onlyCandidate\":%s,\"expectedLeft\":%.1f,\"worstLeft\":%zu}",
                  r.tryNumber, r.onlyCandidate ? "true" : "false", r.expectedLeft, r.worstLeft);
    out += figures;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // Where char is signed, a byte such as 0xc3 would be negative and pass the test for below
        // 0x20, so the comparison needs the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string answerJson(const AssistAnswer& answer) {
    std::string out = "{\"kind\":\"";
    out += kindName(answer.kind);
    out += '"';
    if (answer.greeting) {
        const AnswerGreeting& g = *answer.greeting;
        out += ",\"greeting\":{\"words\":" + std::to_string(g.words) + ",\"tiers\":" + std::to_string(g.tiers) +
               ",\"leftOut\":" + std::to_string(g.leftOut) + ",\"hard\":";
        appendBool(out, g.hard);
        out += ",\"bookUsed\":";
        appendBool(out, g.bookUsed);
        out += '}';
    }
    if (answer.kind == AssistAnswer::Kind::Won) {
        out += ",\"won\":{\"board\":";
        appendRows(out, answer.wonBoard);
        out += ",\"solvedIn\":" + std::to_string(answer.solvedIn) + "}";
    }
    if (answer.kind == AssistAnswer::Kind::Undone) {
        out += ",\"undone\":";
        // The member is there for every undo: null tells that no row was taken back.
        if (answer.undone) {
            appendRow(out, *answer.undone);
        } else {
            out += "null";
        }
    }
    if (answer.kind == AssistAnswer::Kind::Refused || answer.kind == AssistAnswer::Kind::TakenBack) {
        out += ",\"refused\":";
        appendJsonString(out, answer.refused);
    }
    // The count covers all the candidates, the list only those picked to be shown, so 40 may stand
    // beside a handful of words.
    if (answer.game) {
        out += ",\"board\":";
        appendRows(out, answer.board);
        out += ",\"candidates\":" + std::to_string(answer.candidates) + ",\"shown\":[";
        for (std::size_t k = 0; k < answer.shownCandidates.size(); ++k) {
            if (k > 0) out += ',';
            appendJsonString(out, answer.shownCandidates[k]);
        }
        out += ']';
    }
    // Null means that nothing is recommended; a missing member means that this answer does not
    // show the recommendation. Help gives it without the board.
    if (answer.game || answer.kind == AssistAnswer::Kind::Help) {
        if (answer.recommendation) {
            appendRecommendation(out, *answer.recommendation);
        } else {
            out += ",\"recommendation\":null";
        }
    }
    if (!answer.text.empty()) {
        out += ",\"text\":";
        appendJsonString(out, answer.text);
    }
    // Written even when empty, so a reader can loop over it without a test.
    out += ",\"notices\":[";
    for (std::size_t k = 0; k < answer.notices.size(); ++k) {
        out += k > 0 ? ",{\"kind\":\"" : "{\"kind\":\"";
        out += noticeName(answer.notices[k].kind);
        out += "\",\"text\":";
        appendJsonString(out, answer.notices[k].text);
        out += '}';
    }
    out += ']';
    // Depends on the error being set, not on the answer's kind.
    if (answer.error) appendError(out, errorName(answer.error->kind), answer.error->text, answer.error->reason);
    return out + "}";
}

// The reason "too long" gives the text "Error: too long" with a newline, and the reason again on
// its own. The empty notices keep the member that every answer has.
std::string errorJson(std::string_view kind, const std::string& reason) {
    std::string out = "{\"kind\":\"error\",\"notices\":[]";
    appendError(out, kind, "Error: " + reason + "\n", reason);
    return out + "}";
}

}  // namespace glimra
