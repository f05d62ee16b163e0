// glimra-assist's opening books: the file beside the dictionary it takes by default, the
// reading of a book named or found, and the making of one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assist/session.h"
#include "engine/book.h"

namespace glimra {

// The book beside `dictionary` for the mode: book-assist.txt, or book-assist-hard.txt; for a
// weighted session on the dictionary and the tier files beside it, book-assist-tiers.txt
// (or -tiers-hard.txt, which is not shipped: hard mode plays the tiers one after the other).
std::string defaultAssistBook(const std::string& dictionary, bool hard, bool tiers = false);

// The book in `file`, or none. A book named by the player that cannot be read, is not a
// regular file or is damaged (its text, or an entry that breaks the rules of the game of
// `words` under `options`: checkBook) sets `problem`; one found beside the dictionary is
// then left aside with one line on standard error, and one that is not there is no book.
// A book made for another list or mode is returned: the session does not take it.
std::shared_ptr<const Book> loadAssistBook(const std::string& file, bool named, const std::vector<std::string>& words,
                                           const AssistOptions& options, std::string& problem);

// Makes the book of `words` for the session's searches under `options` and writes it to
// `file` (replaceFile: only over a regular file, asked before the making starts); a
// progress line on standard error when it is a terminal. The line to show, or `problem`
// set when the file could not be written.
// With BookReach::wide a long list's normal book goes on below the second guess (makeWideBook).
enum class BookReach { secondGuess, wide };
std::string makeAssistBook(const std::string& file, const std::vector<std::string>& words,
                           const AssistOptions& options, std::string& problem,
                           BookReach reach = BookReach::secondGuess);

}  // namespace glimra
