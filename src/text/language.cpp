/*
 * Reads a language's data file into a Language, and reduces words to five lower-case letters by
 * its rules. Parsing takes two passes: each line is checked and stored on its own, then the file
 * as a whole, because keys may come in any order and a fold may stand before the letters it refers
 * to. The first failure puts its message in the caller's string and ends the parse. The second
 * pass also sorts the folds, which the binary search used in folding words depends on.
 */
#include "text/language.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "text/unicode.h"
#include "text/utf8.h"

namespace glimra {
namespace {

constexpr std::size_t kWordLetters = 5;

// The carriage return counts as blank because lines are split at '\n' alone, so a file with CRLF
// line ends reads the same.
bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r'; }

std::u32string_view trimmed(std::u32string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The blank-separated tokens of `text`.
std::vector<std::u32string_view> tokens(std::u32string_view text) {
    // The tokens are views into the caller's characters and are valid only as long as those are.
    std::vector<std::u32string_view> out;
    while (true) {
        text = trimmed(text);
        if (text.empty()) return out;
        std::size_t end = 0;
        while (end < text.size() && !isBlank(text[end])) ++end;
        // The trimmed text starts with a non-blank, so `end` is at least 1 and each round shortens
        // the text.
        out.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// `c` in UTF-8 between quotes, for a message.
std::string quoted(char32_t c) {
    std::string out(1, '"');
    appendUtf8(out, c);
    out.push_back('"');
    return out;
}

// A code such as es, nb or pt-BR: two or three lower-case letters, then maybe a region.
bool isLanguageCode(std::u32string_view code) {
    const auto lower = [](char32_t c) { return c >= U'a' && c <= U'z'; };
    const auto upper = [](char32_t c) { return c >= U'A' && c <= U'Z'; };
    const std::size_t dash = code.find(U'-');
    // Without a dash `dash` is npos, and substr then takes the whole code. In pt-BR the dash is at
    // 2, giving pt and BR; "pt-" leaves an empty region and is refused below.
    const std::u32string_view language = code.substr(0, dash);
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), lower)) {
        return false;
    }
    if (dash == std::u32string_view::npos) return true;
    const std::u32string_view region = code.substr(dash + 1);
    return region.size() == 2 && std::all_of(region.begin(), region.end(), upper);
}

// The keys a file may hold; those before kRepeatable at most once each.
enum Key : std::size_t {
    Code,
    Name,
    English,
    Package,
    List,
    Encoding,
    Capitals,
    Letters,
    Fold,
    Keyboard,
    kKeys
};
// Keys are compared with this by their order, so one that may repeat has to stand at Fold or after
// it in the enum.
constexpr std::size_t kRepeatable = Fold;
// In the order of the enum: a name's index here is cast straight to its Key.
constexpr std::array<std::u32string_view, kKeys> kKeyNames = {U"code", U"name",     U"english",  U"package",
                                                              U"list", U"encoding", U"capitals", U"letters",
                                                              U"fold", U"keyboard"};

// What the line-by-line pass keeps for the checks that need the whole file.
struct Lines {
    std::array<std::size_t, kKeys> first{};  // the line of each key's first use, 0 when absent
    std::vector<std::size_t> foldLines;      // in file order, as the folds were read
    std::vector<std::size_t> keyboardLines;  // one a row
};

// Good for one parse: the Language is moved out at the end and the line numbers are not reset. It
// writes to the caller's string by reference, so it must not outlive that string.
class Parser {
  public:
    explicit Parser(std::string& why) : why_(why) {}

    std::optional<Language> parse(std::string_view text) {
        std::size_t number = 0;
        // The `<=` lets text that ends in a newline yield one last empty line, which is skipped
        // like any other. For "a\nb" (size 3) the lines end at 1 and 3, and `start` goes 0, 2, 4,
        // which stops the loop. Empty text is one empty line, and is then refused for its missing
        // keys.
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            if (!line(++number, text.substr(start, end - start))) return std::nullopt;
            start = end + 1;
        }
        if (!whole()) return std::nullopt;
        return std::move(language_);
    }

  private:
    // Returns false so that a check can report and give up in one return statement.
    bool fail(std::size_t line, const std::string& problem) {
        why_ = "line " + std::to_string(line) + ": " + problem;
        return false;
    }

