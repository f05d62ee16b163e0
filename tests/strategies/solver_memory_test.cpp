// glimra-solver's strategy when memory runs out inside its search, on several threads:
// no exception leaves nextGuess, the caller gets no word and one line says why, and the
// next call, with memory back, answers as a fresh start would.
#include <gtest/gtest.h>

#include <cstdlib>

#include "failing_new.h"
#include "harness/prototypes.h"
#include "harness/strategy.h"

namespace {

using glimra::testing::failAbove;
using glimra::testing::failOnlyOtherThreads;


TEST(SolverMemory, AFailedChoiceIsNoWordAndTheNextCallRecovers) {
    setenv("GLIMRA_THREADS", "4", 1);
    const std::vector<std::string> words = readDictionary(GLIMRA_DICTIONARY);
    ASSERT_GT(words.size(), 1000u);
    std::vector<std::string> out;

    // Enough for the lists of words, not for the search's passes over the dictionary.
    failAbove = 160 << 10;
    ::testing::internal::CaptureStderr();
    const std::string failed = nextGuess(words, out, "", "", "*****", "*****", 1, true);
    const std::string said = ::testing::internal::GetCapturedStderr();
    failAbove = static_cast<std::size_t>(-1);
    EXPECT_EQ(failed, "");
    EXPECT_EQ(said, "glimra-solver: out of memory: the search could not choose a word\n");

    EXPECT_EQ(nextGuess(words, out, "", "", "*****", "*****", 1, true), "tares");
    EXPECT_EQ(out, words);
}

// The same when only the search's helper threads run out: what fails there is reported by
// the calling thread, never left to end the program.
TEST(SolverMemory, AFailureOnAHelperThreadReachesTheCaller) {
    setenv("GLIMRA_THREADS", "4", 1);
    std::vector<std::string> words = readDictionary(GLIMRA_DICTIONARY);
    words.pop_back();  // another dictionary than the first test's: a fresh search
    std::vector<std::string> out;
    failAbove = 1024;
    failOnlyOtherThreads = true;
    ::testing::internal::CaptureStderr();
    const std::string failed = nextGuess(words, out, "", "", "*****", "*****", 1, true);
    const std::string said = ::testing::internal::GetCapturedStderr();
    failAbove = static_cast<std::size_t>(-1);
    failOnlyOtherThreads = false;
    EXPECT_EQ(failed, "");
    EXPECT_EQ(said, "glimra-solver: out of memory: the search could not choose a word\n");
    EXPECT_FALSE(nextGuess(words, out, "", "", "*****", "*****", 1, true).empty());
}

}  // namespace
