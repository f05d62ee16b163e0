// The opening book: a book taken by the search gives the choices its making found; a book
// made for other words, another rule or mode, or other knobs is not taken; a damaged
// book's text is refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/book.h"
#include "engine/bookFit.h"
#include "engine/search.h"
#include "rules/hardMode.h"
#include "harness/prototypes.h"

namespace {

using glimra::Book;
using glimra::Search;
using glimra::SearchConfig;
using Words = std::vector<std::string>;

// Every tenth word of the shipped dictionary: large enough for parts of many sizes.
const Words& fixtureWords() {
    static const Words words = [] {
        const Words all = readDictionary(GLIMRA_DICTIONARY);
        Words some;
        for (std::size_t i = 0; i < all.size(); i += 10) some.push_back(all[i]);
        return some;
    }();
    return words;
}

SearchConfig configOf(bool hard) {
    SearchConfig config;
    config.tryLimit = 6;
    config.hard = hard;
    return config;
}

const Book& bookOf(bool hard) {
    static const Book books[2] = {glimra::makeBook(glimra::kCountedColoursRule, fixtureWords(), configOf(false), 8),
                                  glimra::makeBook(glimra::kCountedColoursRule, fixtureWords(), configOf(true), 8)};
    return books[hard ? 1 : 0];
}

std::string textOf(const Book& book) {
    std::ostringstream text;
    glimra::writeBook(text, book);
    return text.str();
}

// `text` with its checksum line made anew for what comes before it: an edit a checksum
// cannot find.
std::string resealed(const std::string& text) {
    const std::size_t last = text.rfind("checksum ");
    const std::string contents = text.substr(0, last);
    return contents + "checksum " + glimra::bookChecksum(contents) + "\n";
}

std::vector<int> everyWord(const Search& search) {
    std::vector<int> set(search.pool().size());
    std::iota(set.begin(), set.end(), 0);
    return set;
}

// A book with an entry that breaks a rule, and what the reason given for it names.
struct DamageCase {
    const char* name;
    Book book;
    bool hard;
    std::string names;
};

// The case's book read through its text, its checksum right, and found damaged with a reason
// that names `names`: the reading takes it, the check does not. The book as read.
Book expectDamaged(const DamageCase& c, const glimra::WordPool& pool) {
    Book read;
    std::string why;
    EXPECT_TRUE(glimra::readBook(textOf(c.book), read, why)) << c.name << ": " << why;
    EXPECT_EQ(glimra::checkBook(read, glimra::kCountedColoursRule, pool, configOf(c.hard), why),
              glimra::BookFit::damaged)
        << c.name;
    EXPECT_EQ(why.rfind("damaged: ", 0), 0u) << c.name << ": " << why;
    EXPECT_NE(why.find(c.names), std::string::npos) << c.name << ": " << why;
    return read;
}

class BookTest : public testing::TestWithParam<bool> {};

TEST_P(BookTest, AMatchingBookGivesTheChoicesItsMakingFound) {
    const bool hard = GetParam();
    const Book& book = bookOf(hard);
    ASSERT_FALSE(book.seconds.empty());
    Search search(glimra::kCountedColoursRule, fixtureWords(), configOf(hard));
    ASSERT_TRUE(search.useBook(book));
    const std::vector<int> whole = everyWord(search);
    const int opening = search.choose(whole).guess;
    EXPECT_EQ(search.pool().word(opening), book.opening);
    std::size_t found = 0;
    for (const std::vector<int>& part : search.split(whole, opening)) {
        if (part.size() <= 2) continue;
        glimra::Revealed revealed;
        if (hard) glimra::kCountedColoursRule.reveal(book.opening, search.code(opening, part.front()), revealed);
        const glimra::ClueCode marks = search.code(opening, part.front());
        const auto second = std::find_if(book.seconds.begin(), book.seconds.end(),
                                         [&](const Book::Second& s) { return s.marks == marks; });
        ASSERT_NE(second, book.seconds.end());
        EXPECT_EQ(search.pool().word(search.choose(part, 1, revealed).guess), second->word);
        ++found;
    }
    EXPECT_EQ(found, book.seconds.size());
    // The book decides, not the search: another opening in it is played.
    Book other = book;
    other.opening = other.opening == fixtureWords().back() ? fixtureWords().front() : fixtureWords().back();
    other.seconds.clear();
    Search told(glimra::kCountedColoursRule, fixtureWords(), configOf(hard));
    ASSERT_TRUE(told.useBook(other));
    EXPECT_EQ(told.pool().word(told.choose(everyWord(told)).guess), other.opening);
    // A refused word that is not the book's move leaves the book as it was (here the
    // search's own opening, which the book does not play); the refused opening itself is
    // the search's to replace, never played again.
    told.refuse(opening);
    EXPECT_EQ(told.pool().word(told.choose(everyWord(told)).guess), other.opening);
    const int booked = *told.pool().indexOf(other.opening);
    told.refuse(booked);
    const int instead = told.choose(everyWord(told)).guess;
    EXPECT_NE(instead, booked);
    EXPECT_GE(instead, 0);
}

// A book written and read back is the same book, and its text holds its key.
TEST_P(BookTest, ReadsBackWhatItWrote) {
    const Book& book = bookOf(GetParam());
    Book read;
    std::string why;
    ASSERT_TRUE(glimra::readBook(textOf(book), read, why)) << why;
    EXPECT_EQ(read.key, book.key);
    EXPECT_EQ(read.opening, book.opening);
    ASSERT_EQ(read.seconds.size(), book.seconds.size());
    for (std::size_t i = 0; i < read.seconds.size(); ++i) EXPECT_EQ(read.seconds[i].word, book.seconds[i].word);
}

INSTANTIATE_TEST_SUITE_P(Modes, BookTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Hard" : "Normal"; });

// A book whose key is not the search's own is not taken: the search chooses as without one.
TEST(BookKey, ABookMadeForAnythingElseIsNotTaken) {
    Words fewer = fixtureWords();
    fewer.pop_back();
    Book otherWords = bookOf(false);
    otherWords.key = glimra::bookKeyOf(glimra::kCountedColoursRule, glimra::WordPool(fewer), configOf(false));
    Book otherKnobs = bookOf(false);
    ++otherKnobs.key.knobs;
    Book otherRule = bookOf(false);
    otherRule.key.rule = std::string(glimra::kClueFunctionsRule.name);
    Book otherLimit = bookOf(false);
    otherLimit.key.tryLimit = 0;
    Search plain(glimra::kCountedColoursRule, fixtureWords(), configOf(false));
    const int own = plain.choose(everyWord(plain)).guess;
    for (const Book* book : std::initializer_list<const Book*>{&otherWords, &otherKnobs, &otherRule, &otherLimit, &bookOf(true)}) {
        Search search(glimra::kCountedColoursRule, fixtureWords(), configOf(false));
        EXPECT_FALSE(search.useBook(*book));
        EXPECT_EQ(search.choose(everyWord(search)).guess, own);
    }
    // And one for these words but this search's rule, taken by a search of the other rule is not.
    Search solver(glimra::kClueFunctionsRule, fixtureWords(), configOf(false));
    EXPECT_FALSE(solver.useBook(bookOf(false)));
}

// Every text short of the whole book, and texts damaged in each field (their checksums made
// anew, so that the reading of the fields is what refuses them), are refused with a reason,
// never taken in part.
TEST(BookText, ADamagedBookIsRefusedWithAReason) {
    const std::string text = textOf(bookOf(false));
    for (std::size_t length = 0; length + 1 < text.size(); ++length) {
        Book book;
        std::string why;
        EXPECT_FALSE(glimra::readBook(text.substr(0, length), book, why)) << length;
        EXPECT_FALSE(why.empty());
    }
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string damaged = text;
        const std::size_t at = damaged.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : resealed(damaged.replace(at, from.size(), to));
    };
    const std::string firstSecond = text.substr(text.find("second "), 18);
    for (const std::string& damaged :
         {replaced("glimra opening book 2", "glimra opening book 3"), replaced("words ", "words x"),
          replaced("try-limit 6", "try-limit -1"), replaced("hard no", "hard maybe"), replaced("knobs ", "knobs z"),
          replaced("opening ", "opening abc "), replaced(firstSecond, firstSecond.substr(0, 7) + "40000 abcde"),
          replaced(firstSecond, std::string(firstSecond).append("\n").append(firstSecond)), replaced("\nend", "\nand"),
          replaced("end\n", "end\nend\n"), text + "\n", text + "checksum 0\n", std::string("\0\xff\n", 3)}) {
        Book book;
        std::string why;
        EXPECT_FALSE(glimra::readBook(damaged, book, why)) << damaged.substr(0, 40);
        EXPECT_FALSE(why.empty());
    }
    Book book;
    std::string why;
    EXPECT_FALSE(glimra::readBook("glimra opening book 1\nwords 1 0\n", book, why));
    EXPECT_EQ(why.find("an opening book of another format"), 0u) << why;
    EXPECT_FALSE(glimra::readBook(text + std::string(glimra::kBookByteLimit, '\n'), book, why));
    EXPECT_EQ(why, "larger than 1 MiB, the most an opening book may hold");
}

// Any one byte of a book's text changed, to any of several values, is found and named as
// damage (or, in its first line, as no book of this format): never read as a book.
TEST(BookText, EveryOneByteEditIsFoundAsDamage) {
    for (const bool hard : {false, true}) {
        const std::string text = textOf(bookOf(hard));
        const std::size_t headerEnd = text.find('\n');
        for (std::size_t at = 0; at < text.size(); ++at) {
            for (const char to : {static_cast<char>(text[at] ^ 1), static_cast<char>(text[at] ^ 0x20), '\n', 'a', '0'}) {
                if (to == text[at]) continue;
                std::string edited = text;
                edited[at] = to;
                Book book;
                std::string why;
                ASSERT_FALSE(glimra::readBook(edited, book, why)) << "byte " << at << " to " << static_cast<int>(to);
                if (at > headerEnd) {
                    EXPECT_EQ(why.rfind("damaged: ", 0), 0u) << why;
                }
            }
        }
        const std::string checksumEdit = [&] {
            std::string edited = text;
            edited[text.rfind("checksum ") + 9] ^= 1;
            return edited;
        }();
        Book book;
        std::string why;
        EXPECT_FALSE(glimra::readBook(checksumEdit, book, why));
        EXPECT_EQ(why, "damaged: its checksum does not match its contents");
    }
}

// An entry that breaks the game's rules is damage even under a right checksum: the book
// is then not taken at all, and the search chooses as it would without it.
TEST(BookRules, AnEntryThatBreaksTheRulesIsDamageAndTheBookIsNotTaken) {
    const glimra::WordPool pool(fixtureWords());
    const auto withSecond = [](const Book& book, std::size_t index, const std::string& word) {
        Book edited = book;
        edited.seconds.at(index).word = word;
        return edited;
    };
    // In hard mode, a second guess that drops a letter the opening's marks revealed: as
    // "crane" after "splat" and a yellow s.
    const Book& hard = bookOf(true);
    std::size_t revealing = 0;
    std::string illegal;
    for (std::size_t i = 0; i < hard.seconds.size() && illegal.empty(); ++i) {
        glimra::Revealed revealed;
        glimra::kCountedColoursRule.reveal(hard.opening, hard.seconds[i].marks, revealed);
        for (std::size_t w = 0; w < pool.size() && illegal.empty(); ++w) {
            if (!glimra::HardModeRule(revealed).allows(pool.word(static_cast<int>(w)))) {
                revealing = i;
                illegal = std::string(pool.word(static_cast<int>(w)));
            }
        }
    }
    ASSERT_FALSE(illegal.empty());
    // A part of one or two secrets is left to the search; marks the opening never gives.
    const std::vector<int> whole = [&] {
        std::vector<int> set(pool.size());
        std::iota(set.begin(), set.end(), 0);
        return set;
    }();
    Search plainSearch(glimra::kCountedColoursRule, fixtureWords(), configOf(false));
    const Book& plain = bookOf(false);
    const int plainOpening = *pool.indexOf(plain.opening);
    glimra::ClueCode small = glimra::kSolvedCode;
    for (const std::vector<int>& part : plainSearch.split(whole, plainOpening)) {
        const glimra::ClueCode code = plainSearch.code(plainOpening, part.front());
        if (part.size() <= 2 && code != glimra::kSolvedCode) small = code;
    }
    ASSERT_NE(small, glimra::kSolvedCode);
    const auto withMarks = [](const Book& book, glimra::ClueCode marks) {
        Book edited = book;
        edited.seconds.push_back({marks, edited.seconds.front().word});
        std::sort(edited.seconds.begin(), edited.seconds.end(),
                  [](const Book::Second& a, const Book::Second& b) { return a.marks < b.marks; });
        return edited;
    };
    Book otherOpening = plain;
    otherOpening.opening = "zzzzz";
    const std::vector<DamageCase> cases = {
        {"hardModeRule", withSecond(hard, revealing, illegal), true, illegal + ": hard mode does not allow it"},
        {"secondNotInTheList", withSecond(plain, 0, "zzzzz"), false, "zzzzz: not a word of the list"},
        {"openingNotInTheList", otherOpening, false, "its opening zzzzz is not a word of the list"},
        {"marksTheOpeningNeverGives", withMarks(plain, 3), false, "gives those marks against no word"},
        {"aPartThatNeedsNone", withMarks(plain, small), false, "needs no second guess"},
    };
    for (const DamageCase& c : cases) {
        const Book read = expectDamaged(c, pool);
        std::string why;
        Search search(glimra::kCountedColoursRule, fixtureWords(), configOf(c.hard));
        Search without(glimra::kCountedColoursRule, fixtureWords(), configOf(c.hard));
        EXPECT_EQ(search.useBook(read, why), glimra::BookFit::damaged) << c.name;
        EXPECT_EQ(search.choose(whole).guess, without.choose(whole).guess) << c.name;
    }
    // The books as made keep every rule.
    for (const bool mode : {false, true}) {
        std::string why;
        EXPECT_EQ(glimra::checkBook(bookOf(mode), glimra::kCountedColoursRule, pool, configOf(mode), why),
                  glimra::BookFit::fits)
            << why;
    }
}

// A book that goes on below the second guess, made by the wide search.
const Book& wideBook() {
    static const Book book = glimra::makeWideBook(glimra::kCountedColoursRule, fixtureWords(), configOf(false), 8);
    return book;
}

// Every game from the wide book's opening plays the book's guesses to the end: the search
// that takes it finds every secret in exactly the tries its making counted, and the book
// reads back as written.
TEST(BookLater, AWideBookIsPlayedToTheEndAsItsMakingFound) {
    const Book& book = wideBook();
    ASSERT_FALSE(book.later.empty());
    Search search(glimra::kCountedColoursRule, fixtureWords(), configOf(false));
    ASSERT_TRUE(search.useBook(book));
    EXPECT_EQ(search.playedCost(everyWord(search)), book.tries);
    Search without(glimra::kCountedColoursRule, fixtureWords(), configOf(false));
    EXPECT_LE(book.tries, without.playedCost(everyWord(without)));
    Book read;
    std::string why;
    ASSERT_TRUE(glimra::readBook(textOf(book), read, why)) << why;
    ASSERT_EQ(read.later.size(), book.later.size());
    for (std::size_t i = 0; i < read.later.size(); ++i) {
        EXPECT_EQ(read.later[i].marks, book.later[i].marks);
        EXPECT_EQ(read.later[i].word, book.later[i].word);
    }
    // Only the book's very set is the book's: one word fewer, and the search chooses.
    const Book::Later& first = book.later.front();
    std::vector<int> set = everyWord(search);
    int guess = *search.pool().indexOf(book.opening);
    for (std::size_t d = 0; d < first.marks.size(); ++d) {
        std::vector<int> part;
        for (const int s : set) {
            if (search.code(guess, s) == first.marks[d]) part.push_back(s);
        }
        set = std::move(part);
        if (d + 1 < first.marks.size()) guess = search.choose(set, static_cast<int>(d) + 1).guess;
    }
    ASSERT_GE(set.size(), 3u);
    const int tries = static_cast<int>(first.marks.size());
    EXPECT_EQ(search.pool().word(search.choose(set, tries).guess), first.word);
    set.pop_back();
    Search plain(glimra::kCountedColoursRule, fixtureWords(), configOf(false));
    EXPECT_EQ(search.choose(set, tries).guess, plain.choose(set, tries).guess);
}

// Later entries that break the book's own paths are damage, as a second guess's are.
TEST(BookLater, ALaterEntryOffTheBooksPathsIsDamage) {
    const glimra::WordPool pool(fixtureWords());
    const Book& book = wideBook();
    ASSERT_FALSE(book.later.empty());
    const auto edited = [&](auto change) {
        Book b = book;
        change(b.later);
        std::sort(b.later.begin(), b.later.end(), [](const auto& x, const auto& y) { return x.marks < y.marks; });
        return b;
    };
    Book hardOne = book;
    hardOne.key = glimra::bookKeyOf(glimra::kCountedColoursRule, pool, configOf(true));
    const std::vector<DamageCase> cases = {
        {"notInTheList", edited([](auto& l) { l.front().word = "zzzzz"; }), false, "zzzzz: not a word of the list"},
        {"noSuchPath",
         edited([](auto& l) {
             auto e = l.front();
             e.marks.insert(e.marks.begin() + 1, glimra::ClueCode{3});
             l.push_back(e);
         }),
         false, "its marks follow no guess of the book"},
        {"aPartThatNeedsNone",
         edited([](auto& l) {
             auto e = l.front();
             e.marks.back() = glimra::ClueCode{3};  // marks no guess gives on the five letters
             l.push_back(e);
         }),
         false, "needs no guess of the book"},
        {"inAHardBook", hardOne, true, "a hard-mode book holds later guesses"},
    };
    for (const DamageCase& c : cases) expectDamaged(c, pool);
    // Text out of order, or a second after the later lines, is refused in the reading.
    std::string text = textOf(book);
    const std::size_t firstLater = text.find("\nlater ") + 1;
    const std::size_t secondLater = text.find("\nlater ", firstLater) + 1;
    const std::string one = text.substr(firstLater, secondLater - firstLater);
    std::string swapped = text;
    swapped.erase(firstLater, one.size());
    swapped.insert(text.find('\n', secondLater) + 1 - one.size(), one);
    std::string secondAfter = text;
    const std::string aSecond = text.substr(text.find("second "), 18);
    secondAfter.insert(secondLater, aSecond + "\n");
    for (const std::string& damaged : {swapped, secondAfter}) {
        Book read;
        std::string why;
        EXPECT_FALSE(glimra::readBook(resealed(damaged), read, why));
        EXPECT_EQ(why.rfind("damaged: line ", 0), 0u) << why;
    }
}

}  // namespace
