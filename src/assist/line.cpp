/*
 * Turns one typed line into an AssistLine: blank, a command, feedback or an error. parseAssistLine
 * splits the text at white space and goes by the number of tokens: one is tried as a command, then
 * as marks, then as a word that lacks its marks, while two are a word and its marks. The readers
 * markOf, patternOf, wordOf and commandOf answer nullopt for what is not theirs, which lets the
 * caller try another reading or word the error. Nothing is kept between calls.
 */
#include "assist/line.h"

#include <optional>
#include <vector>

#include "rules/marks.h"
#include "rules/text.h"
#include "text/language.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace glimra {

namespace {

// Compares with ASCII characters alone, whatever the locale, so no byte of a longer UTF-8
// character can split a token.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::optional<unsigned> markOf(char c) {
    switch (lowerCase(c)) {
        case 'g':
        case '2':
            return kGreenMark;
        case 'y':
        case '1':
            return kYellowMark;
        case '.':
        case '-':
        case 'x':
        case 'b':
        case '0':
            return kGreyMark;
        default:
            return std::nullopt;
    }
}

// Packs the marks two bits a place, the first place lowest: the mark at index 3 is shifted by 6,
// and five places fill ten bits. A mark must fit in two bits or it would spill into the next
// place. One character that is no mark rejects the whole token.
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

// The token as a word: five letters of any alphabet (UTF-8), in NFC and lower case; nullopt
// when it is none.
std::optional<std::string> wordOf(std::string_view token) {
    if (token.size() < 5 || token.size() > 40) return std::nullopt;  // five characters of a few bytes each
    const std::optional<std::u32string> decoded = decodeUtf8(token);
    if (!decoded) return std::nullopt;
    const std::optional<std::u32string> folded = foldWord(*decoded, nullptr);
    if (!folded) return std::nullopt;
    return encodeUtf8(*folded);
}

bool isFiveLetters(std::string_view token) { return wordOf(token).has_value(); }

std::optional<AssistCommand> commandOf(std::string_view token) {
    const std::string name = lowerCase(token);
    if (name == "undo") return AssistCommand::Undo;
    if (name == "new") return AssistCommand::New;
    if (name == "list") return AssistCommand::List;
    if (name == "help") return AssistCommand::Help;
    if (name == "quit") return AssistCommand::Quit;
    if (name == "refused") return AssistCommand::Refused;
    if (name == "review") return AssistCommand::Review;
    if (name == "best") return AssistCommand::Best;
    return std::nullopt;
}

// Shown in messages: long or unprintable tokens would make the one line unreadable. The
// characters of UTF-8 text stay as they are, but control characters; any other byte is '?'.
std::string shown(std::string_view token) {
    std::string out = "\"";
    // Counts characters when the token decodes and bytes when it does not. A token of exactly 20
    // is shown whole; one of 25 is cut to 20 and gets the dots.
    const std::size_t limit = 20;
    const std::optional<std::u32string> decoded = decodeUtf8(token);
    if (decoded) {
        for (std::size_t i = 0; i < decoded->size() && i < limit; ++i) {
            const char32_t c = (*decoded)[i];
            // Besides the ASCII controls and 0x7f, the control characters from 0x80 to 0x9f are
            // replaced.
            appendUtf8(out, c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0) ? c : U'?');
        }
        if (decoded->size() > limit) out += "...";
        return out + "\"";
    }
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

// The white-space separated tokens of the line, in order.
std::vector<std::string_view> tokensOf(std::string_view text) {
    // The tokens are views into `text`, so they are valid only while the caller's text lives.
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i])) ++i;
        const std::size_t begin = i;
        while (i < text.size() && !isSpace(text[i])) ++i;
        // After trailing white space `begin` is the end of the text and nothing follows; without
        // this check an empty token would be counted.
        if (i > begin) tokens.push_back(text.substr(begin, i - begin));
    }
    return tokens;
}

// A line of one token: a command, or the marks of the recommended word.
AssistLine oneToken(std::string_view token) {
    // No command name has five characters, so none can hide a pattern or a word. A new one of five
    // would win over both.
    if (const std::optional<AssistCommand> command = commandOf(token)) {
        AssistLine line;
        line.kind = AssistLine::Kind::Command;
        line.command = *command;
        return line;
    }
    // Comes before the word check because a token such as "gybbg" is all letters too: it is taken
    // as marks.
    if (const std::optional<ClueCode> marks = patternOf(token)) return feedback("", *marks);
    if (isFiveLetters(token)) {
        return failure(shown(token) + " has no marks: type WORD PATTERN, the word followed by " +
                       kPatternHelp);
    }
    return failure(shown(token) + " is no command and no pattern: type the " + kPatternHelp +
                   " (or WORD PATTERN for another word), or help");
}

// A line of two tokens: the word played and its marks.
AssistLine twoTokens(std::string_view word, std::string_view pattern) {
    // Catches the two typed in reverse: "g.y.. crane" is answered with "crane g.y..". When both
    // tokens read as marks, the first is still taken as the word. The first is echoed without
    // shown() since patternOf has accepted all its characters.
    if (patternOf(word) && !patternOf(pattern)) {
        if (const std::optional<std::string> swapped = wordOf(pattern)) {
            return failure("the word goes first: type " + *swapped + " " + std::string(word));
        }
    }
    // The word is checked before the marks, so when both are wrong the error names the word.
    const std::optional<std::string> played = wordOf(word);
    if (!played) {
        return failure(shown(word) + " is not a five-letter word: type WORD PATTERN, a word of five " +
                       "letters followed by " + kPatternHelp);
    }
    const std::optional<ClueCode> marks = patternOf(pattern);
    if (!marks) return failure(shown(pattern) + " is not a pattern: after the word type " + kPatternHelp);
    return feedback(*played, *marks);
}

}  // namespace

AssistLine parseAssistLine(std::string_view text) {
    const std::vector<std::string_view> tokens = tokensOf(text);
    switch (tokens.size()) {
        case 0:
            // A default AssistLine has the kind Blank.
            return {};
        case 1:
            return oneToken(tokens[0]);
        case 2:
            return twoTokens(tokens[0], tokens[1]);
        default:
            return failure("too much on one line: type PATTERN, WORD PATTERN or a command");
    }
}

}  // namespace glimra
