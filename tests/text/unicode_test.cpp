// The Unicode layer: strict UTF-8, NFC against the standard's own test data, simple case
// mapping and the letter and mark categories.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "text/unicode.h"
#include "text/utf8.h"

namespace glimra {
namespace {

// Most tests here are tables: each row pairs an input with the result it must give, and a loop
// runs the functions over the rows, so a new case is one new row. Two checks go over the whole
// code space instead: the UTF-8 round trip, and NFC for code points that the standard's data does
// not list. That data is read from a file named by an environment variable, and its test is
// skipped when the variable is unset or the file does not open. The tests share no state, so their
// order does not matter.
struct Utf8Case {
    std::string bytes;
    std::optional<std::u32string> decoded;  // nullopt: refused
};

TEST(Utf8, DecodesWellFormedAndRefusesTheRest) {
    // Accepted rows sit on the limits of each length: C2 80 gives (2 << 6) + 0 = U+0080 and DF BF
    // gives (31 << 6) + 63 = U+07FF. Some literals are split, as in "\xC3" "a", because a hex
    // escape takes every hex digit after it and would swallow the a.
    const std::vector<Utf8Case> cases = {
        {"", U""},
        {"word", U"word"},
        {"\xC2\x80\xDF\xBF", U"\u0080\u07FF"},                // the ends of two bytes
        {"\xE0\xA0\x80\xEF\xBF\xBF", U"\u0800\uFFFF"},        // of three
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", U"\U00010000\U0010FFFF"},  // of four
        {"\xED\x9F\xBF\xEE\x80\x80", U"\uD7FF\uE000"},        // either side of the surrogates
        {"k\xC3\xB6nig \xD0\xB6\xE2\x82\xAC\xF0\x9F\x98\x80", U"k\u00F6nig \u0436\u20AC\U0001F600"},
        {"\xC0\xAF", std::nullopt},              // overlong '/'
        {"\xC1\xBF", std::nullopt},              // overlong U+007F
        {"\xE0\x9F\xBF", std::nullopt},          // overlong U+07FF
        {"\xF0\x8F\xBF\xBF", std::nullopt},      // overlong U+FFFF
        {"\xED\xA0\x80", std::nullopt},          // U+D800
        {"\xED\xBF\xBF", std::nullopt},          // U+DFFF
        {"\xF4\x90\x80\x80", std::nullopt},      // U+110000
        {"\xF5\x80\x80\x80", std::nullopt},      // a lead byte of no scalar value
        {"\xFF", std::nullopt},
        {"\xC3", std::nullopt},                  // truncated, two bytes
        {"\xE2\x82", std::nullopt},              // three
        {"word\xF0\x9F\x98", std::nullopt},      // four, at the end
        {"\xC3" "a", std::nullopt},              // a lead byte followed by no continuation
        {"\xE2\x82" "a", std::nullopt},
        {"\x80", std::nullopt},                  // stray continuation bytes
        {"a\xBF" "b", std::nullopt},
        {"\xC3\xA9\xA9", std::nullopt},          // one continuation too many
    };
    for (const Utf8Case& test : cases) {
        // PrintToString escapes the bytes, so a malformed row can still be read in the failure
        // message.
        SCOPED_TRACE(testing::PrintToString(test.bytes));
        EXPECT_EQ(decodeUtf8(test.bytes), test.decoded);
        // Only accepted rows are encoded again. A scalar value has just one well-formed UTF-8
        // form, so the very same bytes must come back.
        if (test.decoded) {
            EXPECT_EQ(encodeUtf8(*test.decoded), test.bytes);
        }
    }
}

TEST(Utf8, EveryScalarValueMakesTheRoundTrip) {
    // One string of 0x110000 - 0x800 = 1,112,064 code points, so the decoder must also step
    // correctly from each sequence to the next.
    std::u32string all;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are left out: the encoder writes them as U+FFFD, so they could not come back.
        if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
    }
    const std::string bytes = encodeUtf8(all);
    EXPECT_EQ(decodeUtf8(bytes), all);
}

TEST(Utf8, ValuesNoUtf8HoldsAreWrittenAsTheReplacementCharacter) {
    for (const char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        // Starts non-empty to show that appendUtf8 adds to the string and keeps what it held.
        std::string out = "a";
        appendUtf8(out, c);
        EXPECT_EQ(out, "a\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Latin1, EveryByteIsItsOwnCodePoint) {
    // The length 7 is given on both sides because the text holds a NUL; without it both would end
    // after the five characters of "König" and the last two bytes would go untested.
    EXPECT_EQ(decodeLatin1(std::string_view("K\xF6nig\0\xFF", 7)), std::u32string(U"K\u00F6nig\0\u00FF", 7));
    EXPECT_EQ(decodeLatin1(""), U"");
}

struct NfcCase {
    const char* what;
    std::u32string input;
    std::u32string nfc;
};

TEST(Nfc, ComposesOrdersAndExcludes) {
    // Order matters before composing: in D, U+0307, U+0323 the dot below has the lower combining
    // class (220 against 230), so it moves first and joins D as U+1E0C, leaving U+0307. U+0305 and
    // U+0301 share class 230, so they keep their order and the first blocks the second from
    // reaching the a.
    const std::vector<NfcCase> cases = {
        {"empty", U"", U""},
        {"already composed", U"k\u00F6nig \u0436\u0451", U"k\u00F6nig \u0436\u0451"},
        {"a base and its mark", U"e\u0301", U"\u00E9"},
        {"marks of two classes put in order", U"D\u0307\u0323", U"\u1E0C\u0307"},
        {"a mark blocked by one of its class", U"a\u0305\u0301", U"a\u0305\u0301"},
        {"a decomposed letter composed again", U"\u1E0A\u0323", U"\u1E0C\u0307"},
        {"Hangul jamo L V T", U"\u1100\u1161\u11A8", U"\uAC01"},
        {"Hangul LV syllable and T", U"\uAC00\u11A8", U"\uAC01"},
        {"Hangul LVT syllable as it is", U"\uAC01", U"\uAC01"},
        {"an excluded composition stays apart", U"\u0958", U"\u0915\u093C"},
        {"... and is not formed", U"\u0915\u093C", U"\u0915\u093C"},
        {"a singleton (Angstrom sign)", U"\u212B", U"\u00C5"},
        {"a singleton (Ohm sign)", U"\u2126", U"\u03A9"},
        {"a non-starter decomposition", U"\u0344", U"\u0308\u0301"},
        {"a text that begins with a mark", U"\u0301e\u0301", U"\u0301\u00E9"},
        {"a mark joins the nearer starter", U"ae\u0301", U"a\u00E9"},
    };
    for (const NfcCase& test : cases) {
        EXPECT_EQ(toNfc(test.input), test.nfc) << test.what;
    }
}

// The columns of a line of NormalizationTest.txt, each a string of code points.
std::optional<std::vector<std::u32string>> columnsOf(const std::string& line) {
    std::vector<std::u32string> columns;
    // With no '#', find gives npos and substr keeps the whole line.
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string field;
    // The size is tested first, so reading stops after the fifth field and whatever follows it is
    // ignored.
    while (columns.size() < 5 && std::getline(fields, field, ';')) {
        std::u32string column;
        std::istringstream codes(field);
        std::string code;
        while (codes >> code) column.push_back(static_cast<char32_t>(std::stoul(code, nullptr, 16)));
        columns.push_back(column);
    }
    // Too few fields gives nullopt, which the caller turns into a failure that ends its test.
    if (columns.size() != 5) return std::nullopt;
    return columns;
}

// Each code point is followed by a space, as in "1E0C 307 "; the "changes under NFC" message
// relies on that space as its separator.
std::string hex(const std::u32string& text) {
    std::ostringstream out;
    out << std::hex << std::uppercase;
    for (const char32_t c : text) out << static_cast<unsigned>(c) << ' ';
    return out.str();
}

// Every line of every part: c2 == NFC(c1) == NFC(c2) == NFC(c3) and c4 == NFC(c4) ==
// NFC(c5); then every code point that part 1 does not list is its own NFC.
TEST(Nfc, AgreesWithTheStandardsTestData) {
    const char* path = std::getenv("GLIMRA_NORMALIZATION_TEST");
    if (path == nullptr) GTEST_SKIP() << "GLIMRA_NORMALIZATION_TEST is not set (ctest sets it)";
    std::ifstream file(path);
    if (!file) {
        GTEST_SKIP() << path << " is absent: NormalizationTest.txt.bz2 (Debian's unicode-data, "
                     << "/usr/share/unicode) was not found when the tests ran";
    }
    // One counter for each '@' heading met so far, so the part being read is size() - 1.
    std::vector<int> linesOfPart;
    std::unordered_set<char32_t> listed;
    int failures = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '@') {
            linesOfPart.push_back(0);
            continue;
        }
        const auto columns = columnsOf(line);
        // This has to stop the test: the lines below dereference columns and call
        // linesOfPart.back(), which is undefined on an empty vector.
        ASSERT_TRUE(columns.has_value() && !linesOfPart.empty()) << "a line unlike the others: " << line;
        const auto& c = *columns;
        // Size 2 means part 1, whose first column is a single code point, so its first element is
        // enough.
        if (linesOfPart.size() == 2) listed.insert(c[0][0]);
        ++linesOfPart.back();
        const bool right = toNfc(c[0]) == c[1] && toNfc(c[1]) == c[1] && toNfc(c[2]) == c[1] &&
                           toNfc(c[3]) == c[3] && toNfc(c[4]) == c[3];
        // The count rises for every wrong line, but only the first 20 are printed, so a broken
        // table does not flood the output.
        if (!right && ++failures <= 20) {
            ADD_FAILURE() << line << "\n  NFC(c1) = " << hex(toNfc(c[0])) << "\n  NFC(c3) = " << hex(toNfc(c[2]))
                          << "\n  NFC(c5) = " << hex(toNfc(c[4]));
        }
    }
    // Fatal, because the summary at the end indexes parts 0 to 3.
    ASSERT_EQ(linesOfPart.size(), 4U) << "parts 0 to 3";
    for (const int lines : linesOfPart) EXPECT_GT(lines, 0);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not scalar values, and the listed code points were already checked
        // against their own lines.
        if ((c >= 0xD800 && c <= 0xDFFF) || listed.count(c) != 0) continue;
        const std::u32string alone(1, c);
        if (toNfc(alone) != alone && ++failures <= 20) ADD_FAILURE() << "U+" << hex(alone) << "changes under NFC";
    }
    // Catches failures past the 20 printed, from both loops.
    EXPECT_EQ(failures, 0);
    std::cout << "NormalizationTest: parts 0-3 " << linesOfPart[0] << " + " << linesOfPart[1] << " + "
              << linesOfPart[2] << " + " << linesOfPart[3] << " lines, " << failures << " failures\n";
}

