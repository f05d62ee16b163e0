// glimra-assist run as a player would run it: lines on standard input, the answers on
// standard output. The marks typed are worked out by the test's own reference, so every
// game is played against a secret the program never sees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "reference.h"
#include "process.h"
#include "assist/session.h"
#include "harness/constants.h"

namespace {

using namespace glimra::testing;
using Args = std::vector<std::string>;

const std::string kExe = GLIMRA_ASSIST_EXE;

// Words with repeated letters and many shared ones, so that games take several tries.
const std::vector<std::string> kWords = {"there", "where", "three", "sheer", "shire", "shore",
                                         "chore", "spore", "store", "stare", "share", "shake",
                                         "snake", "eerie", "geese", "speed", "abide", "erase"};

// The file as a player might have it: capitals, a repeat, a token of another length.
const std::string kDictionaryFile =
    "THERE where three sheer shire Shore chore spore store\nstare share shake snake eerie geese\n"
    "speed abide erase there shores\n";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The word of the last "Recommended: " line, "" when there is none.
std::string lastRecommendation(const std::string& out) {
    const std::size_t at = out.rfind("Recommended: ");
    if (at == std::string::npos) return "";
    return out.substr(at + 13, 5);
}

class Assist : public ::testing::Test {
  protected:
    // The user's cache folder is left alone: no run of these tests reads or writes a book there.
    void SetUp() override {
        setenv("GLIMRA_BOOK_CACHE", "off", 1);
        dir.writeFile("dictionary.txt", kDictionaryFile);
    }

    RunResult run(const std::string& input, const Args& args = {}) const {
        RunResult result = runProgramWith(kExe, args, dir.path(), input, 60);
        EXPECT_FALSE(result.timedOut);
        return result;
    }
    std::string out(const std::string& input, const Args& args = {}) const {
        const RunResult result = run(input, args);
        EXPECT_EQ(result.exitCode, 0) << input;
        EXPECT_EQ(result.err, "") << input;
        return result.out;
    }

    // The lines that play `secret` to the end after `input`, typing the marks of each
    // recommendation, one run of the program per try.
    std::string gameFor(const std::string& secret, const Args& args = {}, std::string input = "") const {
        for (int tries = 0; tries < 12; ++tries) {
            const std::string word = lastRecommendation(out(input, args));
            if (word.empty()) break;
            const std::string marks = referenceMarks(word, secret);
            input += marks + "\n";
            if (marks == "ggggg") return input;
        }
        ADD_FAILURE() << "no end to the game of " << secret;
        return input;
    }

    // The lines of the first game of the dictionary's order that `wanted` accepts.
    template <typename Wanted>
    std::vector<std::string> someGame(Wanted wanted, const Args& args = {}) const {
        for (const std::string& secret : kWords) {
            std::vector<std::string> typed = linesOf(gameFor(secret, args));
            if (wanted(typed)) return typed;
        }
        ADD_FAILURE() << "no such game";
        return {};
    }

    TempDir dir;
};

// The candidates after the plays (word, marks) so far, by the reference.
std::vector<std::string> fitting(const std::vector<std::pair<std::string, std::string>>& plays) {
    std::vector<std::string> left;
    for (const std::string& w : kWords) {
        if (std::all_of(plays.begin(), plays.end(),
                        [&](const auto& p) { return referenceMarks(p.first, w) == p.second; })) {
            left.push_back(w);
        }
    }
    return left;
}

// The line that shows the candidates: the first ten, and how many more.
std::string countLine(const std::vector<std::string>& candidates) {
    std::string line =
        std::to_string(candidates.size()) + (candidates.size() == 1 ? " candidate:" : " candidates:");
    for (std::size_t k = 0; k < candidates.size() && k < 10; ++k) line += " " + candidates[k];
    if (candidates.size() > 10)
        line += " and " + std::to_string(candidates.size() - 10) + " more (list shows them all)";
    return line;
}

TEST_F(Assist, EverySecretIsSolvedWithinSixTriesAndEachStepNarrowsExactly) {
    const std::string start = out("");
    EXPECT_EQ(linesOf(start).at(0).rfind("glimra-assist: 18 words from dictionary.txt.", 0), 0u) << start;
    for (const std::string& secret : kWords) {
        const std::string input = gameFor(secret);
        const std::string output = out(input);
        const std::vector<std::string> typed = linesOf(input);
        ASSERT_LE(typed.size(), 6u) << secret;
        // Before each try the candidates shown are exactly the words that fit every mark so far.
        std::vector<std::pair<std::string, std::string>> plays;
        const std::vector<std::string> lines = linesOf(output);
        std::size_t shown = 0;
        for (const std::string& line : lines) {
            if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])) || shown >= typed.size())
                continue;
            EXPECT_EQ(line, countLine(fitting(plays))) << secret;
            const std::string recommended = lastRecommendation(out(input.substr(0, 6 * shown)));
            plays.emplace_back(recommended, typed[shown]);
            ++shown;
        }
        EXPECT_EQ(shown, typed.size()) << output;
        // The win shows the whole board, each word with the marks it got, then the count.
        std::string board;
        for (const auto& [word, marks] : plays) {
            board.append("  ").append(word).append(" ").append(marks).append("\n");
        }
        std::string tries = std::to_string(typed.size()) + (typed.size() == 1 ? " try." : " tries.");
        std::string expected = out(input.substr(0, input.size() - 6));
        expected.append(board).append("Solved in ").append(tries).append("\n");
        EXPECT_EQ(output, expected + start.substr(start.find("New game.\n")));
    }
}

