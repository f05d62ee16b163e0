// The one setting the programs take from the environment: GLIMRA_THREADS, the number of
// threads for the search. Read at a program's edge and handed to the engine.
#pragma once

namespace glimra {

// GLIMRA_THREADS as a number above 0, or 0 (every core) when it is unset or not such a
// number.
int threadsSetting();

}  // namespace glimra
