// The silent batch run of the baseline over the shipped dictionary, timed beside the least
// work its semantics allow for the very same tries.
//
// Harness: testMe(true) as the menu runs it, reading dictionary.txt from the repository
// root, with std::cout sent to a string (kept, so the floor can be checked against it).
//
// Floor: for every try the harness made, the baseline's filtered copy of the candidate
// list into dictionaryOut, and the copy of dictionaryOut that becomes the next call's list
// after a miss that another try follows. Each test also starts with one copy of the whole dictionary, because
// the first call of a test owns its list just as every later call does. The floor keeps its two vectors
// alive, so their storage is reused: no allocation, no clue strings, no output.
//
// Same tries: testMe seeds std::rand with time(nullptr) and the baseline draws exactly one
// std::rand() per call. The bench reads time(nullptr) right before calling testMe; the
// floor seeds std::rand with that second (or the next, should the clock have ticked in
// between) and replays the baseline's choices, so it walks the same guesses through lists
// of the same sizes. Its per-test results (tries of a won test, final guess of a lost
// one) are compared with what the harness wrote; a mismatch fails the benchmark.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/prototypes.h"

namespace {

constexpr int MAX_TRIES = 50;

// One test's result as the harness reports it: the tries of a won test, or the final
// guess of a lost one.
struct Outcome {
    bool won = false;
    int tries = 0;
    std::string finalGuess;
    bool operator==(const Outcome&) const = default;
};

struct HarnessRun {
    std::time_t clockBefore = 0;
    std::vector<Outcome> outcomes;
    long long calls = 0;  // strategy calls, that is tries
};

// The per-test results in the harness's silent output.
std::vector<Outcome> parseOutcomes(const std::string& output) {
    const std::string wonMark = "You guessed the secret word ";
    const std::string lostMark = "Your final guess of \"";
    std::vector<Outcome> outcomes;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (const auto at = line.find(wonMark); at != std::string::npos) {
            const auto in = line.find(" in ", at + wonMark.size());
            outcomes.push_back({true, std::stoi(line.substr(in + 4)), ""});
        } else if (const auto at = line.find(lostMark); at != std::string::npos) {
            const auto start = at + lostMark.size();
            outcomes.push_back({false, MAX_TRIES, line.substr(start, line.find('"', start) - start)});
        }
    }
    return outcomes;
}

struct Results {
    std::vector<std::string> dictionary;
    HarnessRun lastHarnessRun;
    bool haveHarnessRun = false;
    // Mean and fastest run of each side. On a shared machine the fastest runs are the ones
    // least disturbed, so their ratio is the steadier figure.
    double harnessSeconds = 0;
    double floorSeconds = 0;
    double harnessBest = 0;
    double floorBest = 0;
};

Results& results() {
    static Results r;
    return r;
}

HarnessRun runHarness(double& seconds) {
    std::ostringstream sink;
    std::streambuf* const saved = std::cout.rdbuf(sink.rdbuf());
    HarnessRun run;
    run.clockBefore = std::time(nullptr);
    const auto start = std::chrono::steady_clock::now();
    testMe(true);
    const auto stop = std::chrono::steady_clock::now();
    std::cout.rdbuf(saved);
    seconds = std::chrono::duration<double>(stop - start).count();
    run.outcomes = parseOutcomes(sink.str());
    for (const Outcome& o : run.outcomes) {
        run.calls += o.tries;
    }
    return run;
}

