// The knobs of a tuning build (-DGLIMRA_TUNING=ON): each knob of knobs.h written with
// GLIMRA_KNOB is defined here, its value read from GLIMRA_KNOBS before main begins. A
// name no knob has, a value that is not a number of the knob's kind, one below the knob's
// least or a name given twice is one line on standard error and exit status 2.
#define GLIMRA_KNOBS_DEFINE
#include "engine/knobs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace glimra::knobs::tuning {
namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "GLIMRA_KNOBS: %s\n", why.c_str());
    std::exit(2);
}

// The entries of GLIMRA_KNOBS not yet taken by a knob, by name: read once, at the first knob.
std::map<std::string, std::string>& given() {
    static std::map<std::string, std::string> entries = [] {
        std::map<std::string, std::string> parsed;
        const char* text = std::getenv("GLIMRA_KNOBS");
        if (text == nullptr || *text == '\0') return parsed;
        const std::string all = text;
        for (std::size_t begin = 0; begin <= all.size();) {
            std::size_t end = all.find(',', begin);
            if (end == std::string::npos) end = all.size();
            const std::string entry = all.substr(begin, end - begin);
            const std::size_t equals = entry.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == entry.size()) {
                fail("\"" + entry + "\" is not name=value");
            }
            if (!parsed.emplace(entry.substr(0, equals), entry.substr(equals + 1)).second) {
                fail(entry.substr(0, equals) + " is given twice");
            }
            begin = end + 1;
        }
        return parsed;
    }();
    return entries;
}

// The names of the knobs, for the message about one that is not.
std::string& knownNames() {
    static std::string names;
    return names;
}

// Takes the entry for `name` out of those given; false when there is none.
bool take(const char* name, std::string& value) {
    std::string& names = knownNames();
    names += names.empty() ? "" : " ";
    names += name;
    const auto found = given().find(name);
    if (found == given().end()) return false;
    value = found->second;
    given().erase(found);
    return true;
}

}  // namespace

long long wholeKnob(const char* name, long long value, long long least, long long most) {
    std::string text;
    if (!take(name, text)) return value;
    char* end = nullptr;
    errno = 0;
    const long long read = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || text.find_first_not_of("0123456789-") != std::string::npos) {
        fail(std::string(name) + "=" + text + " is not a whole number");
    }
    if (read < least || read > most) {
        fail(std::string(name) + "=" + text + " is outside " + std::to_string(least) + " to " +
             std::to_string(most));
    }
    return read;
}

double realKnob(const char* name, double value, double least) {
    std::string text;
    if (!take(name, text)) return value;
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || text.find_first_not_of("0123456789.-+eE") != std::string::npos) {
        fail(std::string(name) + "=" + text + " is not a number");
    }
    if (read < least) fail(std::string(name) + "=" + text + " is below its least, " + std::to_string(least));
    return read;
}

namespace {

// Defined after every knob above (the include), so initialised after them: what is left
// of GLIMRA_KNOBS then names no knob.
const bool kEveryNameKnown = [] {
    if (!given().empty()) fail("no knob named " + given().begin()->first + " (knobs: " + knownNames() + ")");
    return true;
}();

}  // namespace
}  // namespace glimra::knobs::tuning
