// The languages: their data files read and checked, words folded as each language reads
// them, glimra-wordlist over a raw list, and the shipped files and lists as the tool
// writes them.
#include "text/language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "text/utf8.h"

namespace glimra {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runProgramWith;
using testing::TempDir;

// A small language: five letters, one kept apart (ñ), two marks folded.
const std::string kGood =
    "# A test language.\n"
    "code xx-YY\n"
    "name Prueba   # its own name\n"
    "english Test language\n"
    "package wtest 1:2.0-3\n"
    "list /usr/share/dict/test\n"
    "encoding latin-1\n"
    "capitals keep\n"
    "letters aeñor\n"
    "fold é e\n"
    "fold á a\n"
    "\n"
    "keyboard ore\n"
    "keyboard añ\n";

Language parsed(const std::string& text) {
    std::string why;
    std::optional<Language> language = parseLanguage(text, why);
    EXPECT_TRUE(language) << why;
    return language.value_or(Language{});
}

TEST(LanguageFile, ReadsEveryKey) {
    const Language language = parsed(kGood);
    EXPECT_EQ(language.code, "xx-YY");
    EXPECT_EQ(language.name, "Prueba");
    EXPECT_EQ(language.englishName, "Test language");
    EXPECT_EQ(language.package, "wtest");
    EXPECT_EQ(language.version, "1:2.0-3");
    EXPECT_EQ(language.list, "/usr/share/dict/test");
    EXPECT_EQ(language.encoding, Language::Encoding::Latin1);
    EXPECT_TRUE(language.keepCapitalised);
    EXPECT_EQ(language.letters, U"aeñor");
    const std::vector<std::pair<char32_t, char32_t>> folds = {{U'á', U'a'}, {U'é', U'e'}};  // sorted
    EXPECT_EQ(language.folds, folds);
    EXPECT_EQ(language.keyboard, (std::vector<std::u32string>{U"ore", U"añ"}));
}

// kGood with line `line` (1-based) replaced by `text` ("" removes it, several lines may
// stand in its place).
std::string replacing(int line, const std::string& text) {
    std::istringstream in(kGood);
    std::string out;
    std::string current;
    for (int number = 1; std::getline(in, current); ++number) {
        if (number != line) {
            out += current + "\n";
        } else if (!text.empty()) {
            out += text + "\n";
        }
    }
    return out;
}

struct BadFile {
    std::string text;
    std::string why;  // the error, which names the line
};

TEST(LanguageFile, RefusesEachFaultNamingItsLine) {
    const std::vector<BadFile> cases = {
        {replacing(3, "nmae Prueba"), "line 3: unknown key \"nmae\""},
        {replacing(3, "name Prueba\nname Otra"), "line 4: name given twice (first on line 3)"},
        {replacing(3, "name"), "line 3: name needs a value"},
        {replacing(3, ""), "no name line"},
        {replacing(2, "code spanish"), "line 2: code needs a language code such as es or pt-BR"},
        {replacing(5, "package wtest"), "line 5: package needs a package name and its version"},
        {replacing(6, "list usr/share/dict/test"),
         "line 6: list needs the list's absolute path in its package"},
        {replacing(7, "encoding ascii"), "line 7: encoding needs utf-8 or latin-1"},
        {replacing(8, "capitals some"), "line 8: capitals needs drop or keep"},
        {replacing(9, "letters aeñor\xff"), "line 9: not UTF-8"},
        {replacing(9, "letters aeñoR"), "line 9: letters holds \"R\", which is not a lower-case letter"},
        {replacing(9, "letters aeñoa"), "line 9: letters holds \"a\" twice"},
        {replacing(9, "letters " + std::string(65, 'a')), "line 9: letters holds 65 letters, more than 64"},
        {replacing(9, "letters ae ñor"), "line 9: letters needs the letters written together"},
        {replacing(10, "fold é"), "line 10: fold needs two letters"},
        {replacing(10, "fold é ee"), "line 10: fold needs two letters"},
        {replacing(10, "fold o o"), "line 10: fold \"o\" to \"o\": a letter folds to itself"},
        {replacing(10, "fold é x"), "line 10: fold \"é\" to \"x\": the second is not in letters"},
        {replacing(10, "fold ñ n"), "line 10: fold \"ñ\" to \"n\": the first is in letters, so it stays"},
        {replacing(10, "fold É e"), "line 10: fold \"É\" to \"e\": the first is not a lower-case letter"},
        {replacing(10, "fold 1 e"), "line 10: fold \"1\" to \"e\": the first is not a lower-case letter"},
        {replacing(11, "fold é a"), "line 11: fold \"é\" to \"a\": \"é\" folds already on line 10"},
        {replacing(13, "keyboard orex"), "line 13: keyboard key \"x\" is not in letters"},
        {replacing(14, "keyboard aña"), "line 14: keyboard has \"a\" twice"},
        {replacing(14, "keyboard a"), "line 9: letter \"ñ\" is on no keyboard row"},
        {replacing(13, "keyboard orañ\nkeyboard"), "line 14: keyboard needs a value"},
    };
    for (const BadFile& bad : cases) {
        std::string why;
        EXPECT_FALSE(parseLanguage(bad.text, why)) << bad.text;
        EXPECT_EQ(why, bad.why) << bad.text;
    }
}

// A language of the shipped ones, by its code.
Language shipped(const std::string& code) {
    return parsed(readFile(std::string(GLIMRA_SOURCE_DIR) + "/languages/" + code + ".txt"));
}

struct FoldCase {
    std::string language;  // "" for none: case folded only
    std::u32string typed;
    std::optional<std::u32string> word;   // as foldWord reads it
    std::optional<std::u32string> entry;  // as listWord takes it from a list
};

TEST(Folding, EachLanguageReadsWordsAsItsFileSays) {
    const std::vector<FoldCase> cases = {
        {"es", U"ÁRBOL", U"arbol", std::nullopt},  // the accent folds; a capital in a list is a name
        {"es", U"árbol", U"arbol", U"arbol"},
        {"es", U"añejos", std::nullopt, std::nullopt},  // six letters
        {"es", U"niño", std::nullopt, std::nullopt},
        {"es", U"añada", U"añada", U"añada"},  // ñ stays
        {"es", U"pingüe", std::nullopt, std::nullopt},
        {"es", U"güira", U"guira", U"guira"},
        {"de", U"Straße", std::nullopt, std::nullopt},  // six letters
        {"de", U"Fleiß", U"fleiß", U"fleiß"},           // ß stays, the noun's capital is folded
        {"de", U"Bühne", U"bühne", U"bühne"},
        {"de", U"BÜHNE", U"bühne", std::nullopt},  // typed in capitals is fine; in a list, an acronym
        {"de", U"MySQL", U"mysql", std::nullopt},
        {"de", U"Cafés", U"cafes", U"cafes"},
        {"de", U"Señor", U"señor", std::nullopt},  // ñ is no German letter
        {"fr", U"leçon", U"lecon", U"lecon"},
        {"fr", U"s'aime", std::nullopt, std::nullopt},  // an apostrophe is no letter
        {"fr", U"à-coup", std::nullopt, std::nullopt},
        {"fr", U"e\u0301le\u0300ve", U"eleve", U"eleve"},    // decomposed marks compose, then fold
        {"", U"E\u0301LE\u0300VE", U"élève", std::nullopt},  // no language: case only
        {"", U"abc1d", std::nullopt, std::nullopt},
        {"", U"abcde\u0331", std::nullopt, std::nullopt},  // a mark with nothing to compose with
        {"bg", U"СЛОВО", U"слово", std::nullopt},
        {"bg", U"слово", U"слово", U"слово"},
        {"bg", U"slovo", U"slovo", std::nullopt},  // Latin letters are no Bulgarian letters
        {"uk", U"ҐАНОК", U"ґанок", std::nullopt},
        {"uk", U"з'їсти", std::nullopt, std::nullopt},
        {"pl", U"ŻÓŁWI", U"żółwi", std::nullopt},
        {"pl", U"wideo", U"wideo", U"wideo"},
        {"pl", U"video", U"video", std::nullopt},  // v is no Polish letter
        {"sv", U"armé", std::nullopt, std::nullopt},
        {"sv", U"armén", U"armen", U"armen"},
        {"sv", U"säger", U"säger", U"säger"},
    };
    for (const FoldCase& c : cases) {
        const std::string what = c.language + " " + encodeUtf8(c.typed);
        if (c.language.empty()) {
            EXPECT_EQ(foldWord(c.typed, nullptr), c.word) << what;
            continue;
        }
        const Language language = shipped(c.language);
        EXPECT_EQ(foldWord(c.typed, &language), c.word) << what;
        EXPECT_EQ(listWord(c.typed, language), c.entry) << what;
    }
}

// glimra-wordlist over the raw list `list` with the language file `language`.
testing::RunResult makeList(const std::string& language, const std::string& list,
                            const std::vector<std::string>& extra = {}) {
    const TempDir dir;
    dir.writeFile("language.txt", language);
    dir.writeFile("raw.txt", list);
    std::vector<std::string> args = {"language.txt", "raw.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgramWith(GLIMRA_WORDLIST_EXE, args, dir.path(), "");
}

TEST(Wordlist, ReadsALatin1ListAsLatin1AndWritesUtf8SortedOnce) {
    // ñ and é as single Latin-1 bytes; sorted by code point, so ñ after r.
    const testing::RunResult result = makeList(kGood,
                                               "orare\nAre\xf1o\naerea\n\xe1"
                                               "erea\narena\n\nre\xe9\xf1o\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "aerea\nareño\norare\nreeño\n");  // arena: n is no letter of it
    EXPECT_EQ(result.err, "glimra-wordlist: xx-YY: 7 entries read, 4 words kept\n");
}

TEST(Wordlist, RefusesBadUsageAndBadFilesWithOneLine) {
    std::string utf8 = kGood;
    utf8.replace(utf8.find("latin-1"), 7, "utf-8");
    const testing::RunResult badList = makeList(utf8, "arena\nare\xf1o\n");
    EXPECT_EQ(badList.exitCode, 1);
    EXPECT_EQ(badList.out, "");
    EXPECT_EQ(badList.err, "glimra-wordlist: raw.txt: line 2: not valid UTF-8\n");

    const testing::RunResult badLanguage = makeList(replacing(10, "fold é"), "arena\n");
    EXPECT_EQ(badLanguage.exitCode, 1);
    EXPECT_EQ(badLanguage.err, "glimra-wordlist: language.txt: line 10: fold needs two letters\n");

    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"third.txt"}}) {
        const testing::RunResult usage = makeList(kGood, "arena\n", extra);
        EXPECT_EQ(usage.exitCode, 2) << extra[0];
        EXPECT_EQ(usage.out, "");
        EXPECT_NE(usage.err.find("Usage: glimra-wordlist"), std::string::npos) << usage.err;
    }
    const testing::RunResult help = runProgramWith(GLIMRA_WORDLIST_EXE, {"--help"}, ".", "");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: glimra-wordlist", 0), 0U);
}

