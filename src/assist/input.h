// Lines of standard input as glimra-assist reads them: each up to a bound, so that one
// endless line costs no more memory than the bound; the rest of a longer line is read and
// dropped as it comes.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace glimra {

enum class LineRead { Line, TooLong, End };

// The next line of `in` into `line`, without its newline (a last line without one counts).
// TooLong: the line held more than `limit` characters; `line` is then empty and the whole
// line has been read. End: nothing was left.
LineRead readLine(std::istream& in, std::string& line, std::size_t limit);

}  // namespace glimra
