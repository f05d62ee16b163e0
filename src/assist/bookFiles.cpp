/*
 * Names, loads and makes the files of opening books. A file holds words as text while the search
 * works on keys, so both directions go through an alphabet drawn from the word list: a loaded book
 * is turned into keys only to be checked, and a made one is turned into text before it is written.
 */
#include "assist/bookFiles.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "assist/bookWords.h"
#include "engine/bookFit.h"
#include "harness/readFile.h"
#include "harness/replaceFile.h"
#include "rules/clueCode.h"

namespace glimra {

std::string defaultAssistBook(const std::string& dictionary, bool hard, bool tiers) {
    const std::string name = std::string(tiers ? "book-assist-tiers" : "book-assist") + (hard ? "-hard.txt" : ".txt");
    // For "lists/words.txt" in hard mode without tiers this is "lists/book-assist-hard.txt". A
    // bare file name has an empty parent path, which leaves the book's name alone, relative to the
    // working directory.
    return (std::filesystem::path(dictionary).parent_path() / name).string();
}

namespace {

// Why the book in `file` cannot be taken for `words` under `options`, or "".
std::string bookProblem(const std::string& file, const std::vector<std::string>& words, const AssistOptions& options,
                        Book& book) {
    std::string text;
    std::string why;
    if (!readWholeFile(file, kBookByteLimit, "an opening book", text, why)) return why;
    if (!readBook(text, book, why)) return why;
    const std::optional<KeyedWords> keyed = keyedWords(words);
    if (!keyed) return "";  // no session takes such a list: nothing for the book to meet
    // Only a damaged book is a problem; any other verdict lets it through. The check works on a
    // keyed copy, so `book` keeps the text words it was read with.
    if (checkBook(keyedBook(book, keyed->alphabet), kCountedColoursRule, WordPool(keyed->keys),
                  assistSearchConfig(options), why) == BookFit::damaged) {
        return why;
    }
    return "";
}

}  // namespace

std::shared_ptr<const Book> loadAssistBook(const std::string& file, bool named, const std::vector<std::string>& words,
                                           const AssistOptions& options, std::string& problem) {
    std::error_code error;
    // The overload with an error code does not throw: a path that cannot be examined counts as not
    // there and is passed over in silence. A named book skips this test, so that its absence is
    // left for the read to report.
    if (!named && !std::filesystem::exists(file, error)) return nullptr;
    auto book = std::make_shared<Book>();
    const std::string why = bookProblem(file, words, options, *book);
    if (why.empty()) return book;
    if (named) {
        problem = file + ": " + why;
    } else {
        // `problem` stays as it was here, so the caller can tell this case from a named book that
        // failed.
        std::cerr << "glimra-assist: " << file << ": " << why << "; the book is not used" << std::endl;
    }
    return nullptr;
}

std::string makeAssistBook(const std::string& file, const std::vector<std::string>& words,
                           const AssistOptions& options, std::string& problem, BookReach reach) {
    // Refused at once rather than after the making.
    if (const std::string why = replaceProblem(file); !why.empty()) {
        problem = file + ": cannot be written: " + why;
        return "";
    }
    const bool terminal = isatty(2) != 0;
    // The carriage return makes each report overwrite the last one. Without a terminal nothing is
    // written, which keeps the reports out of a redirected log.
    const auto progress = [terminal](int done, int total) {
        if (terminal) std::cerr << "\ropening " << done << " of " << total << "..." << std::flush;
    };
    const std::optional<KeyedWords> keyed = keyedWords(words);
    if (!keyed) {
        problem = "the words hold more letters than the assistant can tell apart";
        return "";
    }
    const Book book = textBook(
        reach == BookReach::wide
            ? makeWideBook(kCountedColoursRule, keyed->keys, assistSearchConfig(options), kBookOpenings, progress)
            : makeBook(kCountedColoursRule, keyed->keys, assistSearchConfig(options), kBookOpenings, progress),
        keyed->alphabet);
    // Goes back to the first column and erases to the end of the line, or what is written next
    // would run into the last progress report.
    if (terminal) std::cerr << "\r\033[K" << std::flush;
    // A fresh file beside it renamed over it: a failure leaves any old book whole.
    std::ostringstream text;
    writeBook(text, book);
    if (const std::string why = replaceFile(file, text.str()); !why.empty()) {
        problem = file + ": cannot be written: " + why;
        return "";
    }
    // `book` is in text form by now, so the opening reads as a word of the list and not as a key.
    return "glimra-assist: book written to " + file + ": opens with " + book.opening + ", " +
           std::to_string(book.tries) + " tries for the " + std::to_string(words.size()) + " words, " +
           std::to_string(book.overLimit) + " past six\n";
}

}  // namespace glimra
