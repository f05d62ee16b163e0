// Makes the opening books of a dictionary, the three the programs take from beside it:
// book-assist.txt and book-assist-hard.txt (glimra-assist, normal and hard) and
// book-solver.txt (glimra-solver's clue functions), written into a folder.
//
//   make_books DICTIONARY FOLDER
#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "assist/bookFiles.h"
#include "harness/dictionary.h"
#include "harness/prototypes.h"
#include "harness/environment.h"
#include "harness/replaceFile.h"
#include "rules/text.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: make_books DICTIONARY FOLDER\n";
        return 2;
    }
    const std::string dictionary = argv[1];
    const std::filesystem::path folder = argv[2];
    const std::string solverBook = (folder / "book-solver.txt").string();
    // Each book is written only over a regular file: asked of all three before any making.
    for (const char* name : {"book-assist.txt", "book-assist-hard.txt", "book-solver.txt"}) {
        if (const std::string why = glimra::replaceProblem((folder / name).string()); !why.empty()) {
            std::cerr << "make_books: " << (folder / name).string() << ": cannot be written: " << why << "\n";
            return 1;
        }
    }
    const std::vector<std::string> read = readDictionary(dictionary);
    glimra::AssistOptions options;
    options.threads = glimra::threadsSetting();
    for (const bool hard : {false, true}) {
        const auto begin = std::chrono::steady_clock::now();
        options.hard = hard;
        std::string problem;
        const std::string done = glimra::makeAssistBook((folder / (hard ? "book-assist-hard.txt" : "book-assist.txt")).string(),
                                                        glimra::sessionWords(read), options, problem);
        if (!problem.empty()) {
            std::cerr << "make_books: " << problem << "\n";
            return 1;
        }
        std::cout << done << "  in " << std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count()
                  << " s\n";
    }
    // The solver's words: the distinct five-byte words, in the dictionary's order.
    std::vector<std::string> words;
    for (const std::string& w : read) {
        if (w.size() == 5) words.push_back(w);
    }
    const auto begin = std::chrono::steady_clock::now();
    glimra::SearchConfig config;
    config.threads = options.threads;
    const glimra::Book book = glimra::makeBook(glimra::kClueFunctionsRule, glimra::distinctWords(std::move(words)),
                                               config, glimra::kBookOpenings);
    std::ostringstream text;
    glimra::writeBook(text, book);
    if (const std::string why = glimra::replaceFile(solverBook, text.str()); !why.empty()) {
        std::cerr << "make_books: " << solverBook << ": cannot be written: " << why << "\n";
        return 1;
    }
    std::cout << "book-solver.txt: opens with " << book.opening << ", " << book.tries << " tries  in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() << " s\n";
    return 0;
}
