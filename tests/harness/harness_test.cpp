// The batch harness, run through the built programs: the menu's "y" for the silent run,
// glimra-harness-narrated for the narrated one. The scripted strategy decides every guess,
// so each run's output is known exactly.
#include <gtest/gtest.h>

#include <sstream>

#include "expected.h"
#include "process.h"

namespace {

using namespace glimra::testing;

// What the program writes before the harness starts when the menu is answered "y".
std::string menuPrefix(int words) { return banner(words) + FIRST_QUESTION; }

const std::string STARTING = "\nStarting test...\n";

std::string startTest(int number, const std::string& secret) {
    return "\nStarting test #" + std::to_string(number) + " with secret 5 letter word = \"" + BLUE + secret +
           "\"" + RESET + "\n";
}

std::string won(const std::string& secret, int tries) {
    return "\n" + GREEN + "Well-Done!.  You guessed the secret word " + secret + " in " +
           std::to_string(tries) + " tries" + RESET + "\n";
}

std::string lost(const std::string& finalGuess, const std::string& secret) {
    return "\n" + RED + "Sorry.  Your final guess of \"" + finalGuess + "\" did not match the secret word " +
           secret + " in <=50 tries" + RESET + "\n";
}

std::string report(int tests, const std::string& average, int found, const std::string& rate,
                   const std::vector<std::string>& failed = {}) {
    std::string text = "testMe(): Your average number of tries across " + std::to_string(tests) + " is " +
                       average + "\ntestMe(): Out of " + std::to_string(tests) +
                       " 5-letter secret words, you found " + std::to_string(found) + " secret words, (" +
                       rate + "% success rate)\n";
    if (!failed.empty()) {
        text += "Here are the " + std::to_string(failed.size()) +
                " secret words you did not find in less than 50 attempts: " + RED;
        for (const std::string& word : failed) {
            text += word + ", ";
        }
        text += RESET + "\n";
    }
    return text;
}

// The narration of the unsilenced run.
std::string loaded(int words) {
    return "\nThe dictionary has been loaded with " + std::to_string(words) + " actual 5 letter words\n";
}

const std::string NO_PEEKING =
    "\nNow, I will call your function for new guesses until your function guesses the secret word... no "
    "peeking allowed!\n";

std::string tryHeader(int tryNumber, int candidates) {
    return "\nTRY #" + std::to_string(tryNumber) + ":\nCalling your function with " +
           std::to_string(candidates) + " 5-letter word possibilities...\n";
}

std::string recommended(const std::string& guess, int tryNumber) {
    return "\nYour function recommended \"" + CYAN + guess + RESET + "\" on TRY #" +
           std::to_string(tryNumber) + "\n";
}

std::string emptyGuessReport(const std::string& secret) {
    return clueReport("", "*****", "*****", "", secret);
}

// Runs `exe` in a fresh directory holding the dictionary and the strategy's script.
struct ScriptedRun {
    RunResult result;
    std::vector<std::string> calls;  // calls.log, one line per strategy call
};

ScriptedRun runScripted(const std::string& exe, const std::vector<std::string>& words,
                        const std::vector<std::string>& script, const std::string& input) {
    const TempDir dir;
    dir.writeDictionary(words);
    std::string scriptText;
    for (const std::string& line : script) {
        scriptText += line + "\n";
    }
    dir.writeFile("script.txt", scriptText);
    ScriptedRun run{runProgram(exe, dir.path(), input), {}};
    std::istringstream log(readFile(dir.path() + "/calls.log"));
    for (std::string line; std::getline(log, line);) {
        run.calls.push_back(line);
    }
    return run;
}

std::vector<std::string> repeated(const std::string& line, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), line);
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The same dictionary and script, silent through the menu and narrated: each output in full.
struct NarrationCase {
    const char* name;
    std::vector<std::string> words;
    std::vector<std::string> script;
    std::string silent;    // everything after the menu prefix
    std::string narrated;  // everything the narrated program writes
    friend void PrintTo(const NarrationCase& c, std::ostream* os) { *os << c.name; }
};

