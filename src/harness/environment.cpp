/*
 * Reads the thread count with atoi, so "8x" counts as 8 and "x8" as 0.
 */
#include "harness/environment.h"

#include <cstdlib>

namespace glimra {

int threadsSetting() {
    if (const char* env = std::getenv("GLIMRA_THREADS")) {
        const int n = std::atoi(env);
        if (n > 0) return n;
    }
    return 0;
}

}  // namespace glimra
