// Reading the word list from a stream, beside readDictionary (prototypes.h), which reads it
// from a file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The tokens readDictionary keeps, read from `in` until its end or a failed read; the
// stream's state afterwards tells which of the two ended the list.
std::vector<std::string> readDictionaryWords(std::istream& in);
