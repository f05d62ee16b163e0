// glimra-wordlist: a language's word list made from its raw list. Reads the raw list in
// the language file's encoding, one entry a line, keeps each entry the language takes
// (listWord), and writes the words in UTF-8, one a line, sorted by code point, each once.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/output.h"
#include "harness/readFile.h"
#include "text/language.h"
#include "text/utf8.h"
#include "version.h"

namespace {

constexpr std::string_view kMe = "glimra-wordlist";
// The largest raw list shipped holds about 60 MB; a list beyond this is no word list.
constexpr std::size_t kListByteLimit = std::size_t{1} << 30;
constexpr std::size_t kLanguageByteLimit = std::size_t{1} << 20;

const char* const kUsage =
    "Usage: glimra-wordlist LANGUAGE-FILE [RAW-LIST]   (standard input without RAW-LIST)\n";

// The stream is a parameter because --help sends this whole text to standard output, while
// badUsage() prints only the kUsage line, to standard error.
void usage(std::ostream& out) {
    out << kUsage
        << "Makes a language's word list: reads RAW-LIST in the encoding LANGUAGE-FILE names, one entry a\n"
           "line, keeps the entries that fold to five letters of the language's alphabet (and have no\n"
           "capital, when the language drops them), and writes the words on standard output in UTF-8,\n"
           "one a line, sorted by code point, each once. A line on standard error gives the counts.\n"
           "Exit status: 0 when the list was written, 1 for a file that cannot be read or is not\n"
           "what it should be (the file and line named), 2 for bad usage.\n"
           "  --help     this text\n"
           "  --version  the version\n";
}

[[noreturn]] void badUsage(const std::string& problem) {
    std::cerr << kMe << ": " << problem << "\n" << kUsage;
    std::exit(2);
}

// Ends the program with status 1 from wherever it is called, even deep inside Lines::fill(). Since
// main() writes the words only after the last line is read, a bad file or line leaves no partial
// list on standard output.
[[noreturn]] void badFile(const std::string& file, const std::string& problem) {
    std::cerr << kMe << ": " << file << ": " << problem << std::endl;
    std::exit(1);
}

// The raw list's lines, read in pieces from a regular file or standard input.
class Lines {
  public:
    // An empty path leaves file_ unset, which is how fill() knows to read standard input. Problems
    // with a named file are not looked at here; they come out at the first fill().
    explicit Lines(const std::string& path) : name_(path.empty() ? "standard input" : path) {
        if (!path.empty()) file_.emplace(path, kListByteLimit);
    }

    // The next line without its end of line ("\n" or "\r\n"); false at the end.
    bool next(std::string& line) {
        // Each turn either hands out a line already in the buffer or fetches another piece and
        // searches again, so a line may span any number of pieces.
        while (true) {
            const std::size_t end = buffer_.find('\n', start_);
            if (end != std::string::npos) {
                take(line, end);
                start_ = end + 1;
                return true;
            }
            // Consumed bytes are dropped only once no full line is left, so the buffer is shifted
            // about once a piece and not once a line. The unfinished line moves to the front,
            // hence start_ back to 0.
            buffer_.erase(0, start_);
            start_ = 0;
            if (!fill()) {
                // A last line without "\n" still counts: "ab\ncd" gives "ab" and "cd". After
                // "ab\n" the buffer is empty here, so no extra empty line follows.
                if (buffer_.empty()) return false;
                take(line, buffer_.size());
                buffer_.clear();
                return true;
            }
        }
    }

    const std::string& name() const { return name_; }