struct CaseRow {
    char32_t c;
    char32_t lower;
    char32_t upper;
};

TEST(Case, SimpleMappingsOnly) {
    // A character without a simple mapping must come back unchanged. Mappings need not reverse:
    // final sigma U+03C2 rises to U+03A3, which lowers to U+03C3.
    const std::vector<CaseRow> rows = {
        {U'A', U'a', U'A'},
        {U'z', U'z', U'Z'},
        {U'1', U'1', U'1'},
        {U'\u00C9', U'\u00E9', U'\u00C9'},  // É
        {U'\u00E9', U'\u00E9', U'\u00C9'},
        {U'\u0401', U'\u0451', U'\u0401'},  // Ё
        {U'\u0451', U'\u0451', U'\u0401'},
        {U'\u03A3', U'\u03C3', U'\u03A3'},  // capital sigma lowers to the medial sigma
        {U'\u03C3', U'\u03C3', U'\u03A3'},
        {U'\u03C2', U'\u03C2', U'\u03A3'},  // final sigma
        {U'\u00DF', U'\u00DF', U'\u00DF'},  // sharp s: its upper case is two letters, not simple
        {U'\u0130', U'i', U'\u0130'},       // I with dot above
        {U'i', U'i', U'I'},                 // no Turkish dotted capital
        {U'\u0131', U'\u0131', U'I'},       // dotless i
        {U'\u01C5', U'\u01C6', U'\u01C4'},  // a titlecase letter, Dž
        {U'\u05D0', U'\u05D0', U'\u05D0'},  // alef: a letter with no case
        {U'\U00010400', U'\U00010428', U'\U00010400'},  // Deseret, beyond the BMP
    };
    for (const CaseRow& row : rows) {
        EXPECT_EQ(simpleLowercase(row.c), row.lower) << std::hex << static_cast<unsigned>(row.c);
        EXPECT_EQ(simpleUppercase(row.c), row.upper) << std::hex << static_cast<unsigned>(row.c);
    }
}

