// Lines typed into glimra-assist, of any bytes. Whatever the parser makes of a line must
// hold together:
// - a blank line is white space only; an error is one non-empty line of text;
// - feedback names no word or a five-letter lower-case word, and five marks of green,
//   yellow or grey; written out again and parsed, they read the same;
// - marks the real game gave for some secret are never called impossible: the word against
//   a secret made from the input's last bytes gives marks the parser must accept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assist/line.h"
#include "check.h"
#include "rules/clueCode.h"
#include "rules/marks.h"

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
            FUZZ_CHECK(line.word.empty() || line.word.size() == 5);
            for (char c : line.word) FUZZ_CHECK(c >= 'a' && c <= 'z');
            for (unsigned i = 0; i < 5; ++i) FUZZ_CHECK(glimra::placeState(line.marks, i) <= 2);
            const std::string again = (line.word.empty() ? "" : line.word + " ") + glimra::marksText(line.marks);
            const glimra::AssistLine reread = glimra::parseAssistLine(again);
            FUZZ_CHECK(reread.kind == Kind::Feedback);
            FUZZ_CHECK(reread.word == line.word);
            FUZZ_CHECK(reread.marks == line.marks);
            if (!line.word.empty() && size >= 5) {
                std::string secret(text.end() - 5, text.end());
                for (char& c : secret) c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
                const glimra::ClueCode given = glimra::kCountedColoursRule.code(line.word, secret);
                FUZZ_CHECK(glimra::impossibleMarks(line.word, given).empty());
            }
            break;
        }
    }
    return 0;
}
