// What every caller relies on from a strategy. Built once per registered strategy; the
// strategy under test is whichever nextGuess this executable is linked with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "harness/prototypes.h"
#include "harness/strategy.h"
#ifdef GLIMRA_CONTRACT_ERRORS_DIR
#include "strategies/pipeSetup.h"
#endif

namespace {

using Words = std::vector<std::string>;

// The calls' output is captured, to check that a silent call writes nothing. A call that
// ends the process (a protocol strategy's harness exits after a fault, its line on
// standard error) would take what it wrote away with the capture: at exit it is shown.
struct Capturing {
    bool out = false;
    bool err = false;
};

Capturing& capturing() {
    static Capturing now;
    return now;
}

void startCapture(bool errorsToo) {
    ::testing::internal::CaptureStdout();
    capturing().out = true;
    if (errorsToo) {
        ::testing::internal::CaptureStderr();
        capturing().err = true;
    }
}

// What the call wrote on standard output, then on standard error.
std::string endCapture() {
    std::string written;
    if (capturing().out) written = ::testing::internal::GetCapturedStdout();
    if (capturing().err) written += ::testing::internal::GetCapturedStderr();
    capturing() = {};
    return written;
}

void showWhatACallWroteBeforeTheEnd() {
    if (!capturing().out && !capturing().err) return;
    const std::string written = endCapture();
    std::cout.flush();
    std::cerr << "The strategy's call ended the process; what it wrote:\n" << written << std::flush;
}

[[maybe_unused]] const bool kShownAtExit = std::atexit(showWhatACallWroteBeforeTheEnd) == 0;

#ifdef GLIMRA_CONTRACT_ERRORS_DIR
// A protocol strategy's standard error is kept in a file named after the test the process
// runs first (ctest runs one a process), unless GLIMRA_PIPE_STDERR names one already: a
// fault's line is then followed by its last lines, which the silent calls would hide.
class KeepStrategyErrors : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        if (std::getenv(glimra::pipe::kErrorFileVariable) != nullptr) return;
        const std::filesystem::path folder = GLIMRA_CONTRACT_ERRORS_DIR;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return;  // the strategy's errors then go where they would go anyway
        const std::string file =
            (folder / (std::string(test.test_suite_name()) + "." + test.name() + ".stderr")).string();
        ::setenv(glimra::pipe::kErrorFileVariable, file.c_str(), 1);
    }
};

[[maybe_unused]] const bool kKeepingErrors = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new KeepStrategyErrors);
    return true;
}();
#endif

struct Clues {
    std::string grey;
    std::string green = "*****";
    std::string yellow = "*****";
};

Clues cluesOf(const std::string& guess, const std::string& secret) {
    return {getGreyLetters(guess, secret, "", false), getGreenPattern(guess, secret, "*****", false),
            getYellowPattern(guess, secret)};
}

