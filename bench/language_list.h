// A language's word list for the tools beside the programs (make_books, assist_selfplay,
// book_check), read exactly as glimra-assist --language CODE reads it, so that a book they
// make carries the key a session on that language looks for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "text/language.h"

struct LanguageList {
    std::shared_ptr<const glimra::Language> language;
    std::string dictionary;          // the list's file: languages/CODE/dictionary.txt, the shipped one for en
    std::vector<std::string> words;  // as a session takes them (sessionWords), UTF-8 text
};

// The language of code `code` in the folder `languages` (its file CODE.txt, parsed with
// parseLanguage) and its list (readDictionaryFile up to kLongestEntry bytes an entry, then
// sessionWords with the language). "" when read, else why not, as one line.
std::string readLanguageList(const std::string& languages, const std::string& code, LanguageList& list);

// The codes of every language file in `languages`, sorted.
std::vector<std::string> languageCodes(const std::string& languages);