TEST_F(Assist, UndoTakesBackOneLineAndNewStartsAgain) {
    const std::string start = out("");
    const std::string report = start.substr(start.find("New game.\n") + 10);
    const std::vector<std::string> typed = someGame([](const auto& t) { return t.size() >= 3; });
    ASSERT_GE(typed.size(), 3u);
    const std::string first = typed[0] + "\n", second = typed[1] + "\n";
    const std::string afterFirst = out(first);
    const std::string afterSecond = out(first + second);
    const std::string firstWord = lastRecommendation(start), secondWord = lastRecommendation(afterFirst);

    EXPECT_EQ(out("undo\n"), start + "Nothing to undo: the game is at its start.\n");
    EXPECT_EQ(out(first + "undo\n"), afterFirst + "Undone: " + firstWord + " " + typed[0] + "\n" + report);
    EXPECT_EQ(out(first + second + "undo\nundo\n"),
              afterSecond + "Undone: " + secondWord + " " + typed[1] + "\n" +
                  afterFirst.substr(start.size()) + "Undone: " + firstWord + " " + typed[0] + "\n" + report);
    // Typed again after undo, a line gives what it gave the first time.
    EXPECT_EQ(out(first + "undo\n" + first + second),
              out(first + "undo\n") + afterSecond.substr(start.size()));
    EXPECT_EQ(out(first + "new\n"), afterFirst + "New game.\n" + report);
    EXPECT_EQ(out(first + second + "new\n" + first),
              afterSecond + "New game.\n" + afterFirst.substr(start.find("New game.\n") + 10));
}

TEST_F(Assist, AnotherWordPlayedNarrowsByItsOwnMarks) {
    // crate is not in the dictionary, speed is but is not the first recommendation.
    const std::string start = out("");
    for (const std::string played : {"crate", "speed"}) {
        ASSERT_NE(lastRecommendation(start), played);
        const std::string marks = referenceMarks(played, "shore");
        std::string typed = played;
        typed[0] = static_cast<char>(typed[0] - 'a' + 'A');  // the player may type capitals
        typed.append(" ").append(marks).append("\n");
        const std::vector<std::string> lines = linesOf(out(typed));
        ASSERT_EQ(lines.size(), linesOf(start).size() + 3);
        std::string row = "  ";
        row.append(played).append(" ").append(marks);
        EXPECT_EQ(lines[lines.size() - 3], row);  // the board, in lower case
        EXPECT_EQ(lines[lines.size() - 2], countLine(fitting({{played, marks}}))) << played;
    }
}

