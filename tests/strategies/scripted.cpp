// A strategy for the program tests, driven by files in the working directory.
//
// script.txt: the answer of call k is line k ("-" for the empty string); once the lines
// run out the last one is repeated, and an empty or missing script answers "".
// Narrowing: dictionaryOut becomes dictionaryIn without the words equal to the answer.
// calls.log: one line per call with the arguments as received, so a test can check what
// its caller handed over.
#include <fstream>
#include <string>
#include <vector>

#include "harness/strategy.h"

namespace {

std::vector<std::string> readScript() {
    std::vector<std::string> lines;
    std::ifstream file("script.txt");
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line == "-" ? "" : line);
    }
    return lines;
}

}  // namespace

std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string greyLetters, std::string greenPattern,
                      std::string yellowPattern, int triesSoFar, bool silent) {
    static int calls = 0;
    static const std::vector<std::string> script = readScript();
    ++calls;

    std::ofstream log("calls.log", std::ios::app);
    log << "call=" << calls << " in=" << dictionaryIn.size() << "[";
    for (std::size_t i = 0; i < dictionaryIn.size() && i < 10; ++i) {
        log << (i ? " " : "") << dictionaryIn[i];
    }
    log << "] outOnEntry=" << dictionaryOut.size() << " last=" << lastGuess << " grey=" << greyLetters
        << " green=" << greenPattern << " yellow=" << yellowPattern << " tries=" << triesSoFar
        << " silent=" << silent << "\n";

    std::string answer;
    if (!script.empty()) {
        answer = script[std::min<std::size_t>(static_cast<std::size_t>(calls), script.size()) - 1];
    }
    dictionaryOut.clear();
    for (const std::string& word : dictionaryIn) {
        if (word != answer) {
            dictionaryOut.push_back(word);
        }
    }
    return answer;
}
