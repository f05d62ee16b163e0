/*
 * Looks each setting up again at every call.
 */
#include "harness/environment.h"

#include <cstdlib>
#include <cstring>

namespace glimra {

int threadsSetting() {
    if (const char* env = std::getenv("GLIMRA_THREADS")) {
        // atoi stops at the first non-digit: "8x" gives 8, "x8" gives 0.
        const int n = std::atoi(env);
        if (n > 0) return n;
    }
    return 0;
}

bool bookCacheSetting() {
    const char* env = std::getenv("GLIMRA_BOOK_CACHE");
    return env == nullptr || std::strcmp(env, "off") != 0;
}

}  // namespace glimra
