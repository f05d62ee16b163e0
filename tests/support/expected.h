// Texts the program writes, built up independently of the program's own code, for the
// program tests to compare against byte for byte.
#pragma once

#include <string>

namespace glimra::testing {

inline const std::string ESC = "\x1b";
inline const std::string BLUE = ESC + "[34m";
inline const std::string CYAN = ESC + "[46m";
inline const std::string GREY = ESC + "[47m";
inline const std::string GREEN = ESC + "[32m";
inline const std::string YELLOW = ESC + "[33m";
inline const std::string RED = ESC + "[31m";
inline const std::string RESET = ESC + "[0m";

// The welcome lines with the count of dictionary words.
inline std::string banner(int words) {
    return "\nWelcome to Glimra Reverav...\n\nThe dictionary has been loaded with " + std::to_string(words) +
           " actual 5 letter words\n";
}

inline const std::string FIRST_QUESTION = "\nReady to to call testMe() for comprehensive testing? (y/n) ";
inline const std::string SECOND_QUESTION =
    "\nWant to play against the real game at https://example.org/daily-word-game in \"game-play mode?\"? "
    "(y/n) ";

// The three lines and the blank line written after a guess in the game and the narrated batch run.
inline std::string clueReport(const std::string& grey, const std::string& green, const std::string& yellow,
                              const std::string& guess, const std::string& secret) {
    const std::string fromGuess = "\" from the guess \"" + CYAN + guess + RESET;
    const std::string inSecret = "\" are IN in the secret word \"" + BLUE + secret + "\"" + RESET;
    return "The following GREY letters \"" + GREY + grey + RESET + fromGuess +
           "\" are NOT in the secret word \"" + BLUE + secret + "\"" + RESET +
           "\nThe following GREEN pattern \"" + GREEN + green + RESET + fromGuess + inSecret +
           " AND they are at CORRECT locations in the guess\nThe following YELLOW pattern \"" + YELLOW +
           yellow + RESET + fromGuess + inSecret + " but they are at incorrect locations in the guess\n\n";
}

// The game-play assist's three prompts and the line that follows them.
inline const std::string CLUE_PROMPTS =
    GREY +
    "Enter a string with ALL the GREY letters you are certain you want to EXCLUDE (can be any size, enter a "
    "\"*\" on your first try): " +
    RESET + ": " + GREEN +
    "Enter a GREEN 5-letter pattern with letters exactly where you know they exist, otherwise use a star "
    "(like "
    "'p*lk*' for 'polka', or \"*****\" on your first try):" +
    RESET + ": " + YELLOW +
    "Enter a YELLOW 5-letter pattern with letters exactly where you DO NOT want them, otherwise use star "
    "(like "
    "'*p*kl' indicating p, k, l are IN the word , but they are NOT in the locations shown; , or \"*****\" on "
    "your first try): " +
    RESET + ": Ok... calling your function with those clues...\n";

inline std::string recommendation(const std::string& word) {
    return "Your function recommented the word " + BLUE + word + RESET + "\n";
}

}  // namespace glimra::testing