// Each bad line answers with one error line and leaves the game as if it had not been typed.
TEST_F(Assist, BadLinesChangeNothing) {
    const std::vector<std::string> typed = someGame([](const auto& t) { return t.size() >= 2; });
    ASSERT_GE(typed.size(), 2u);
    const std::string first = typed[0] + "\n", rest = typed[1] + "\n";
    const std::string before = out(first);
    const std::string without = out(first + rest);
    const std::vector<std::string> bad = {
        "hello",         // no command, no pattern
        "gy?..",         // a bad mark
        "shores g....",  // not a five-letter word
        "where",         // a word without marks
        "eerie .y...",   // no secret makes a grey e before a yellow e
        "s a y",         // too much
        "zzzzz g....",   // possible marks, but no word of the dictionary fits them
        std::string(glimra::kLongestLine + 1, 'g'),  // longer than a line may be, read and dropped whole
        std::string(3 * glimra::kLongestLine, 'x') + " " + typed[1],
    };
    for (const std::string& line : bad) {
        std::string input = first;
        input.append(line).append("\n").append(rest);
        const std::string with = out(input);
        ASSERT_EQ(with.substr(0, before.size()), before) << line;
        const std::size_t end = with.find('\n', before.size());
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(with.substr(before.size(), 7), "Error: ") << line;
        EXPECT_EQ(with.substr(end + 1), without.substr(before.size())) << line;
    }
    EXPECT_NE(out(first + "zzzzz g....\n")
                  .find("Error: no word of the dictionary fits all the clues so far; "
                        "check the last pattern, or type undo\n"),
              std::string::npos);
    EXPECT_EQ(out(first + "\n   \n" + rest), without);  // blank lines are ignored
}

TEST_F(Assist, EndOfInputAnywhereEndsTheSessionQuietly) {
    const std::string input = gameFor("share", {}, "list\n") + "undo\nhelp\n" + gameFor("abide").substr(0, 3);
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        const RunResult result = run(input.substr(0, cut));
        EXPECT_EQ(result.exitCode, 0) << cut;
        EXPECT_EQ(result.err, "") << cut;
        EXPECT_EQ(result.out.rfind("glimra-assist: ", 0), 0u) << cut;
    }
    const RunResult quit = run("quit\n" + input);
    EXPECT_EQ(quit.exitCode, 0);
    EXPECT_EQ(quit.out, out(""));
}

// What a play reveals: the green letters by place, and the copies of each letter its
// greens and yellows show.
struct Kept {
    char green[5] = {};
    std::map<char, int> least;
    void add(const std::string& word, const std::string& marks) {
        std::map<char, int> shown;
        for (int i = 0; i < 5; ++i) {
            if (marks[i] == 'g') green[i] = word[i];
            if (marks[i] != '.') ++shown[word[i]];
        }
        for (const auto& [c, n] : shown) least[c] = std::max(least[c], n);
    }
    bool keptBy(const std::string& word) const {
        for (int i = 0; i < 5; ++i) {
            if (green[i] != 0 && word[i] != green[i]) return false;
        }
        for (const auto& [c, n] : least) {
            if (std::count(word.begin(), word.end(), c) < n) return false;
        }
        return true;
    }
};

TEST_F(Assist, HardModeRecommendationsKeepTheCluesAndWordsThatBreakThemAreRefused) {
    const Args hard = {"--hard"};
    EXPECT_NE(out("", hard).find("Hard mode"), std::string::npos);
    for (const std::string& secret : kWords) {
        const std::vector<std::string> typed = linesOf(gameFor(secret, hard));
        Kept kept;
        std::string input;
        for (const std::string& marks : typed) {
            const std::string word = lastRecommendation(out(input, hard));
            EXPECT_TRUE(kept.keptBy(word)) << secret << ": " << word << " after " << input;
            kept.add(word, marks);
            input += marks + "\n";
        }
    }
    // Once a letter is revealed, a word that drops it is refused.
    const std::vector<std::string> typed =
        someGame([](const auto& t) { return t.size() >= 2 && t[0] != "....."; }, hard);
    ASSERT_GE(typed.size(), 2u);
    ASSERT_NE(typed[0], ".....");
    const std::string first = typed[0] + "\n";
    const std::string before = out(first, hard);
    const std::string with = out(first + "zzzzz .....\n" + typed[1] + "\n", hard);
    ASSERT_EQ(with.substr(0, before.size()), before);
    EXPECT_EQ(with.substr(before.size(), 31), "Error: hard mode refuses zzzzz ");
    EXPECT_EQ(with.substr(with.find('\n', before.size()) + 1),
              out(first + typed[1] + "\n", hard).substr(before.size()));
    // Without hard mode the same word is taken.
    EXPECT_EQ(out(first + "zzzzz .....\n").find("Error"), std::string::npos);
}

