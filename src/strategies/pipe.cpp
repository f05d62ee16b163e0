// A strategy in another program: every nextGuess call is one request and one reply of the
// line protocol (docs/protocol.md) to the program this one was built or started with.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <utility>

#include "harness/gameObserver.h"
#include "harness/strategy.h"
#include "strategies/pipeGames.h"
#include "strategies/pipeSetup.h"
#include "strategies/pipeStrategy.h"

namespace {

glimra::pipe::Options options() {
    glimra::pipe::Setup setup = glimra::pipe::builtSetup();
    glimra::pipe::Options options;
    options.timeout = std::chrono::milliseconds(static_cast<long long>(glimra::pipe::kDefaultTimeoutSeconds * 1000));
    options.program = setup.program;
    options.command = std::move(setup.command);
    if (options.command.empty()) {
        const char* command = std::getenv(glimra::pipe::kCommandVariable);
        options.command = glimra::pipe::decodeCommand(command == nullptr ? "" : command);
        options.program = "glimra-pipe";  // the launcher that set it
    }
    if (options.command.empty()) {
        std::cout.flush();
        std::cerr << setup.program << ": no strategy command; run it as glimra-pipe COMMAND [ARGS...]" << std::endl;
        std::exit(2);
    }
    // Checked by the launcher; a value set by hand that is no number keeps the default.
    if (const char* timeout = std::getenv(glimra::pipe::kTimeoutVariable)) {
        char* end = nullptr;
        const double seconds = std::strtod(timeout, &end);
        if (end != timeout && *end == '\0' && seconds > 0) {
            options.timeout = std::chrono::milliseconds(std::llround(seconds * 1000.0));
        }
    }
    if (const char* file = std::getenv(glimra::pipe::kErrorFileVariable)) options.errorFile = file;
    if (const char* values = std::getenv(glimra::pipe::kOptionsVariable)) {
        options.optionValues = glimra::pipe::optionValues(glimra::pipe::decodeCommand(values));
    }
    return options;
}

// glimra-pipe --log: each game of the menu's batch, as a JSON line, to the file named.
std::ofstream& gameLog() {
    static std::ofstream log;
    return log;
}

std::ofstream& openLog() {
    std::ofstream& log = gameLog();
    if (!log.is_open()) {
        const char* file = std::getenv(glimra::pipe::kLogVariable);
        log.open(file, std::ios::app);
        if (!log) {
            std::cout.flush();
            std::cerr << "glimra-pipe: cannot write " << file << std::endl;
            std::exit(1);
        }
    }
    return log;
}

void logGame(const std::string& secret, const std::vector<std::string>& guesses, int tries, bool found) {
    openLog() << glimra::pipe::jsonLine(glimra::pipe::recordOf(secret, guesses, tries, found)) << '\n' << std::flush;
}

// Registered before the menu runs, when the launcher asks for a log.
[[maybe_unused]] const bool kLogging = [] {
    const char* file = std::getenv(glimra::pipe::kLogVariable);
    if (file == nullptr || *file == '\0') return false;
    glimra::observeBatchGames(logGame);
    return true;
}();

void logFault(const std::string& secret, const std::vector<std::string>& guesses, const std::string& fault) {
    openLog() << glimra::pipe::faultJsonLine(secret, guesses, fault) << '\n' << std::flush;
}

glimra::pipe::PipeStrategy& strategy() {
    static glimra::pipe::PipeStrategy s(options());
    [[maybe_unused]] static const bool logsFaults = [] {
        if (kLogging) s.recordFaults(logFault);
        return kLogging;
    }();
    return s;
}

// The batch's secrets, for a fault's line.
[[maybe_unused]] const bool kNamingSecrets = [] {
    glimra::observeBatchSecrets([](const std::string& secret) { strategy().playing(secret); });
    return true;
}();

}  // namespace

std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string greyLetters, std::string greenPattern,
                      std::string yellowPattern, int triesSoFar, bool silent) {
    return strategy().call(std::move(dictionaryIn), dictionaryOut, lastGuess, greyLetters, greenPattern,
                           yellowPattern, triesSoFar, silent);
}
