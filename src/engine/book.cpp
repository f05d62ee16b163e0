#include "engine/book.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/bookKnobs.h"
#include "engine/playout.h"
#include "engine/search.h"
#include "engine/threadPool.h"

namespace glimra {
namespace {

constexpr std::string_view kHeader = "glimra opening book 2";
constexpr std::string_view kChecksumName = "checksum ";
// The making's work budget per decision, as a multiple of the configured one: the
// lookahead below the opening is then cut short nowhere a game could be decided.
constexpr long long kBookWorkFactor = 8;

// One FNV-1a pass over the bytes. The cast to unsigned char matters for bytes above 127: with a
// signed char they would be sign-extended and the hash would differ between platforms.
std::uint64_t mix(std::uint64_t h, std::string_view bytes) {
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return (h ^ 0xffU) * 0x100000001b3ULL;  // a separator, so that "ab","c" differs from "a","bc"
}

// The shortest text that reads back as `value` (as std::to_chars writes it, which not
// every standard library has for floating point).
std::string shortest(double value) {
    char text[64];
    // Seventeen significant digits are enough to bring back any double, so the loop ends with an
    // exact text. 0.1 stops at one digit, while 0.25 needs two.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

// Mixes in the name, then the value as text. Integers and bools are widened to long long first, so
// changing a knob from one integer type to another leaves the hash alone as long as its value
// stays.
template <class T>
std::uint64_t mixKnob(std::uint64_t h, std::string_view name, T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return mix(mix(h, name), shortest(static_cast<double>(value)));
    } else {
        char text[32];
        const std::to_chars_result end = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
        return mix(mix(h, name), std::string_view(text, static_cast<std::size_t>(end.ptr - text)));
    }
}

// Every knob of strength, by name and value (the list is made from knobs.h by the build),
// so that a book made under other knobs, or by a tuning build under other values, is not taken.
std::uint64_t knobsHash() {
    // The knobs are chained from the FNV offset basis one after another, so their order counts
    // too: reordering the list changes the hash, and existing books no longer match.
    std::uint64_t h = 0xcbf29ce484222325ULL;
#define GLIMRA_BOOK_KNOB(name) h = mixKnob(h, #name, knobs::name);
    GLIMRA_BOOK_KNOBS
#undef GLIMRA_BOOK_KNOB
    return h;
}

std::string hex(std::uint64_t value) {
    // Sixteen digits hold any 64-bit value, so the conversion cannot run out of room. There are no
    // leading zeros: 255 is written "ff".
    char text[17];
    const auto end = std::to_chars(text, text + 16, value, 16);
    return {text, end.ptr};
}

// ---- Reading ------------------------------------------------------------------------

// The lines of a book's text, each "name value", read in order.
class Lines {
  public:
    explicit Lines(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) {
        if (rest_.empty()) return false;
        ++number_;
        const std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return true;
    }
    bool atEnd() const { return rest_.empty(); }
    // Whether the next line is named `name`.
    bool nextIs(std::string_view name) const {
        return rest_.size() > name.size() && rest_.compare(0, name.size(), name) == 0 && rest_[name.size()] == ' ';
    }
    // The value of the next line, which must be named `name`; false (and `why`) otherwise.
    bool take(std::string_view name, std::string& value, std::string& why) {
        std::string_view line;
        std::string quoted(1, '"');
        quoted.append(name).push_back('"');
        if (!next(line)) return fail("ends before its " + quoted + " line", why);
        if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0 || line[name.size()] != ' ') {
            return fail(quoted + " expected", why);
        }
        value = line.substr(name.size() + 1);
        return true;
    }
    bool fail(const std::string& what, std::string& why) const {
        why = "damaged: line " + std::to_string(number_) + ": " + what;
        return false;
    }