    bool line(std::size_t number, std::string_view raw) {
        // The whole line is decoded before the comment is cut off, so bytes that are not UTF-8 are
        // refused even in a comment.
        const std::optional<std::u32string> decoded = decodeUtf8(raw);
        if (!decoded) return fail(number, "not UTF-8");
        std::u32string_view content = *decoded;
        // A '#' starts a comment wherever it stands, inside a value too, so no value can contain
        // one.
        content = trimmed(content.substr(0, content.find(U'#')));
        if (content.empty()) return true;
        std::size_t keyEnd = 0;
        while (keyEnd < content.size() && !isBlank(content[keyEnd])) ++keyEnd;
        const std::u32string_view keyName = content.substr(0, keyEnd);
        const std::u32string_view value = trimmed(content.substr(keyEnd));
        const auto found = std::find(kKeyNames.begin(), kKeyNames.end(), keyName);
        if (found == kKeyNames.end()) return fail(number, "unknown key \"" + encodeUtf8(keyName) + "\"");
        const auto key = static_cast<Key>(found - kKeyNames.begin());
        const std::string name = encodeUtf8(keyName);
        if (key < kRepeatable && lines_.first[key] != 0) {
            return fail(number,
                        name + " given twice (first on line " + std::to_string(lines_.first[key]) + ")");
        }
        // Zero can mean "absent" because parse() counts lines from 1. A repeated fold or keyboard
        // keeps its first line here, while their own lists hold the line of each use.
        if (lines_.first[key] == 0) lines_.first[key] = number;
        if (value.empty()) return fail(number, name + " needs a value");
        const std::vector<std::u32string_view> words = tokens(value);
        const auto one = [&](std::string_view what) {
            return words.size() == 1 || fail(number, name + " needs " + std::string(what));
        };
        switch (key) {
            case Code:
                if (!isLanguageCode(value))
                    return fail(number, "code needs a language code such as es or pt-BR");
                language_.code = encodeUtf8(value);
                return true;
            case Name:
                language_.name = encodeUtf8(value);
                return true;
            case English:
                language_.englishName = encodeUtf8(value);
                return true;
            case Package:
                if (words.size() != 2) return fail(number, "package needs a package name and its version");
                language_.package = encodeUtf8(words[0]);
                language_.version = encodeUtf8(words[1]);
                return true;
            case List:
                if (!one("one path")) return false;
                if (value.front() != U'/')
                    return fail(number, "list needs the list's absolute path in its package");
                language_.list = encodeUtf8(value);
                return true;
            case Encoding:
                if (value == U"utf-8") {
                    language_.encoding = Language::Encoding::Utf8;
                } else if (value == U"latin-1") {
                    language_.encoding = Language::Encoding::Latin1;
                } else {
                    return fail(number, "encoding needs utf-8 or latin-1");
                }
                return true;
            case Capitals:
                if (value != U"drop" && value != U"keep") return fail(number, "capitals needs drop or keep");
                language_.keepCapitalised = value == U"keep";
                return true;
            case Letters:
                if (!one("the letters written together")) return false;
                // This copies the letters, as it must: `value` is a view into `decoded`, which is
                // gone when this call returns.
                language_.letters = value;
                return true;
            case Fold:
                // Sizes are in code points and nothing is composed here, so a letter written as n
                // plus a separate U+0303 counts as two and is refused.
                if (words.size() != 2 || words[0].size() != 1 || words[1].size() != 1) {
                    return fail(number, "fold needs two letters");
                }
                // The fold and its line number are added together, so the same index finds both
                // when folds() needs a line for its message.
                language_.folds.emplace_back(words[0][0], words[1][0]);
                lines_.foldLines.push_back(number);
                return true;
            case Keyboard:
                if (!one("the row's letters written together")) return false;
                language_.keyboard.emplace_back(value);
                lines_.keyboardLines.push_back(number);
                return true;
            case kKeys:
                break;
        }
        return true;
    }

    bool isLetterOf(char32_t c) const { return language_.letters.find(c) != std::u32string::npos; }

    // Only fold may be absent, as a language may need none. alphabet() runs first because the
    // other two checks test their letters against `letters`.
    bool whole() {
        for (std::size_t key = 0; key < kKeys; ++key) {
            if (key != Fold && lines_.first[key] == 0) {
                why_ = "no " + encodeUtf8(kKeyNames[key]) + " line";
                return false;
            }
        }
        return alphabet() && folds() && keyboard();
    }

    bool alphabet() {
        const std::size_t at = lines_.first[Letters];
        const std::u32string& letters = language_.letters;
        if (letters.size() > kMaxLetters) {
            return fail(at, "letters holds " + std::to_string(letters.size()) + " letters, more than " +
                                std::to_string(kMaxLetters));
        }
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const char32_t c = letters[i];
            if (!isLetter(c) || simpleLowercase(c) != c) {
                return fail(at, "letters holds " + quoted(c) + ", which is not a lower-case letter");
            }
            // Looking only further on is enough: a pair of equal letters is found when its first
            // one is reached.
            if (letters.find(c, i + 1) != std::u32string::npos) {
                return fail(at, "letters holds " + quoted(c) + " twice");
            }
        }
        return true;
    }

