// Lines typed into glimra-assist, of any bytes. Whatever the parser makes of a line must
// hold together:
// - a blank line is white space only; an error is one non-empty line of text;
// - feedback names no word or a word of five lower-case letters (UTF-8, NFC), and five marks of green,
//   yellow or grey; written out again and parsed, they read the same;
// - marks the real game gave for some secret are never called impossible: the word against
//   a secret made from the input's last bytes gives marks the parser must accept.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assist/line.h"
#include "check.h"
#include "rules/clueCode.h"
#include "rules/marks.h"
#include "text/alphabet.h"
#include "text/unicode.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const glimra::AssistLine line = glimra::parseAssistLine(text);
    using Kind = glimra::AssistLine::Kind;
    switch (line.kind) {
        case Kind::Blank:
            for (char c : text) FUZZ_CHECK(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v');
            break;
        case Kind::Error:
            FUZZ_CHECK(!line.error.empty());
            FUZZ_CHECK(line.error.find('\n') == std::string::npos);
            break;
        case Kind::Command:
            break;
        case Kind::Feedback: {
            // The word is five letters of UTF-8 in NFC, each its own lower case.
            if (!line.word.empty()) {
                const std::optional<std::u32string> letters = glimra::decodeUtf8(line.word);
                FUZZ_CHECK(letters && letters->size() == 5);
                FUZZ_CHECK(glimra::toNfc(*letters) == *letters);
                for (const char32_t c : *letters) FUZZ_CHECK(glimra::isLetter(c) && glimra::simpleLowercase(c) == c);
            }
            for (unsigned i = 0; i < 5; ++i) FUZZ_CHECK(glimra::placeState(line.marks, i) <= 2);
            const std::string again = (line.word.empty() ? "" : line.word + " ") + glimra::marksText(line.marks);
            const glimra::AssistLine reread = glimra::parseAssistLine(again);
            FUZZ_CHECK(reread.kind == Kind::Feedback);
            FUZZ_CHECK(reread.word == line.word);
            FUZZ_CHECK(reread.marks == line.marks);
            if (!line.word.empty() && size >= 5) {
                std::string secret(text.end() - 5, text.end());
                for (char& c : secret) c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
                glimra::Alphabet alphabet;
                FUZZ_CHECK(alphabet.addLettersOf(std::vector<std::string>{line.word, secret}));
                const std::string word = *alphabet.key(line.word);
                const glimra::ClueCode given = glimra::kCountedColoursRule.code(word, secret);
                FUZZ_CHECK(glimra::impossibleMarks(word, given).empty());
            }
            break;
        }
    }
    return 0;
}