  private:
    std::string_view rest_;
    int number_ = 1;  // the header, line 1, is read before
};

template <class T>
bool parseNumber(std::string_view text, T& value, int base = 10) {
    // The whole text must be the number: "12x", a leading space and a value too large for T are
    // all refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// A word as a book writes it: five letters of UTF-8 text, one to four bytes each; whether
// they are letters of the list is for the check of its entries (bookFit).
bool isWordText(std::string_view text) {
    return text.size() >= 5 && text.size() <= 20 && text.find_first_of(" \t\r\n") == std::string_view::npos;
}

bool parseMarks(std::string_view text, ClueCode& code) {
    if (text.size() != 5) return false;
    code = 0;
    for (unsigned i = 0; i < 5; ++i) {
        if (text[i] < '0' || text[i] > '3') return false;
        // Two bits per place, the first place lowest: "01200" becomes 1 << 2 | 2 << 4 = 36. A
        // digit above 3 would spill into the next place, hence the range check.
        code = static_cast<ClueCode>(code | static_cast<unsigned>(text[i] - '0') << (2 * i));
    }
    return true;
}

bool readKey(Lines& lines, BookKey& key, std::string& why) {
    std::string value;
    if (!lines.take("words", value, why)) return false;
    const std::size_t space = value.find(' ');
    if (space == std::string::npos || !parseNumber(std::string_view(value).substr(0, space), key.count) ||
        !parseNumber(std::string_view(value).substr(space + 1), key.words, 16)) {
        return lines.fail("\"words COUNT HASH\" expected", why);
    }
    if (!lines.take("rule", key.rule, why) || !lines.take("try-limit", value, why)) return false;
    if (!parseNumber(value, key.tryLimit) || key.tryLimit < 0) return lines.fail("a try limit expected", why);
    if (!lines.take("hard", value, why)) return false;
    if (value != "yes" && value != "no") return lines.fail("\"hard yes\" or \"hard no\" expected", why);
    key.hard = value == "yes";
    if (!lines.take("knobs", value, why)) return false;
    if (!parseNumber(value, key.knobs, 16)) return lines.fail("a knobs hash expected", why);
    // A book of a weighted search names its weights; one of words alike has no such line.
    if (!lines.nextIs("weights")) return true;
    if (!lines.take("weights", value, why)) return false;
    if (!parseNumber(value, key.weights, 16) || key.weights == 0) return lines.fail("a weights hash expected", why);
    return true;
}

bool readOpening(Lines& lines, Book& book, std::string& why) {
    std::string value;
    if (!lines.take("opening", value, why)) return false;
    std::istringstream fields(value);
    std::string extra;
    if (value.size() < 5 || !(fields >> book.opening >> book.tries >> book.overLimit) || fields >> extra ||
        !isWordText(book.opening) || book.tries < 0 || book.overLimit < 0) {
        return lines.fail("\"opening WORD TRIES OVER\" expected", why);
    }
    return true;
}

// "later MARKS MARKS... WORD": two to kLaterDepth marks, each five digits and a space.
bool readLater(std::string_view line, Book::Later& later) {
    line.remove_prefix(6);
    while (line.size() > 6 && line[5] == ' ' && later.marks.size() < kLaterDepth) {
        ClueCode code = 0;
        if (!parseMarks(line.substr(0, 5), code)) break;
        later.marks.push_back(code);
        line.remove_prefix(6);
    }
    later.word = std::string(line);
    return later.marks.size() >= 2 && isWordText(line);
}

// The second guesses, the later ones, then the line "end", the last before the checksum.
bool readSeconds(Lines& lines, Book& book, std::string& why) {
    for (std::string_view line; lines.next(line);) {
        if (line == "end") return lines.atEnd() || lines.fail("\"end\" is not the last line before the checksum", why);
        if (line.compare(0, 6, "later ") == 0) {
            Book::Later later;
            if (!readLater(line, later)) return lines.fail("\"later MARKS MARKS... WORD\" expected", why);
            if (!book.later.empty() && book.later.back().marks >= later.marks) return lines.fail("marks out of order", why);
            book.later.push_back(std::move(later));
            continue;
        }
        if (!book.later.empty()) return lines.fail("a \"second\" line after the \"later\" ones", why);
        ClueCode code = 0;
        if (line.size() < 18 || line.compare(0, 7, "second ") != 0 || line[12] != ' ' ||
            !parseMarks(std::string_view(line).substr(7, 5), code) || !isWordText(line.substr(13))) {
            return lines.fail("\"second MARKS WORD\" or \"end\" expected", why);
        }
        if (!book.seconds.empty() && book.seconds.back().marks >= code) return lines.fail("marks out of order", why);
        book.seconds.push_back({code, std::string(line.substr(13))});
    }
    return lines.fail("ends before its \"end\" line", why);
}

// ---- Making -------------------------------------------------------------------------

// One opening played out to the end with the search's own choices.
struct Played {
    long long tries = 0;
    long long overLimit = 0;
    long long weightedTries = 0;  // as tries and overLimit, each secret counted by its weight
    long long weightedOver = 0;
    std::vector<Book::Second> seconds;
    bool lost = false;  // some set had no guess to play
};

// The try `guess` costs every secret of `set` after `triesSoFar` tries, and the game it
// ends past the try limit, if it is one.
void tally(const GameModel& model, const std::vector<int>& set, int triesSoFar, int guess, Played& played) {
    const int limit = model.config().tryLimit;
    played.tries += static_cast<long long>(set.size());
    played.weightedTries += model.weightOf(set);
    if (limit > 0 && triesSoFar + 1 > limit && std::binary_search(set.begin(), set.end(), guess)) {
        ++played.overLimit;
        played.weightedOver += model.weight(guess);
    }
}

void playOut(Search& search, const GameModel& model, const std::vector<int>& set, int triesSoFar,
             const Revealed& revealed, int guess, Played& played, const std::atomic<bool>& abandon) {
    if (set.empty() || abandon) return;
    if (guess < 0) guess = search.choose(set, triesSoFar, revealed).guess;
    if (guess < 0) {
        played.lost = true;
        return;
    }
    tally(model, set, triesSoFar, guess, played);
    for (const std::vector<int>& part : search.split(set, guess)) {
        const Revealed next = model.hard() ? model.revealedAfter(revealed, guess, part) : revealed;
        playOut(search, model, part, triesSoFar + 1, next, -1, played, abandon);
        if (triesSoFar == 0 && part.size() > 2) {
            // The choice just played for this part is the cache's; asking again costs nothing.
            const int second = search.choose(part, 1, next).guess;
            played.seconds.push_back({model.code(guess, part.front()), std::string(model.pool().word(second))});
        }
    }
}

// A part left by the opening that the game's search only estimates (larger than its search
// limit) has its second guess found, in the making, by playing out the search's own choice
// and the best kDeepGuesses by one-step score there, each to the end with the game's search
// below it; the best of them goes into the book. The kDeepenedOpenings best openings of the
// first pass are so deepened before the pick. Only in normal mode: a hard game's large sets
// are already decided by playouts of guesses that keep what the clues revealed. Nor for
// weighted words (the tiers): their book keeps the first pass's choices, and with them the
// figures its page and signature are measured at.
constexpr std::size_t kDeepGuesses = 20;
constexpr std::size_t kDeepenedOpenings = 4;

struct Deepened {
    std::size_t opening = 0;  // index into the openings
    std::vector<int> part;
    std::vector<int> guesses;  // the first pass's second guess there, then the best by one-step score
    int best = -1;
    long long tries = 0;  // best's tally less own's, over the part
    long long overLimit = 0;
    long long weightedTries = 0;
    long long weightedOver = 0;
};

// The guesses worth playing out at `deep.part`: the first pass's `own`, then the best by
// one-step score. On the making's own model, so on one thread.
void deepGuesses(const GameModel& model, int own, Deepened& deep) {
    WorkBudget budget;
    budget.startDecision(deep.part.size(), deep.part.size(), model.config().workBudget, 0);
    Ranking ranking(model, budget);
    deep.guesses = {own};
    for (const Scored& s : ranking.rank(deep.part, model.everyGuess(), kDeepGuesses)) {
        if (std::find(deep.guesses.begin(), deep.guesses.end(), s.guess) == deep.guesses.end()) {
            deep.guesses.push_back(s.guess);
        }
    }
}

// Plays out each of `deep.guesses` at its part and keeps the best: fewest games past the try
// limit, then fewest tries (by weight), the first pass's own choice on a tie.
void deepen(Search& search, const GameModel& model, Deepened& deep, const std::atomic<bool>& abandon) {
    const std::vector<int>& guesses = deep.guesses;
    const auto value = [](const Played& p) { return std::tuple(p.lost, p.weightedOver, p.weightedTries); };
    Played own;
    Played best;
    for (std::size_t i = 0; i < guesses.size() && !abandon; ++i) {
        Played p;
        playOut(search, model, deep.part, 1, {}, guesses[i], p, abandon);
        if (i == 0) own = p;
        if (i == 0 || value(p) < value(best)) {
            best = p;
            deep.best = guesses[i];
        }
    }
    deep.tries = best.tries - own.tries;
    deep.overLimit = best.overLimit - own.overLimit;
    deep.weightedTries = best.weightedTries - own.weightedTries;
    deep.weightedOver = best.weightedOver - own.weightedOver;
}

// ---- The wide making ----------------------------------------------------------------

// The openings the wide search plays out again: the first pass's kWideOpenings best, then
// any of the kWideRanked best by one-step score not among them: the first pass, a game's
// search, may rank the wide search's best opening far down.
constexpr std::size_t kWideOpenings = 24;
constexpr std::size_t kWideRanked = 20;
// The wide search's work budget per decision: out of reach at every set of these lists.
constexpr long long kWideWorkBudget = 100'000'000'000;

// One opening played out by the wide search, its guess at every later set kept.
struct WidePlayed {
    Played played;
    std::vector<Book::Later> later;
};

// As playOut, in normal mode, keeping the guesses a book that goes on holds: the second at
// every part of three or more, and at every later set of kLaterPart or more, up to
// kLaterDepth tries down. `marks` holds the marks of the tries so far.
void playOutWide(Search& search, const GameModel& model, const std::vector<int>& set, int triesSoFar, int guess,
                 std::vector<ClueCode>& marks, WidePlayed& wide, const std::atomic<bool>& abandon) {
    if (set.empty() || abandon) return;
    Played& played = wide.played;
    if (guess < 0) guess = search.choose(set, triesSoFar).guess;
    if (guess < 0) {
        played.lost = true;
        return;
    }
    if (triesSoFar == 1 && set.size() > 2) {
        played.seconds.push_back({marks.front(), std::string(model.pool().word(guess))});
    } else if (triesSoFar >= 2 && set.size() >= kLaterPart && marks.size() <= kLaterDepth) {
        wide.later.push_back({marks, std::string(model.pool().word(guess))});
    }
    tally(model, set, triesSoFar, guess, played);
    for (const std::vector<int>& part : search.split(set, guess)) {
        marks.push_back(model.code(guess, part.front()));
        playOutWide(search, model, part, triesSoFar + 1, -1, marks, wide, abandon);
        marks.pop_back();
    }
}

// The second guess the first pass played at `part` of `opening`.
int bookSecond(const GameModel& model, const Played& played, int opening, const std::vector<int>& part) {
    const ClueCode marks = model.code(opening, part.front());
    for (const Book::Second& second : played.seconds) {
        if (second.marks == marks) return model.pool().indexOf(second.word).value_or(-1);
    }
    return -1;
}

// The openings worth playing out: the best `width` by one-step score, the search's own
// opening, and in hard mode the finalists of its playouts, each once, in that order.
std::vector<int> shortlist(const ClueRule& rule, std::span<const std::string> words, const SearchConfig& config,
                           const GameModel& model, const std::vector<int>& whole, int width) {
    WorkBudget budget;
    budget.startDecision(whole.size(), whole.size(), config.workBudget, 0);
    Ranking ranking(model, budget);
    // A width below one still leaves one opening from the ranking.
    const auto count = static_cast<std::size_t>(std::max(width, 1));
    std::vector<int> top = ranking.distinctTop(whole, ranking.rank(whole, model.everyGuess(), knobs::distinctLook(static_cast<int>(count))),
                                               static_cast<int>(count));
    Search own(rule, words, config);
    top.push_back(own.choose(whole).guess);
    if (model.hard()) {
        const std::atomic<bool> running{false};
        for (int g : Playouts(model, ranking, budget, 0, running).finalists(whole, 0, model.everyGuess())) {
            top.push_back(g);
        }
    }
    std::vector<int> distinct;
    // Drops -1, the sign of no guess, and keeps the first place of a repeat. The order matters
    // because makeBook settles ties in favour of the earlier opening.
    for (int g : top) {
        if (g >= 0 && std::find(distinct.begin(), distinct.end(), g) == distinct.end()) distinct.push_back(g);
    }
    return distinct;
}

// The book of a long list: the first pass's best openings (by `order`) and the best by
// one-step score played out again by the wide search, the best kept with its guesses at
// every set below it.
Book wideBook(const ClueRule& rule, std::span<const std::string> words, const SearchConfig& config,
              const GameModel& model, const std::vector<int>& whole, const std::vector<int>& openings,
              const std::vector<std::size_t>& order, std::atomic<int>& done,
              const std::function<void(int, int)>& progress, const std::atomic<bool>& stop) {
    // Indices into `openings`: the shortlist's first entries are the one-step ranking's.
    std::vector<std::size_t> chosen(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(
                                                                        std::min(kWideOpenings, order.size())));
    for (std::size_t i = 0; i < std::min(kWideRanked, openings.size()); ++i) {
        if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) chosen.push_back(i);
    }
    const std::size_t count = chosen.size();
    const int total = done + static_cast<int>(count);
    SearchConfig one = config;
    one.threads = 1;
    one.wideWidth = kWideWidth;
    one.workBudget = kWideWorkBudget;
    std::vector<WidePlayed> played(count);
    std::mutex reporting;
    forEachIndex(count, model.threads(), [&](std::size_t k) {
        if (stop) return;
        Search search(rule, words, one);
        std::vector<ClueCode> marks;
        playOutWide(search, model, whole, 0, openings[chosen[k]], marks, played[k], stop);
        const int finished = ++done;
        if (progress) {
            const std::lock_guard<std::mutex> lock(reporting);
            progress(finished, total);
        }
    });
    if (stop) return {};
    const auto value = [&](std::size_t k) {
        const Played& p = played[k].played;
        return std::tuple(p.lost, p.weightedOver, p.weightedTries);
    };
    std::size_t best = 0;
    for (std::size_t k = 1; k < count; ++k) {
        if (value(k) < value(best)) best = k;
    }
    Book book;
    book.key = bookKeyOf(rule, model.pool(), config);
    book.opening = std::string(model.pool().word(openings[chosen[best]]));
    book.tries = played[best].played.tries;
    book.overLimit = played[best].played.overLimit;
    book.seconds = std::move(played[best].played.seconds);
    book.later = std::move(played[best].later);
    std::sort(book.seconds.begin(), book.seconds.end(),
              [](const Book::Second& a, const Book::Second& b) { return a.marks < b.marks; });
    std::sort(book.later.begin(), book.later.end(),
              [](const Book::Later& a, const Book::Later& b) { return a.marks < b.marks; });
    return book;
}

}  // namespace

