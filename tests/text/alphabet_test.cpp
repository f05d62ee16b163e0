// The letters of a list as the engine's bytes: a to z as themselves, the rest from 0x80 in
// a fixed order, and the real game's marks on the letters of any alphabet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference.h"
#include "rules/clueCode.h"
#include "rules/marks.h"
#include "text/alphabet.h"
#include "text/utf8.h"

namespace {

using glimra::Alphabet;

TEST(Alphabet, PlainLettersAreTheirOwnBytesAndOthersFollowInCodePointOrder) {
    Alphabet alphabet;
    ASSERT_TRUE(alphabet.addLettersOf(std::vector<std::string>{"crane", "slate"}));
    EXPECT_TRUE(alphabet.plain());
    EXPECT_EQ(alphabet.key("crane"), "crane");
    EXPECT_EQ(alphabet.text("crane"), "crane");

    // ñ (U+00F1) before ó (U+00F3), whatever the order of the words.
    ASSERT_TRUE(alphabet.addLettersOf(std::vector<std::string>{"canón", "caña", "bolón", "añejo"}));
    EXPECT_EQ(alphabet.key("añejo"), std::string("a\x80" "ejo"));
    EXPECT_EQ(alphabet.key("bolón"), std::string("bol\x81n"));
    // A later batch's letters come after: the keys of the words before do not move.
    ASSERT_TRUE(alphabet.addLettersOf(std::vector<std::string>{"ábaco"}));
    EXPECT_EQ(alphabet.key("bolón"), std::string("bol\x81n"));
    EXPECT_EQ(alphabet.key("ábaco"), std::string("\x82" "baco"));
    for (const std::string word : {"añejo", "bolón", "ábaco"}) {
        EXPECT_EQ(alphabet.text(*alphabet.key(word)), word);
    }
    EXPECT_EQ(alphabet.upperText(*alphabet.key("añejo")), "AÑEJO");
    // Not five letters, or a letter it does not hold.
    EXPECT_FALSE(alphabet.key("caña"));
    EXPECT_FALSE(alphabet.key("çaine"));
}

TEST(Alphabet, CyrillicAndSharpSInUpperCase) {
    Alphabet alphabet;
    ASSERT_TRUE(alphabet.addLettersOf(std::vector<std::string>{"їжакі", "ёлка!", "straß"}));
    EXPECT_EQ(alphabet.upperText(*alphabet.key("їжакі")), "ЇЖАКІ");
    // Unicode's simple mapping has no capital for ß: it stays as it is.
    EXPECT_EQ(alphabet.upperText(*alphabet.key("straß")), "STRAß");
}

TEST(Alphabet, MoreLettersThanItHoldsAreRefusedWhole) {
    std::vector<std::string> words;
    std::u32string letters;
    for (char32_t c = U'\u0430'; letters.size() < Alphabet::kMostOtherLetters + 1; ++c) letters += c;
    for (std::size_t k = 0; k + 5 <= letters.size(); k += 5) words.push_back(glimra::encodeUtf8(letters.substr(k, 5)));
    words.push_back(glimra::encodeUtf8(letters.substr(letters.size() - 5)));
    Alphabet alphabet;
    EXPECT_FALSE(alphabet.addLettersOf(words));
    EXPECT_TRUE(alphabet.plain());  // nothing was added
    words.pop_back();
    words.pop_back();
    Alphabet fewer;
    EXPECT_TRUE(fewer.addLettersOf(words));
    EXPECT_FALSE(fewer.addLetter(U'ω') && fewer.addLetter(U'ψ') && fewer.addLetter(U'χ') && fewer.addLetter(U'φ') &&
                 fewer.addLetter(U'υ') && fewer.addLetter(U'τ'));
}

// The real game's marks on keys, against the rule worked out on the letters themselves:
// repeated accented letters, a letter green and elsewhere, a letter and its unaccented twin.
TEST(Alphabet, MarksOfAccentedLettersFollowTheRealGame) {
    struct Case {
        const char* guess;
        const char* secret;
        const char* marks;
    };
    const Case cases[] = {
        {"ééééé", "éteté", "g...g"}, {"ééaaa", "aaéza", "y.yyg"}, {"eéeée", "éeéee", "yyyyg"},
        {"ñañañ", "añaña", "yyyy."}, {"łąkaś", "ślązk", ".yy.y"}, {"жжжуж", "ужжжа", "yggy."},
        {"ëeëee", "eëeëe", "yyyyg"},
    };
    for (const Case& c : cases) {
        Alphabet alphabet;
        ASSERT_TRUE(alphabet.addLettersOf(std::vector<std::string>{c.guess, c.secret}));
        const std::string guess = *alphabet.key(c.guess);
        const std::string secret = *alphabet.key(c.secret);
        const std::string marks = glimra::marksText(glimra::kCountedColoursRule.code(guess, secret));
        EXPECT_EQ(marks, glimra::testing::referenceMarks(*glimra::decodeUtf8(c.guess), *glimra::decodeUtf8(c.secret)))
            << c.guess << " " << c.secret;
        EXPECT_EQ(marks, c.marks) << c.guess << " " << c.secret;
    }
}

}  // namespace
