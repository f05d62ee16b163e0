// A session whose search runs out of memory: the game goes on without a recommendation,
// and the next one is what it would have been. Allocations above a size fail on demand;
// the session's own are far smaller than the search's tables.
#include <gtest/gtest.h>

#include "assistSession.h"
#include "failing_new.h"
#include "prototypes.h"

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
    const std::string expected = healthy.handle("....y");  // tares: only the s shows

    failAbove = 64 << 10;
    const std::string failed = failing.handle("....y");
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
    EXPECT_EQ(failing.handle("....y"), expected);
    EXPECT_EQ(failing.recommendation(), healthy.recommendation());
}

}  // namespace
