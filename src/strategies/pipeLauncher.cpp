// glimra-pipe COMMAND [ARGS...]: the menu program with a strategy in another program. The
// menu's entry point takes no arguments, so this launcher reads them, hands the command
// on in the environment and becomes the menu program beside it (glimra-pipe-menu), whose
// strategy (pipe.cpp) reads it there: the menu, its modes and its texts stay exactly
// those of every other strategy program.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "harness/output.h"
#include "strategies/pipeSetup.h"
#include "strategies/strategyProcess.h"
#include "version.h"

namespace {

constexpr std::string_view kMe = "glimra-pipe";
constexpr std::string_view kMenu = "glimra-pipe-menu";

void usage(std::ostream& out) {
    out << "Usage: glimra-pipe [--timeout SECONDS] [--] COMMAND [ARGS...]\n"
           "       glimra-pipe --help | --version\n"
           "\n"
           "Runs the menu (batch evaluation, game-play assist, interactive game) with the\n"
           "strategy of COMMAND, started once and spoken to over its standard input and output\n"
           "in the line protocol of docs/protocol.md. Reads dictionary.txt from the working\n"
           "directory, as every menu program does.\n"
           "\n"
           "  --timeout SECONDS  how long one reply may take before the strategy counts as hung\n"
           "                     (default 600)\n"
           "  -h, --help         this text\n"
           "  --version          the version\n"
           "\n"
           "A strategy that ends, answers a malformed reply, a word that is neither a candidate\n"
           "nor a dictionary word, candidates it was not given, or no reply in time, is stopped\n"
           "with one line on standard error and exit status 1. The strategy runs in a process\n"
           "group of its own, stopped whole whenever this program ends.\n";
}

[[noreturn]] void badUsage(const std::string& why) {
    std::cerr << kMe << ": " << why << "\nTry 'glimra-pipe --help'.\n";
    std::exit(2);
}

bool isPositiveNumber(const char* text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    return end != text && *end == '\0' && errno == 0 && value > 0 && value < 1e9;
}

// The menu program: beside this one (found by its own path), else on the PATH.
std::string menuProgram(const char* argv0) {
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    self.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (self.empty() && argv0 != nullptr && std::strchr(argv0, '/') != nullptr) self = argv0;
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? std::string(kMenu) : self.substr(0, slash + 1) + std::string(kMenu);
}

// Reads the options before the command; returns the index of the command's first word.
// --help and --version are answered here, and fail as every output does when their text
// cannot be written.
int readOptions(int argc, char** argv, const char*& timeout) {
    int at = 1;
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
        if (arg != "--timeout" && arg.substr(0, 10) != "--timeout=") badUsage("unknown option '" + std::string(arg) + "'");
        timeout = arg == "--timeout" ? (at + 1 < argc ? argv[++at] : nullptr) : argv[at] + 10;
        if (timeout == nullptr) badUsage("option '--timeout' needs a value");
        if (!isPositiveNumber(timeout)) {
            badUsage("--timeout needs a number of seconds above 0, not '" + std::string(timeout) + "'");
        }
    }
    return at;
}

}  // namespace

int main(int argc, char** argv) {
    glimra::watchOutput();
    const char* timeout = nullptr;
    const int at = readOptions(argc, argv, timeout);
    if (at >= argc) badUsage("no strategy command given");
    std::vector<std::string> command(argv + at, argv + argc);
    for (const std::string& word : command) {
        if (word.find(glimra::pipe::kSeparator) != std::string::npos) badUsage("an argument holds the byte 0x1f");
    }
    // The strategy would be handed our pipe ends in place of a stream closed here.
    if (const std::string_view closed = glimra::pipe::closedStandardStream(); !closed.empty()) {
        std::cerr << kMe << ": " << closed << " is closed; the strategy is not started\n";
        return 2;
    }
    ::setenv(glimra::pipe::kCommandVariable, glimra::pipe::encodeCommand(command).c_str(), 1);
    if (timeout != nullptr) ::setenv(glimra::pipe::kTimeoutVariable, timeout, 1);
    const std::string menu = menuProgram(argv[0]);
    std::string name(kMe);
    char* menuArgv[] = {name.data(), nullptr};
    ::execvp(menu.c_str(), menuArgv);
    std::cerr << kMe << ": cannot run " << menu << ": " << std::strerror(errno) << "\n";
    return 1;
}
