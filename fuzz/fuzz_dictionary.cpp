// The input bytes as a dictionary file. The words read must be exactly the tokens of five
// bytes found by a plain tokenizer (runs of bytes other than the six white spaces of the
// "C" locale), in input order, and reading must stop only at the end of the input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "harness/dictionary.h"

namespace {

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> fiveByteTokens(const std::string& text) {
    std::vector<std::string> words;
    std::string token;
    for (char c : text) {
        if (!isWhiteSpace(c)) {
            token += c;
            continue;
        }
        if (token.size() == 5) words.push_back(token);
        token.clear();
    }
    if (token.size() == 5) words.push_back(token);
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const std::vector<std::string> words = readDictionaryWords(in);

    FUZZ_CHECK(!in.bad());
    FUZZ_CHECK(in.eof());
    for (const std::string& word : words) FUZZ_CHECK(word.size() == 5);
    FUZZ_CHECK(words == fiveByteTokens(text));
    return 0;
}
