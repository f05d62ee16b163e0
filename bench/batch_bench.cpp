// Times the silent batch run of the baseline and of the search strategy side by side,
// from the source root where the shipped dictionary lives, and the time the search
// strategy takes to answer the game-play assist on a fresh start.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

struct Run {
    double seconds = 0;
    std::string lastLines;
};

// Runs `program` with `input` on standard input; keeps the lines it wrote that start
// with `keep`.
Run run(const std::string& program, const std::string& input, const std::string& keep) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "glimra_bench_batch.out";
    const std::string command = "printf '" + input + "' | \"" + program + "\" > \"" + out.string() + "\"";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto stop = std::chrono::steady_clock::now();
    Run r;
    r.seconds = std::chrono::duration<double>(stop - start).count();
    if (status != 0) {
        std::cerr << program << " failed with status " << status << std::endl;
        std::exit(1);
    }
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (!keep.empty() && line.rfind(keep, 0) == 0) r.lastLines += line + "\n";
    }
    std::filesystem::remove(out);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    std::filesystem::current_path(GLIMRA_SOURCE_DIR);
    double baseline = 0;
    double solver = 0;
    for (int i = 0; i < rounds; ++i) {
        const Run b = run(GLIMRA_BASELINE_EXE, "y\\n", "testMe():");
        const Run s = run(GLIMRA_SOLVER_EXE, "y\\n", "testMe():");
        std::cout << "round " << i + 1 << ": glimra " << b.seconds << " s, glimra-solver " << s.seconds
                  << " s" << std::endl;
        if (i == 0)
            std::cout << "glimra:\n" << b.lastLines << "glimra-solver:\n" << s.lastLines << std::flush;
        baseline += b.seconds;
        solver += s.seconds;
    }
    baseline /= rounds;
    solver /= rounds;
    std::printf("silent batch, mean of %d: glimra %.2f s, glimra-solver %.2f s, ratio %.3f\n", rounds,
                baseline, solver, solver / baseline);

    // The whole program: start, dictionary, clue table, opening choice, answer.
    double assist = 0;
    for (int i = 0; i < 5; ++i) assist += run(GLIMRA_SOLVER_EXE, "n\\ny\\n*\\n*****\\n*****\\n", "").seconds;
    std::printf("game-play first recommendation, whole run, mean of 5: %.3f s\n", assist / 5);
    return 0;
}
