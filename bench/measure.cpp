// glimra_measure: runs one program as a whole process and prints its wall time, its peak
// resident memory and how it ended, for bench/growth.sh.
//
//   glimra_measure --in FILE [--out FILE] [--cwd DIR] [--timeout SECONDS] -- PROGRAM ARGS...
//
// prints "seconds peakMB status" on one line: the wall time from fork to the child's end,
// the child's ru_maxrss from wait4 in MB (of 1024 * 1024 bytes), and its exit status, or
// 128 plus the signal that ended it. Standard input is FILE, standard output goes to the
// --out file (default /dev/null); standard error is left as it is. With --timeout the
// program is killed (SIGKILL, so status 137) once it has run that many seconds. The exit status is 0
// when the program ran, whatever it returned; 2 for bad usage, 1 when it could not run.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "Usage: glimra_measure --in FILE [--out FILE] [--cwd DIR] [--timeout SECONDS] -- PROGRAM ARGS...\n";

pid_t child = 0;

// SIGALRM: the time allowed is up.
void killChild(int) {
    if (child > 0) kill(child, SIGKILL);
}

[[noreturn]] void badUsage(const std::string& problem) {
    std::fprintf(stderr, "glimra_measure: %s\n%s", problem.c_str(), kUsage);
    std::exit(2);
}

// In the child: puts `path` on descriptor `target`, or ends the child with status 127.
void redirect(const char* path, int flags, int target) {
    const int fd = open(path, flags, 0644);
    if (fd < 0 || dup2(fd, target) < 0) {
        std::fprintf(stderr, "glimra_measure: %s: %s\n", path, std::strerror(errno));
        _exit(127);
    }
    close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    std::string in;
    std::string out = "/dev/null";
    std::string cwd;
    unsigned timeout = 0;
    int first = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            first = i + 1;
            break;
        }
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::fputs("Prints \"seconds peakMB status\": wall time, peak resident memory, exit status.\n", stdout);
            return 0;
        }
        if (arg != "--in" && arg != "--out" && arg != "--cwd" && arg != "--timeout")
            badUsage("unknown option " + arg);
        if (i + 1 >= argc) badUsage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--in") in = value;
        else if (arg == "--out") out = value;
        else if (arg == "--cwd") cwd = value;
        else {
            char* end = nullptr;
            const long seconds = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || seconds < 0 || seconds > 1000000)
                badUsage("--timeout needs a whole number of seconds, not " + value);
            timeout = static_cast<unsigned>(seconds);
        }
    }
    if (in.empty()) badUsage("--in FILE is required");
    if (first < 0 || first >= argc) badUsage("no program after --");

    // Opened here as well so that a missing input is an error of ours, not the child's.
    if (access(in.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "glimra_measure: %s: %s\n", in.c_str(), std::strerror(errno));
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    child = fork();
    if (child < 0) {
        std::fprintf(stderr, "glimra_measure: fork: %s\n", std::strerror(errno));
        return 1;
    }
    if (child == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) {
            std::fprintf(stderr, "glimra_measure: %s: %s\n", cwd.c_str(), std::strerror(errno));
            _exit(127);
        }
        redirect(in.c_str(), O_RDONLY, STDIN_FILENO);
        redirect(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "glimra_measure: %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    if (timeout > 0) {
        struct sigaction action {};
        action.sa_handler = killChild;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, nullptr);
        alarm(timeout);
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "glimra_measure: wait4: %s\n", std::strerror(errno));
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives ru_maxrss in kilobytes.
    const double peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%.3f %.1f %d\n", seconds, peakMB, code);
    return 0;
}
