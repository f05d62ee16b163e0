#include "assist/bookCache.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "assist/bookFiles.h"
#include "assist/bookWords.h"
#include "engine/threadPool.h"
#include "harness/replaceFile.h"
#include "rules/clueCode.h"

namespace glimra {

// What the making's thread shares with the session's: the results are written before
// `done` is set, and only read after it is seen set.
struct CachedBook::Making {
    std::vector<std::string> words;
    AssistOptions options;
    std::string file;
    std::atomic<bool> abandoned{false};
    std::atomic<bool> ready{false};  // `book` is made
    std::atomic<bool> done{false};   // and `problem` says what went wrong, if anything
    std::mutex writing;  // held from the last look at `abandoned` to the end of the write
    std::shared_ptr<const Book> book;
    std::string problem;
    std::thread thread;
    bool taken = false;
    bool told = false;
};

namespace {

std::string hex16(std::uint64_t value) {
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
    return text;
}

// $XDG_CACHE_HOME/glimra when it is an absolute path, else $HOME/.cache/glimra; "" when
// there is neither.
std::filesystem::path cacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "glimra";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".cache" / "glimra";
    return {};
}

// The making gives way to the game's searches: its thread, and the threads it starts,
// which inherit it, run at a lower priority where threads have one of their own.
void lowerPriority() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

void make(CachedBook::Making& making) {
    lowerPriority();
    const PassesApart apart;
    std::shared_ptr<const Book> book;
    std::string problem;
    try {
        // A session was made on the words: they fit an alphabet.
        const std::optional<KeyedWords> words = keyedWords(std::move(making.words));
        making.words.clear();
        if (words) {
            Book keyed = makeBook(kCountedColoursRule, words->keys, assistSearchConfig(making.options), kBookOpenings,
                                  {}, &making.abandoned);
            if (!keyed.opening.empty()) book = std::make_shared<const Book>(textBook(keyed, words->alphabet));
        }
    } catch (const std::bad_alloc&) {
        problem = "out of memory making the opening book; the game goes on without one";
    }
    if (book) {
        std::ostringstream text;
        writeBook(text, *book);
        const std::lock_guard<std::mutex> lock(making.writing);
        if (making.abandoned) return;
        // The session may take the book before it is on disk: whoever sees the file finds
        // the book taken at the next line.
        making.book = std::move(book);
        making.ready = true;
        if (const std::string why = replaceFile(making.file, text.str()); !why.empty()) {
            problem = making.file + ": cannot be written: " + why + "; the book is used until the program ends";
        }
    }
    making.problem = std::move(problem);
    making.done = true;
}

}  // namespace

BookKey assistBookKey(const std::vector<std::string>& words, const AssistOptions& options) {
    const std::optional<KeyedWords> keyed = keyedWords(words);
    if (!keyed) return {};
    return bookKeyOf(kCountedColoursRule, WordPool(keyed->keys), assistSearchConfig(options));
}

CachedBook::CachedBook(const std::vector<std::string>& words, const AssistOptions& options) {
    namespace fs = std::filesystem;
    const BookKey key = assistBookKey(words, options);
    const fs::path folder = cacheFolder();
    if (folder.empty()) {
        std::cerr << "glimra-assist: no cache folder (neither XDG_CACHE_HOME nor HOME is set); no opening book is made"
                  << std::endl;
        return;
    }
    file_ = (folder / ("book-" + hex16(key.words) + "-" + std::to_string(key.count) +
                       (options.hard ? "-hard.txt" : "-normal.txt")))
                .string();
    std::string problem;
    found_ = loadAssistBook(file_, false, words, options, problem);
    if (found_ && found_->key == key) return;
    found_ = nullptr;
    std::error_code error;
    fs::create_directories(folder, error);
    std::string why = error ? error.message() : replaceProblem(file_);
    if (!why.empty()) {
        std::cerr << "glimra-assist: " << (error ? folder.string() : file_) << ": " << why
                  << "; no opening book is kept for this list" << std::endl;
        return;
    }
    making_ = std::make_shared<Making>();
    making_->words = words;
    making_->options = options;
    making_->options.book = nullptr;
    making_->file = file_;
}

void CachedBook::startMaking() {
    if (!making_ || making_->thread.joinable()) return;
    try {
        making_->thread = std::thread([making = making_] { make(*making); });
    } catch (const std::system_error&) {
        making_ = nullptr;  // no thread to be had: the game goes on as without a cache
        return;
    }
    std::cerr << "glimra-assist: making an opening book for this list in the background; later games will use it"
              << std::endl;
}

CachedBook::~CachedBook() {
    if (!abandon() && making_ && making_->thread.joinable()) making_->thread.join();
}

std::shared_ptr<const Book> CachedBook::made() {
    if (!making_) return nullptr;
    if (making_->done && !making_->told) {
        making_->told = true;
        making_->thread.join();
        if (!making_->problem.empty()) std::cerr << "glimra-assist: " << making_->problem << std::endl;
    }
    if (making_->taken || !making_->ready) return nullptr;
    making_->taken = true;
    return making_->book;
}

bool CachedBook::abandon() {
    if (!making_ || !making_->thread.joinable()) return false;
    {
        const std::lock_guard<std::mutex> lock(making_->writing);
        making_->abandoned = true;
    }
    if (making_->done) return false;
    making_->thread.detach();
    return true;
}

}  // namespace glimra
