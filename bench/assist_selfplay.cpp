// The assistant's self-play: every dictionary word in turn is the secret, and the session
// is fed, line by line, the marks the secret gives its own recommendation, exactly as a
// player would type them. Prints the total of tries, the average, the games over six, the
// worst game, the histogram of tries, the time taken and the slowest answer to one line
// (what a player waits for after typing the marks; the session's solving ahead at the
// start is given the time a player takes to read and play the first word).
//
//   assist_selfplay [--dictionary FILE] [--hard] [--memory MB] [--threads N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "assist/session.h"
#include "harness/environment.h"
#include "harness/prototypes.h"
#include "rules/marks.h"

namespace {

// A game that needs this many tries has gone wrong; it is counted as lost.
constexpr int kGiveUp = 50;

[[noreturn]] void usage() {
    std::cerr << "Usage: assist_selfplay [--dictionary FILE] [--hard] [--memory MB] [--threads N]\n";
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    std::string file = "dictionary.txt";
    glimra::AssistOptions options;
    options.threads = glimra::threadsSetting();  // --threads overrides it
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--hard") {
            options.hard = true;
        } else if ((arg == "--dictionary" || arg == "--memory" || arg == "--threads") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--dictionary") {
                file = value;
            } else {
                char* end = nullptr;
                const long n = std::strtol(value.c_str(), &end, 10);
                if (value.empty() || *end != '\0' || n < 0) usage();
                if (arg == "--memory") options.memoryBudget = static_cast<std::size_t>(n) << 20;
                if (arg == "--threads") options.threads = static_cast<int>(n);
            }
        } else {
            usage();
        }
    }

    const std::vector<std::string> words = glimra::sessionWords(readDictionary(file));
    if (words.empty()) {
        std::cerr << "assist_selfplay: " << file << " holds no five-letter word\n";
        return 2;
    }

    const auto begin = std::chrono::steady_clock::now();
    glimra::AssistSession session(words, options);
    session.start();
    session.settle();  // the time a player takes to read and play the first word
    std::map<int, long long> histogram;
    long long total = 0;
    int worst = 0;
    int overSix = 0;
    int lost = 0;
    double slowest = 0;
    for (const std::string& secret : words) {
        const int solvedBefore = session.gamesSolved();
        while (session.gamesSolved() == solvedBefore && session.triesSoFar() < kGiveUp) {
            const std::string guess = session.recommendation();
            if (guess.empty()) break;
            const std::string marks = glimra::marksText(glimra::kCountedColoursRule.code(guess, secret));
            const auto asked = std::chrono::steady_clock::now();
            const std::string answer = session.handle(marks);
            slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
            if (answer.rfind("Error: ", 0) == 0) {
                std::cerr << "assist_selfplay: " << secret << ": " << answer;
                break;
            }
        }
        if (session.gamesSolved() == solvedBefore) {
            ++lost;
            std::cerr << "assist_selfplay: " << secret << " was not found\n";
            session.handle("new");
            continue;
        }
        const int tries = session.lastSolvedIn();
        ++histogram[tries];
        total += tries;
        worst = std::max(worst, tries);
        overSix += tries > 6;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    std::printf("%s, %zu words%s\n", file.c_str(), words.size(), options.hard ? ", hard mode" : "");
    std::printf("total tries: %lld\n", total);
    std::printf("average: %.5f\n", static_cast<double>(total) / static_cast<double>(words.size() - lost));
    std::printf("games over six: %d\n", overSix);
    std::printf("worst: %d\n", worst);
    std::printf("not found: %d\n", lost);
    std::printf("tries:");
    for (const auto& [tries, games] : histogram) std::printf(" %d:%lld", tries, games);
    std::printf("\ntime: %.2f s\n", seconds);
    std::printf("slowest answer: %.1f ms\n", slowest * 1000);
    return lost == 0 ? 0 : 1;
}