BookKey bookKeyOf(const ClueRule& rule, const WordPool& pool, const SearchConfig& config) {
    BookKey key;
    key.words = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < pool.size(); ++i) key.words = mix(key.words, pool.word(static_cast<int>(i)));
    key.count = pool.size();
    key.rule = std::string(rule.name);
    key.tryLimit = config.tryLimit;
    key.hard = config.hard;
    key.knobs = knobsHash();
    const std::vector<long long> weights = integerWeights(config.weights);
    if (!weights.empty()) {
        key.weights = 0xcbf29ce484222325ULL;
        for (const long long w : weights) key.weights = mix(key.weights, std::to_string(w));
        key.weights |= 1;  // never 0, which stands for words alike
    }
    return key;
}

std::string bookMarksText(ClueCode marks) {
    std::string text(5, '0');
    for (unsigned i = 0; i < 5; ++i) text[i] = static_cast<char>('0' + placeState(marks, i));
    return text;
}

std::string bookChecksum(std::string_view contents) {
    // Each step of the hash is a bijection of its state, so a text that differs from
    // another in one byte, wherever it is, always has another checksum.
    const std::uint64_t h = mix(0xcbf29ce484222325ULL, contents);
    std::string text = hex(h);
    return std::string(16 - text.size(), '0') + text;
}