NarrationCase oneWordWonAtOnce() {
    return {"oneWordWonAtOnce",
            {"crane"},
            {"crane"},
            STARTING + startTest(0, "crane") + won("crane", 1) + report(1, "1", 1, "100.00"),
            STARTING + loaded(1) + startTest(0, "crane") + NO_PEEKING + tryHeader(1, 1) +
                emptyGuessReport("crane") + recommended("crane", 1) + won("crane", 1) +
                report(1, "1", 1, "100.00")};
}

// Test #0 is won on the second try after the miss "berry"; test #1 never hits.
NarrationCase wonThenLost() {
    std::string neverHit = loaded(2) + startTest(1, "berry") + NO_PEEKING + tryHeader(1, 2) +
                           emptyGuessReport("berry") + recommended("zzzzz", 1);
    for (int tryNumber = 2; tryNumber <= 50; ++tryNumber) {
        neverHit += tryHeader(tryNumber, 2) + clueReport("zzzzz", "*****", "*****", "zzzzz", "berry") +
                    recommended("zzzzz", tryNumber);
    }
    neverHit += lost("zzzzz", "berry");
    const std::string summary = report(2, "26.5", 1, "50.00", {"berry"});
    return {"wonThenLost",
            {"apple", "berry"},
            {"berry", "apple", "zzzzz"},
            STARTING + startTest(0, "apple") + won("apple", 2) + startTest(1, "berry") +
                lost("zzzzz", "berry") + summary,
            // The miss "berry" leaves one candidate for try 2.
            STARTING + loaded(2) + startTest(0, "apple") + NO_PEEKING + tryHeader(1, 2) +
                emptyGuessReport("apple") + recommended("berry", 1) + tryHeader(2, 1) +
                clueReport("brry", "*****", "*e***", "berry", "apple") + recommended("apple", 2) +
                won("apple", 2) + neverHit + summary};
}

class Narration : public ::testing::TestWithParam<NarrationCase> {};

TEST_P(Narration, SilentRunWritesOnlyTheTestsAndTheScoreOfTheNarratedRun) {
    const NarrationCase& c = GetParam();

    const ScriptedRun silent = runScripted(GLIMRA_SCRIPTED_EXE, c.words, c.script, "y\n");
    EXPECT_EQ(silent.result.exitCode, 0);
    EXPECT_EQ(silent.result.out, menuPrefix(static_cast<int>(c.words.size())) + c.silent);
    ASSERT_FALSE(silent.calls.empty());
    for (const std::string& call : silent.calls) {
        EXPECT_TRUE(call.ends_with(" silent=1")) << call;
    }

    const ScriptedRun narrated = runScripted(GLIMRA_NARRATED_EXE, c.words, c.script, "");
    EXPECT_EQ(narrated.result.exitCode, 0);
    EXPECT_EQ(narrated.result.out, c.narrated);
    EXPECT_EQ(narrated.result.err, "");
    EXPECT_EQ(narrated.calls.size(), silent.calls.size());
    for (const std::string& call : narrated.calls) {
        EXPECT_TRUE(call.ends_with(" silent=0")) << call;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, Narration, ::testing::Values(oneWordWonAtOnce(), wonThenLost()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Harness, AStrategyThatNeverHitsFailsEveryTestAndListsEveryWord) {
    const ScriptedRun run = runScripted(GLIMRA_SCRIPTED_EXE, {"apple", "berry", "cider"}, {"zzzzz"}, "y\n");
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.out, menuPrefix(3) + STARTING + startTest(0, "apple") + lost("zzzzz", "apple") +
                                  startTest(1, "berry") + lost("zzzzz", "berry") + startTest(2, "cider") +
                                  lost("zzzzz", "cider") +
                                  report(3, "51", 0, "0.00", {"apple", "berry", "cider"}));
    EXPECT_EQ(run.calls.size(), 150u);
}

// Test #0 is lost (51 tries, its last miss "qqqqq"), test #1 won on try 1, test #2 on try 24.
const std::vector<std::string> MIXED_SCRIPT = concat({{"berry", "apply", "cider"},
                                                      repeated("zzzzz", 46),
                                                      {"qqqqq"},
                                                      {"berry"},
                                                      repeated("zzzzz", 23),
                                                      {"cider"}});

TEST(Harness, MixedResultsAverageTheTriesAndCountALostTestAsFiftyOne) {
    const ScriptedRun run =
        runScripted(GLIMRA_SCRIPTED_EXE, {"apple", "berry", "cider"}, MIXED_SCRIPT, "y\n");
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.out, menuPrefix(3) + STARTING + startTest(0, "apple") + lost("qqqqq", "apple") +
                                  startTest(1, "berry") + won("berry", 1) + startTest(2, "cider") +
                                  won("cider", 24) + report(3, "25.3333", 2, "66.67", {"apple"}));
}

