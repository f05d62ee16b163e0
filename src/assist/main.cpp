// glimra-assist: recommends each word to play in a game of the real game played elsewhere.
// Reads its options, the dictionary, then one line at a time from standard input.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assist/session.h"
#include "harness/constants.h"
#include "harness/environment.h"
#include "harness/output.h"
#include "harness/prototypes.h"
#include "version.h"

namespace {

const char* const kUsage =
    "Usage: glimra-assist [--dictionary FILE] [--hard] [--memory MB] [--threads N] [--verbose] [--help] "
    "[--version]\n";

const char* const kOptions =
    "Recommends the word to play next in the five-letter word game, from the clues so far.\n"
    "  --dictionary FILE  the word list (default dictionary.txt)\n"
    "  --hard             hard mode: every word played keeps the greens and holds the yellows\n"
    "  --memory MB        memory for the search's tables and cache\n"
    "  --threads N        threads for the search (0, the default: every core)\n"
    "  --verbose          say when a word was chosen by a rougher measure to save time or memory\n"
    "  --help             this text\n"
    "  --version          the program's version\n";

// Ends the program when standard output could not be written: one line on standard
// error and status 1. Called after every flush.
void exitOnWriteError() {
    if (std::cout.good()) return;
    std::exit(glimra::finishOutput("glimra-assist", 0));
}

void write(const std::string& text) {
    std::cout << text << std::flush;
    exitOnWriteError();
}

[[noreturn]] void badUsage(const std::string& problem) {
    std::cerr << "glimra-assist: " << problem << "\n" << kUsage;
    std::exit(2);
}

[[noreturn]] void badDictionary(const std::string& file, const std::string& reason) {
    std::cerr << "glimra-assist: " << file << ": " << reason << std::endl;
    std::exit(2);
}

// Writes `text` to standard output and ends the program, as --help and --version do.
[[noreturn]] void answerAndExit(const std::string& text) {
    std::cout << text;
    std::cout.flush();
    exitOnWriteError();
    std::exit(0);
}

// For the options that stand alone: --hard=yes is bad usage.
void takesNoValue(const std::string& option, const std::optional<std::string>& value) {
    if (value) badUsage(option + " takes no value");
}

std::optional<long long> number(std::string_view text, long long least, long long most) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

// The whole number `text` from `least` to `most`; otherwise bad usage, saying what the
// option `needs`.
long long numberOption(const std::string& text, long long least, long long most, const std::string& needs) {
    const std::optional<long long> value = number(text, least, most);
    if (!value) badUsage(needs + ", not \"" + text + "\"");
    return *value;
}

struct Options {
    std::string dictionary{glimra::kDictionaryFile};
    glimra::AssistOptions assist;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    options.assist.threads = glimra::threadsSetting();  // --threads overrides it
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> value;
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const auto takeValue = [&]() -> std::string {
            if (value) return *value;
            if (i + 1 >= argc) badUsage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help") {
            takesNoValue(arg, value);
            answerAndExit(std::string(kUsage) + kOptions + "\n" + glimra::assistHelpText());
        } else if (arg == "--version") {
            takesNoValue(arg, value);
            answerAndExit("glimra-assist " GLIMRA_VERSION "\n");
        } else if (arg == "--hard") {
            takesNoValue(arg, value);
            options.assist.hard = true;
        } else if (arg == "--verbose") {
            takesNoValue(arg, value);
            options.assist.verbose = true;
        } else if (arg == "--dictionary") {
            options.dictionary = takeValue();
            if (options.dictionary.empty()) badUsage("--dictionary needs a file name");
        } else if (arg == "--memory") {
            const long long mb =
                numberOption(takeValue(), 1, 1LL << 30, "--memory needs a whole number of megabytes from 1");
            options.assist.memoryBudget = static_cast<std::size_t>(mb) << 20;
        } else if (arg == "--threads") {
            options.assist.threads = static_cast<int>(
                numberOption(takeValue(), 0, 4096, "--threads needs a whole number from 0 to 4096"));
        } else {
            badUsage("unknown option " + arg);
        }
    }
    return options;
}

// The dictionary's words as the session takes them. The file is checked first so that one
// that cannot be read gets one line of explanation, then read as every program of the
// project reads it.
std::vector<std::string> loadDictionary(const std::string& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) badDictionary(file, "is a directory");
    errno = 0;
    if (!std::ifstream(file).is_open()) badDictionary(file, std::strerror(errno != 0 ? errno : ENOENT));
    std::vector<std::string> words = glimra::sessionWords(readDictionary(file));
    if (words.empty()) badDictionary(file, "holds no five-letter word");
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    glimra::watchOutput();
    const Options options = parseOptions(argc, argv);
    std::vector<std::string> words = loadDictionary(options.dictionary);
    glimra::AssistOptions assist = options.assist;
    assist.colour = isatty(1) != 0;
    try {
        glimra::AssistSession session(std::move(words), assist);
        write(session.start());
        std::string line;
        while (!session.finished() && std::getline(std::cin, line)) write(session.handle(line));
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "glimra-assist: out of memory" << std::endl;
        return glimra::finishOutput("glimra-assist", 1);
    }
    return glimra::finishOutput("glimra-assist", 0);
}
