// The guesses a choice may make: the whole pool, or a list of pool indices (hard mode's
// allowed guesses, which shrink as the clues reveal more). A view: the list it reads must
// outlive it.
#pragma once

#include <cstddef>
#include <vector>

namespace glimra {

class Guesses {
  public:
    // Every word of a pool of `poolSize`.
    static Guesses whole(std::size_t poolSize) { return Guesses(nullptr, poolSize, true); }
    // The words of `list`, in its order.
    explicit Guesses(const std::vector<int>& list) : list_(list.data()), size_(list.size()), whole_(false) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The pool index of the i-th guess.
    int operator[](std::size_t i) const { return whole_ ? static_cast<int>(i) : list_[i]; }
    // True for the whole pool, whose i-th guess is word i.
    bool isWhole() const { return whole_; }
    // The list, for a view that is not the whole pool.
    const int* list() const { return list_; }

  private:
    Guesses(const int* list, std::size_t size, bool whole) : list_(list), size_(size), whole_(whole) {}
    const int* list_;
    std::size_t size_;
    bool whole_;
};

}  // namespace glimra
