// An answer of the session as the console writes it: the text glimra-assist prints.
#pragma once

#include <string>

#include "assist/answer.h"

namespace glimra {

// `colour`: the board in coloured tiles and the recommended word in colour, for a terminal.
std::string answerText(const AssistAnswer& answer, bool colour);

}  // namespace glimra
