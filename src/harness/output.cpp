#include "harness/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

namespace glimra {

namespace {

// Passes everything on to the buffer std::cout had and notes errno at the first failure.
// errno is left as the caller had it: a message like "cannot open x: <strerror(errno)>"
// written to std::cerr flushes std::cout first, through this buffer, and must still see
// its own errno.
class WatchedBuffer : public std::streambuf {
  public:
    explicit WatchedBuffer(std::streambuf* target) : target_(target) {}

    bool failed() const { return failed_; }
    int error() const { return error_; }  // 0 when the failure set no errno

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        }
        const int saved = errno;
        errno = 0;
        const int_type written = target_->sputc(traits_type::to_char_type(c));
        if (traits_type::eq_int_type(written, traits_type::eof())) {
            note(errno);
        }
        errno = saved;
        return written;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const int saved = errno;
        errno = 0;
        const std::streamsize written = target_->sputn(text, count);
        if (written != count) {
            note(errno);
        }
        errno = saved;
        return written;
    }

    int sync() override {
        const int saved = errno;
        errno = 0;
        const int result = target_->pubsync();
        if (result != 0) {
            note(errno);
        }
        errno = saved;
        return result;
    }

  private:
    void note(int error) {
        if (!failed_) {
            failed_ = true;
            error_ = error;
        }
    }

    std::streambuf* target_;
    bool failed_ = false;
    int error_ = 0;
};

// Never destroyed: std::cout is flushed once more after main returns, by the library's
// own exit handler, which runs after the destructors of statics made later than it.
WatchedBuffer* watched = nullptr;

}  // namespace

void watchOutput() {
    if (watched == nullptr) {
        watched = new WatchedBuffer(std::cout.rdbuf());
        std::cout.rdbuf(watched);
    }
}

int finishOutput(std::string_view program, int status) {
    const int saved = errno;
    errno = 0;
    std::cout.flush();
    const bool flushFailed = std::fflush(stdout) != 0;
    const int flushError = errno;
    errno = saved;
    const bool failed = std::cout.bad() || std::ferror(stdout) != 0 || flushFailed ||
                        (watched != nullptr && watched->failed());
    if (!failed) {
        return status;
    }
    // The first failure's reason when it was watched, else that of the flush just made.
    int error = flushFailed ? flushError : 0;
    if (watched != nullptr && watched->failed() && watched->error() != 0) {
        error = watched->error();
    }
    std::cerr << program << ": write error";
    if (error != 0) {
        std::cerr << ": " << std::strerror(error);
    }
    std::cerr << '\n' << std::flush;
    return 1;
}

std::string_view programName(int argc, char** argv, std::string_view fallback) {
    if (argc < 1 || argv == nullptr || argv[0] == nullptr) {
        return fallback;
    }
    std::string_view path = argv[0];
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    return path.empty() ? fallback : path;
}

}  // namespace glimra
