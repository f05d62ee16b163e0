// An answer of the session as one JSON object, for a page: what happened, the game as it
// stands and the notes and errors with their kinds (docs/wasm.md shows each field).
#pragma once

#include <string>
#include <string_view>

#include "assist/answer.h"

namespace glimra {

std::string answerJson(const AssistAnswer& answer);

// An error of the caller's own, not the session's (no game yet, a dictionary refused), in
// the same form: {"kind":"error","error":{"kind":KIND,"text":"Error: REASON\n","reason":REASON}}.
std::string errorJson(std::string_view kind, const std::string& reason);

// `text` as a JSON string, quotes included, appended to `out`.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace glimra
