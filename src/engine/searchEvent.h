// What a budget changed about how a search chose, told as a value: each program words it
// for its own readers.
#pragma once

#include <utility>

namespace glimra {

enum class SearchEvent {
    None,
    WorkBudgetReached,    // some of the lookahead was estimated
    CacheEmptied,         // the memory budget was full: the solved sets were let go
    NoRoomForTable,       // no clue table fits: the choice is the best one-step score
    TooLargeForEstimate,  // the set is too large for the two-step estimate: the best one-step score
};

// The first event of a search's life, handed out once; later ones are not repeated.
class FirstEvent {
  public:
    void record(SearchEvent event) {
        if (recorded_) return;
        recorded_ = true;
        event_ = event;
    }
    SearchEvent take() { return std::exchange(event_, SearchEvent::None); }

  private:
    bool recorded_ = false;
    SearchEvent event_ = SearchEvent::None;
};

}  // namespace glimra
