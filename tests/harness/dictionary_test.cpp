/*
 * Checks how the bytes of a dictionary become a word list, and what is reported when the input is
 * missing, too large or unreadable. One table drives readDictionary on files written to a
 * temporary directory; a second drives readDictionaryStream on an in-memory stream, where the
 * limit is an argument and so can be a few bytes. The single tests go through readDictionary and
 * compare the captured stderr text exactly, so a reworded or repeated warning fails them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "process.h"
#include "harness/constants.h"
#include "harness/dictionary.h"
#include "harness/prototypes.h"

namespace {

using glimra::testing::TempDir;
using Words = std::vector<std::string>;

// PrintTo makes GoogleTest show the case's name on failure; otherwise the parameter's raw bytes, a
// megabyte or more in one case, would go into the report.
struct DictionaryCase {
    const char* name;
    std::string content;
    Words expected;
    friend void PrintTo(const DictionaryCase& c, std::ostream* os) { *os << c.name; }
};

class DictionaryFile : public ::testing::TestWithParam<DictionaryCase> {};

TEST_P(DictionaryFile, KeepsExactlyTheFiveByteTokensInFileOrder) {
    const TempDir dir;
    dir.writeFile("dictionary.txt", GetParam().content);
    // Vector equality covers order and repeats as well as content, so "crane slate crane" must
    // give three words, not two.
    EXPECT_EQ(readDictionary(dir.path() + "/dictionary.txt"), GetParam().expected);
}

// Some literals are split because a hex escape takes in every hex digit after it: "\xff" directly
// followed by "c" would be read as one oversized escape. The last argument turns each name into
// part of the test's name, so names must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DictionaryFile,
    ::testing::Values(DictionaryCase{"crlf", "crane\r\nslate\r\n", {"crane", "slate"}},
                      DictionaryCase{"noFinalLineEnd", "crane\nslate", {"crane", "slate"}},
                      DictionaryCase{"allSixWhiteSpaces",
                                     "crane\tslate\vtrace\fplumb \r\ngrind",
                                     {"crane", "slate", "trace", "plumb", "grind"}},
                      DictionaryCase{"highBytesBelongToWords",
                                     "ab\xe9\xff"
                                     "c \xa0"
                                     "abcd",
                                     {"ab\xe9\xff"
                                      "c",
                                      "\xa0"
                                      "abcd"}},
                      // Bytes are counted, not characters: "café" is five bytes, "cafés" six.
                      DictionaryCase{"twoByteLetter", "caf\xc3\xa9 caf\xc3\xa9s", {"caf\xc3\xa9"}},
                      DictionaryCase{"duplicatesKept", "crane slate crane", {"crane", "slate", "crane"}},
                      DictionaryCase{
                          "noCaseFoldingNoLetterTest", "Hello 12345 it's.", {"Hello", "12345", "it's."}},
                      DictionaryCase{"otherLengthsSkipped", "cat cranes a  toolong\n", {}},
                      // A token of a megabyte is skipped like any other long one, and its end
                      // still ends it.
                      DictionaryCase{"megabyteTokenSkipped",
                                     "crane " + std::string(1 << 20, 'x') + "\tslate " + std::string(1 << 20, 'y'),
                                     {"crane", "slate"}},
                      DictionaryCase{"whiteSpaceOnly", " \n\t\r\n", {}}, DictionaryCase{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dictionary, MissingFileGivesAnEmptyListAndOneWarningNamingFileAndReason) {
    const TempDir dir;
    const std::string path = dir.path() + "/dictionary.txt";
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const Words words = readDictionary(path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // The reason after the colon is the system's text for a file that does not exist.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "cannot open " + path + ": No such file or directory\n");
    EXPECT_TRUE(words.empty());
}

// The limit on a stream of any length: the input is read up to it, and one byte more is
// enough to refuse it, keeping the words wholly within it.
struct LimitCase {
    const char* name;
    std::string content;
    std::size_t limit;
    Words expected;
    DictionaryRead::End end;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class DictionaryLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(DictionaryLimit, InputBeyondTheLimitIsRefusedWithTheWordsBeforeIt) {
    std::istringstream in(GetParam().content);
    const DictionaryRead read = readDictionaryStream(in, GetParam().limit);
    EXPECT_EQ(read.words, GetParam().expected);
    EXPECT_EQ(read.end, GetParam().end);
}

using End = DictionaryRead::End;
// "crane slate" is 5 + 1 + 5 = 11 bytes, so a limit of 11 is complete, while 10 cuts the second
// word to "slat" and drops it. With a newline added, "slate" still fills bytes 7 to 11, but the
// input goes on past the limit, so a word touching the limit is not kept either.
INSTANTIATE_TEST_SUITE_P(
    Cases, DictionaryLimit,
    ::testing::Values(LimitCase{"exactlyTheLimit", "crane slate", 11, {"crane", "slate"}, End::complete},
                      LimitCase{"aLastWordCutByTheLimitIsDropped", "crane slate", 10, {"crane"}, End::tooLarge},
                      LimitCase{"whiteSpaceBeyondTheLimitStillCounts", "crane slate\n", 11, {"crane"},
                                End::tooLarge},
                      LimitCase{"aLongTokenIsCountedToo", "crane " + std::string(100, 'x') + " slate", 100,
                                {"crane"}, End::tooLarge},
                      LimitCase{"emptyInputAtALimitOfNothing", "", 0, {}, End::complete},
                      LimitCase{"oneByteOverALimitOfNothing", " ", 0, {}, End::tooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// The real limit on a real file: kDictionaryByteLimit bytes are read whole, one more is
// refused with one line and the words before it.
TEST(Dictionary, FileJustOverTheLimitIsRefusedWithOneWarning) {
    const TempDir dir;
    const std::string path = dir.path() + "/dictionary.txt";
    // "crane\n" and "\nslate" take 6 bytes each, so a filler of the limit minus 12 brings the file
    // to exactly the limit. The filler is one long token and adds no word.
    std::string content = "crane\n" + std::string(glimra::kDictionaryByteLimit - 12, 'x') + "\nslate";
    // Stops the test if the sum is off, since both halves depend on the exact size.
    ASSERT_EQ(content.size(), glimra::kDictionaryByteLimit);
    dir.writeFile("dictionary.txt", content);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(readDictionary(path), Words({"crane", "slate"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // One more byte puts the file over the limit. "slate" now ends right at the limit with input
    // still following, so only "crane" is expected.
    dir.writeFile("dictionary.txt", content + "\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(readDictionary(path), Words({"crane"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              path + ": larger than 64 MiB, the most a dictionary may hold; only the words of its first 64 MiB "
                     "are read\n");
}

// A device (one that never ends, here) is refused before it is read at all.
TEST(Dictionary, ADeviceIsRefusedUnread) {
    ::testing::internal::CaptureStderr();
    const Words words = readDictionary("/dev/zero");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(err, "cannot open /dev/zero: not a regular file\n");
}

TEST(Dictionary, UnreadableFileGivesAnEmptyListAndAWarning) {
    const TempDir dir;
    ::testing::internal::CaptureStderr();
    // Opening succeeds and the first read fails, hence "cannot read" here, not "cannot open" as
    // for the device.
    const Words words = readDictionary(dir.path());  // a directory opens but cannot be read
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(err, "cannot read " + dir.path() + ": Is a directory\n");
}

}  // namespace