  private:
    // Copies the bytes from start_ up to, not including, `end`. At most one "\r" is removed, also
    // from a last line that has no "\n".
    void take(std::string& line, std::size_t end) {
        line.assign(buffer_, start_, end - start_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }

    // Appends the next piece of input; false at its end.
    bool fill() {
        constexpr std::size_t kPiece = std::size_t{1} << 16;
        const std::size_t had = buffer_.size();
        // Grows the buffer to read straight into it behind the unfinished line; the resize after
        // the read cuts it back to the bytes that really came.
        buffer_.resize(had + kPiece);
        std::size_t got = 0;
        if (file_) {
            got = file_->read(buffer_.data() + had, kPiece);
            // A problem is looked at only when nothing was read, so bytes that did arrive are used
            // first. tooLarge comes before the general case to get its own wording.
            if (got == 0 && file_->problem() == glimra::BoundedFile::Problem::tooLarge) {
                badFile(name_, "larger than 1 GiB, the most a raw list may hold");
            }
            if (got == 0 && file_->problem() != glimra::BoundedFile::Problem::none) {
                badFile(name_, glimra::fileProblemText(file_->problem(), file_->error()));
            }
        } else {
            got = std::fread(buffer_.data() + had, 1, kPiece, stdin);
            // A count of 0 means either the end or an error, and only ferror tells them apart.
            if (got == 0 && std::ferror(stdin) != 0) badFile(name_, "read error");
        }
        buffer_.resize(had + got);
        return got != 0;
    }

    std::string name_;
    std::optional<glimra::BoundedFile> file_;
    std::string buffer_;
    // Where the unread part of buffer_ begins; everything before it has been handed out.
    std::size_t start_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    glimra::watchOutput();
    std::vector<std::string> files;
    // Cleared by "--", after which even an argument such as "-x" is taken as a file name.
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && (arg == "-h" || arg == "--help")) {
            usage(std::cout);
            return glimra::finishOutput(kMe, 0);
        }
        if (options && arg == "--version") {
            std::cout << "glimra-wordlist (glimra) " << GLIMRA_VERSION << "\n";
            return glimra::finishOutput(kMe, 0);
        }
        if (options && arg == "--") {
            // The size test lets a lone "-" through as a file operand.
            options = false;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            badUsage("unknown option '" + std::string(arg) + "'");
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) badUsage("no language file given");
    if (files.size() > 2) badUsage("one language file and at most one raw list");
    // "-" as the raw list becomes the empty path, which Lines takes as standard input.
    if (files.size() == 2 && files[1] == "-") files[1].clear();

    std::string text;
    std::string why;
    if (!glimra::readWholeFile(files[0], kLanguageByteLimit, "a language file", text, why))
        badFile(files[0], why);
    const std::optional<glimra::Language> language = glimra::parseLanguage(text, why);
    if (!language) badFile(files[0], why);

    Lines lines(files.size() == 2 ? files[1] : std::string());
    std::vector<std::u32string> words;
    std::string line;
    std::size_t entries = 0;
    const bool latin1 = language->encoding == glimra::Language::Encoding::Latin1;
    while (lines.next(line)) {
        // Counted before decoding, so an error names the line from 1; empty lines count too.
        ++entries;
        std::optional<std::u32string> entry = latin1 ? glimra::decodeLatin1(line) : glimra::decodeUtf8(line);
        if (!entry) badFile(lines.name(), "line " + std::to_string(entries) + ": not valid UTF-8");
        std::optional<std::u32string> word = glimra::listWord(*entry, *language);
        if (word) words.push_back(std::move(*word));
    }
    // unique() removes only neighbours that are equal, so the sort must come first: b, a, b
    // becomes a, b, b and then a, b.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());

    std::string out;
    for (const std::u32string& word : words) {
        for (const char32_t c : word) glimra::appendUtf8(out, c);
        out.push_back('\n');
    }
    std::cout << out;
    const int status = glimra::finishOutput(kMe, 0);
    // The counts are reported only when the output finished with status 0; the words counted are
    // those left after duplicates went.
    if (status == 0) {
        std::cerr << kMe << ": " << language->code << ": " << entries << " entries read, " << words.size()
                  << " words kept\n";
    }
    return status;
}
