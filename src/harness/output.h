// Standard output that could not be written is a failure of the program, not a success:
// such a run ends with one line on standard error and exit status 1.
#pragma once

#include <string_view>

namespace glimra {

// Makes std::cout remember why its first write to standard output failed, so that
// finishOutput can name the reason even when later code changed errno. Call it once, at
// the start of main, before anything is written; what reaches standard output does not
// change.
void watchOutput();

// Call on every return path of main: `return glimra::finishOutput(name, status);`.
// Flushes std::cout. When everything written reached standard output, returns `status`
// unchanged. Otherwise writes "<program>: write error: <reason>" (or "<program>: write
// error" when no reason is known) on standard error and returns 1.
int finishOutput(std::string_view program, int status);

// The name a program gives in its messages: the last path component of argv[0], or
// `fallback` when there is none (argc == 0 or an empty argv[0]).
std::string_view programName(int argc, char** argv, std::string_view fallback);

}  // namespace glimra
