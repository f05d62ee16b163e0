/*
 * Reads a line character by character straight from the stream's buffer, and so has to set the
 * stream's state bits itself.
 */
#include "assist/input.h"

#include <streambuf>

namespace glimra {

LineRead readLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || buffer == nullptr) {
        in.setstate(std::ios::failbit);
        return LineRead::End;
    }
    bool any = false;
    bool tooLong = false;
    for (;;) {
        const std::streambuf::int_type c = buffer->sbumpc();
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline sets eofbit alone and is still returned; the next call
            // then ends at the good() test.
            if (!any) in.setstate(std::ios::failbit);
            break;
        }
        any = true;
        if (c == '\n') break;
        if (tooLong) continue;
        // Tested before the character is added, so a line of exactly `limit` characters passes:
        // with a limit of 3, "abc" is a Line and "abcd" is TooLong.
        if (line.size() == limit) {
            tooLong = true;
            line.clear();
            // clear() alone may keep the memory the line had grown to.
            line.shrink_to_fit();
            continue;
        }
        line.push_back(std::streambuf::traits_type::to_char_type(c));
    }
    if (!any) return LineRead::End;
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

}  // namespace glimra
