#include "engine/bookFit.h"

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

}  // namespace

BookFit checkBook(const Book& book, const ClueRule& rule, const WordPool& pool, const SearchConfig& config,
                  std::string& why) {
    if (book.key != bookKeyOf(rule, pool, config)) return BookFit::otherSearch;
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
    return BookFit::fits;
}

BookFit bookMovesFor(const Book& book, const GameModel& model, BookMoves& moves, std::string& why) {
    moves = {};
    const WordPool& pool = model.pool();
    const BookFit fit = checkBook(book, model.rule(), pool, model.config(), why);
    if (fit != BookFit::fits) return fit;
    moves.opening = *pool.indexOf(book.opening);
    moves.second.assign(kCodeCount, -1);
    for (const Book::Second& second : book.seconds) moves.second[second.marks] = *pool.indexOf(second.word);
    moves.partSize = partSizes(model.rule(), pool, moves.opening);
    return fit;
}

}  // namespace glimra
