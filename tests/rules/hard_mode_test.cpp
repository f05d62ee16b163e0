// What hard mode accepts and the rules a refused word breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/hardMode.h"
#include "rules/text.h"

namespace {

using glimra::HardModeRule;

// The breaches written short: "2nd=h" for a green letter missing from its place, "e>=2"
// for too few copies.
std::string written(const std::vector<HardModeRule::Breach>& breaches) {
    std::string out;
    for (const HardModeRule::Breach& b : breaches) {
        if (!out.empty()) out += ' ';
        out += b.kind == HardModeRule::Breach::Kind::Place
                   ? std::string(glimra::ordinal(b.place)) + "=" + b.letter
                   : std::string(1, b.letter) + ">=" + std::to_string(b.copies);
    }
    return out;
}

TEST(HardModeRule, AllowsTheWordsThatKeepTheCluesAndNamesEveryRuleTheOthersBreak) {
    // As after geese .ygy. and shire gg.yy against the secret sheer: s, h and e fixed in
    // the first three places, two copies of e, one of r.
    glimra::Revealed revealed;
    revealed.fixed = 0b00111;
    revealed.green = {'s', 'h', 'e', 0, 0};
    revealed.atLeast['s'] = 1;
    revealed.atLeast['h'] = 1;
    revealed.atLeast['e'] = 2;
    revealed.atLeast['r'] = 1;
    const HardModeRule rule(revealed);

    struct Case {
        std::string word;
        std::string breaches;  // "" when hard mode accepts it
    };
    const std::vector<Case> cases = {
        {"sheer", ""},
        {"sheep", "r>=1"},
        {"shear", "e>=2"},                   // the repeated letter: one e is too few
        {"stere", "2nd=h h>=1"},             // one missing letter breaks two rules
        {"three", "1st=s 3rd=e s>=1"},       // places left to right, then letters
        {"rreee", "1st=s 2nd=h h>=1 s>=1"},  // letters in byte order
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rule.allows(c.word), c.breaches.empty()) << c.word;
        EXPECT_EQ(written(rule.breaches(c.word)), c.breaches) << c.word;
    }
    EXPECT_FALSE(rule.allows("sheers"));  // a word of another length is never accepted
}

}  // namespace