TEST(Categories, LettersAndMarksOfSeveralScripts) {
    // U+AC00 and U+D7A3 are the first and last Hangul syllables; U+D7A4, just past them, is among
    // the non-letters below.
    for (const char32_t c : {U'a', U'Z', U'\u00E9', U'\u0142', U'\u0436', U'\u03B1', U'\u05D0', U'\u0628',
                             U'\u0915', U'\u4E2D', U'\uAC00', U'\uD7A3', U'\u01C5', U'\u02B0', U'\U0001D400',
                             U'\U00020000'}) {
        EXPECT_TRUE(isLetter(c)) << std::hex << static_cast<unsigned>(c);
        EXPECT_FALSE(isMark(c)) << std::hex << static_cast<unsigned>(c);
    }
    // Covers the three kinds of mark: nonspacing (U+0301), spacing (U+093F) and enclosing
    // (U+20DD), with U+E0100 from beyond the BMP.
    for (const char32_t c : {U'\u0301', U'\u093F', U'\u20DD', U'\u05B0', U'\U000E0100'}) {
        EXPECT_TRUE(isMark(c)) << std::hex << static_cast<unsigned>(c);
        EXPECT_FALSE(isLetter(c)) << std::hex << static_cast<unsigned>(c);
    }
    // Neither letter nor mark: digits of two scripts, punctuation, a space, a currency sign,
    // private use, unassigned values and NUL.
    for (const char32_t c : {U'1', U'\u0663', U'!', U' ', U'-', U'\u00BF', U'\u20AC', U'\uE000', U'\uD7A4',
                             U'\U0010FFFF', char32_t{0}}) {
        EXPECT_FALSE(isLetter(c)) << std::hex << static_cast<unsigned>(c);
        EXPECT_FALSE(isMark(c)) << std::hex << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace glimra
