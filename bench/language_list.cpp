/*
 * Loads one language with its word list, and finds which languages a folder holds. A code from
 * languageCodes names the file readLanguageList parses first, because sessionWords needs the
 * parsed language to take the dictionary's words. Each failing step returns at once with the path
 * and reason, so list can be left partly filled.
 */
#include "language_list.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "assist/session.h"
#include "harness/constants.h"
#include "harness/dictionary.h"
#include "harness/readFile.h"

std::string readLanguageList(const std::string& languages, const std::string& code, LanguageList& list) {
    namespace fs = std::filesystem;
    const fs::path folder = languages;
    const std::string file = (folder / (code + ".txt")).string();
    std::string text;
    std::string why;
    if (!glimra::readWholeFile(file, std::size_t{1} << 20, "a language file", text, why)) return file + ": " + why;
    std::optional<glimra::Language> language = glimra::parseLanguage(text, why);
    if (!language) return file + ": " + why;
    // English's list is the shipped dictionary, beside the languages' folder.
    list.dictionary = (code == "en" ? folder.parent_path() / glimra::kDictionaryFile
                                    : folder / code / glimra::kDictionaryFile)
                          .string();
    DictionaryRead read = readDictionaryFile(list.dictionary, glimra::kLongestEntry);
    if (read.end != DictionaryRead::End::complete) return list.dictionary + ": " + dictionaryProblem(read);
    // Stored before sessionWords runs, which gets a plain pointer while list keeps ownership.
    list.language = std::make_shared<const glimra::Language>(std::move(*language));
    std::size_t leftOut = 0;
    list.words = glimra::sessionWords(std::move(read.words), &leftOut, list.language.get());
    if (list.words.empty()) return list.dictionary + ": holds no five-letter word";
    return "";
}

std::vector<std::string> languageCodes(const std::string& languages) {
    std::vector<std::string> codes;
    std::error_code error;
    // A folder that cannot be opened sets error and gives an end iterator, so the result is empty
    // instead of an exception.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(languages, error)) {
        // de.txt gives de; a folder named de has no extension and is passed over.
        if (entry.path().extension() == ".txt") codes.push_back(entry.path().stem().string());
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}
