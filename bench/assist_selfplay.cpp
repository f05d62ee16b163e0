// The assistant's self-play: every dictionary word in turn is the secret, and the session
// is fed, line by line, the marks the secret gives its own recommendation, exactly as a
// player would type them. Prints the total of tries, the average, the games over six, the
// worst game, the histogram of tries, the time taken and the slowest answer to one line
// (what a player waits for after typing the marks; the session's solving ahead at the
// start is given the time a player takes to read and play the first word).
//
// With --tiers the session plays on tiers of words (the first file the most common) and
// every word of every tier is the secret in turn; the figures are then given for each
// tier's secrets too. With --language the session plays a language's list, read from
// languages/ in the working directory as glimra-assist --language reads it.
//
// The tiers' words are weighted by their chances (--chances A,B,..., most common first;
// default the assistant's own).
//
// --book none plays with no book. With --fresh N, N secrets spread over the words are each played in a session of their
// own, and the answers' times given (a player's one game, with nothing solved before).
// GLIMRA_SHOW_SLOW=MS then names each answer slower than MS milliseconds. With --think the
// session thinks ahead after each answer, untimed, as the page's one-thread module does
// while the player marks the tiles.
//
//   assist_selfplay [--dictionary FILE | --tiers FILE... | --language CODE] [--chances A,B,...] [--hard]
//                   [--book FILE] [--memory MB] [--threads N] [--fresh N] [--think]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "assist/bookFiles.h"
#include "assist/session.h"
#include "assist/weights.h"
#include "harness/environment.h"
#include "harness/prototypes.h"
#include "language_list.h"
#include "rules/marks.h"

namespace {

// A game that needs this many tries has gone wrong; it is counted as lost.
constexpr int kGiveUp = 50;

[[noreturn]] void usage() {
    std::cerr << "Usage: assist_selfplay [--dictionary FILE | --tiers FILE... | --language CODE] [--chances A,B,...]"
                 " [--hard] [--book FILE] [--fresh N] [--think]"
                 " [--memory MB] [--threads N]\n";
    std::exit(2);
}

// The games of a set of secrets.
struct Tally {
    std::map<int, long long> histogram;
    long long total = 0;
    long long games = 0;
    int worst = 0;
    int overSix = 0;
    int lost = 0;

