// A session whose search runs out of memory: the game goes on without a recommendation,
// and the next one is what it would have been. Allocations above a size fail on demand;
// the session's own are far smaller than the search's tables.
#include <gtest/gtest.h>

#include "assist/session.h"
#include "failing_new.h"
#include "harness/prototypes.h"

namespace {

using glimra::testing::failAbove;


TEST(AssistMemory, AFailedRecommendationLosesNothing) {
    const std::vector<std::string> words = readDictionary(GLIMRA_DICTIONARY);
    ASSERT_GT(words.size(), 1000u);
    glimra::AssistOptions options;
    options.threads = 1;
    glimra::AssistSession failing(words, options), healthy(words, options);
    failing.start();
    healthy.start();
    // What the sessions solve ahead at the start is done before memory runs short, and the
    // word played is not the recommended one: its sets were not solved ahead.
    failing.settle();
    healthy.settle();
    const std::string played = "crane .y..g";  // against "shore": the r elsewhere, the e in place
    const std::string expected = healthy.handle(played);

    failAbove = 64 << 10;
    const std::string failed = failing.handle(played);
    failAbove = static_cast<std::size_t>(-1);
    EXPECT_NE(failed.find("Out of memory: the search could not choose a word this time"), std::string::npos)
        << failed;
    EXPECT_EQ(failed.find("Recommended:"), std::string::npos) << failed;
    EXPECT_EQ(failing.recommendation(), "");
    EXPECT_EQ(failing.candidateCount(), healthy.candidateCount());
    // Without a recommendation the marks alone name no word.
    EXPECT_EQ(failing.handle(".....").rfind("Error: there is no recommended word", 0), 0u);

    // Memory back, the game goes on as if nothing had failed.
    EXPECT_NE(failing.handle("undo").find("Recommended: tares"), std::string::npos);
    EXPECT_EQ(failing.handle(played), expected);
    EXPECT_EQ(failing.recommendation(), healthy.recommendation());
}

}  // namespace
