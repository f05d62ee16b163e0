// One line typed into glimra-assist, parsed into its tokens without any knowledge of the
// game: blank, a command, or the marks the real game showed (with the word played, when it
// was not the recommended one), or what is wrong with it. Whether a secret could give those
// marks is for the rules (rules/marks.h).
#pragma once

#include <string>
#include <string_view>

#include "rules/clueCode.h"

namespace glimra {

// Refused: the game did not take the word recommended. Review: the game so far, or the one
// just won, word by word. Best: the best few guesses now, side by side.
enum class AssistCommand { Undo, New, List, Help, Quit, Refused, Review, Best };

struct AssistLine {
    enum class Kind { Blank, Command, Feedback, Error };
    Kind kind = Kind::Blank;
    AssistCommand command = AssistCommand::Help;  // for Command
    std::string word;    // for Feedback: the word played (UTF-8, NFC, lower case); empty for the recommended word
    ClueCode marks = 0;  // for Feedback: the counted colours' code
    std::string error;   // for Error: what was wrong and what is expected, without "Error: "
};

// Commands are single words, in any case. Marks are five, one per place: g green, y yellow,
// '.', '-', x or b grey, in either case; or the digits 2 green, 1 yellow, 0 grey.
AssistLine parseAssistLine(std::string_view text);

}  // namespace glimra
