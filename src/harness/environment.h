// The settings the programs take from the environment, read at a program's edge:
// GLIMRA_THREADS, the number of threads for the search, and GLIMRA_BOOK_CACHE.
#pragma once

namespace glimra {

// GLIMRA_THREADS as a number above 0, or 0 (every core) when it is unset or not such a
// number.
int threadsSetting();

// False when GLIMRA_BOOK_CACHE is "off": glimra-assist then neither reads nor makes opening
// books in the user's cache folder (for runs that must not write there, such as tests).
bool bookCacheSetting();

}  // namespace glimra