TEST_F(Assist, OptionsAndDictionaryProblems) {
    const RunResult help = run("", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: glimra-assist [--language CODE] [--dictionary FILE]", 0), 0u);
    for (const std::string part :
         {"--hard", "--memory MB", "--threads N", "--verbose", "--version", "g green", "undo", "refused",
          "quit"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    for (const Args& args : std::vector<Args>{{"--bogus"},
                                              {"--memory"},
                                              {"--memory", "lots"},
                                              {"--threads", "-1"},
                                              {"--dictionary"},
                                              {"--hard=yes"},
                                              {"--verbose=1"},
                                              {"--version=1"},
                                              {"extra"}}) {
        const RunResult bad = run("", args);
        EXPECT_EQ(bad.exitCode, 2) << args[0];
        EXPECT_EQ(bad.out, "") << args[0];
        EXPECT_NE(bad.err.find("Usage: glimra-assist"), std::string::npos) << args[0];
    }
    dir.writeFile("none.txt", "a bb cccccc\n");
    // One byte over the limit, a word before it: refused all the same.
    dir.writeFile("large.txt", "crane\n" + std::string(glimra::kDictionaryByteLimit - 5, 'x'));
    const std::string tooLarge = ": larger than 64 MiB, the most a dictionary may hold\n";
    const std::vector<std::pair<Args, std::string>> problems = {
        {{"--dictionary", "missing.txt"}, "glimra-assist: missing.txt: No such file or directory\n"},
        {{"--dictionary=none.txt"}, "glimra-assist: none.txt: holds no five-letter word\n"},
        {{"--dictionary", "."}, "glimra-assist: .: is a directory\n"},
        {{"--dictionary", "large.txt"}, "glimra-assist: large.txt" + tooLarge},
        {{"--dictionary", "/dev/zero"}, "glimra-assist: /dev/zero: not a regular file\n"},
    };
    for (const auto& [args, err] : problems) {
        const RunResult result = run("", args);
        EXPECT_EQ(result.exitCode, 2) << err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, err);
    }
    const TempDir empty;
    const RunResult missing = runProgramWith(kExe, {}, empty.path(), "");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "glimra-assist: dictionary.txt: No such file or directory\n");
}

// The tier files beside dictionary.txt are read unless --dictionary names one list;
// --tiers names the lists, by commas or one argument each. A later tier's words are
// candidates from the first try, after the likelier ones.
TEST_F(Assist, TiersBesideTheDictionaryOrNamedAreOnlyReadWithoutDictionary) {
    dir.writeFile("dictionary-large.txt", "tarot THREE\n");
    dir.writeFile("rare.txt", "toast\n");
    EXPECT_NE(out("").find("\n19 candidates: "), std::string::npos);
    EXPECT_NE(out("jumpe .....\n").find("  jumpe .....\n1 candidate: tarot\n"), std::string::npos);
    EXPECT_NE(out("jumpe .....\n", {"--dictionary", "dictionary.txt"}).find("Error: no word of the dictionary"),
              std::string::npos);
    for (const Args& args : std::vector<Args>{{"--tiers", "dictionary.txt,dictionary-large.txt,rare.txt"},
                                              {"--tiers", "dictionary.txt", "dictionary-large.txt", "rare.txt"}}) {
        const std::string output = out("jumpe .....\ntarot gy.yg\n", args);
        EXPECT_NE(output.find("\n20 candidates: "), std::string::npos) << output;
        EXPECT_NE(output.find("  jumpe .....\n  tarot gy.yg\n1 candidate: toast\n"), std::string::npos) << output;
    }
    for (const Args& args : std::vector<Args>{{"--tiers"}, {"--tiers", "a,,b"}, {"--dictionary", "x", "--tiers", "y"}}) {
        const RunResult bad = run("", args);
        EXPECT_EQ(bad.exitCode, 2) << args.back();
        EXPECT_NE(bad.err.find("Usage: glimra-assist"), std::string::npos) << args.back();
    }
}

// A FIFO or a device named as any list or book is refused, before it is opened, with the
// same status as a file that cannot be read: a FIFO nobody writes would block the open.
TEST_F(Assist, ListsAndBooksThatAreNotRegularFilesAreRefusedUnopened) {
    ASSERT_EQ(::mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
    const std::vector<std::pair<Args, std::string>> refused = {
        {{"--dictionary", "fifo"}, "glimra-assist: fifo: not a regular file\n"},
        {{"--tiers", "dictionary.txt,fifo"}, "glimra-assist: fifo: not a regular file\n"},
        {{"--book", "fifo"}, "glimra-assist: --book: fifo: not a regular file\n"},
        {{"--book", "/dev/null"}, "glimra-assist: --book: /dev/null: not a regular file\n"},
        {{"--book", "/dev/zero"}, "glimra-assist: --book: /dev/zero: not a regular file\n"},
        {{"--book", "."}, "glimra-assist: --book: .: is a directory\n"},
    };
    for (const auto& [args, err] : refused) {
        const RunResult result = runProgramWith(kExe, args, dir.path(), "", 10);
        EXPECT_FALSE(result.timedOut) << err;
        EXPECT_EQ(result.exitCode, 2) << err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, err);
    }
    // A book larger than any book is not read past its limit.
    dir.writeFile("large.txt", "glimra opening book 2\n" + std::string(1 << 20, '\n'));
    EXPECT_EQ(run("", {"--book", "large.txt"}).err,
              "glimra-assist: --book: large.txt: larger than 1 MiB, the most an opening book may hold\n");
}

// The shipped hard-mode book with one second guess changed (to one hard mode refuses after
// the opening's marks) is damage, named as such: not taken, never "made for another list".
TEST_F(Assist, AnEditedBookIsNamedAsDamageAndNotUsed) {
    const std::string source = std::filesystem::path(GLIMRA_DICTIONARY).parent_path().string();
    std::string book = readFile(source + "/book-assist-hard.txt");
    const std::size_t at = book.find("second 20000 dorms\n");
    ASSERT_NE(at, std::string::npos);
    book.replace(at + 13, 5, "crane");
    // Found at reading, before the book meets a list: the fixture's small list will do.
    dir.writeFile("edited.txt", book);
    const RunResult named = run("splat y....\n", {"--hard", "--book", "edited.txt"});
    EXPECT_EQ(named.exitCode, 2);
    EXPECT_EQ(named.out, "");
    EXPECT_EQ(named.err, "glimra-assist: --book: edited.txt: damaged: its checksum does not match its contents\n");
    // Beside the dictionary: left aside with one line, and the search chooses for itself.
    dir.writeFile("book-assist-hard.txt", book);
    const RunResult beside = run("splat y....\n", {"--hard"});
    EXPECT_EQ(beside.exitCode, 0);
    EXPECT_EQ(beside.err, "glimra-assist: book-assist-hard.txt: damaged: its checksum does not match its contents; "
                          "the book is not used\n");
    EXPECT_NE(beside.out.find("Recommended: "), std::string::npos) << beside.out;
}

// --make-book writes a fresh file and renames it over the one named only when that is a
// regular file or absent: a link, a FIFO or a directory there is refused before the making,
// and a link planted at any name beside it is never written through.
TEST_F(Assist, MakeBookReplacesOnlyARegularFile) {
    dir.writeFile("victim.txt", "keep\n");
    const std::string at = dir.path() + "/";
    ASSERT_EQ(::symlink("victim.txt", (at + "link.txt").c_str()), 0);
    ASSERT_EQ(::mkfifo((at + "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(at + "folder");
    for (auto [name, why] : std::vector<std::pair<std::string, std::string>>{
             {"link.txt", "is a symbolic link"}, {"fifo", "not a regular file"}, {"folder", "is a directory"}}) {
        const RunResult result = runProgramWith(kExe, {"--make-book", name}, dir.path(), "", 10);
        EXPECT_EQ(result.exitCode, 2) << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_EQ(result.err, "glimra-assist: --make-book: " + name + ": cannot be written: " + why.append("\n"));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(at + "link.txt"));
    EXPECT_TRUE(std::filesystem::is_fifo(at + "fifo"));
    // Over an old book, with a link planted at the name a plain writer would have used.
    dir.writeFile("book.txt", "old\n");
    ASSERT_EQ(::symlink("victim.txt", (at + "book.txt.new").c_str()), 0);
    const RunResult made = run("", {"--make-book", "book.txt"});
    EXPECT_EQ(made.exitCode, 0);
    EXPECT_EQ(made.err, "");
    EXPECT_EQ(made.out.rfind("glimra-assist: book written to book.txt: opens with ", 0), 0u) << made.out;
    EXPECT_EQ(readFile(at + "victim.txt"), "keep\n");
    EXPECT_EQ(readFile(at + "book.txt").rfind("glimra opening book 2\n", 0), 0u);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>({"book.txt", "book.txt.new", "dictionary.txt", "fifo", "folder",
                                               "link.txt", "victim.txt"}));
    // And the book made is taken.
    const RunResult used = run("", {"--book", "book.txt"});
    EXPECT_EQ(used.exitCode, 0);
    EXPECT_EQ(used.err, "");
}

// The greeting names the file read; a token of megabytes in it is skipped like any long one.
TEST_F(Assist, GreetingNamesTheDictionaryRead) {
    const std::string start = out("");
    dir.writeFile("words.txt",
                  std::string(4 << 20, 'x') + "\n" + kDictionaryFile + std::string(4 << 20, 'y'));
    const std::string shipped = "glimra-assist: 18 words from dictionary.txt.";
    const std::string named = "glimra-assist: 18 words from words.txt.";
    const std::string other = out("", {"--dictionary", "words.txt"});
    ASSERT_EQ(start.rfind(shipped, 0), 0u) << start;
    ASSERT_EQ(other.rfind(named, 0), 0u) << other;
    EXPECT_EQ(other.substr(named.size()), start.substr(shipped.size()));
}

// Entries that are not five letters (digits, an apostrophe, escape codes a terminal would
// obey) are left out of the words, said once with their count, and never shown.
TEST_F(Assist, EntriesThatAreNotLettersAreLeftOutAndCounted) {
    dir.writeFile("codes.txt", "\x1b[31m crane abc's 12345 SLATE\n");
    const std::string said = out("list\n", {"--dictionary", "codes.txt"});
    EXPECT_EQ(said.substr(0, said.find("New game.")),
              "glimra-assist: 2 words from codes.txt. After each word you play, type the marks the game showed "
              "(g green, y yellow, . grey); help shows more.\n(3 entries of the word list left out: a word is five "
              "letters.)\n");
    EXPECT_NE(said.find("2 candidates:\n  crane slate\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos);
    EXPECT_EQ(out("").find("left out"), std::string::npos);  // none in a list of words only
    dir.writeFile("none.txt", "\x1b[31m 12345\n");
    const RunResult none = run("", {"--dictionary", "none.txt"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.err, "glimra-assist: none.txt: holds no word of five letters (the words are read as UTF-8)\n");
}

// --memory bounds the words too: a list whose words alone take more is refused at once.
TEST_F(Assist, AListWhoseWordsAloneExceedTheMemoryIsRefused) {
    std::string many;
    for (int n = 0; n < 30000; ++n) {
        for (int k = 0, rest = n; k < 5; ++k, rest /= 26) many += static_cast<char>('a' + rest % 26);
        many += '\n';
    }
    dir.writeFile("many.txt", many);
    const RunResult refused = run("", {"--dictionary", "many.txt", "--memory", "1"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("glimra-assist: the 30000 words take ", 0), 0u) << refused.err;
    const std::string tail = " MB, more than the 1 MB the session may use (--memory)\n";
    ASSERT_GT(refused.err.size(), tail.size());
    EXPECT_EQ(refused.err.substr(refused.err.size() - tail.size()), tail);
    EXPECT_EQ(run("quit\n", {"--memory", "1"}).exitCode, 0);  // the fixture's few words fit
}

// The version is the project's, as CMake states it.
TEST_F(Assist, VersionIsTheProjectVersion) {
    const RunResult version = run("", {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, std::string("glimra-assist ") + GLIMRA_PROJECT_VERSION + "\n");
}

TEST_F(Assist, WriteErrorEndsWithOneLineAndStatusOne) {
    const std::string command =
        "cd '" + dir.path() + "' && printf 'list\\n' | '" + kExe + "' > /dev/full 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(dir.path() + "/err.txt"), "glimra-assist: write error: No space left on device\n");
}

// On the first 1500 words of the shipped dictionary, enough for the search to split its
// passes across threads: a game, a list and an undo read the same on one thread as on many.
TEST_F(Assist, OutputIsTheSameForAnyNumberOfThreads) {
    std::istringstream shipped(readFile(GLIMRA_DICTIONARY));
    std::vector<std::string> words;
    for (std::string w; words.size() < 1500 && shipped >> w;) words.push_back(w);
    ASSERT_EQ(words.size(), 1500u);
    dir.writeDictionary(words);
    const Args one = {"--threads", "1"}, many = {"--threads", "8"};
    const std::string input = gameFor(words[700], one) + "crane y....\nlist\nundo\n";
    EXPECT_EQ(out(input, many), out(input, one));
}

// With little memory the search chooses some words by a rougher measure: only --verbose
// says so, in a player's words, and nothing else changes.
TEST_F(Assist, VerboseSaysWhatTheBudgetsChangedInPlainWords) {
    dir.writeFile("dictionary.txt", readFile(GLIMRA_DICTIONARY));
    const std::string input = "crane .yg..\nundo\nslate g....\n";
    const Args small = {"--memory", "1"}, verbose = {"--memory", "1", "--verbose"};
    const std::string quiet = out(input, small), told = out(input, verbose);
    std::string rest;  // what --verbose writes, less its notes
    int notes = 0;
    for (const std::string& line : linesOf(told)) {
        if (line.rfind('(', 0) == 0) {
            ++notes;
            EXPECT_EQ(line.back(), ')') << line;
            for (const std::string jargon : {"budget", "one-step", "cache", "table", "search"}) {
                EXPECT_EQ(line.find(jargon), std::string::npos) << line;
            }
        } else {
            rest += line + "\n";
        }
    }
    EXPECT_GE(notes, 1) << told;
    EXPECT_EQ(rest, quiet);
    for (const std::string& line : linesOf(quiet)) EXPECT_NE(line.rfind('(', 0), 0u) << line;
}

TEST_F(Assist, SelfPlayFindsEveryWordOfTheShippedDictionaryWithinSixTries) {
    const RunResult result =
        runProgramWith(GLIMRA_SELFPLAY_EXE, {"--dictionary", GLIMRA_DICTIONARY}, dir.path(), "", 600);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\nnot found: 0\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\ngames over six: 0\n"), std::string::npos) << result.out;
}

// A list with no book beside it, and the cache folder in the test's own folder.
class BookCache : public Assist {
  protected:
    void SetUp() override {
        Assist::SetUp();
        unsetenv("GLIMRA_BOOK_CACHE");
        setenv("XDG_CACHE_HOME", (dir.path() + "/cache").c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_CACHE_HOME"); }

    // dictionary.txt of the first `count` words of the shipped dictionary.
    void writeWords(std::size_t count) const {
        std::istringstream all(readFile(GLIMRA_DICTIONARY));
        std::string text;
        std::string word;
        for (std::size_t k = 0; k < count && all >> word; ++k) text += word + "\n";
        dir.writeFile("dictionary.txt", text);
    }
    // The books in the cache folder.
    std::vector<std::string> books() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path() + "/cache/glimra", error)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    // The cache folder's books and their contents.
    std::string cached() const {
        std::string all;
        for (const std::string& name : books()) all += name + "\n" + readFile(dir.path() + "/cache/glimra/" + name);
        return all;
    }
    // A run kept open until a book is written to the cache, then a new game: the book of the list.
    RunResult runUntilMade() const {
        const std::string before = cached();
        Session session(kExe, dir.path());
        EXPECT_TRUE(session.waitUntilWaitingForInput(60000));
        for (int k = 0; k < 6000 && cached() == before; ++k) usleep(10000);
        session.send("new\n");
        EXPECT_TRUE(session.waitUntilWaitingForInput(60000));
        return session.finish();
    }

    const std::string making =
        "glimra-assist: making an opening book for this list in the background; later games will use it\n";
};

TEST_F(BookCache, MadeOnceWhileTheFirstGameIsPlayedAndTakenFromTheCacheAfter) {
    writeWords(200);
    const RunResult first = runUntilMade();
    ASSERT_EQ(books().size(), 1u);
    const std::string name = books().front();
    EXPECT_EQ(name.rfind("book-", 0), 0u);
    EXPECT_NE(name.find("-200-normal.txt"), std::string::npos) << name;
    const std::string used = "glimra-assist: opening book from the cache: " + dir.path() + "/cache/glimra/" + name + "\n";
    // The game going on kept the search's own opening; the next one took the book.
    EXPECT_EQ(first.err, making + used);
    EXPECT_EQ(first.exitCode, 0);

    // Found at once the next time, and its opening is the one the book holds.
    const RunResult second = run("");
    EXPECT_EQ(second.err, used);
    const std::string book = readFile(dir.path() + "/cache/glimra/" + name);
    const std::size_t opening = book.find("\nopening ");
    ASSERT_NE(opening, std::string::npos);
    EXPECT_EQ(lastRecommendation(second.out), book.substr(opening + 9, 5));
    // Hard mode has a book of its own.
    EXPECT_EQ(run("", {"--hard"}).err, making);
}

TEST_F(BookCache, ADamagedBookIsMadeAgain) {
    writeWords(200);
    runUntilMade();
    ASSERT_EQ(books().size(), 1u);
    const std::string file = dir.path() + "/cache/glimra/" + books().front();
    const std::string good = readFile(file);
    std::string damaged = good;
    damaged[damaged.find("\nopening ") + 9] ^= 1;
    dir.writeFile("cache/glimra/" + books().front(), damaged);
    const RunResult remade = runUntilMade();
    EXPECT_EQ(remade.err.rfind("glimra-assist: " + file + ": damaged: its checksum does not match its contents; "
                               "the book is not used\n" + making, 0), 0u)
        << remade.err;
    EXPECT_EQ(readFile(file), good);
}

TEST_F(BookCache, QuittingBeforeTheBookIsMadeWritesNothing) {
    writeWords(1500);
    const RunResult quit = run("");
    EXPECT_EQ(quit.exitCode, 0);
    EXPECT_EQ(quit.err, making);
    EXPECT_TRUE(books().empty());
}

TEST_F(BookCache, ACacheFolderThatCannotBeMadeIsOneLineAndTheGameGoesOn) {
    setenv("GLIMRA_BOOK_CACHE", "off", 1);
    const std::string game = gameFor("spore");
    const std::string without = out(game + "new\n");
    unsetenv("GLIMRA_BOOK_CACHE");
    dir.writeFile("cache", "a file where the folder would be\n");
    const RunResult refused = run(game + "new\n");
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_EQ(refused.out, without);
    EXPECT_EQ(refused.err, "glimra-assist: " + dir.path() + "/cache/glimra: Not a directory; "
                           "no opening book is kept for this list\n");
}

}  // namespace

namespace {

// A language of the test's own beside its dictionary: the program finds languages/ where
// it finds the dictionary, plays the language's list and folds what is typed by its rules.
TEST_F(Assist, ALanguageIsChosenListedAndFoldsWhatIsTyped) {
    std::filesystem::create_directories(dir.path() + "/languages/xs");
    dir.writeFile("languages/xs.txt",
                  "code xs\nname Xespañol\nenglish Test Spanish\npackage none 1\nlist /none\nencoding utf-8\n"
                  "capitals drop\nletters abcdefghijklmnñopqrstuvwxyz\nfold é e\nfold á a\n"
                  "keyboard qwertyuiop\nkeyboard asdfghjklñ\nkeyboard zxcvbnm\n");
    dir.writeFile("languages/xs/dictionary.txt", "cañas\ncanas\ncafes\nábaco\nnañas\n");
    const RunResult listed = run("", {"--language", "help"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.out, "xs  Xespañol (Test Spanish)\n");
    const std::string played = out("CAFÉS gg..g\nlist\n", {"--language", "xs"});
    EXPECT_NE(played.find("5 words from languages/xs/dictionary.txt"), std::string::npos) << played;
    EXPECT_NE(played.find("  cafes gg..g\n2 candidates: cañas canas\n"), std::string::npos) << played;
    // Without the language, é is a letter of its own and cafés a word outside the list.
    const std::string plain = out("CAFÉS gg..g\n", {"--dictionary", "languages/xs/dictionary.txt"});
    EXPECT_NE(plain.find("5 words from"), std::string::npos) << plain;
    EXPECT_NE(plain.find("  cafés gg..g\n"), std::string::npos) << plain;
    for (const std::string code : {"zz", "../xs", "xs/"}) {
        const RunResult unknown = run("", {"--language", code});
        EXPECT_EQ(unknown.exitCode, 2) << code;
        EXPECT_EQ(unknown.err.rfind("glimra-assist: no language \"" + code + "\" (--language help lists them)\n", 0),
                  0u)
            << unknown.err;
    }
    dir.writeFile("languages/xs.txt", "code xs\nfold é\n");
    const RunResult damaged = run("", {"--language", "xs"});
    EXPECT_EQ(damaged.exitCode, 2);
    EXPECT_EQ(damaged.err.rfind("glimra-assist: languages/xs.txt: line 2", 0), 0u) << damaged.err;
}

}  // namespace
