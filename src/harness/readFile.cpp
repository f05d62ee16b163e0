/*
 * Reads a regular file through a descriptor while counting down a byte budget. The constructor
 * either leaves the descriptor open or records a problem; read then hands out bytes until it
 * returns 0. That 0 stands for the end, the limit and a failure alike, so a caller must look at
 * problem() afterwards, as readWholeFile does. Problems are recorded in fail, which also closes
 * the descriptor, so later reads return 0 at once.
 */
#include "harness/readFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace glimra {
namespace {

BoundedFile::Problem kindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return BoundedFile::Problem::none;
    return S_ISDIR(status.st_mode) ? BoundedFile::Problem::directory : BoundedFile::Problem::notRegular;
}

// One read(2), again when a signal cut it short.
ssize_t readOnce(int fd, char* bytes, std::size_t count) {
    ssize_t got = 0;
    do {
        got = ::read(fd, bytes, count);
    } while (got < 0 && errno == EINTR);
    return got;
}

}  // namespace

BoundedFile::BoundedFile(const std::string& path, std::size_t byteLimit) : left_(byteLimit) {
    struct stat status {};
    // The kind is checked by path first because merely opening a FIFO or a device can block or
    // have effects.
    if (::stat(path.c_str(), &status) != 0) {
        fail(Problem::cannotOpen, errno);
    } else if (const Problem kind = kindOf(status); kind != Problem::none) {
        fail(kind, 0);
    } else {
        // Not blocking: should a FIFO have taken the file's place since, the open returns
        // at once and the check below refuses it.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        // fstat asks about the file actually opened, which may no longer be the one stat saw under
        // this path.
        if (fd_ < 0 || ::fstat(fd_, &status) != 0) {
            fail(Problem::cannotOpen, errno);
        } else if (const Problem opened = kindOf(status); opened != Problem::none) {
            fail(opened, 0);
        } else {
            if (const int flags = ::fcntl(fd_, F_GETFL); flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
            size_ = static_cast<std::uintmax_t>(status.st_size);
        }
    }
}

BoundedFile::~BoundedFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The caller's errno arrives by value, so close cannot change it; -1 keeps the destructor from
// closing the descriptor twice.
void BoundedFile::fail(Problem problem, int error) {
    problem_ = problem;
    error_ = error;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::size_t BoundedFile::read(char* bytes, std::size_t count) {
    if (fd_ < 0 || count == 0) return 0;
    // With the budget spent, one more byte tells a file that just fits from a longer one: with a
    // limit of 10, a 10-byte file ends with no problem, an 11-byte file as tooLarge.
    if (left_ == 0) {
        char probe = 0;
        const ssize_t got = readOnce(fd_, &probe, 1);
        if (got != 0) {
            fail(got > 0 ? Problem::tooLarge : Problem::readError, got > 0 ? 0 : errno);
        }
        return 0;
    }
    const ssize_t got = readOnce(fd_, bytes, std::min(count, left_));
    if (got < 0) {
        fail(Problem::readError, errno != 0 ? errno : EIO);
        return 0;
    }
    left_ -= static_cast<std::size_t>(got);
    return static_cast<std::size_t>(got);
}

std::string fileProblemText(BoundedFile::Problem problem, int error) {
    switch (problem) {
        case BoundedFile::Problem::directory:
            return "is a directory";
        case BoundedFile::Problem::notRegular:
            return "not a regular file";
        case BoundedFile::Problem::none:
        case BoundedFile::Problem::tooLarge:  // said with its limit by the reader
            return "";
        case BoundedFile::Problem::cannotOpen:
        case BoundedFile::Problem::readError:
            break;
    }
    return std::strerror(error);
}

bool readWholeFile(const std::string& path, std::size_t byteLimit, std::string_view what, std::string& text,
                   std::string& why) {
    BoundedFile file(path, byteLimit);
    // On failure, text keeps whatever was read before the problem.
    text.clear();
    // The size seen at the open is a hint; the limit is what bounds the text.
    text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(file.size(), byteLimit)));
    char chunk[4096];
    for (std::size_t got; (got = file.read(chunk, sizeof chunk)) > 0;) text.append(chunk, got);
    if (file.problem() == BoundedFile::Problem::none) return true;
    if (file.problem() == BoundedFile::Problem::tooLarge) {
        // Whole mebibytes are named as such: 67108864 gives "64 MiB", 1000 gives "1000 bytes".
        const bool mebibytes = byteLimit % (std::size_t{1} << 20) == 0;
        why = "larger than " + std::to_string(mebibytes ? byteLimit >> 20 : byteLimit) + (mebibytes ? " MiB" : " bytes") +
              ", the most " + std::string(what) + " may hold";
    } else {
        why = fileProblemText(file.problem(), file.error());
    }
    return false;
}

}  // namespace glimra
