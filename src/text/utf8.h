// UTF-8 and Latin-1 to and from code points. Decoding is strict: text that is not
// well-formed UTF-8 is refused whole rather than patched, so that no word is read as
// another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glimra {

// The code points of well-formed UTF-8; nullopt on a truncated sequence, a stray
// continuation byte, an overlong form, a surrogate (U+D800-DFFF) or a value above U+10FFFF.
std::optional<std::u32string> decodeUtf8(std::string_view text);

// `c` appended to `out` in UTF-8; a value no UTF-8 can hold (a surrogate, or above
// U+10FFFF) as U+FFFD, the replacement character, so that the output stays well-formed.
void appendUtf8(std::string& out, char32_t c);
std::string encodeUtf8(std::u32string_view text);

// Every byte its own code point, U+0000 to U+00FF.
std::u32string decodeLatin1(std::string_view text);

}  // namespace glimra
