// Whole sessions of glimra-assist, driven by streams of lines drawn from the input: plays
// of the recommended word or another against a secret of any tier, marks of any kind,
// undo, new, refused, review, list, help and raw lines, over four small tiers, in normal or
// hard mode. Two sessions take the same stream, one on one thread and one on four; after
// every line:
// - nothing crashed (the sanitizers watch every step);
// - both answered the same, and the same review;
// - the answer is whole lines of text, and a recommendation is a word of the tiers that
//   was never refused.
// GLIMRA_FUZZ_TRACE=1 in the environment writes each line and its answer to standard error,
// for reading a finding.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assist/session.h"
#include "assist/tiers.h"
#include "check.h"
#include "rules/clueCode.h"
#include "rules/marks.h"

namespace {

// Four tiers: the first larger than the widening's threshold, so that its own search is
// built; the later ones small, so that games reach them often.
const std::vector<std::vector<std::string>> kTiers = {
    {"there", "where", "three", "sheer", "shire", "shore", "chore", "spore", "store", "stare", "share", "shake"},
    {"snake", "eerie", "geese", "speed"},
    {"abide", "erase", "quail", "tread"},
    {"spaad", "zesty", "pinot"},
};

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    unsigned next() { return at_ < size_ ? data_[at_++] : 0U; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

const std::vector<std::string>& allWords() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> all;
        for (const auto& tier : kTiers) all.insert(all.end(), tier.begin(), tier.end());
        return all;
    }();
    return words;
}

const std::string& someWord(Bytes& in) { return allWords()[in.next() % allWords().size()]; }

std::string marksAgainst(const std::string& word, const std::string& secret) {
    return glimra::marksText(glimra::kCountedColoursRule.code(word, secret));
}

// The next line of the stream.
std::string nextLine(Bytes& in, const glimra::AssistSession& session) {
    switch (in.next() % 12) {
        case 0:
        case 1:
        case 2:
        case 3: {  // the recommended word's marks against some secret
            const std::string word = session.recommendation();
            const std::string& secret = someWord(in);
            return word.empty() ? secret + " " + marksAgainst(secret, secret) : marksAgainst(word, secret);
        }
        case 4: {  // another word, against some secret
            const std::string& word = someWord(in);
            return word + " " + marksAgainst(word, someWord(in));
        }
        case 5: {  // another word with any marks
            std::string line = someWord(in) + " ";
            for (int k = 0; k < 5; ++k) line += "gy."[in.next() % 3];
            return line;
        }
        case 6:
            return "undo";
        case 7:
            return "new";
        case 8:
            return "refused";
        case 9:
            return "review";
        case 10:
            return in.next() % 2 == 0 ? "list" : "help";
        default: {  // a raw line of a few bytes
            std::string line;
            for (unsigned n = in.next() % 12; n > 0 && !in.empty(); --n) {
                const char c = static_cast<char>(in.next());
                if (c != '\n') line += c;
            }
            return line;
        }
    }
}

void checkAnswer(const std::string& answer, const glimra::AssistSession& session) {
    FUZZ_CHECK(answer.empty() || answer.back() == '\n');
    FUZZ_CHECK(answer.find('\x1b') == std::string::npos);
    const std::string word = session.recommendation();
    if (word.empty()) return;
    FUZZ_CHECK(std::find(allWords().begin(), allWords().end(), word) != allWords().end());
    const std::vector<std::string> refused = session.refusedWords();
    FUZZ_CHECK(std::find(refused.begin(), refused.end(), word) == refused.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const unsigned setup = in.next();
    glimra::AssistOptions options;
    options.hard = (setup & 1U) != 0;
    options.verbose = (setup & 2U) != 0;
    for (unsigned n = (setup >> 2) % 3; n > 0; --n) options.refused.push_back(someWord(in));
    glimra::AssistOptions four = options;
    options.threads = 1;
    four.threads = 4;
    glimra::AssistSession one(glimra::Tiers(kTiers), options);
    glimra::AssistSession other(glimra::Tiers(kTiers), four);
    const std::string started = one.start();
    FUZZ_CHECK(started == other.start());
    checkAnswer(started, one);
    for (int lines = 0; lines < 200 && !in.empty() && !one.finished(); ++lines) {
        const std::string line = nextLine(in, one);
        const std::string answer = one.handle(line);
        if (std::getenv("GLIMRA_FUZZ_TRACE")) std::fprintf(stderr, "> %s\n%s", line.c_str(), answer.c_str());
        FUZZ_CHECK(answer == other.handle(line));
        checkAnswer(answer, one);
        FUZZ_CHECK(one.recommendation() == other.recommendation());
        FUZZ_CHECK(one.candidateWords() == other.candidateWords());
        if (line == "review") FUZZ_CHECK(one.review().text == other.review().text);
    }
    return 0;
}
