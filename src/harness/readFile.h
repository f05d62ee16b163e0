// The files the programs read (word lists, opening books) are read only when they are
// regular files, and only up to a limit of bytes: a FIFO nobody writes would block the
// open itself, and a device such as /dev/zero never ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glimra {

class BoundedFile {
  public:
    enum class Problem { none, cannotOpen, directory, notRegular, tooLarge, readError };

    // Opens `path` (a link to a regular file included) for reading at most `byteLimit`
    // bytes. Anything but a regular file is refused before it is opened, and once more
    // by what was opened, in case the path changed in between.
    BoundedFile(const std::string& path, std::size_t byteLimit);
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    // Up to `count` bytes into `bytes`; 0 at the end of the file, at a problem, or at the
    // limit: there one byte more tells whether the file goes on past it (tooLarge).
    std::size_t read(char* bytes, std::size_t count);

    Problem problem() const { return problem_; }
    int error() const { return error_; }     // the errno of cannotOpen and readError
    std::uintmax_t size() const { return size_; }  // as the open file was when opened

  private:
    void fail(Problem problem, int error);
    int fd_ = -1;
    std::size_t left_;
    Problem problem_ = Problem::none;
    int error_ = 0;
    std::uintmax_t size_ = 0;
};

// A problem other than tooLarge as the end of a line: "No such file or directory",
// "is a directory", "not a regular file".
std::string fileProblemText(BoundedFile::Problem problem, int error);

// The whole of the small file `path` in `text`; false otherwise, with `why` as
// fileProblemText says it or "larger than 1 MiB, the most WHAT may hold".
bool readWholeFile(const std::string& path, std::size_t byteLimit, std::string_view what, std::string& text,
                   std::string& why);

}  // namespace glimra
