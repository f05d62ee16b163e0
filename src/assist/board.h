// The board of glimra-assist: each word played with the marks the game showed, as the
// player saw them. On a terminal the rows are coloured tiles, a letter in each, and the
// recommended word stands out in a colour no mark uses; otherwise plain letters and marks.
#pragma once

#include <string>

#include "rules/clueCode.h"

namespace glimra {

// One row of the board, with its newline: "  crane .yg..\n", or five tiles with `colour`,
// each a letter of `upper` (the word in upper case). Both UTF-8.
std::string boardRow(const std::string& word, const std::string& upper, ClueCode marks, bool colour);

// The recommended word as the session writes it: bold cyan with `colour`, else as it is.
std::string recommendedWord(const std::string& word, bool colour);

}  // namespace glimra
