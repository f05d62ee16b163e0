#include "strategies/strategyProcess.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "strategies/pipeSetup.h"

namespace glimra::pipe {

namespace {

// The signals that end this program by default. At each, the strategy's group is killed
// first, then the signal takes the course it had before (a signal ignored then is left
// ignored and not caught). A SIGPIPE from a write to the strategy is no reason to end:
// the strategy's end is reported by the read that follows.
constexpr std::array<int, 4> kEndingSignals = {SIGPIPE, SIGTERM, SIGINT, SIGHUP};
std::array<struct sigaction, kEndingSignals.size()> actionsBefore{};
std::array<bool, kEndingSignals.size()> caught{};

// The group of the strategy running, for the signal handler: one strategy program runs
// at a time in a process, the one its nextGuess speaks to.
volatile std::sig_atomic_t runningGroup = 0;
volatile std::sig_atomic_t writingToStrategy = 0;

sigset_t endingSignals() {
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signal : kEndingSignals) ::sigaddset(&set, signal);
    return set;
}

extern "C" void onEndingSignal(int signal) {
    if (signal == SIGPIPE && writingToStrategy != 0) return;
    const int saved = errno;
    const pid_t group = runningGroup;
    if (group > 0) {
        runningGroup = 0;
        ::kill(-group, SIGKILL);
        while (::waitpid(group, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (kEndingSignals[i] == signal) ::sigaction(signal, &actionsBefore[i], nullptr);
    }
    // Blocked while this handler runs: delivered with the action restored once it returns.
    ::raise(signal);
    errno = saved;
}

void catchEndingSignals() {
    static const bool done = [] {
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        action.sa_flags = SA_RESTART;
        action.sa_mask = endingSignals();
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            if (::sigaction(kEndingSignals[i], nullptr, &actionsBefore[i]) != 0) continue;
            if (actionsBefore[i].sa_handler == SIG_IGN) continue;
            caught[i] = ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
        }
        return true;
    }();
    (void)done;
}

// The child's side: its own group, the signal actions and mask this program had, the
// pipes as its standard streams, then the program; never returns.
[[noreturn]] void runChild(const std::vector<std::string>& command, const sigset_t& mask, const int (&in)[2],
                           const int (&out)[2], const int (&err)[2]) {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (caught[i]) ::sigaction(kEndingSignals[i], &actionsBefore[i], nullptr);
    }
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::setpgid(0, 0);
    // The pipes are made close-on-exec; the copies on 0, 1 and 2 are not.
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::unsetenv(kCommandVariable);
    ::unsetenv(kTimeoutVariable);
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    const std::string why = "cannot run " + command[0] + ": " + std::strerror(errno) + "\n";
    (void)!::write(STDERR_FILENO, why.data(), why.size());
    ::_exit(127);
}

}  // namespace

std::string_view closedStandardStream() {
    constexpr std::array<std::string_view, 3> kNames = {"standard input", "standard output", "standard error"};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) return kNames[static_cast<std::size_t>(fd)];
    }
    return {};
}

ssize_t writeToStrategy(int fd, const char* data, std::size_t size) {
    writingToStrategy = 1;
    const ssize_t n = ::write(fd, data, size);
    writingToStrategy = 0;
    return n;
}

bool StrategyProcess::start(const std::vector<std::string>& command, StrategyPipes& pipes) {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        const int why = errno;
        for (const int fd : {in[0], in[1], out[0], out[1]}) {
            if (fd >= 0) ::close(fd);
        }
        errno = why;
        return false;
    }
    catchEndingSignals();
    // No ending signal between the fork and the group noted: it would miss the strategy.
    const sigset_t ending = endingSignals();
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, &ending, &mask);
    const pid_t pid = ::fork();
    if (pid == 0) runChild(command, mask, in, out, err);
    const int forkError = errno;
    if (pid > 0) {
        ::setpgid(pid, pid);  // as the child does, whichever comes first
        pid_ = pid;
        runningGroup = pid;
    }
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (pid < 0) {
        for (const int fd : {in[1], out[0], err[0]}) ::close(fd);
        errno = forkError;
        return false;
    }
#ifdef SYS_pidfd_open
    pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#endif
    pipes = {in[1], out[0], err[0]};
    for (const int fd : {in[1], out[0], err[0]}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return true;
}

std::string StrategyProcess::exited() const {
    if (pid_ <= 0) return "it was stopped";
    siginfo_t info{};
    info.si_pid = 0;
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid_) {
        return {};
    }
    if (info.si_code == CLD_EXITED) return "it exited with status " + std::to_string(info.si_status);
    return "it was killed by signal " + std::to_string(info.si_status);
}

std::string StrategyProcess::waitExit(int ms) const {
    constexpr int kTick = 10;
    for (int waited = 0;; waited += kTick) {
        std::string how = exited();
        if (!how.empty() || waited >= ms) return how;
        pollfd exit{pidFd_, POLLIN, 0};
        ::poll(&exit, pidFd_ < 0 ? 0 : 1, std::min(kTick, ms - waited));
    }
}

void StrategyProcess::stop() {
    if (pid_ <= 0) return;
    // Its group's id stays ours until it is reaped: killed first, reaped after.
    const sigset_t ending = endingSignals();
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, &ending, &mask);
    if (runningGroup == pid_) runningGroup = 0;
    ::kill(-pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    pid_ = -1;
    if (pidFd_ >= 0) ::close(pidFd_);
    pidFd_ = -1;
}

}  // namespace glimra::pipe
