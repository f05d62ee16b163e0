// What the words of any alphabet need from Unicode: Normalization Form C, so that a letter
// typed precomposed or as a base and its marks is one word; simple case mapping, the same
// everywhere (no locale, no rules that change a word's length); and telling letters and
// marks from the rest. The data is Unicode's own (unicodeTables.cpp).
#pragma once

#include <string>
#include <string_view>

namespace glimra {

// Canonical decomposition, canonical ordering, then canonical composition; text already in
// NFC (the usual case) is returned as it is after a quick check.
std::u32string toNfc(std::u32string_view text);

// Unicode's simple case mappings (one code point to one); a code point without a mapping
// maps to itself. So U+00DF (sharp s) stays itself in upper case, U+0130 (I with dot above)
// lowers to i, and final sigma uppers to capital sigma, which lowers to the medial sigma.
char32_t simpleLowercase(char32_t c);
char32_t simpleUppercase(char32_t c);

// General category Lu, Ll, Lt, Lm or Lo.
bool isLetter(char32_t c);
// General category Mn, Mc or Me.
bool isMark(char32_t c);

}  // namespace glimra
