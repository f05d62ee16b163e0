#include "engine/bookFit.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "rules/hardMode.h"

namespace glimra {
namespace {

// How many words of the pool the opening leaves under each code.
std::vector<int> partSizes(const ClueRule& rule, const WordPool& pool, int opening) {
    std::vector<ClueCode> codes(pool.size());
    rule.row(pool.letters(opening), pool.columns(), codes.data());
    std::vector<int> sizes(kCodeCount, 0);
    for (const ClueCode code : codes) ++sizes[code];
    return sizes;
}

BookFit damaged(std::string& why, const std::string& what) {
    why = "damaged: " + what;
    return BookFit::damaged;
}

std::string laterText(const Book::Later& later) {
    std::string text = "later";
    for (const ClueCode marks : later.marks) text += ' ' + bookMarksText(marks);
    return text + ' ' + later.word + ": ";
}

// The later guesses of `book`, each checked against the pool (the opening and seconds were):
// its marks must follow the book's guesses from the opening on, and leave three words or
// more. A set's words are split by its guess once, when its first entry below it is read,
// so the check reads each word of the pool about once for every try the book goes down.
BookFit checkLater(const Book& book, const ClueRule& rule, const WordPool& pool, int opening,
                   std::vector<BookMoves::Later>* out, std::string& why) {
    if (book.later.empty()) return BookFit::fits;
    struct Node {
        int guess = -1;
        std::vector<int> set;
        std::unordered_map<ClueCode, std::vector<int>> parts;  // set split by guess, once asked
    };
    std::unordered_map<std::uint64_t, Node> nodes;
    {
        std::vector<ClueCode> codes(pool.size());
        rule.row(pool.letters(opening), pool.columns(), codes.data());
        for (const Book::Second& second : book.seconds) nodes[extendedPath(0, second.marks)].guess = *pool.indexOf(second.word);
        for (int w = 0; w < static_cast<int>(pool.size()); ++w) {
            const auto at = nodes.find(extendedPath(0, codes[static_cast<std::size_t>(w)]));
            if (at != nodes.end()) at->second.set.push_back(w);
        }
    }
    for (const Book::Later& later : book.later) {
        std::uint64_t parent = 0;
        for (std::size_t d = 0; d + 1 < later.marks.size(); ++d) parent = extendedPath(parent, later.marks[d]);
        const auto at = nodes.find(parent);
        if (at == nodes.end()) return damaged(why, laterText(later) + "its marks follow no guess of the book");
        const std::optional<int> guess = pool.indexOf(later.word);
        if (!guess) return damaged(why, laterText(later) + "not a word of the list");
        Node& above = at->second;
        if (above.parts.empty()) {
            for (const int s : above.set) above.parts[rule.code(pool.word(above.guess), pool.word(s))].push_back(s);
        }
        const auto part = above.parts.find(later.marks.back());
        const std::size_t size = part == above.parts.end() ? 0 : part->second.size();
        if (size <= 2) {
            return damaged(why, laterText(later) + "a part of " + std::to_string(size) + " needs no guess of the book");
        }
        const std::uint64_t path = extendedPath(parent, later.marks.back());
        if (out != nullptr) out->push_back({path, *guess, static_cast<int>(size)});
        Node node;
        node.guess = *guess;
        node.set = std::move(part->second);
        nodes.emplace(path, std::move(node));
    }
    if (out != nullptr) {
        std::sort(out->begin(), out->end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    }
    return BookFit::fits;
}

BookFit check(const Book& book, const ClueRule& rule, const WordPool& pool, const SearchConfig& config,
              std::string& why, std::vector<BookMoves::Later>* later) {
    if (book.key != bookKeyOf(rule, pool, config)) return BookFit::otherSearch;
    if (book.key.hard && !book.later.empty()) return damaged(why, "a hard-mode book holds later guesses");
    const std::optional<int> opening = pool.indexOf(book.opening);
    if (!opening) return damaged(why, "its opening " + book.opening + " is not a word of the list");
    const std::vector<int> sizes = partSizes(rule, pool, *opening);
    int previous = -1;
    for (const Book::Second& second : book.seconds) {
        const std::string entry = "second " + bookMarksText(second.marks) + ' ' + second.word + ": ";
        if (second.marks >= kCodeCount || static_cast<int>(second.marks) <= previous) {
            return damaged(why, entry + "its marks are out of order");
        }
        previous = second.marks;
        if (!pool.indexOf(second.word)) return damaged(why, entry + "not a word of the list");
        const int size = sizes[second.marks];
        if (size == 0) return damaged(why, entry + book.opening + " gives those marks against no word of the list");
        if (size <= 2) return damaged(why, entry + "a part of " + std::to_string(size) + " needs no second guess");
        if (config.hard) {
            Revealed revealed;
            rule.reveal(book.opening, second.marks, revealed);
            if (!HardModeRule(revealed).allows(second.word)) {
                return damaged(why, entry + "hard mode does not allow it after " + book.opening + " and those marks");
            }
        }
    }
    return checkLater(book, rule, pool, *opening, later, why);
}

}  // namespace

const BookMoves::Later* BookMoves::laterAt(std::uint64_t path) const {
    const auto at = std::lower_bound(later.begin(), later.end(), path,
                                     [](const Later& l, std::uint64_t p) { return l.path < p; });
    return at != later.end() && at->path == path ? &*at : nullptr;
}

BookFit checkBook(const Book& book, const ClueRule& rule, const WordPool& pool, const SearchConfig& config,
                  std::string& why) {
    return check(book, rule, pool, config, why, nullptr);
}

BookFit bookMovesFor(const Book& book, const GameModel& model, BookMoves& moves, std::string& why) {
    moves = {};
    const WordPool& pool = model.pool();
    std::vector<BookMoves::Later> later;
    const BookFit fit = check(book, model.rule(), pool, model.config(), why, &later);
    if (fit != BookFit::fits) return fit;
    moves.opening = *pool.indexOf(book.opening);
    moves.second.assign(kCodeCount, -1);
    for (const Book::Second& second : book.seconds) moves.second[second.marks] = *pool.indexOf(second.word);
    moves.partSize = partSizes(model.rule(), pool, moves.opening);
    moves.later = std::move(later);
    return fit;
}

}  // namespace glimra
