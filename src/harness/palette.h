// ANSI colours of the console output. A coloured span is colour + text + RESET.
#pragma once

#include <string>

inline const std::string BLUE = "\x1b[34m";
inline const std::string CYAN = "\x1b[46m";  // background
inline const std::string GREY = "\x1b[47m";  // background
inline const std::string GREEN = "\x1b[32m";
inline const std::string YELLOW = "\x1b[33m";
inline const std::string RESET = "\x1b[0m";
inline const std::string RED = "\x1b[31m";
