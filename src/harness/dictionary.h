// Reading the word list, beside readDictionary (prototypes.h), which reads it from a file
// and reports any problem on standard error.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "harness/constants.h"

// The tokens of a word list (runs of bytes other than the six white spaces of the "C"
// locale) of exactly five bytes, in order, and how the reading ended. The readers keep
// tokens of five bytes to `longest` (up to 64): a word of five letters of another alphabet
// takes more than five bytes in UTF-8.
struct DictionaryRead {
    enum class End { complete, cannotOpen, notRegular, readError, tooLarge };
    std::vector<std::string> words;
    End end = End::complete;
    int error = 0;  // the errno of cannotOpen and readError
};

// Reads `in` to its end or a failed read. Input that goes on past `byteLimit` bytes ends
// the reading as tooLarge, keeping the words wholly within the limit. A longer token is
// skipped as it is read: the memory used is the words kept and a fixed buffer. The
// stream's state afterwards is that of its last read.
DictionaryRead readDictionaryStream(std::istream& in, std::size_t byteLimit = glimra::kDictionaryByteLimit,
                                    std::size_t longest = glimra::kWordLength);

// The words of readDictionaryStream(in) alone.
std::vector<std::string> readDictionaryWords(std::istream& in);

// The file `fileName` read as readDictionaryStream reads a stream, when it is a regular
// file: anything else (a FIFO, a device) is notRegular, and a directory a readError, both
// unopened (harness/readFile.h).
DictionaryRead readDictionaryFile(const std::string& fileName, std::size_t longest = glimra::kWordLength);

// Why `read` ended before the whole list ("No such file or directory", "not a regular
// file", "larger than 64 MiB, ..."), or "" when it is complete.
std::string dictionaryProblem(const DictionaryRead& read);
