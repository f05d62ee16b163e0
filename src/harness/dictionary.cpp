#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "harness/constants.h"
#include "harness/dictionary.h"
#include "harness/prototypes.h"

std::vector<std::string> readDictionaryWords(std::istream& in) {
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        if (word.size() == glimra::kWordLength) {
            words.push_back(word);
        }
    }
    return words;
}

std::vector<std::string> readDictionary(std::string fileName) {
    std::vector<std::string> words;
    errno = 0;
    std::ifstream inFile(fileName);
    if (!inFile.is_open()) {
        // The count of 0 on standard output is all the dialogue says; the reason goes here.
        std::cerr << "cannot open " << fileName << ": " << std::strerror(errno) << std::endl;
        return words;
    }
    words = readDictionaryWords(inFile);
    if (inFile.bad()) {
        // A failed read ends the list like the end of the file; the words before it stay.
        std::cerr << "cannot read " << fileName << ": " << std::strerror(errno) << std::endl;
    }
    return words;
}