TEST(Wordlist, ReadsStandardInputWithoutAList) {
    const TempDir dir;
    dir.writeFile("language.txt", kGood);
    const testing::RunResult result =
        runProgramWith(GLIMRA_WORDLIST_EXE, {"language.txt"}, dir.path(), "orare\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "orare\n");
}

// Every language file parses, is named by its code, and its list (English's: the shipped
// dictionary.txt) is what glimra-wordlist writes: words that listWord takes unchanged,
// sorted by code point, each once. A list edited by hand into anything else fails here.
TEST(ShippedLanguages, EveryFileParsesAndEveryListIsTheToolsOutput) {
    const fs::path root = fs::path(GLIMRA_SOURCE_DIR);
    std::vector<std::string> codes;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "languages")) {
        if (entry.is_directory()) {
            EXPECT_TRUE(fs::exists(entry.path().string() + ".txt"))
                << entry.path() << " has no language file";
            continue;
        }
        ASSERT_EQ(entry.path().extension(), ".txt") << entry.path();
        codes.push_back(entry.path().stem().string());
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes.size(), 16U);
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const Language language = shipped(code);
        EXPECT_EQ(language.code, code);
        const fs::path list =
            code == "en" ? root / "dictionary.txt" : root / "languages" / code / "dictionary.txt";
        if (code != "en") {
            EXPECT_NE(readFile((root / "languages" / code / "COPYRIGHT.txt").string())
                          .find(language.package + ", version " + language.version),
                      std::string::npos);
        }
        const std::string text = readFile(list.string());
        ASSERT_FALSE(text.empty()) << list;
        ASSERT_EQ(text.back(), '\n') << list;
        std::u32string previous;
        std::size_t line = 0;
        for (std::size_t start = 0; start < text.size(); ++line) {
            const std::size_t end = text.find('\n', start);
            const std::optional<std::u32string> word =
                decodeUtf8(std::string_view(text).substr(start, end - start));
            start = end + 1;
            ASSERT_TRUE(word) << list << " line " << line + 1 << " is not UTF-8";
            ASSERT_EQ(listWord(*word, language), *word)
                << list << " line " << line + 1 << ": " << encodeUtf8(*word);
            ASSERT_LT(previous, *word) << list << " line " << line + 1 << ": not sorted, or twice";
            previous = *word;
        }
        EXPECT_GT(line, 2000U) << list;
    }
}

}  // namespace
}  // namespace glimra
