#include "harness/replaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace glimra {
namespace {

std::string errorText(int error) { return std::strerror(error != 0 ? error : EIO); }

// The folder `path` is in, as a path that names it ("." for a bare name).
std::string folderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

// Writes all of `text` to `fd`; false with errno set otherwise.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// A new file "PATH.tmp-XXXXXXXX" created exclusively, so that nothing planted at a name
// guessed beforehand (a link above all) is opened; -1 with errno set when none could be.
int createFresh(const std::string& path, std::string& name) {
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ static_cast<std::uint64_t>(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08llx", static_cast<unsigned long long>(random() & 0xffffffffULL));
        name = path + suffix;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::string replaceProblem(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) return "is a symbolic link";
        if (S_ISDIR(status.st_mode)) return "is a directory";
        if (!S_ISREG(status.st_mode)) return "not a regular file";
    } else if (errno != ENOENT) {
        return errorText(errno);
    }
    if (::access(folderOf(path).c_str(), W_OK | X_OK) != 0) return errorText(errno);
    return "";
}

std::string replaceFile(const std::string& path, std::string_view text) {
    if (std::string problem = replaceProblem(path); !problem.empty()) return problem;
    std::string fresh;
    const int fd = createFresh(path, fresh);
    if (fd < 0) return errorText(errno);
    std::string problem;
    if (!writeAll(fd, text) || ::fsync(fd) != 0) problem = errorText(errno);
    if (::close(fd) != 0 && problem.empty()) problem = errorText(errno);
    // Asked again at the last moment: the name may have been taken meanwhile.
    if (problem.empty()) problem = replaceProblem(path);
    if (problem.empty() && ::rename(fresh.c_str(), path.c_str()) != 0) problem = errorText(errno);
    if (!problem.empty()) ::unlink(fresh.c_str());
    return problem;
}

}  // namespace glimra
