#include <gtest/gtest.h>

#include "process.h"
#include "harness/prototypes.h"

namespace {

using glimra::testing::TempDir;
using Words = std::vector<std::string>;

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
    EXPECT_EQ(readDictionary(dir.path() + "/dictionary.txt"), GetParam().expected);
}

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
                      DictionaryCase{"whiteSpaceOnly", " \n\t\r\n", {}}, DictionaryCase{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dictionary, MissingFileGivesAnEmptyListAndOneWarningNamingFileAndReason) {
    const TempDir dir;
    const std::string path = dir.path() + "/dictionary.txt";
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const Words words = readDictionary(path);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "cannot open " + path + ": No such file or directory\n");
    EXPECT_TRUE(words.empty());
}

TEST(Dictionary, UnreadableFileGivesAnEmptyListAndAWarning) {
    const TempDir dir;
    ::testing::internal::CaptureStderr();
    const Words words = readDictionary(dir.path());  // a directory opens but cannot be read
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(err, "cannot read " + dir.path() + ": Is a directory\n");
}

}  // namespace
