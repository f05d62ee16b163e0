// The counted-colour checks on typed marks: the marks a player reads off the real game,
// written out, and whether any secret could have given them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "rules/clueCode.h"

namespace glimra {

// The state of a place in the counted colours' code (kCountedColoursRule).
inline constexpr unsigned kGreyMark = 0, kGreenMark = 1, kYellowMark = 2;

// The code as marks: g, y and '.'.
std::string marksText(ClueCode marks);

// "" when some secret gives `marks` to the five-byte `word` under the counted colours;
// otherwise why none can, each letter named by `letterText` (the byte itself when empty).
std::string impossibleMarks(std::string_view word, ClueCode marks,
                            const std::function<std::string(char)>& letterText = {});

}  // namespace glimra