    void add(int tries) {
        ++histogram[tries];
        total += tries;
        ++games;
        worst = std::max(worst, tries);
        overSix += tries > 6;
    }
    double average() const { return games == 0 ? 0 : static_cast<double>(total) / static_cast<double>(games); }
    std::string tries() const {
        std::string text;
        for (const auto& [tries, count] : histogram) {
            char pair[48];
            std::snprintf(pair, sizeof pair, " %d:%lld", tries, count);
            text += pair;
        }
        return text;
    }
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// `count` secrets spread evenly over the words, each played in a session of its own, as a
// player's one game: the first answer (from the book when there is one) and every later
// one timed, with nothing solved before but what the session solves ahead at its start.
int freshGames(const glimra::Tiers& tiers, const glimra::AssistOptions& options, std::size_t count, bool think) {
    const std::vector<std::string>& words = tiers.words();
    std::vector<double> first;
    std::vector<double> later;
    Tally all;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& secret = words[k * words.size() / count];
        const auto began = std::chrono::steady_clock::now();
        glimra::AssistSession session(tiers, options);
        session.start();
        first.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        session.settle();
        const glimra::Alphabet& letters = session.alphabet();
        while (session.gamesSolved() == 0 && session.triesSoFar() < kGiveUp && !session.recommendation().empty()) {
            const std::string marks = glimra::marksText(
                glimra::kCountedColoursRule.code(*letters.key(session.recommendation()), *letters.key(secret)));
            const auto asked = std::chrono::steady_clock::now();
            session.handle(marks);
            if (session.gamesSolved() == 0) {
                later.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
                if (const char* slow = std::getenv("GLIMRA_SHOW_SLOW"); slow != nullptr && later.back() * 1000 > std::atof(slow)) {
                    std::fprintf(stderr, "slow: %s try %d: %.1f ms, %zu candidates\n", secret.c_str(),
                                 session.triesSoFar() + 1, later.back() * 1000, session.candidateCount());
                }
            }
            while (think && session.thinkAhead()) {
            }
        }
        if (session.gamesSolved() == 0) ++all.lost;
        else all.add(session.lastSolvedIn());
    }
    std::printf("%zu games, each in a fresh session: average %.5f, over six %d, not found %d\n", count,
                all.average(), all.overSix, all.lost);
    std::printf("first answer: median %.1f ms, worst %.1f ms\n", median(first) * 1000,
                *std::max_element(first.begin(), first.end()) * 1000);
    if (!later.empty()) {
        std::printf("later answers (%zu): median %.1f ms, worst %.1f ms\n", later.size(), median(later) * 1000,
                    *std::max_element(later.begin(), later.end()) * 1000);
    }
    return all.lost == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file = "dictionary.txt";
    std::vector<std::string> tierFiles;
    std::string code;  // --language
    std::string bookFile;  // "" for the one beside the dictionary, when there is one
    glimra::AssistOptions options;
    std::vector<double> chances;  // --chances
    std::size_t fresh = 0;        // --fresh
    bool think = false;           // --think
    options.threads = glimra::threadsSetting();  // --threads overrides it
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--hard") {
            options.hard = true;
        } else if (arg == "--think") {
            think = true;
        } else if (arg == "--tiers") {
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) tierFiles.emplace_back(argv[++i]);
            if (tierFiles.empty()) usage();
        } else if (arg == "--language" && i + 1 < argc) {
            code = argv[++i];
        } else if (arg == "--fresh" && i + 1 < argc) {
            fresh = std::strtoul(argv[++i], nullptr, 10);
            if (fresh == 0) usage();
        } else if (arg == "--chances" && i + 1 < argc) {
            // The tiers' chances, most common first: A,B,...
            std::string rest = argv[++i];
            for (std::size_t comma; !rest.empty(); rest = comma == std::string::npos ? "" : rest.substr(comma + 1)) {
                comma = rest.find(',');
                chances.push_back(std::strtod(rest.substr(0, comma).c_str(), nullptr));
                if (!(chances.back() > 0)) usage();
            }
        } else if (arg == "--book" && i + 1 < argc) {
            bookFile = argv[++i];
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
    std::vector<std::vector<std::string>> lists;
    if (!code.empty()) {
        if (!tierFiles.empty()) usage();
        LanguageList list;
        if (const std::string why = readLanguageList("languages", code, list); !why.empty()) {
            std::cerr << "assist_selfplay: " << why << "\n";
            return 2;
        }
        file = list.dictionary;
        tierFiles.push_back(file);
        lists.push_back(std::move(list.words));
        options.language = list.language;
    }
    if (tierFiles.empty()) tierFiles.push_back(file);
    if (lists.empty()) {
        lists.reserve(tierFiles.size());
        for (const std::string& name : tierFiles) lists.push_back(glimra::sessionWords(readDictionary(name)));
    }
    if (lists.front().empty()) {
        std::cerr << "assist_selfplay: " << tierFiles.front() << " holds no five-letter word\n";
        return 2;
    }
    std::string problem;
    const glimra::Tiers tiers(std::move(lists));
    const std::vector<std::string>& words = tiers.words();
    if (!chances.empty() && chances.size() != tiers.count()) usage();
    options.weights = chances.empty() ? glimra::defaultWeights(tiers, options.hard)
                                      : glimra::sessionWeights(tiers, nullptr, chances);
    if (bookFile != "none") options.book = glimra::loadAssistBook(
        bookFile.empty() ? glimra::defaultAssistBook(tierFiles.front(), options.hard, tiers.count() > 1 && !options.weights.empty()) : bookFile, !bookFile.empty(),
        words, options, problem);
    if (!problem.empty()) {
        std::cerr << "assist_selfplay: " << problem << "\n";
        return 2;
    }

    if (fresh > 0) return freshGames(tiers, options, fresh, think);
    const auto begin = std::chrono::steady_clock::now();
    glimra::AssistSession session(tiers, options);
    const glimra::Alphabet& letters = session.alphabet();  // the marks are worked out on the engine's words
    session.start();
    session.settle();  // the time a player takes to read and play the first word
    Tally all;
    std::vector<Tally> perTier(tiers.count());
    double slowest = 0;
    std::vector<double> answers;  // every answer's time
    for (std::size_t index = 0; index < words.size(); ++index) {
        const std::string& secret = words[index];
        const int solvedBefore = session.gamesSolved();
        while (session.gamesSolved() == solvedBefore && session.triesSoFar() < kGiveUp) {
            const std::string guess = session.recommendation();
            if (guess.empty()) break;
            const std::string marks =
                glimra::marksText(glimra::kCountedColoursRule.code(*letters.key(guess), *letters.key(secret)));
            const auto asked = std::chrono::steady_clock::now();
            const std::string answer = session.handle(marks);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
            slowest = std::max(slowest, took);
            answers.push_back(took);
            while (think && session.thinkAhead()) {
            }
            if (answer.rfind("Error: ", 0) == 0) {
                std::cerr << "assist_selfplay: " << secret << ": " << answer;
                break;
            }
        }
        std::size_t tier = 0;
        while (index >= tiers.end(tier)) ++tier;
        if (session.gamesSolved() == solvedBefore) {
            ++all.lost;
            ++perTier[tier].lost;
            std::cerr << "assist_selfplay: " << secret << " was not found\n";
            session.handle("new");
            continue;
        }
        if (session.lastSolvedIn() > 6 && std::getenv("GLIMRA_SHOW_LONG") != nullptr) {
            std::cerr << "assist_selfplay: " << secret << " took " << session.lastSolvedIn() << " tries\n";
        }
        all.add(session.lastSolvedIn());
        perTier[tier].add(session.lastSolvedIn());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    std::string names = file;
    if (tierFiles.size() > 1) {
        names = "tiers";
        for (const std::string& name : tierFiles) names.append(" ").append(name);
    }
    std::printf("%s, %zu words%s\n", names.c_str(), words.size(), options.hard ? ", hard mode" : "");
    std::printf("total tries: %lld\n", all.total);
    std::printf("average: %.5f\n", all.average());
    std::printf("games over six: %d\n", all.overSix);
    std::printf("worst: %d\n", all.worst);
    std::printf("not found: %d\n", all.lost);
    std::printf("tries:%s\n", all.tries().c_str());
    if (tiers.count() > 1) {
        for (std::size_t tier = 0; tier < tiers.count(); ++tier) {
            const Tally& t = perTier[tier];
            std::printf("tier %zu, %zu words: total %lld, average %.5f, over six %d, worst %d, not found %d, tries:%s\n",
                        tier + 1, tiers.size(tier), t.total, t.average(), t.overSix, t.worst, t.lost, t.tries().c_str());
        }
    }
    std::printf("time: %.2f s\n", seconds);
    std::printf("slowest answer: %.1f ms\n", slowest * 1000);
    if (!answers.empty()) std::printf("median answer: %.2f ms\n", median(answers) * 1000);
    return all.lost == 0 ? 0 : 1;
}
