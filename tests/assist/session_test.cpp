// The session of glimra-assist line by line: words the game refused, the board, the end of
// the real game's six tries, undo of a win and help. The marks typed are the test's own
// reference's, against a secret the session never sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assist/board.h"
#include "assist/session.h"
#include "assist/tiers.h"
#include "engine/book.h"
#include "harness/prototypes.h"
#include "reference.h"
#include "rules/clueCode.h"
#include "text/language.h"
#include "text/utf8.h"

namespace {

using glimra::AssistOptions;
using glimra::AssistSession;
using glimra::testing::referenceMarks;

const std::vector<std::string> kWords = {"there", "where", "three", "sheer", "shire", "shore",
                                         "chore", "spore", "store", "stare", "share", "shake",
                                         "snake", "eerie", "geese", "speed", "abide", "erase"};

std::vector<std::string> shippedWords(std::size_t count) {
    std::vector<std::string> words = glimra::sessionWords(readDictionary(GLIMRA_DICTIONARY));
    words.resize(std::min(count, words.size()));
    return words;
}

AssistOptions oneThread(bool hard = false) {
    AssistOptions options;
    options.threads = 1;
    options.hard = hard;
    return options;
}

std::string lastLine(const std::string& text) {
    const std::size_t end = text.size() - 1;  // every answer ends with a newline
    return text.substr(text.rfind('\n', end - 1) + 1);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Plays `secret` to the end as the player would, typing the marks of each recommendation;
// every word recommended is added to `seen`. The answer to the last line typed.
std::string playOut(AssistSession& session, const std::string& secret, std::set<std::string>& seen) {
    std::string answer;
    for (int tries = 0; tries < 12; ++tries) {
        const std::string word = session.recommendation();
        if (word.empty()) break;
        seen.insert(word);
        const std::string marks = referenceMarks(word, secret);
        answer = session.handle(marks);
        if (marks == "ggggg") break;
    }
    return answer;
}

// A refused word is never recommended again, in this game or any later one, in either
// mode; it stays a candidate, so a game whose secret it is ends with it the only one left.
TEST(AssistSession, ARefusedWordIsNeverRecommendedAgain) {
    struct Case {
        std::vector<std::string> words;
        bool hard;
    };
    // Four words of the small one tell every other apart: the first two are refused.
    const std::vector<std::string> small = {"crane", "cramp", "brand", "trace", "react", "cider", "plumb"};
    const std::vector<std::string> shipped = shippedWords(500);
    for (const Case& c : {Case{small, false}, Case{kWords, false}, Case{kWords, true}, Case{shipped, false},
                          Case{shipped, true}}) {
        AssistSession session(c.words, oneThread(c.hard));
        session.start();
        std::vector<std::string> refused = {session.recommendation()};
        const std::string answer = session.handle("refused");
        EXPECT_EQ(answer.rfind("Refused: " + refused[0] + " is not recommended again.\n", 0), 0u) << answer;
        ASSERT_NE(session.recommendation(), "");
        // A second one mid-game, after the first play of a game of the last word.
        session.handle(referenceMarks(session.recommendation(), c.words.back()));
        refused.push_back(session.recommendation());
        ASSERT_NE(refused[1], "");
        session.handle("refused");
        ASSERT_EQ(session.triesSoFar(), 1);
        std::set<std::string> seen;
        std::vector<std::string> secrets = {c.words.back()};  // the game going on first
        secrets.insert(secrets.end(), c.words.begin(), c.words.end());
        for (const std::string& secret : secrets) {
            const int solved = session.gamesSolved();
            playOut(session, secret, seen);
            const bool isRefused = std::find(refused.begin(), refused.end(), secret) != refused.end();
            if (isRefused) {
                EXPECT_EQ(session.gamesSolved(), solved) << secret;
                EXPECT_EQ(session.candidateCount(), 1u) << secret;
                const std::string help = session.handle("help");
                EXPECT_TRUE(has(help, "The only candidate left, " + secret + ", is a word the game did not"))
                    << secret << (c.hard ? " hard " : " ") << c.words.size() << ": " << help;
                session.handle("new");
            } else {
                EXPECT_EQ(session.gamesSolved(), solved + 1) << secret << (c.hard ? " hard" : "");
            }
        }
        for (const std::string& word : refused) EXPECT_EQ(seen.count(word), 0u) << word;
    }
}

TEST(AssistSession, RefusingTheLastCandidateSaysSoAndRecommendsNothing) {
    AssistSession session(kWords, oneThread());
    session.start();
    // "there": after the opening two candidates are left, then one.
    session.handle(referenceMarks(session.recommendation(), "where"));
    session.handle(referenceMarks(session.recommendation(), "where"));
    ASSERT_EQ(session.candidateCount(), 1u);
    ASSERT_EQ(session.recommendation(), "where");
    const std::string answer = session.handle("refused");
    EXPECT_TRUE(has(answer, "1 candidate: where\nThe only candidate left, where, is a word the game did not"))
        << answer;
    EXPECT_FALSE(has(answer, "Recommended:")) << answer;
    EXPECT_EQ(session.recommendation(), "");
    EXPECT_EQ(session.handle("refused").rfind("Error: there is no recommended word", 0), 0u);
    EXPECT_EQ(session.handle("ggggg").rfind("Error: there is no recommended word", 0), 0u);
    // The player's own word may still be typed, and the next game recommends as before but
    // for the word refused.
    EXPECT_TRUE(has(session.handle("where ggggg"), "Solved in 3 tries."));
    EXPECT_EQ(session.gamesSolved(), 1);
}

TEST(AssistSession, BoardRowsInTextAndInTiles) {
    const glimra::ClueCode marks = glimra::kCountedColoursRule.code("crane", "react");
    ASSERT_EQ(referenceMarks("crane", "react"), "yyg.y");
    EXPECT_EQ(glimra::boardRow("crane", "CRANE", marks, false), "  crane yyg.y\n");
    // Each letter in capitals on its mark's colour.
    const std::string green = "\x1b[1;97;42m", yellow = "\x1b[1;97;43m", grey = "\x1b[1;97;100m";
    const std::string reset = "\x1b[0m";
    const auto tile = [&](const std::string& colour, char letter) {
        return colour + " " + letter + " " + reset;
    };
    EXPECT_EQ(glimra::boardRow("crane", "CRANE", marks, true), "  " + tile(yellow, 'C') + " " + tile(yellow, 'R') + " " +
                                                          tile(green, 'A') + " " + tile(grey, 'N') + " " +
                                                          tile(yellow, 'E') + "\n");
    // The recommended word is in no mark's colour.
    EXPECT_EQ(glimra::recommendedWord("tares", true), "\x1b[1;36mtares\x1b[0m");
    EXPECT_EQ(glimra::recommendedWord("tares", false), "tares");

    // The session writes the board on a terminal in tiles, otherwise in text.
    AssistOptions coloured = oneThread();
    coloured.colour = true;
    for (const AssistOptions& options : {oneThread(), coloured}) {
        AssistSession session(kWords, options);
        const std::string start = session.start();
        const std::string answer = session.handle("crane " + referenceMarks("crane", "erase"));
        const std::string rows = glimra::boardRow("crane", "CRANE", glimra::kCountedColoursRule.code("crane", "erase"),
                                                  options.colour);
        EXPECT_EQ(answer.substr(0, rows.size()), rows);
        EXPECT_EQ(has(start, "\x1b[1;36m"), options.colour) << start;
        EXPECT_FALSE(has(start, "\x1b[32m")) << start;  // green is a mark's colour
    }
}

// After the sixth word without a win one line says the real game allows six; the session
// goes on, with no further word of it.
TEST(AssistSession, SixTriesWithoutAWinAreSaidOnceAndTheGameGoesOn) {
    AssistSession session(kWords, oneThread());
    session.start();
    const std::string line = "Six tries without a win: the real game allows six.";
    const std::vector<std::string> played = {"there", "where", "three", "sheer", "shire", "shore", "chore"};
    for (std::size_t k = 0; k < played.size(); ++k) {
        const std::string answer = session.handle(played[k] + " " + referenceMarks(played[k], "erase"));
        EXPECT_EQ(has(answer, line), k == 5) << k << ": " << answer;
        EXPECT_TRUE(has(answer, "(try " + std::to_string(k + 2))) << answer;
    }
    EXPECT_EQ(session.triesSoFar(), 7);
    EXPECT_TRUE(has(session.handle(referenceMarks(session.recommendation(), "erase")), "Solved in 8 tries."));
}

// undo takes back a win: the game before it, its recommendation and the count of games.
TEST(AssistSession, UndoTakesBackAWin) {
    AssistSession session(kWords, oneThread());
    session.start();
    std::set<std::string> seen;
    playOut(session, "spore", seen);
    const int firstTries = session.lastSolvedIn();
    ASSERT_EQ(session.gamesSolved(), 1);

    // The second game up to its win, then the win typed and taken back.
    std::vector<std::string> lines;
    std::string beforeWin = session.handle("new");
    while (referenceMarks(session.recommendation(), "share") != "ggggg") {
        lines.push_back(referenceMarks(session.recommendation(), "share"));
        beforeWin = session.handle(lines.back());
    }
    const std::string winner = session.recommendation();
    const int tries = session.triesSoFar();
    const std::string win = session.handle("ggggg");
    ASSERT_EQ(session.gamesSolved(), 2);
    EXPECT_EQ(session.handle("undo"), "Undone: " + winner + " ggggg\n" + beforeWin);
    EXPECT_EQ(session.gamesSolved(), 1);
    EXPECT_EQ(session.lastSolvedIn(), firstTries);
    EXPECT_EQ(session.triesSoFar(), tries);
    EXPECT_EQ(session.recommendation(), winner);
    // Typed again, the win reads as it did; a new game ends what undo can take back.
    EXPECT_EQ(session.handle("ggggg"), win);
    EXPECT_EQ(session.handle("new").rfind("New game.\n", 0), 0u);
    EXPECT_EQ(session.handle("undo"), "Nothing to undo: the game is at its start.\n");
    EXPECT_EQ(session.gamesSolved(), 2);
}

// help ends with the recommendation of the moment, as the last report gave it.
TEST(AssistSession, HelpEndsWithTheRecommendation) {
    AssistSession session(kWords, oneThread());
    const std::string start = session.start();
    EXPECT_EQ(lastLine(session.handle("help")), lastLine(start));
    const std::string answer = session.handle(referenceMarks(session.recommendation(), "where"));
    const std::string help = session.handle("help");
    EXPECT_EQ(help.rfind(glimra::assistHelpText(), 0), 0u);
    EXPECT_EQ(lastLine(help), lastLine(answer));
    EXPECT_EQ(lastLine(help).rfind("Recommended: ", 0), 0u);
}

}  // namespace

namespace {

// The marks of `guess` against `secret`, both UTF-8, by the reference on their letters.
std::string letterMarks(const std::string& guess, const std::string& secret) {
    return glimra::testing::referenceMarks(*glimra::decodeUtf8(guess), *glimra::decodeUtf8(secret));
}

// A list of words with letters beyond a to z is played like any other: the words are shown
// as they are, in tiles in their capitals, and typed in either case.
TEST(AssistSession, WordsOfOtherAlphabetsArePlayedAsWritten) {
    const std::vector<std::string> words = glimra::sessionWords(
        {"cafés", "crane", "slate", "brick", "CAFÉS", "cafe\xcc\x81s", "café", "ça va", "éclat", "añejo"});
    // The decomposed cafés is the precomposed one; café is four letters, "ça va" two tokens.
    ASSERT_EQ(words, std::vector<std::string>({"cafés", "crane", "slate", "brick", "éclat", "añejo"}));
    for (const std::string& secret : words) {
        AssistSession session(words, oneThread());
        EXPECT_TRUE(has(session.start(), "6 words")) << secret;
        std::string answer;
        for (int tries = 0; tries < 6 && !has(answer, "Solved in "); ++tries) {
            answer = session.handle(letterMarks(session.recommendation(), secret));
        }
        EXPECT_TRUE(has(answer, "Solved in ")) << secret << ": " << answer;
    }
    AssistOptions coloured = oneThread();
    coloured.colour = true;
    AssistSession session(words, coloured);
    session.start();
    const std::string answer = session.handle("CAFÉS " + letterMarks("cafés", "éclat"));
    EXPECT_TRUE(has(answer, " É \x1b[0m")) << answer;
    EXPECT_TRUE(has(answer, "1 candidate: éclat")) << answer;
    EXPECT_EQ(session.plays().front().first, "cafés");
    EXPECT_TRUE(has(session.handle("list"), "éclat"));
    EXPECT_TRUE(has(session.handle("undo"), "Undone: cafés " + letterMarks("cafés", "éclat")));
    // A letter no word holds is grey in every secret.
    EXPECT_TRUE(has(session.handle("ŵŵñŵŵ ....."), "5 candidates")) << session.handle("list");
}

// A language folds the marks it does not count as letters of their own, in the list and in
// the words typed: cafes and cafés are one word in Spanish, cañas and canas are not.
TEST(AssistSession, ALanguageFoldsTheWordsOfTheListAndTheWordsTyped) {
    auto spanish = std::make_shared<glimra::Language>();
    spanish->code = "es";
    spanish->folds = {{U'á', U'a'}, {U'é', U'e'}};
    const std::vector<std::string> words =
        glimra::sessionWords({"cafés", "cafes", "cañas", "canas", "ábaco"}, nullptr, spanish.get());
    EXPECT_EQ(words, std::vector<std::string>({"cafes", "cañas", "canas", "abaco"}));
    AssistOptions options = oneThread();
    options.language = spanish;
    AssistSession session(words, options);
    session.start();
    EXPECT_TRUE(has(session.handle("CAFÉS " + letterMarks("cafes", "cañas")), "2 candidates: cañas canas"));
}

// A refusal taken back leaves the game as a session that never refused the word, given the
// same lines, has it: the same recommendation at every try so far (the review shows them),
// and the same answers on to the win. On tiers played one after the other (hard mode), on
// tiers weighed as one list (normal mode), and on a list with its opening book.
TEST(AssistSession, ARefusalTakenBackPlaysOnAsThoughNeverRefused) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> lists;
        bool hard;
        bool book;  // with the list's opening book, made here
        std::string secret;
    };
    const std::vector<std::vector<std::string>> tiers = {
        {"there", "where", "theme", "other", "ether", "sheer", "shire", "shore"}, {"three", "tarot"}, {"stout", "spout"}};
    const std::vector<std::string> shipped = shippedWords(300);
    for (const Case& c : {Case{"tiers, hard", tiers, true, false, "spout"},
                          Case{"tiers, weighted", tiers, false, false, "tarot"},
                          Case{"a list and its book, hard", {shipped}, true, true, shipped[123]}}) {
        SCOPED_TRACE(c.name);
        AssistOptions options = oneThread(c.hard);
        if (c.book) {
            // Words of a to z alone are their own keys: the book's text is the search's.
            options.book = std::make_shared<glimra::Book>(glimra::makeBook(
                glimra::kCountedColoursRule, shipped, glimra::assistSearchConfig(options), 3));
        }
        AssistSession session(glimra::Tiers(c.lists), options);
        session.start();
        // The first recommendation refused, the next played, the one after refused too.
        const std::string taken = session.recommendation();
        session.handle("refused");
        const std::string played = session.recommendation();
        const std::string line = played + " " + referenceMarks(played, c.secret);
        session.handle(line);
        const std::string kept = session.recommendation();
        ASSERT_FALSE(kept.empty());
        session.handle("refused");
        const std::string answer = session.takeBack(taken);
        EXPECT_EQ(session.lastAnswer().kind, glimra::AssistAnswer::Kind::TakenBack);
        EXPECT_TRUE(has(answer, "Taken back: " + taken)) << answer;
        EXPECT_EQ(session.refusedWords(), std::vector<std::string>{kept});
        EXPECT_EQ(session.takeBack(taken), "Error: " + taken + " is not a word refused\n");

        AssistOptions refusing = options;
        refusing.refused = {kept};
        AssistSession fresh(glimra::Tiers(c.lists), refusing);
        fresh.start();
        fresh.handle(line);
        EXPECT_EQ(session.bookTaken(), c.book);
        EXPECT_EQ(fresh.bookTaken(), c.book);
        EXPECT_EQ(session.review().text, fresh.review().text);
        for (int tries = 0; tries < 8 && !fresh.recommendation().empty(); ++tries) {
            ASSERT_EQ(session.recommendation(), fresh.recommendation());
            ASSERT_EQ(session.candidateWords(), fresh.candidateWords());
            const std::string marks = referenceMarks(fresh.recommendation(), c.secret);
            ASSERT_EQ(session.handle(marks), fresh.handle(marks));
            if (marks == "ggggg") break;
        }
        EXPECT_EQ(session.gamesSolved(), fresh.gamesSolved());
        EXPECT_EQ(session.handle("list"), fresh.handle("list"));
    }
}

}  // namespace
