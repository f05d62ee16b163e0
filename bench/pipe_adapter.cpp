// glimra-solver's strategy behind the line protocol: a strategy program that serves its
// nextGuess over standard input and output, for bench/pipe.sh, which compares a batch
// through glimra-pipe with the same batch in process.
#include <cstdio>

#include "harness/strategy.h"
#include "strategies/protocol.h"

int main() { return glimra::protocol::serve("glimra-solver", nextGuess, stdin, stdout, stderr); }
