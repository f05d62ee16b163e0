// The two-step estimate: a choice at a set too large to search. The best few distinct
// guesses by one-step score are compared by what the best one-step guess of each of their
// parts would leave.
#pragma once

#include <vector>

#include "engine/budget.h"
#include "engine/gameModel.h"
#include "engine/ranking.h"

namespace glimra {

// The best of the `width` best distinct guesses of `allowed` at `set` by the two-step
// estimate; the parts are ranked on the model's threads.
int twoStepChoice(const GameModel& model, Ranking& ranking, WorkBudget& budget, const std::vector<int>& set,
                  Guesses allowed, const Revealed& revealed, int width);

}  // namespace glimra
