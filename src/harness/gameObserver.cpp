#include "harness/gameObserver.h"

namespace glimra {

namespace {
// A plain pointer, zero before any initializer runs: one set from another file's static
// initializer is never overwritten.
GameObserver observer = nullptr;
SecretObserver secretObserver = nullptr;
}  // namespace

void observeBatchGames(GameObserver o) { observer = o; }

GameObserver batchGameObserver() { return observer; }

void observeBatchSecrets(SecretObserver o) { secretObserver = o; }

SecretObserver batchSecretObserver() { return secretObserver; }

}  // namespace glimra