void writeBook(std::ostream& out, const Book& book) {
    const BookKey& key = book.key;
    std::ostringstream text;
    text << kHeader << "\nwords " << key.count << ' ' << hex(key.words) << "\nrule " << key.rule << "\ntry-limit "
         << key.tryLimit << "\nhard " << (key.hard ? "yes" : "no") << "\nknobs " << hex(key.knobs);
    if (key.weights != 0) text << "\nweights " << hex(key.weights);
    text << "\nopening " << book.opening << ' ' << book.tries << ' ' << book.overLimit << '\n';
    for (const Book::Second& second : book.seconds) {
        text << "second " << bookMarksText(second.marks) << ' ' << second.word << '\n';
    }
    for (const Book::Later& later : book.later) {
        text << "later";
        for (const ClueCode marks : later.marks) text << ' ' << bookMarksText(marks);
        text << ' ' << later.word << '\n';
    }
    text << "end\n";
    const std::string contents = text.str();
    out << contents << kChecksumName << bookChecksum(contents) << '\n';
}

bool readBook(std::string_view text, Book& book, std::string& why) {
    book = Book{};
    if (text.size() > kBookByteLimit) {
        why = "larger than " + std::to_string(kBookByteLimit >> 20) + " MiB, the most an opening book may hold";
        return false;
    }
    const std::string_view header = text.substr(0, text.find('\n'));
    if (header != kHeader) {
        const std::string_view family = kHeader.substr(0, kHeader.rfind(' ') + 1);
        why = header.substr(0, family.size()) == family && header.size() < 32
                  ? "an opening book of another format (\"" + std::string(header) + "\", not \"" +
                        std::string(kHeader) + "\"): make it again"
                  : "not an opening book (its first line is not \"" + std::string(kHeader) + "\")";
        return false;
    }
    // The last line is the checksum of everything before it.
    if (text.empty() || text.back() != '\n') {
        why = "damaged: it does not end with its checksum line";
        return false;
    }
    const std::size_t last = text.rfind('\n', text.size() - 2) + 1;  // where the last line starts
    const std::string_view contents = text.substr(0, last);
    const std::string_view checksum = text.substr(last, text.size() - 1 - last);
    if (checksum.substr(0, kChecksumName.size()) != kChecksumName) {
        why = "damaged: it does not end with its checksum line";
        return false;
    }
    if (checksum.substr(kChecksumName.size()) != bookChecksum(contents)) {
        why = "damaged: its checksum does not match its contents";
        return false;
    }
    Lines lines(contents.substr(header.size() + 1));
    return readKey(lines, book.key, why) && readOpening(lines, book, why) && readSeconds(lines, book, why);
}

