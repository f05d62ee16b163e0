// Makes the opening books the programs take from beside a word list, written into a folder:
// for the shipped dictionary book-assist.txt and book-assist-hard.txt (glimra-assist, normal
// and hard) and book-solver.txt (glimra-solver's clue functions); for a language, its two
// books of glimra-assist beside its list, in languages/CODE/; for the dictionary and the tier
// files beside it, weighted by the tiers' chances as glimra-assist plays them,
// book-assist-tiers.txt (hard mode plays the tiers one after the other, on the dictionary's
// own hard book).
//
//   make_books DICTIONARY FOLDER
//   make_books --tiers DICTIONARY FOLDER
//   make_books --languages FOLDER [--normal] [CODE...]
//     every language but en when no code is given; with --normal, the normal books alone.
//     A list of kWideBookWords words or more gets a normal book that goes on below the
//     second guess (engine/book.h): minutes on every core.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "assist/bookFiles.h"
#include "assist/tiers.h"
#include "assist/weights.h"
#include "harness/dictionary.h"
#include "harness/prototypes.h"
#include "harness/environment.h"
#include "harness/replaceFile.h"
#include "language_list.h"
#include "rules/text.h"

namespace {

const char* const kUsage =
    "Usage: make_books DICTIONARY FOLDER\n"
    "       make_books --tiers DICTIONARY FOLDER\n"
    "       make_books --languages FOLDER [--normal] [CODE...]\n";

// Each book is written only over a regular file: asked of all of them before any making.
bool writable(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (const std::string why = glimra::replaceProblem(file); !why.empty()) {
            std::cerr << "make_books: " << file << ": cannot be written: " << why << "\n";
            return false;
        }
    }
    return true;
}

double secondsSince(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// glimra-assist's two books of `words` (as a session takes them) into `folder`.
bool makeAssistBooks(const std::vector<std::string>& words, glimra::AssistOptions options,
                     const std::filesystem::path& folder, bool normalOnly = false,
                     glimra::BookReach reach = glimra::BookReach::secondGuess) {
    for (const bool hard : {false, true}) {
        if (hard && normalOnly) break;
        const auto begin = std::chrono::steady_clock::now();
        options.hard = hard;
        std::string problem;
        const std::string done = glimra::makeAssistBook(
            (folder / (hard ? "book-assist-hard.txt" : "book-assist.txt")).string(), words, options, problem, reach);
        if (!problem.empty()) {
            std::cerr << "make_books: " << problem << "\n";
            return false;
        }
        std::cout << done << "  in " << secondsSince(begin) << " s" << std::endl;
    }
    return true;
}

int makeLanguageBooks(const std::string& languages, std::vector<std::string> codes) {
    const bool normalOnly = !codes.empty() && codes.front() == "--normal";
    if (normalOnly) codes.erase(codes.begin());
    if (codes.empty()) {
        for (std::string& code : languageCodes(languages)) {
            if (code != "en") codes.push_back(std::move(code));
        }
    }
    std::vector<LanguageList> lists(codes.size());
    std::vector<std::string> files;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == "en") {
            std::cerr << "make_books: English's books are made with: make_books dictionary.txt .\n";
            return 2;
        }
        if (const std::string why = readLanguageList(languages, codes[i], lists[i]); !why.empty()) {
            std::cerr << "make_books: " << why << "\n";
            return 1;
        }
        for (const char* name : {"book-assist.txt", "book-assist-hard.txt"}) {
            if (normalOnly && std::string_view(name) != "book-assist.txt") continue;
            files.push_back((std::filesystem::path(lists[i].dictionary).parent_path() / name).string());
        }
    }
    if (!writable(files)) return 1;
    glimra::AssistOptions options;
    options.threads = glimra::threadsSetting();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        std::cout << codes[i] << ": " << lists[i].words.size() << " words" << std::endl;
        options.language = lists[i].language;
        if (!makeAssistBooks(lists[i].words, options, std::filesystem::path(lists[i].dictionary).parent_path(),
                             normalOnly,
                             lists[i].words.size() >= glimra::kWideBookWords ? glimra::BookReach::wide
                                                                             : glimra::BookReach::secondGuess)) {
            return 1;
        }
    }
    return 0;
}

// The two books of the dictionary with the tier files beside it, as one weighted session.
int makeTierBooks(const std::string& dictionary, const std::filesystem::path& folder) {
    if (!writable({(folder / "book-assist-tiers.txt").string()})) return 1;
    std::vector<std::vector<std::string>> lists{glimra::sessionWords(readDictionary(dictionary))};
    for (const std::string& file : glimra::tierFilesBeside(dictionary)) {
        lists.push_back(glimra::sessionWords(readDictionary(file)));
    }
    const glimra::Tiers tiers(std::move(lists));
    glimra::AssistOptions options;
    options.threads = glimra::threadsSetting();
    options.weights = glimra::sessionWeights(tiers);
    if (options.weights.empty()) {
        std::cerr << "make_books: no tier files beside " << dictionary << "\n";
        return 1;
    }
    const auto begin = std::chrono::steady_clock::now();
    std::string problem;
    const std::string done =
        glimra::makeAssistBook((folder / "book-assist-tiers.txt").string(), tiers.words(), options, problem);
    if (!problem.empty()) {
        std::cerr << "make_books: " << problem << "\n";
        return 1;
    }
    std::cout << done << "  in " << secondsSince(begin) << " s" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--tiers") return makeTierBooks(argv[2], argv[3]);
    if (argc >= 3 && std::string(argv[1]) == "--languages") {
        return makeLanguageBooks(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    if (argc != 3) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string dictionary = argv[1];
    const std::filesystem::path folder = argv[2];
    const std::string solverBook = (folder / "book-solver.txt").string();
    if (!writable({(folder / "book-assist.txt").string(), (folder / "book-assist-hard.txt").string(), solverBook})) {
        return 1;
    }
    const std::vector<std::string> read = readDictionary(dictionary);
    glimra::AssistOptions options;
    options.threads = glimra::threadsSetting();
    if (!makeAssistBooks(glimra::sessionWords(read), options, folder)) return 1;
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
              << secondsSince(begin) << " s\n";
    return 0;
}
