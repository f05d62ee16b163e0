// The real game's marks worked out the textbook way, for the assistant's tests to check
// the program against something other than its own rule.
#pragma once

#include <map>
#include <string>

namespace glimra::testing {

// Greens first, then each other place of the guess, left to right, takes a copy of its
// letter from those the secret has left outside its green places: g, y or '.'. On the
// letters of any alphabet, as code points, and on bytes.
inline std::string referenceMarks(const std::u32string& guess, const std::u32string& secret) {
    std::string marks = ".....";
    std::map<char32_t, int> left;
    for (int i = 0; i < 5; ++i) {
        if (guess[i] == secret[i]) {
            marks[i] = 'g';
        } else {
            ++left[secret[i]];
        }
    }
    for (int i = 0; i < 5; ++i) {
        if (marks[i] != 'g' && left[guess[i]] > 0) {
            marks[i] = 'y';
            --left[guess[i]];
        }
    }
    return marks;
}

inline std::string referenceMarks(const std::string& guess, const std::string& secret) {
    std::string marks = ".....";
    int left[256] = {};
    for (int i = 0; i < 5; ++i) {
        if (guess[i] == secret[i]) {
            marks[i] = 'g';
        } else {
            ++left[static_cast<unsigned char>(secret[i])];
        }
    }
    for (int i = 0; i < 5; ++i) {
        if (marks[i] != 'g' && left[static_cast<unsigned char>(guess[i])] > 0) {
            marks[i] = 'y';
            --left[static_cast<unsigned char>(guess[i])];
        }
    }
    return marks;
}

}  // namespace glimra::testing
