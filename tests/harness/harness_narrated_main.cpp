// A program that runs only the narrated batch harness, so the tests can read what it
// writes when it is not silent.
#include "harness/prototypes.h"

int main() {
    testMe(false);
    return 0;
}