TEST(Harness, TheStrategySeesFreshCluesItsOwnLeftoversAndTheLastWrongGuessOfTheTestBefore) {
    const ScriptedRun run =
        runScripted(GLIMRA_SCRIPTED_EXE, {"apple", "berry", "cider"}, MIXED_SCRIPT, "y\n");
    ASSERT_EQ(run.calls.size(), 75u);

    // Try numbers restart with each test; a hit ends the test at once.
    std::vector<std::string> expectedTries;
    for (int t = 1; t <= 50; ++t) expectedTries.push_back("tries=" + std::to_string(t));
    expectedTries.emplace_back("tries=1");
    for (int t = 1; t <= 24; ++t) expectedTries.push_back("tries=" + std::to_string(t));
    for (std::size_t i = 0; i < run.calls.size(); ++i) {
        EXPECT_NE(run.calls[i].find(" " + expectedTries[i] + " "), std::string::npos) << run.calls[i];
    }

    struct Expected {
        std::size_t call;
        std::string line;
    };
    const Expected expected[] = {
        // The first try of the run: the whole list, the clues of the empty guess.
        {1,
         "call=1 in=3[apple berry cider] outOnEntry=0 last= grey= green=***** yellow=***** tries=1 silent=1"},
        // The clues describe the previous guess alone: the greens of "apply" are gone
        // once "cider" follows it.
        {2,
         "call=2 in=2[apple cider] outOnEntry=2 last=berry grey=brry green=***** yellow=*e*** tries=2 "
         "silent=1"},
        {3,
         "call=3 in=2[apple cider] outOnEntry=2 last=apply grey=y green=appl* yellow=***** tries=3 silent=1"},
        {4, "call=4 in=1[apple] outOnEntry=1 last=cider grey=cidr green=***** yellow=***e* tries=4 silent=1"},
        {50,
         "call=50 in=1[apple] outOnEntry=1 last=zzzzz grey=zzzzz green=***** yellow=***** tries=50 silent=1"},
        // Each test starts from the whole list again, with the empty guess's clues, but
        // lastGuess still holds the previous test's last wrong guess and dictionaryOut what
        // the previous call left in it.
        {51,
         "call=51 in=3[apple berry cider] outOnEntry=1 last=qqqqq grey= green=***** yellow=***** tries=1 "
         "silent=1"},
        // A test won on its first try leaves lastGuess alone.
        {52,
         "call=52 in=3[apple berry cider] outOnEntry=2 last=qqqqq grey= green=***** yellow=***** tries=1 "
         "silent=1"},
        {53,
         "call=53 in=3[apple berry cider] outOnEntry=3 last=zzzzz grey=zzzzz green=***** yellow=***** "
         "tries=2 silent=1"},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(run.calls[e.call - 1], e.line);
    }
}

struct NoWordsCase {
    const char* name;
    bool writeEmptyFile;
    std::string expectedErr;
    friend void PrintTo(const NoWordsCase& c, std::ostream* os) { *os << c.name; }
};

class NoWords : public ::testing::TestWithParam<NoWordsCase> {};

// No test runs; the average and the rate are 0/0, written as the stream writes a NaN on
// x86-64 Linux.
TEST_P(NoWords, RunsNoTestAndReportsZeroOverZero) {
    const TempDir dir;
    if (GetParam().writeEmptyFile) {
        dir.writeFile("dictionary.txt", "");
    }
    const RunResult result = runProgram(GLIMRA_EXE, dir.path(), "y\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, menuPrefix(0) + STARTING + report(0, "-nan", 0, "-nan"));
    EXPECT_EQ(result.err, GetParam().expectedErr);
}

const std::string MISSING = "cannot open dictionary.txt: No such file or directory\n";

// A missing file is reported at start-up and again when the harness loads it.
INSTANTIATE_TEST_SUITE_P(Dictionaries, NoWords,
                         ::testing::Values(NoWordsCase{"empty", true, ""},
                                           NoWordsCase{"missing", false, MISSING + MISSING}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
