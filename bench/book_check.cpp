// The opening book's choice against the best openings of a wider search, for bench/book.sh.
// Both modes use glimra-assist's normal search (counted colours, six tries) over the
// dictionary's words as a session takes them:
//
//   book_check book DICTIONARY
//     makes the book, as glimra-assist --make-book does, and prints
//     "opening WORD TRIES OVER" (its tries and games past six over every secret)
//   book_check cost DICTIONARY COUNT [WORD...]
//     plays out the COUNT best openings by one-step score and every WORD after them, each
//     to the end with the search's own choices, and prints one line for each:
//     "WORD TRIES OVER". Run under a tuning build's GLIMRA_KNOBS, the search is the one
//     those knobs make (bench/book.sh sets every width to 20).
//
// With a leading --language CODE, the list is that language's, read from languages/ in the
// working directory as glimra-assist --language reads it, in place of DICTIONARY:
//
//   book_check --language CODE book
//   book_check --language CODE cost COUNT [WORD...]
//
// The openings are played out on up to GLIMRA_THREADS threads (default 8), each with a
// search of its own on one thread; a line on standard error as each ends, "WORD TRIES
// OVER" as on standard output, so that the openings of a long run can be shared out over
// several runs (COUNT 0 and the words of each share) and read as they end.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "assist/session.h"
#include "engine/book.h"
#include "engine/search.h"
#include "harness/dictionary.h"
#include "harness/prototypes.h"
#include "language_list.h"
#include "text/alphabet.h"

namespace {

struct Cost {
    long long tries = 0;
    long long overLimit = 0;
};

// Every secret of `set` found with the search's own choices from `triesSoFar` tries on.
void playOut(glimra::Search& search, const std::vector<int>& set, int triesSoFar, int tryLimit, int guess, Cost& cost) {
    if (set.empty()) return;
    if (guess < 0) guess = search.choose(set, triesSoFar).guess;
    cost.tries += static_cast<long long>(set.size());
    if (guess < 0) return;
    if (triesSoFar + 1 > tryLimit && std::binary_search(set.begin(), set.end(), guess)) ++cost.overLimit;
    for (const std::vector<int>& part : search.split(set, guess)) {
        if (part.size() == set.size()) {
            cost.tries += static_cast<long long>(part.size());
            continue;
        }
        playOut(search, part, triesSoFar + 1, tryLimit, -1, cost);
    }
}

int threadCount() {
    const char* text = std::getenv("GLIMRA_THREADS");
    const int n = text != nullptr ? std::atoi(text) : 8;
    return std::max(n, 1);
}

int usage(std::ostream& out = std::cerr) {
    out << "Usage: book_check book DICTIONARY\n"
                 "       book_check cost DICTIONARY COUNT [WORD...]\n"
                 "       book_check --language CODE book | cost COUNT [WORD...]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        usage(std::cout);
        return 0;
    }
    // The arguments as with a DICTIONARY: --language CODE takes the place of `book DICTIONARY`'s
    // first two, and the list's name stands where the dictionary's would.
    std::vector<std::string> args(argv, argv + argc);
    std::vector<std::string> words;
    if (args.size() >= 4 && args[1] == "--language") {
        LanguageList list;
        if (const std::string why = readLanguageList("languages", args[2], list); !why.empty()) {
            std::cerr << "book_check: " << why << "\n";
            return 2;
        }
        words = std::move(list.words);
        args = {args[0], args[3], list.dictionary};
        args.insert(args.end(), argv + 4, argv + argc);
    } else if (args.size() >= 3) {
        words = glimra::sessionWords(readDictionary(args[2]));
    }
    if (args.size() < 3) return usage();
    const std::string mode = args[1];
    if ((mode != "book" || args.size() != 3) && (mode != "cost" || args.size() < 4)) return usage();
    if (words.empty()) {
        std::cerr << "book_check: no words in " << args[2] << "\n";
        return 1;
    }
    // The search works on the letters' keys (for a-z words, the words themselves).
    glimra::Alphabet alphabet;
    if (!alphabet.addLettersOf(words)) {
        std::cerr << "book_check: the words of " << args[2] << " hold too many letters\n";
        return 1;
    }
    glimra::keyWords(words, alphabet);
    glimra::AssistOptions options;
    glimra::SearchConfig config = glimra::assistSearchConfig(options);
    const glimra::ClueRule& rule = glimra::kCountedColoursRule;
    if (mode == "book") {
        config.threads = threadCount();
        const glimra::Book book = glimra::makeBook(rule, words, config, glimra::kBookOpenings);
        std::cout << "opening " << alphabet.text(book.opening) << ' ' << book.tries << ' ' << book.overLimit << std::endl;
        return 0;
    }
    const int count = std::atoi(args[3].c_str());
    if (count < 0) return usage();

    config.threads = 1;
    glimra::Search ranker(rule, words, config);
    const glimra::WordPool& pool = ranker.pool();
    std::vector<int> whole(pool.size());
    std::iota(whole.begin(), whole.end(), 0);
    std::vector<int> openings;
    if (count > 0) {
        const glimra::GameModel model(rule, words, config);
        glimra::WorkBudget budget;
        budget.startDecision(whole.size(), whole.size(), config.workBudget, 0);
        glimra::Ranking ranking(model, budget);
        for (const glimra::Scored& s : ranking.rank(whole, model.everyGuess(), static_cast<std::size_t>(count))) {
            openings.push_back(s.guess);
        }
    }
    for (std::size_t i = 4; i < args.size(); ++i) {
        const std::optional<std::string> key = alphabet.key(args[i]);
        const std::optional<int> word = key ? pool.indexOf(*key) : std::nullopt;
        if (!word) {
            std::cerr << "book_check: " << args[i] << " is not a word of " << args[2] << "\n";
            return 2;
        }
        if (std::find(openings.begin(), openings.end(), *word) == openings.end()) openings.push_back(*word);
    }

    std::vector<Cost> costs(openings.size());
    std::atomic<std::size_t> next{0};
    std::mutex printing;
    std::vector<std::thread> threads;
    const auto work = [&] {
        for (std::size_t i; (i = next++) < openings.size();) {
            glimra::Search search(rule, words, config);
            playOut(search, whole, 0, config.tryLimit, openings[i], costs[i]);
            const std::lock_guard lock(printing);
            std::cerr << "  " << alphabet.text(pool.word(openings[i])) << ' ' << costs[i].tries << ' '
                      << costs[i].overLimit << std::endl;
        }
    };
    const int n = std::min(threadCount(), static_cast<int>(openings.size()));
    threads.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int t = 0; t < n; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < openings.size(); ++i) {
        std::cout << alphabet.text(pool.word(openings[i])) << ' ' << costs[i].tries << ' ' << costs[i].overLimit << '\n';
    }
    std::cout << std::flush;
    return 0;
}
