// Entry point: loads the dictionary, asks which mode to run, runs it once.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string_view>
#include <utility>

#include "harness/constants.h"
#include "harness/modes.h"
#include "harness/output.h"
#include "harness/prototypes.h"

namespace {

// Where the player finds the real game; only ever displayed.
const std::string GAME_ADDRESS = "https://example.org/daily-word-game";

}  // namespace

// The arguments give only the program's name for a write error; the menu reads none.
int main(int argc, char** argv) {
    glimra::watchOutput();
    const std::string_view program = glimra::programName(argc, argv, "glimra");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    std::vector<std::string> fiveLetterWordsIn = readDictionary(std::string(glimra::kDictionaryFile));
    std::string response;

    std::cout << std::endl << "Welcome to Glimra Reverav..." << std::endl;
    std::cout << std::endl
              << "The dictionary has been loaded with " << fiveLetterWordsIn.size()
              << " actual 5 letter words" << std::endl;

    // Only a lowercase first "y" means yes; at end of input the answer stays as it was.
    std::cout << std::endl << "Ready to to call testMe() for comprehensive testing? (y/n) ";
    std::cin >> response;
    if (!response.empty() && response[0] == 'y') {
        testMe(true);
        return glimra::finishOutput(program, 0);
    }
    std::cout << std::endl
              << "Want to play against the real game at " << GAME_ADDRESS
              << " in \"game-play mode?\"? (y/n) ";
    response.assign(1, 'n');  // the answer at end of input
    std::cin >> response;
    if (!response.empty() && response[0] == 'y') {
        gamePlayMode();
        return glimra::finishOutput(program, 0);
    }
    const bool played = playInteractiveGame(std::move(fiveLetterWordsIn));
    return glimra::finishOutput(program, played ? 0 : 1);
}
