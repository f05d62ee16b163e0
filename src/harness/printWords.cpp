/*
 * Prints a word list on one line, cut short when it is long.
 */
#include <iostream>

#include "harness/strategy.h"

void printWords(std::vector<std::string> words, int count) {
    std::cout << "Possible Words: ";
    bool cut = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::cout << words[i] << ", ";
        // The signed comparison makes a negative count stop after one word; with count 2 the loop
        // stops at i = 3.
        if (static_cast<long long>(i) > count) {
            cut = i + 1 < words.size();
            break;
        }
    }
    std::cout << (cut ? "...(more)" : "(END)") << std::endl;
}
