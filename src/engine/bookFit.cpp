#include "engine/bookFit.h"

#include <algorithm>
#include <optional>
#include <utility>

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

// A set of the book's path and its guess; its words by their marks against that guess,
// once a later entry below it is read.
struct PathNode {
    std::vector<ClueCode> marks;
    int guess = -1;
    std::vector<int> set;
    std::vector<std::pair<ClueCode, int>> split;  // (marks, word), sorted
};

// The words of `node` that give `marks` against its guess.
std::vector<int> partOf(PathNode& node, ClueCode marks, const ClueRule& rule, const WordPool& pool) {
    if (node.split.empty()) {
        for (const int s : node.set) node.split.emplace_back(rule.code(pool.word(node.guess), pool.word(s)), s);
        std::sort(node.split.begin(), node.split.end());
    }
    const auto from = std::lower_bound(node.split.begin(), node.split.end(), std::pair<ClueCode, int>(marks, -1));
    std::vector<int> part;
    for (auto at = from; at != node.split.end() && at->first == marks; ++at) part.push_back(at->second);
    return part;
}

// The later guesses of `book`, each checked against the pool (the opening and seconds were):
// its marks must follow the book's guesses from the opening on, and leave three words or
// more. Sorted by marks, the entries come as a walk down the book's tree, each after the
// one above it: the path to the last entry read is kept, and each set is split by its guess
// once, so the check reads each word of the pool about once for every try the book goes down.
BookFit checkLater(const Book& book, const ClueRule& rule, const WordPool& pool, int opening,
                   std::vector<BookMoves::Later>* out, std::string& why) {
    if (book.later.empty()) return BookFit::fits;
    std::vector<int> secondOf(kCodeCount, -1);
    for (const Book::Second& second : book.seconds) secondOf[second.marks] = *pool.indexOf(second.word);
    std::vector<ClueCode> openingCodes(pool.size());
    rule.row(pool.letters(opening), pool.columns(), openingCodes.data());
    std::vector<PathNode> path;  // path[d]: the node after d + 1 tries
    for (const Book::Later& later : book.later) {
        const std::string entry = laterText(later);
        const std::optional<int> guess = pool.indexOf(later.word);
        if (!guess) return damaged(why, entry + "not a word of the list");
        const std::size_t depth = later.marks.size();  // two or more
        if (path.empty() || path.front().marks.front() != later.marks.front()) {
            path.clear();
            const ClueCode first = later.marks.front();
            if (secondOf[first] < 0) return damaged(why, entry + "its marks follow no guess of the book");
            PathNode base;
            base.marks = {first};
            base.guess = secondOf[first];
            for (int w = 0; w < static_cast<int>(pool.size()); ++w) {
                if (openingCodes[static_cast<std::size_t>(w)] == first) base.set.push_back(w);
            }
            path.push_back(std::move(base));
        }
        if (path.size() > depth - 1) path.resize(depth - 1);
        PathNode& above = path.back();
        if (path.size() != depth - 1 ||
            !std::equal(above.marks.begin(), above.marks.end(), later.marks.begin())) {
            return damaged(why, entry + "its marks follow no guess of the book");
        }
        PathNode node;
        node.marks = later.marks;
        node.guess = *guess;
        node.set = partOf(above, later.marks.back(), rule, pool);
        if (node.set.size() <= 2) {
            return damaged(why, entry + "a part of " + std::to_string(node.set.size()) + " needs no guess of the book");
        }
        if (out != nullptr) {
            std::uint64_t key = 0;
            for (const ClueCode marks : later.marks) key = extendedPath(key, marks);
            out->push_back({key, node.guess, static_cast<int>(node.set.size())});
        }
        path.push_back(std::move(node));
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