namespace {

// The wide pass of a book's making, when there is one (wideBook): reached only through
// makeWideBook, so that a program that makes books of two guesses alone (the page's module)
// carries none of it.
using WidePass = Book (*)(const ClueRule&, std::span<const std::string>, const SearchConfig&, const GameModel&,
                          const std::vector<int>&, const std::vector<int>&, const std::vector<std::size_t>&,
                          std::atomic<int>&, const std::function<void(int, int)>&, const std::atomic<bool>&);

Book makeBookWith(const ClueRule& rule, std::span<const std::string> words, SearchConfig config, int width,
                  const std::function<void(int, int)>& progress, const std::atomic<bool>* abandon, WidePass widePass) {
    const std::atomic<bool> kept{false};
    const std::atomic<bool>& stop = abandon != nullptr ? *abandon : kept;
    const GameModel model(rule, words, config);
    std::vector<int> whole(model.pool().size());
    std::iota(whole.begin(), whole.end(), 0);
    const std::vector<int> openings = shortlist(rule, words, config, model, whole, width);
    if (stop) return {};
    const int total = static_cast<int>(openings.size());
    std::vector<Played> played(openings.size());
    // Each opening on its own thread with a search of its own: the sets below an opening
    // are small, and a search of one thread plays them out best.
    SearchConfig one = config;
    one.threads = 1;
    one.workBudget = config.workBudget * kBookWorkFactor;
    std::atomic<int> done{0};
    std::mutex reporting;
    forEachIndex(openings.size(), model.threads(), [&](std::size_t i) {
        if (stop) return;
        Search search(rule, words, one);
        playOut(search, model, whole, 0, {}, openings[i], played[i], stop);
        const int finished = ++done;
        if (progress) {
            const std::lock_guard<std::mutex> lock(reporting);
            progress(finished, total);
        }
    });
    if (stop) return {};
    const auto value = [&](std::size_t i) {
        return std::tuple(played[i].lost, played[i].weightedOver, played[i].weightedTries);
    };
    std::vector<std::size_t> order(openings.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return value(a) < value(b); });
    if (widePass != nullptr && !model.hard() && !model.weighted()) {
        return widePass(rule, words, config, model, whole, openings, order, done, progress, stop);
    }
    std::vector<Deepened> deeps;
    if (!model.hard() && !model.weighted()) {
        for (std::size_t k = 0; k < std::min(kDeepenedOpenings, order.size()); ++k) {
            const std::size_t i = order[k];
            if (played[i].lost) continue;
            for (std::vector<int>& part : model.split(whole, openings[i])) {
                if (part.size() <= knobs::kSearchLimit) continue;
                Deepened deep;
                deep.opening = i;
                deep.part = std::move(part);
                deepGuesses(model, bookSecond(model, played[i], openings[i], deep.part), deep);
                deeps.push_back(std::move(deep));
            }
        }
    }
    forEachIndex(deeps.size(), model.threads(), [&](std::size_t d) {
        if (stop) return;
        Search search(rule, words, one);
        deepen(search, model, deeps[d], stop);
    });
    if (stop) return {};
    for (const Deepened& deep : deeps) {
        Played& p = played[deep.opening];
        p.tries += deep.tries;
        p.overLimit += deep.overLimit;
        p.weightedTries += deep.weightedTries;
        p.weightedOver += deep.weightedOver;
        const ClueCode marks = model.code(openings[deep.opening], deep.part.front());
        for (Book::Second& second : p.seconds) {
            if (second.marks == marks && deep.best >= 0) second.word = std::string(model.pool().word(deep.best));
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < openings.size(); ++i) {
        if (value(i) < value(best)) best = i;
    }
    Book book;
    book.key = bookKeyOf(rule, model.pool(), config);
    book.opening = std::string(model.pool().word(openings[best]));
    book.tries = played[best].tries;
    book.overLimit = played[best].overLimit;
    book.seconds = std::move(played[best].seconds);
    std::sort(book.seconds.begin(), book.seconds.end(),
              [](const Book::Second& a, const Book::Second& b) { return a.marks < b.marks; });
    return book;
}

}  // namespace

Book makeBook(const ClueRule& rule, std::span<const std::string> words, SearchConfig config, int width,
              const std::function<void(int, int)>& progress, const std::atomic<bool>* abandon) {
    return makeBookWith(rule, words, std::move(config), width, progress, abandon, nullptr);
}

Book makeWideBook(const ClueRule& rule, std::span<const std::string> words, SearchConfig config, int width,
                  const std::function<void(int, int)>& progress, const std::atomic<bool>* abandon) {
    return makeBookWith(rule, words, std::move(config), width, progress, abandon, &wideBook);
}

}  // namespace glimra
