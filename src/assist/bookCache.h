// The opening book of a list that has none beside it, kept in the user's cache folder
// ($XDG_CACHE_HOME/glimra, else ~/.cache/glimra) under the name of its key, and made there
// in the background, while the first game is played, when it is missing or damaged.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assist/session.h"
#include "engine/book.h"

namespace glimra {

// The key of the book the session's first tier takes for `words` under `options`.
BookKey assistBookKey(const std::vector<std::string>& words, const AssistOptions& options);

class CachedBook {
  public:
    // Looks for the book of `words` under `options` in the cache folder. When it is not
    // there, is damaged or was made under another key, and the folder can be written (else
    // one line says so), the book is to be made.
    CachedBook(const std::vector<std::string>& words, const AssistOptions& options);
    ~CachedBook();
    CachedBook(const CachedBook&) = delete;
    CachedBook& operator=(const CachedBook&) = delete;

    // Starts the making, when the book is to be made, on threads of its own at a low
    // priority, and says so in one line: called once the first answer is out, which
    // then never waits for it.
    void startMaking();
    // The book found in the cache, or nullptr.
    std::shared_ptr<const Book> found() const { return found_; }
    // The book once made, a single time (nullptr before, after, and when the making failed);
    // a failure to write it or to make it is said in one line then. To be asked between lines.
    std::shared_ptr<const Book> made();
    // The file the book is kept in.
    const std::string& file() const { return file_; }
    // Stops a making not done, which writes nothing after; true when it was still going:
    // its threads are then left to end with the program, which must end at once.
    bool abandon();

    struct Making;

  private:
    std::string file_;
    std::shared_ptr<const Book> found_;
    std::shared_ptr<Making> making_;
};

}  // namespace glimra
