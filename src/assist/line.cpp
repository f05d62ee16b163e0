#include "assist/line.h"

#include <array>
#include <optional>
#include <vector>

namespace glimra {

namespace {

constexpr unsigned kGrey = 0, kGreen = 1, kYellow = 2;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

std::optional<unsigned> markOf(char c) {
    switch (lower(c)) {
        case 'g':
        case '2':
            return kGreen;
        case 'y':
        case '1':
            return kYellow;
        case '.':
        case '-':
        case 'x':
        case 'b':
        case '0':
            return kGrey;
        default:
            return std::nullopt;
    }
}

std::optional<ClueCode> patternOf(std::string_view token) {
    if (token.size() != 5) return std::nullopt;
    unsigned code = 0;
    for (unsigned i = 0; i < 5; ++i) {
        const std::optional<unsigned> mark = markOf(token[i]);
        if (!mark) return std::nullopt;
        code |= *mark << (2 * i);
    }
    return static_cast<ClueCode>(code);
}

bool isFiveLetters(std::string_view token) {
    if (token.size() != 5) return false;
    for (char c : token) {
        const char l = lower(c);
        if (l < 'a' || l > 'z') return false;
    }
    return true;
}

std::optional<AssistCommand> commandOf(std::string_view token) {
    const std::string name = folded(token);
    if (name == "undo") return AssistCommand::Undo;
    if (name == "new") return AssistCommand::New;
    if (name == "list") return AssistCommand::List;
    if (name == "help") return AssistCommand::Help;
    if (name == "quit") return AssistCommand::Quit;
    return std::nullopt;
}

// Shown in messages: long or unprintable tokens would make the one line unreadable.
std::string shown(std::string_view token) {
    std::string out = "\"";
    const std::size_t limit = 20;
    for (std::size_t i = 0; i < token.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (token.size() > limit) out += "...";
    return out + "\"";
}

const char* const kPatternHelp = "five marks, g green, y yellow, . grey";

AssistLine failure(std::string message) {
    AssistLine line;
    line.kind = AssistLine::Kind::Error;
    line.error = std::move(message);
    return line;
}

AssistLine feedback(std::string word, ClueCode marks) {
    AssistLine line;
    line.kind = AssistLine::Kind::Feedback;
    line.word = std::move(word);
    line.marks = marks;
    return line;
}

const char* ordinal(unsigned place) {
    static const char* const names[] = {"1st", "2nd", "3rd", "4th", "5th"};
    return names[place];
}

}  // namespace

AssistLine parseAssistLine(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const std::size_t begin = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        if (i > begin) tokens.push_back(text.substr(begin, i - begin));
    }
    if (tokens.empty()) return {};

    if (tokens.size() == 1) {
        if (const std::optional<AssistCommand> command = commandOf(tokens[0])) {
            AssistLine line;
            line.kind = AssistLine::Kind::Command;
            line.command = *command;
            return line;
        }
        if (const std::optional<ClueCode> marks = patternOf(tokens[0])) return feedback("", *marks);
        if (isFiveLetters(tokens[0])) {
            return failure(shown(tokens[0]) + " has no marks: type WORD PATTERN, the word followed by " +
                           kPatternHelp);
        }
        return failure(shown(tokens[0]) + " is no command and no pattern: type the " + kPatternHelp +
                       " (or WORD PATTERN for another word), or help");
    }
    if (tokens.size() == 2) {
        if (patternOf(tokens[0]) && isFiveLetters(tokens[1]) && !patternOf(tokens[1])) {
            return failure("the word goes first: type " + folded(tokens[1]) + " " + std::string(tokens[0]));
        }
        if (!isFiveLetters(tokens[0])) {
            return failure(shown(tokens[0]) +
                           " is not a five-letter word: type WORD PATTERN, a word of five " +
                           "letters a-z followed by " + kPatternHelp);
        }
        const std::optional<ClueCode> marks = patternOf(tokens[1]);
        if (!marks) {
            return failure(shown(tokens[1]) + " is not a pattern: after the word type " + kPatternHelp);
        }
        return feedback(folded(tokens[0]), *marks);
    }
    return failure("too much on one line: type PATTERN, WORD PATTERN or a command");
}

std::string marksText(ClueCode marks) {
    std::string out;
    for (unsigned i = 0; i < 5; ++i) {
        const unsigned state = placeState(marks, i);
        out += state == kGreen ? 'g' : state == kYellow ? 'y' : '.';
    }
    return out;
}

// Some secret gives these marks exactly when (1) the yellows of each letter come before its
// greys, left to right among the places that are not green, since copies are marked yellow
// in that order; and (2) each letter's yellows fit into the places that are neither green
// nor that letter, where its copies in the secret must be. Copies of different letters can
// always share those places out (a place turns away only its own letter), and every other
// place of the secret takes a letter the word does not have.
std::string impossibleMarks(std::string_view word, ClueCode marks) {
    if (word.size() != 5) return "the word is not five letters long";
    unsigned open = 0;  // places that are not green
    for (unsigned i = 0; i < 5; ++i) open += placeState(marks, i) != kGreen;
    for (unsigned i = 0; i < 5; ++i) {
        if (placeState(marks, i) == 3) return "the marks hold an unknown colour";
    }
    std::array<bool, 256> done{};
    for (unsigned i = 0; i < 5; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (done[c]) continue;
        done[c] = true;
        unsigned places = 0, yellows = 0;
        int firstGrey = -1;
        for (unsigned j = i; j < 5; ++j) {
            if (static_cast<unsigned char>(word[j]) != c) continue;
            const unsigned state = placeState(marks, j);
            if (state == kGreen) continue;
            ++places;
            if (state == kGrey && firstGrey < 0) firstGrey = static_cast<int>(j);
            if (state == kYellow) {
                ++yellows;
                if (firstGrey >= 0) {
                    return std::string("the ") + ordinal(static_cast<unsigned>(firstGrey)) + " letter " +
                           static_cast<char>(c) + " is grey but a later " + static_cast<char>(c) +
                           " is yellow: the game marks copies yellow first, left to right";
                }
            }
        }
        if (yellows > open - places) {
            return std::string("no secret has room for the yellow ") + static_cast<char>(c) +
                   ": a yellow letter belongs at a place that is neither green nor that letter";
        }
    }
    return "";
}

}  // namespace glimra