bool contains(const Words& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Shared letters, repeated letters and near-twins, so that clues have work to do.
const Words SMALL = {"crane", "crate", "trace", "react", "caret", "slate", "stale", "least",
                     "steal", "tales", "speed", "abide", "apple", "eerie", "there", "three",
                     "geese", "llama", "hello", "shall", "mamma", "puppy", "happy", "hippy",
                     "ghost", "those", "shoot", "tooth", "booth", "sooth"};
const Words OTHER = {"plumb", "blimp", "limbo", "climb", "bloom",
                     "gloom", "groom", "broom", "vroom", "whomp"};

struct Step {
    Words in;
    std::string lastGuess;
    Clues clues;
    std::string guess;
    Words out;
};

// One game as the harness plays it, silent, recording every call. The previous game's
// wrong guess may be carried in as `lastGuess`, as the harness does between tests.
std::vector<Step> play(const Words& dictionary, const std::string& secret, std::string lastGuess,
                       Words& out) {
    std::vector<Step> steps;
    Words in = dictionary;
    Clues clues;
    for (int tryCount = 1; tryCount <= 50; ++tryCount) {
        Step step{in, lastGuess, clues, "", {}};
        startCapture(true);
        step.guess = nextGuess(in, out, lastGuess, clues.grey, clues.green, clues.yellow, tryCount, true);
        const std::string written = endCapture();
        EXPECT_EQ(written, "") << "a silent call wrote something, secret " << secret;
        step.out = out;
        steps.push_back(step);
        if (out.size() > in.size()) {
            // Not emptied first: stop before the lists grow without bound.
            ADD_FAILURE() << "the narrowed list is longer than the candidate list, secret " << secret;
            break;
        }
        if (step.guess == secret) {
            break;
        }
        clues = cluesOf(step.guess, secret);
        in = out;
        lastGuess = step.guess;
    }
    return steps;
}

TEST(StrategyContract, OutputListIsEmptiedThenHoldsOnlyWordsOfTheInput) {
    Words out = {"stale-leftover", "zzzzz"};
    for (const std::string& secret : SMALL) {
        for (const Step& step : play(SMALL, secret, "", out)) {
            for (const std::string& word : step.out) {
                EXPECT_TRUE(contains(step.in, word)) << word << " is not a candidate it was given";
            }
            EXPECT_FALSE(contains(step.out, "stale-leftover"));
        }
    }
}

TEST(StrategyContract, TheSecretWordStaysAmongTheCandidatesAfterAWrongGuess) {
    Words out;
    for (const std::string& secret : SMALL) {
        for (const Step& step : play(SMALL, secret, "", out)) {
            EXPECT_TRUE(contains(step.out, secret))
                << "secret " << secret << " dropped after " << step.lastGuess;
        }
    }
}

// At a batch test's first call the harness hands the previous test's last wrong guess
// with the clues of no guess; that word may be this test's secret and must stay. (Not for
// a strategy registered DROPS_LAST_GUESS, whose rule is to drop it at every call.)
#ifndef GLIMRA_CONTRACT_DROPS_LAST_GUESS
TEST(StrategyContract, ACarriedOverLastGuessIsKeptAtTheFirstCallOfAGame) {
    Words out;
    for (const std::string& secret : SMALL) {
        const std::vector<Step> steps = play(SMALL, secret, secret, out);
        EXPECT_TRUE(contains(steps.front().out, secret) || steps.front().guess == secret)
            << "the carried-over " << secret << " was dropped at the first call";
    }
}
#endif

TEST(StrategyContract, AnEmptyCandidateListIsNoCrash) {
    Words out = {"crane"};
    for (const char* lastGuess : {"", "crane"}) {
        nextGuess({}, out, lastGuess, "", "*****", "*****", 1, true);
        EXPECT_TRUE(out.empty());
        nextGuess({}, out, lastGuess, "xyz", "**a**", "b****", 2, true);
        EXPECT_TRUE(out.empty());
    }
}

TEST(StrategyContract, TypedCluesOfAnyShapeAreNoCrash) {
    const Words typed = {"",    "*",           "*****", "CR*NE", "c", "crane-and-more", "\xff\x80\x01",
                         "* *", "aaaaaaaaaaaa"};
    Words out;
    for (const std::string& grey : typed) {
        for (const std::string& green : typed) {
            for (const std::string& yellow : typed) {
                startCapture(false);
                nextGuess(SMALL, out, "", grey, green, yellow, 1, false);
                endCapture();
                for (const std::string& word : out) {
                    EXPECT_TRUE(contains(SMALL, word));
                }
            }
        }
    }
}

#ifdef GLIMRA_CONTRACT_EXACT_NARROWING

// A strategy that narrows exactly keeps every candidate, in order, whose clues against the
// last guess are the ones received, and nothing else; it finds every word.
TEST(ExactNarrowing, KeepsExactlyTheCandidatesConsistentWithTheClues) {
    Words out;
    for (const std::string& secret : SMALL) {
        const std::vector<Step> steps = play(SMALL, secret, "", out);
        ASSERT_EQ(steps.back().guess, secret) << "not found within 50 tries";
        for (const Step& step : steps) {
            Words expected;
            for (const std::string& word : step.in) {
                const Clues c = cluesOf(step.lastGuess, word);
                if (step.lastGuess.empty() || (c.grey == step.clues.grey && c.green == step.clues.green &&
                                               c.yellow == step.clues.yellow)) {
                    expected.push_back(word);
                }
            }
            EXPECT_EQ(step.out, expected) << "secret " << secret << ", last guess " << step.lastGuess;
        }
    }
}

TEST(ExactNarrowing, ACarriedOverLastGuessIsNotDroppedAtTheStartOfAGame) {
    Words out;
    // The harness hands the previous test's wrong guess, which may be this test's secret.
    for (const std::string& secret : SMALL) {
        const std::vector<Step> steps = play(SMALL, secret, secret, out);
        EXPECT_EQ(steps.front().out, SMALL);
        EXPECT_EQ(steps.back().guess, secret);
    }
}

TEST(ExactNarrowing, ANewDictionaryGetsNoAnswerLeftFromAnEarlierOne) {
    Words out;
    for (const Words& dictionary : {SMALL, OTHER, SMALL}) {
        for (const std::string& secret : dictionary) {
            const std::vector<Step> steps = play(dictionary, secret, "", out);
            EXPECT_EQ(steps.back().guess, secret) << "not found within 50 tries";
            for (const Step& step : steps) {
                for (const std::string& word : step.out) {
                    EXPECT_TRUE(contains(dictionary, word));
                }
            }
        }
    }
}

#endif

}  // namespace
