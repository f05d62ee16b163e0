// glimra-pipe COMMAND [ARGS...]: the menu program with a strategy in another program. The
// menu's entry point takes no arguments, so this launcher reads them, hands the command
// on in the environment and becomes the menu program beside it (glimra-pipe-menu), whose
// strategy (pipe.cpp) reads it there: the menu, its modes and its texts stay exactly
// those of every other strategy program.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "harness/constants.h"
#include "harness/output.h"
#include "harness/prototypes.h"
#include "strategies/pipeGames.h"
#include "strategies/pipeSetup.h"
#include "strategies/strategyProcess.h"
#include "version.h"

namespace {

// Besides opening each message, this goes to the strategy as Options::program, and
// PipeStrategy::fault compares that with the literal "glimra-pipe" to decide whether its hint
// names --stderr or an environment variable. Renaming one needs the other.
constexpr std::string_view kMe = "glimra-pipe";
constexpr std::string_view kMenu = "glimra-pipe-menu";

// The 600 seconds and the 10 words are typed into the text, while the code goes by
// kDefaultTimeoutSeconds and kListShownWhole: a change to either constant needs one here too.
void usage(std::ostream& out) {
    out << "Usage: glimra-pipe [OPTIONS] [--] COMMAND [ARGS...]\n"
           "       glimra-pipe --help | --version\n"
           "\n"
           "Runs the menu (batch evaluation, game-play assist, interactive game) with the\n"
           "strategy of COMMAND, started once and spoken to over its standard input and output\n"
           "in the line protocol of docs/protocol.md. Reads dictionary.txt from the working\n"
           "directory, as every menu program does.\n"
           "\n"
           "  --timeout SECONDS  how long one reply may take before the strategy counts as hung\n"
           "                     (default 600)\n"
           "  --secret WORD      no menu: plays one game of WORD (a dictionary word), every\n"
           "                     request (\"> \") and reply (\"< \") shown on standard error;\n"
           "                     a list of more than 10 words shows its count, not its words\n"
           "  --show-words       with --secret: shows every word of every list too\n"
           "  --sample N         no menu: plays N distinct secrets drawn from the dictionary\n"
           "  --seed S           the draw of --sample (default 1): the same N words for the\n"
           "                     same seed on every system\n"
           "  --log FILE         one JSON line a game (of the menu's batch, --secret or\n"
           "                     --sample): secret, guesses, clues ([grey, green, yellow] of\n"
           "                     each guess), tries, found; a game cut short by a fault is a\n"
           "                     line {\"fault\":TEXT, \"secret\":WORD, \"guesses\":[...]}\n"
           "  --option NAME=VALUE\n"
           "                     a value for an option the strategy declares in its handshake\n"
           "                     (docs/protocol.md); may be given more than once\n"
           "  --describe         no menu: starts the strategy, prints the name its handshake\n"
           "                     declares (\"name NAME\") and a line \"option NAME VALUE\" for\n"
           "                     each option it declares, with the value it would run with\n"
           "  --stderr FILE      keeps the strategy's standard error in FILE; a fault's line is\n"
           "                     followed by its last lines\n"
           "  -h, --help         this text\n"
           "  --version          the version\n"
           "\n"
           "A strategy that ends, answers a malformed reply, a word that is neither a candidate\n"
           "nor a dictionary word, candidates it was not given, or no reply in time, is stopped\n"
           "with one line on standard error and exit status 1. The strategy runs in a process\n"
           "group of its own, stopped whole whenever this program ends.\n";
}

// Status 2 marks a wrong command line, where a run that fails ends with 1. Callers rely on it not
// returning: readOptions goes on to use the pointer or table entry it has just tested.
[[noreturn]] void badUsage(const std::string& why) {
    std::cerr << kMe << ": " << why << "\nTry 'glimra-pipe --help'.\n";
    std::exit(2);
}

// Takes what strtod takes up to the end of the text: "0.5" and "1e3" pass, "5s" fails on the rest,
// "nan" and "inf" on the comparisons. The upper bound keeps a passing value, turned into
// milliseconds, below 1e12, well within a long long.
bool isPositiveNumber(const char* text) {
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an older error would make a good
    // number fail.
    errno = 0;
    const double value = std::strtod(text, &end);
    return end != text && *end == '\0' && errno == 0 && value > 0 && value < 1e9;
}

// The menu program: beside this one (found by its own path), else on the PATH.
std::string menuProgram(const char* argv0) {
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    // readlink writes no terminator and returns the length, or -1 on failure; the string is cut to
    // that length, or emptied so that argv[0] is tried next.
    self.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    // A bare argv[0] was found through the PATH and tells no directory, so only one with a slash
    // is of use.
    if (self.empty() && argv0 != nullptr && std::strchr(argv0, '/') != nullptr) self = argv0;
    const std::size_t slash = self.rfind('/');
    // "/opt/bin/glimra-pipe" has its last slash at 8, so the first 9 characters, "/opt/bin/", go
    // before the menu's name. With no slash at all the bare name is returned, which makes execvp
    // search the PATH.
    return slash == std::string::npos ? std::string(kMenu) : self.substr(0, slash + 1) + std::string(kMenu);
}

// The pointers lead into argv, which lasts as long as the process, and null means the option was
// not given. A repeated option overwrites its pointer, so the last one counts, while optionValues
// gathers every --option in order.
struct LaunchOptions {
    const char* timeout = nullptr;
    const char* secret = nullptr;
    const char* sample = nullptr;
    const char* seed = nullptr;
    const char* log = nullptr;
    const char* errors = nullptr;
    std::vector<std::string> optionValues;  // NAME=VALUE
    bool describe = false;
    bool showWords = false;
};

// strtoull would skip leading blanks and turn "-1" into 18446744073709551615, so the first
// character must be a digit; that also rejects an empty text. `value` is written even when the
// answer is false.
bool isCount(const char* text, unsigned long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return text[0] >= '0' && text[0] <= '9' && *end == '\0' && errno == 0;
}

// Reads the options before the command; returns the index of the command's first word.
// --help and --version are answered here, and fail as every output does when their text
// cannot be written.
int readOptions(int argc, char** argv, LaunchOptions& options) {
    // Each entry ties an option that takes one value to the field that receives it, and the end of
    // the loop serves both "--name VALUE" and "--name=VALUE" from this table. --option stays out
    // because its values add up.
    const std::pair<std::string_view, const char**> valued[] = {
        {"--timeout", &options.timeout}, {"--secret", &options.secret}, {"--sample", &options.sample},
        {"--seed", &options.seed},       {"--log", &options.log},       {"--stderr", &options.errors}};
    int at = 1;
    // Stops at the first word without a leading '-', so the command's own options are left to it:
    // in "glimra-pipe --sample 5 python s.py --fast" the result is 3, the index of "python". A
    // value in a word of its own is stepped over inside the body.
    for (; at < argc && argv[at][0] == '-'; ++at) {
        const std::string_view arg = argv[at];
        if (arg == "-h" || arg == "--help") {
            usage(std::cout);
            std::exit(glimra::finishOutput(kMe, 0));
        }
        if (arg == "--version") {
            std::cout << "glimra-pipe (glimra) " << GLIMRA_VERSION << "\n";
            std::exit(glimra::finishOutput(kMe, 0));
        }
        if (arg == "--") return at + 1;
        if (arg == "--describe") {
            options.describe = true;
            continue;
        }
        if (arg == "--show-words") {
            options.showWords = true;
            continue;
        }
        if (arg == "--option" || arg.substr(0, 9) == "--option=") {
            const char* value = arg == "--option" ? (at + 1 < argc ? argv[++at] : nullptr) : argv[at] + 9;
            if (value == nullptr) badUsage("option '--option' needs a value");
            const std::string_view text = value;
            // The first '=' divides name from value, as in optionValues(): "path=a=b" is the name
            // "path" with the value "a=b". "path=" is accepted with an empty value, "=b" and
            // "path" are not.
            const std::size_t equals = text.find('=');
            // A blank in the name would blur where the value starts in the "option NAME VALUE"
            // lines of --describe. The byte 0x1f ends a word in encodeCommand, so a text holding
            // it would be decoded as two.
            if (equals == 0 || equals == std::string_view::npos ||
                text.substr(0, equals).find_first_of(" \t") != std::string_view::npos ||
                text.find_first_of("\r\n\x1f") != std::string_view::npos) {
                badUsage("--option needs NAME=VALUE (a name without spaces, no line end), not '" + std::string(text) + "'");
            }
            options.optionValues.emplace_back(text);
            continue;
        }
        // The character after the name has to be '=', so "--seeds" is unknown and not taken for
        // --seed. The length is compared first because indexing a string_view past its end is
        // undefined.
        const auto* option = std::find_if(std::begin(valued), std::end(valued), [&](const auto& o) {
            return arg == o.first || (arg.substr(0, o.first.size()) == o.first && arg.size() > o.first.size() &&
                                      arg[o.first.size()] == '=');
        });
        if (option == std::end(valued)) badUsage("unknown option '" + std::string(arg) + "'");
        // For "--log=run.txt" the name has 5 characters, so the value starts at offset 6. In the
        // two-word form the next word is taken whatever it looks like: "--log --seed" names a file
        // "--seed".
        const char* value = arg == option->first ? (at + 1 < argc ? argv[++at] : nullptr)
                                                 : argv[at] + option->first.size() + 1;
        if (value == nullptr) badUsage("option '" + std::string(option->first) + "' needs a value");
        *option->second = value;
    }
    // Only receives the results of the checks below; playOwnGames parses the kept texts again.
    unsigned long long n = 0;
    if (options.timeout != nullptr && !isPositiveNumber(options.timeout)) {
        badUsage("--timeout needs a number of seconds above 0, not '" + std::string(options.timeout) + "'");
    }
    if (options.sample != nullptr && (!isCount(options.sample, n) || n == 0)) {
        badUsage("--sample needs a number of games above 0, not '" + std::string(options.sample) + "'");
    }
    if (options.seed != nullptr && !isCount(options.seed, n)) {
        badUsage("--seed needs a whole number, not '" + std::string(options.seed) + "'");
    }
    // Combinations are judged after the loop, so the order of the options does not matter: --seed
    // may stand before --sample.
    if (options.seed != nullptr && options.sample == nullptr) badUsage("--seed goes with --sample");
    if (options.secret != nullptr && options.sample != nullptr) badUsage("--secret and --sample exclude each other");
    // Only --secret gives playGames a transcript, and the word lists appear nowhere else.
    if (options.showWords && options.secret == nullptr) badUsage("--show-words goes with --secret");
    if (options.describe && (options.secret != nullptr || options.sample != nullptr || options.log != nullptr)) {
        badUsage("--describe goes with no --secret, --sample or --log");
    }
    return at;
}

// Serves the modes that run the strategy in this process, --describe and the games played here.
// The menu gets the same settings through environment variables set in main, so a new setting has
// to be added in both places.
glimra::pipe::Options pipeOptions(const LaunchOptions& options, const std::vector<std::string>& command) {
    glimra::pipe::Options pipe;
    pipe.command = command;
    pipe.program = std::string(kMe);
    // Fractions of a second are kept to the nearest millisecond: "2.5" becomes 2500.
    pipe.timeout = std::chrono::milliseconds(std::llround(
        (options.timeout == nullptr ? glimra::pipe::kDefaultTimeoutSeconds : std::strtod(options.timeout, nullptr)) *
        1000.0));
    if (options.errors != nullptr) pipe.errorFile = options.errors;
    pipe.optionValues = glimra::pipe::optionValues(options.optionValues);
    return pipe;
}

// --describe: the handshake alone.
int describe(const LaunchOptions& options, const std::vector<std::string>& command) {
    glimra::pipe::PipeStrategy strategy(pipeOptions(options, command));
    // Starts the program, completes the handshake and settles the option values. A fault on the
    // way ends the process inside PipeStrategy, so the name and options printed below are those of
    // a finished handshake.
    strategy.begin();
    std::cout << "name " << strategy.declaredName() << "\n";
    for (const auto& [name, value] : strategy.options()) {
        std::cout << "option " << name << (value.empty() ? "" : " " + value) << "\n";
    }
    return glimra::finishOutput(kMe, 0);
}

// --secret and --sample: the games are played here, with no menu, on dictionary.txt of the
// working directory.
int playOwnGames(const LaunchOptions& options, const std::vector<std::string>& command) {
    const std::vector<std::string> dictionary = readDictionary(std::string(glimra::kDictionaryFile));
    if (dictionary.empty()) {
        std::cerr << kMe << ": no words in " << glimra::kDictionaryFile << "\n";
        return 1;
    }
    std::vector<std::string> secrets;
    if (options.secret != nullptr) {
        // PipeStrategy faults a guess that is neither a candidate nor a dictionary word, and the
        // candidates come from the dictionary, so a secret from outside it could never be found.
        if (std::find(dictionary.begin(), dictionary.end(), options.secret) == dictionary.end()) {
            badUsage("'" + std::string(options.secret) + "' is not a word of " + std::string(glimra::kDictionaryFile));
        }
        secrets.emplace_back(options.secret);
    } else {
        const unsigned long long n = std::strtoull(options.sample, nullptr, 10);
        // drawSample stops quietly at the end of the dictionary, so asking for 200 of 100 words
        // would play 100 games; it also reserves room for the full count beforehand.
        if (n > dictionary.size()) {
            badUsage("--sample " + std::string(options.sample) + " is more than the dictionary's " +
                     std::to_string(dictionary.size()) + " words");
        }
        // The default seed 1 is also written out in the usage text and in the summary line below,
        // so the three have to change together.
        secrets = glimra::pipe::drawSample(dictionary, static_cast<std::size_t>(n),
                                           options.seed == nullptr ? 1 : std::strtoull(options.seed, nullptr, 10));
    }
    // Declared before the strategy and so destroyed after it: playGames leaves the strategy a
    // fault handler that points to this stream. Opening it first also means that an unwritable
    // path ends the run before any program is started.
    std::ofstream log;
    if (options.log != nullptr) {
        log.open(options.log, std::ios::trunc);
        if (!log) {
            std::cerr << kMe << ": cannot write " << options.log << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    glimra::pipe::PipeStrategy strategy(pipeOptions(options, command));
    // A null transcript also makes the strategy's calls silent. A fault in any game exits from
    // inside this call, so the totals below cover complete runs only.
    const auto games = glimra::pipe::playGames(strategy, dictionary, secrets,
                                               options.secret != nullptr ? &std::cerr : nullptr,
                                               options.log != nullptr ? &log : nullptr, options.showWords);
    long long tries = 0;
    std::size_t found = 0;
    for (const auto& game : games) {
        // A game not found adds kMaxTries + 1, so misses raise the average instead of dropping out
        // of it.
        tries += game.tries;
        found += game.found ? 1 : 0;
    }
    if (options.secret != nullptr) {
        const auto& game = games.front();
        std::cout << "secret " << game.secret << ": "
                  << (game.found ? "found in " + std::to_string(game.tries) + " tries"
                                 : "not found in " + std::to_string(glimra::kMaxTries) + " tries")
                  << "\n";
    } else {
        // The average has six significant digits and the rate two decimals, since std::fixed comes
        // only between them: 11 tries over 3 games with 2 found print as 3.66667 and 66.67%.
        std::cout << "sample of " << games.size() << " secrets of " << dictionary.size() << " (seed "
                  << (options.seed == nullptr ? "1" : options.seed) << "): average " << std::setprecision(6)
                  << static_cast<double>(tries) / static_cast<double>(games.size()) << " tries, found " << found
                  << " (" << std::fixed << std::setprecision(2)
                  << static_cast<double>(found) * 100.0 / static_cast<double>(games.size()) << "% success rate)\n";
    }
    // playGames flushes after each game without looking at the result, but a stream's error state
    // stays set, so this one test also catches a write that failed in an early game.
    if (log.is_open() && !log.flush()) {
        std::cerr << kMe << ": write error on " << options.log << "\n";
        return 1;
    }
    return glimra::finishOutput(kMe, 0);
}

}  // namespace

int main(int argc, char** argv) {
    glimra::watchOutput();
    LaunchOptions options;
    const int at = readOptions(argc, argv, options);
    const char* timeout = options.timeout;
    if (at >= argc) badUsage("no strategy command given");
    std::vector<std::string> command(argv + at, argv + argc);
    for (const std::string& word : command) {
        // encodeCommand ends each word with this byte, so a word that held it would reach the menu
        // as two.
        if (word.find(glimra::pipe::kSeparator) != std::string::npos) badUsage("an argument holds the byte 0x1f");
    }
    // The strategy would be handed our pipe ends in place of a stream closed here.
    if (const std::string_view closed = glimra::pipe::closedStandardStream(); !closed.empty()) {
        // Tested before playOwnGames opens the log: a newly opened file takes the lowest free
        // descriptor, and could fill the closed stream's place and hide it from the same test in
        // PipeStrategy::start().
        std::cerr << kMe << ": " << closed << " is closed; the strategy is not started\n";
        return 2;
    }
    if (options.describe) return describe(options, command);
    if (options.secret != nullptr || options.sample != nullptr) return playOwnGames(options, command);
    // From here on the settings travel in the environment, which survives execvp. Each optional
    // variable is set only when its option was given, so a value already in the environment
    // otherwise reaches the menu unchanged.
    if (!options.optionValues.empty()) {
        ::setenv(glimra::pipe::kOptionsVariable, glimra::pipe::encodeCommand(options.optionValues).c_str(), 1);
    }
    if (options.errors != nullptr) ::setenv(glimra::pipe::kErrorFileVariable, options.errors, 1);
    if (options.log != nullptr) {
        // Made empty here, so that a file that cannot be written is told before the menu.
        if (!std::ofstream(options.log, std::ios::trunc)) {
            std::cerr << kMe << ": cannot write " << options.log << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        ::setenv(glimra::pipe::kLogVariable, options.log, 1);
    }
    ::setenv(glimra::pipe::kCommandVariable, glimra::pipe::encodeCommand(command).c_str(), 1);
    if (timeout != nullptr) ::setenv(glimra::pipe::kTimeoutVariable, timeout, 1);
    const std::string menu = menuProgram(argv[0]);
    // execvp takes pointers to non-const characters, hence a copy of the constant. The menu sees
    // "glimra-pipe" as its argv[0] and no further arguments.
    std::string name(kMe);
    char* menuArgv[] = {name.data(), nullptr};
    ::execvp(menu.c_str(), menuArgv);
    // Reached only when execvp failed; on success this process has already become the menu.
    std::cerr << kMe << ": cannot run " << menu << ": " << std::strerror(errno) << "\n";
    return 1;
}
