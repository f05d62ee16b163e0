#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <iostream>
#include <string_view>

#include "harness/constants.h"
#include "harness/dictionary.h"
#include "harness/prototypes.h"
#include "harness/readFile.h"

namespace {

// The white spaces of the "C" locale, as `operator>>` skips them: space, \t \n \v \f \r.
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Cuts bytes into tokens across reads, keeping those of five bytes to `longest`: it holds at
// most the first `longest` bytes of a token and how long it is so far (one more standing
// for "longer").
class FiveByteTokens {
  public:
    FiveByteTokens(std::vector<std::string>& words, std::size_t longest)
        : words_(words), longest_(std::clamp(longest, glimra::kWordLength, kLongestToken)) {}

    void feed(const char* bytes, std::size_t count) {
        for (const char c : std::string_view(bytes, count)) {
            if (isWhiteSpace(c)) {
                endToken();
            } else if (length_ <= longest_) {
                if (length_ < longest_) token_[length_] = c;
                ++length_;
            }
        }
    }
    // The end of the input ends the last token too.
    void endToken() {
        if (length_ >= glimra::kWordLength && length_ <= longest_) words_.emplace_back(token_, length_);
        length_ = 0;
    }

  private:
    static constexpr std::size_t kLongestToken = 64;
    std::vector<std::string>& words_;
    std::size_t longest_;
    char token_[kLongestToken] = {};
    std::size_t length_ = 0;
};

constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

}  // namespace

DictionaryRead readDictionaryStream(std::istream& in, std::size_t byteLimit, std::size_t longest) {
    DictionaryRead read;
    FiveByteTokens tokens(read.words, longest);
    std::vector<char> chunk(kChunkBytes);
    for (std::size_t left = byteLimit; in;) {
        if (left == 0) {
            // At the limit: one byte more tells whether the input goes on.
            errno = 0;
            if (std::istream::traits_type::eq_int_type(in.peek(), std::istream::traits_type::eof())) break;
            read.end = DictionaryRead::End::tooLarge;  // the token cut by the limit is dropped
            return read;
        }
        errno = 0;
        in.read(chunk.data(), static_cast<std::streamsize>(std::min(left, chunk.size())));
        const auto count = static_cast<std::size_t>(in.gcount());
        tokens.feed(chunk.data(), count);
        left -= count;
    }
    if (in.bad()) {
        // A failed read ends the list like the end of the input; the words before it stay.
        read.end = DictionaryRead::End::readError;
        read.error = errno != 0 ? errno : EIO;
    }
    tokens.endToken();
    return read;
}

std::vector<std::string> readDictionaryWords(std::istream& in) { return readDictionaryStream(in).words; }

DictionaryRead readDictionaryFile(const std::string& fileName, std::size_t longest) {
    using Problem = glimra::BoundedFile::Problem;
    DictionaryRead read;
    glimra::BoundedFile file(fileName, glimra::kDictionaryByteLimit);
    FiveByteTokens tokens(read.words, longest);
    std::vector<char> chunk(kChunkBytes);
    for (std::size_t count; (count = file.read(chunk.data(), chunk.size())) > 0;) tokens.feed(chunk.data(), count);
    switch (file.problem()) {
        case Problem::none:
            break;
        case Problem::tooLarge:
            read.end = DictionaryRead::End::tooLarge;  // the token cut by the limit is dropped
            return read;
        case Problem::cannotOpen:
            read.end = DictionaryRead::End::cannotOpen;
            read.error = file.error();
            return read;
        case Problem::notRegular:
            read.end = DictionaryRead::End::notRegular;
            return read;
        case Problem::directory:
            // Said as a failed read of it, as it always was.
            read.end = DictionaryRead::End::readError;
            read.error = EISDIR;
            return read;
        case Problem::readError:
            // A failed read ends the list like the end of the input; the words before it stay.
            read.end = DictionaryRead::End::readError;
            read.error = file.error();
            break;
    }
    tokens.endToken();
    return read;
}

std::string dictionaryProblem(const DictionaryRead& read) {
    switch (read.end) {
        case DictionaryRead::End::complete:
            return "";
        case DictionaryRead::End::tooLarge:
            return "larger than " + std::to_string(glimra::kDictionaryByteLimit >> 20) +
                   " MiB, the most a dictionary may hold";
        case DictionaryRead::End::notRegular:
            return glimra::fileProblemText(glimra::BoundedFile::Problem::notRegular, 0);
        case DictionaryRead::End::cannotOpen:
        case DictionaryRead::End::readError:
            break;
    }
    return std::strerror(read.error);
}

std::vector<std::string> readDictionary(std::string fileName) {
    DictionaryRead read = readDictionaryFile(fileName);
    // The count on standard output is all the dialogue says; the reason goes here.
    switch (read.end) {
        case DictionaryRead::End::complete:
            break;
        case DictionaryRead::End::cannotOpen:
        case DictionaryRead::End::notRegular:
            std::cerr << "cannot open " << fileName << ": " << dictionaryProblem(read) << std::endl;
            break;
        case DictionaryRead::End::readError:
            std::cerr << "cannot read " << fileName << ": " << dictionaryProblem(read) << std::endl;
            break;
        case DictionaryRead::End::tooLarge:
            std::cerr << fileName << ": " << dictionaryProblem(read) << "; only the words of its first "
                      << (glimra::kDictionaryByteLimit >> 20) << " MiB are read" << std::endl;
            break;
    }
    return std::move(read.words);
}