// The floor: the same tries as the harness with the same seed, doing only the list work.
std::vector<Outcome> runFloor(const std::vector<std::string>& all, unsigned seed) {
    std::srand(seed);
    std::vector<Outcome> outcomes;
    outcomes.reserve(all.size());
    std::vector<std::string> in;
    std::vector<std::string> out;
    std::string lastGuess;
    for (const std::string& secret : all) {
        in.clear();
        in.insert(in.end(), all.begin(), all.end());
        Outcome outcome{false, MAX_TRIES, ""};
        for (int tryCount = 1; tryCount <= MAX_TRIES; ++tryCount) {
            // The baseline: the candidates without the previous wrong guess, one draw.
            out.clear();
            for (const std::string& word : in) {
                if (word != lastGuess) {
                    out.push_back(word);
                }
            }
            const int r = std::rand();
            const std::string guess =
                in.empty() ? std::string() : in[static_cast<std::size_t>(r) % in.size()];
            if (guess == secret) {
                outcome = {true, tryCount, ""};
                break;
            }
            lastGuess = guess;
            outcome.finalGuess = guess;
            if (tryCount < MAX_TRIES) {
                in.clear();  // the next call's own copy; out keeps its contents too
                in.insert(in.end(), out.begin(), out.end());
            }
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

void BM_HarnessSilentBaseline(benchmark::State& state) {
    Results& r = results();
    double total = 0;
    double best = 0;
    for (auto _ : state) {
        double seconds = 0;
        r.lastHarnessRun = runHarness(seconds);
        r.haveHarnessRun = true;
        state.SetIterationTime(seconds);
        total += seconds;
        best = (best == 0 || seconds < best) ? seconds : best;
    }
    r.harnessSeconds = total / static_cast<double>(state.iterations());
    r.harnessBest = best;
    state.counters["best_ms"] = best * 1e3;
    state.counters["tests"] = static_cast<double>(r.lastHarnessRun.outcomes.size());
    state.counters["tries"] = static_cast<double>(r.lastHarnessRun.calls);
    state.counters["ns_per_try"] = r.harnessSeconds * 1e9 / static_cast<double>(r.lastHarnessRun.calls);
}

void BM_FloorSameTries(benchmark::State& state) {
    Results& r = results();
    if (!r.haveHarnessRun) {
        double ignored = 0;
        r.lastHarnessRun = runHarness(ignored);
        r.haveHarnessRun = true;
    }
    const HarnessRun& target = r.lastHarnessRun;
    double total = 0;
    double best = 0;
    for (auto _ : state) {
        bool matched = false;
        // testMe took its seed from the clock in the second read before it, or the next.
        for (std::time_t seed = target.clockBefore; seed <= target.clockBefore + 1 && !matched; ++seed) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<Outcome> outcomes = runFloor(r.dictionary, static_cast<unsigned>(seed));
            const auto stop = std::chrono::steady_clock::now();
            if (outcomes == target.outcomes) {
                const double seconds = std::chrono::duration<double>(stop - start).count();
                state.SetIterationTime(seconds);
                total += seconds;
                best = (best == 0 || seconds < best) ? seconds : best;
                matched = true;
            }
        }
        if (!matched) {
            state.SkipWithError("the floor's replay does not match the harness run's results");
            return;
        }
    }
    r.floorSeconds = total / static_cast<double>(state.iterations());
    r.floorBest = best;
    state.counters["best_ms"] = best * 1e3;
    state.counters["tries"] = static_cast<double>(target.calls);
    state.counters["ns_per_try"] = r.floorSeconds * 1e9 / static_cast<double>(target.calls);
    if (r.harnessBest > 0) {
        state.counters["harness_over_floor"] = r.harnessBest / r.floorBest;
    }
}

BENCHMARK(BM_HarnessSilentBaseline)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorSameTries)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // testMe reads dictionary.txt from the working directory: run in the repository root.
    if (chdir(GLIMRA_SOURCE_DIR) != 0) {
        std::perror("cannot enter " GLIMRA_SOURCE_DIR);
        return 1;
    }
    results().dictionary = readDictionary("dictionary.txt");
    if (results().dictionary.empty()) {
        std::fprintf(stderr, "no words in " GLIMRA_SOURCE_DIR "/dictionary.txt\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Results& r = results();
    if (r.harnessBest > 0 && r.floorBest > 0) {
        std::printf("harness: mean %.1f ms, best %.1f ms\n", r.harnessSeconds * 1e3, r.harnessBest * 1e3);
        std::printf("floor:   mean %.1f ms, best %.1f ms\n", r.floorSeconds * 1e3, r.floorBest * 1e3);
        std::printf("harness/floor: %.3f best to best, %.3f mean to mean (goal <= 1.25)\n",
                    r.harnessBest / r.floorBest, r.harnessSeconds / r.floorSeconds);
    }
    return 0;
}