    bool folds() {
        std::vector<std::pair<char32_t, char32_t>>& folds = language_.folds;
        for (std::size_t i = 0; i < folds.size(); ++i) {
            const auto [from, to] = folds[i];
            const std::size_t at = lines_.foldLines[i];
            std::string pair = quoted(from);
            pair.append(" to ").append(quoted(to));
            if (!isLetter(from) || simpleLowercase(from) != from) {
                return fail(at, "fold " + pair + ": the first is not a lower-case letter");
            }
            if (from == to) return fail(at, "fold " + pair + ": a letter folds to itself");
            // With the first letter outside `letters` and the second inside, the result of a fold
            // is never itself folded. One lookup per letter is therefore enough, and the order of
            // the folds in the file does not matter.
            if (isLetterOf(from)) return fail(at, "fold " + pair + ": the first is in letters, so it stays");
            if (!isLetterOf(to)) return fail(at, "fold " + pair + ": the second is not in letters");
            for (std::size_t j = 0; j < i; ++j) {
                if (folds[j].first == from) {
                    return fail(at, "fold " + pair + ": " + quoted(from) + " folds already on line " +
                                        std::to_string(lines_.foldLines[j]));
                }
            }
        }
        // Sorting has to wait until here, since it breaks the match by index between the folds and
        // foldLines that the messages above use. No first letter occurs twice by now, so a search
        // finds at most one fold.
        std::sort(folds.begin(), folds.end());
        return true;
    }

    bool keyboard() {
        // Collects the keys of all rows, so a letter repeated on another row is caught as well as
        // one repeated in its own.
        std::u32string seen;
        for (std::size_t row = 0; row < language_.keyboard.size(); ++row) {
            const std::size_t at = lines_.keyboardLines[row];
            for (const char32_t c : language_.keyboard[row]) {
                if (!isLetterOf(c)) return fail(at, "keyboard key " + quoted(c) + " is not in letters");
                if (seen.find(c) != std::u32string::npos) {
                    return fail(at, "keyboard has " + quoted(c) + " twice");
                }
                seen.push_back(c);
            }
        }
        // The loop above shows that each key is a letter and none occurs twice; this one shows
        // that no letter is left out. With letters abc, the rows ab and c pass, while ab alone
        // fails for c, reported at the letters line because no keyboard line is to blame.
        for (const char32_t c : language_.letters) {
            if (seen.find(c) == std::u32string::npos) {
                return fail(lines_.first[Letters], "letter " + quoted(c) + " is on no keyboard row");
            }
        }
        return true;
    }

    std::string& why_;
    Language language_;
    Lines lines_;
};

// `text` (already NFC) lowered and folded in place; false unless it is five letters.
bool foldInPlace(std::u32string& text, const Language* language) {
    // Checking the length once is enough, since lowering and folding each replace one code point
    // by one. On false the text may be partly changed, and the callers then discard it.
    if (text.size() != kWordLetters) return false;
    for (char32_t& c : text) {
        // Lowering comes before the fold because folds start from lower-case letters only: with a
        // fold from é to e, É becomes é and then e. The other way round, É would miss its fold.
        c = simpleLowercase(c);
        if (language != nullptr) {
            const auto& folds = language->folds;
            const auto fold =
                std::lower_bound(folds.begin(), folds.end(), c,
                                 [](const auto& entry, char32_t key) { return entry.first < key; });
            if (fold != folds.end() && fold->first == c) c = fold->second;
        }
        // Refuses digits, hyphens, apostrophes and the like, which lowering and folding leave as
        // they are.
        if (!isLetter(c)) return false;
    }
    return true;
}

}  // namespace

// `why` is written only on failure, so after a success it still holds what the caller had in it.
std::optional<Language> parseLanguage(std::string_view text, std::string& why) {
    return Parser(why).parse(text);
}

// Composing first makes the count of five one of letters: "école" typed with a separate accent is
// six code points and becomes five. A letter outside the language's alphabet that has no fold is
// kept, which listWord refuses.
std::optional<std::u32string> foldWord(std::u32string_view word, const Language* language) {
    std::u32string text = toNfc(word);
    if (!foldInPlace(text, language)) return std::nullopt;
    return text;
}

std::optional<std::u32string> listWord(std::u32string_view entry, const Language& language) {
    std::u32string text = toNfc(entry);
    const auto capital = [](char32_t c) { return simpleLowercase(c) != c; };
    // Where capitals are kept (German nouns), only the first letter may be one: an entry
    // with a capital further on is an acronym or a brand (NSDAP, MySQL), no word.
    const auto from = language.keepCapitalised && !text.empty() ? text.begin() + 1 : text.begin();
    // This has to look at the text before foldInPlace lowers it. With capitals kept, "Hunde"
    // passes, as the search starts at its second letter, and becomes "hunde"; with capitals
    // dropped the H refuses it. An empty entry is searched from begin(), finds nothing, and fails
    // the length check next.
    if (std::any_of(from, text.end(), capital)) return std::nullopt;
    if (!foldInPlace(text, &language)) return std::nullopt;
    // Checked after folding, so an entry with a foreign accent is still taken when a fold brings
    // it into the alphabet.
    const bool inAlphabet = std::all_of(text.begin(), text.end(), [&](char32_t c) {
        return language.letters.find(c) != std::u32string::npos;
    });
    if (!inAlphabet) return std::nullopt;
    return text;
}

}  // namespace glimra
