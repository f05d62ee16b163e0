// The strategy program as a process: started in a process group of its own on three new
// pipes, its end noticed by waiting on it (not by the end of its output, which anything
// it started may hold open), and its whole group stopped on every way out of this
// program, a fatal signal included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace glimra::pipe {

// Our ends of the strategy's standard input, output and error.
struct StrategyPipes {
    int toChild = -1;
    int fromChild = -1;
    int errorsOfChild = -1;
};

class StrategyProcess {
  public:
    StrategyProcess() = default;
    ~StrategyProcess() { stop(); }
    StrategyProcess(const StrategyProcess&) = delete;
    StrategyProcess& operator=(const StrategyProcess&) = delete;

    // Runs `command` as execvp does, its standard streams on new pipes; false (errno set)
    // when no pipe or process could be made. A program that cannot be run exits with
    // status 127 after a line on its standard error.
    bool start(const std::vector<std::string>& command, StrategyPipes& pipes);
    bool running() const { return pid_ > 0; }

    // Readable once the program has exited; -1 when the system gives no such descriptor,
    // and then exited() is to be asked now and then.
    int exitDescriptor() const { return pidFd_; }
    // How it ended ("it exited with status 3", "it was killed by signal 11"), or "" while
    // it runs. It stays unreaped, holding its group's id, until stop().
    std::string exited() const;
    // Waits up to `ms` milliseconds for the program to exit; exited() after.
    std::string waitExit(int ms) const;

    // Kills the whole group at once (SIGKILL) and reaps the program. A strategy that is
    // to end of its own accord has had its request by then (the end of its input and half
    // a second); one that faulted is not trusted to act on a gentler signal, and one that
    // cannot be caught keeps every way out prompt. A second call does nothing.
    void stop();

  private:
    pid_t pid_ = -1;
    int pidFd_ = -1;
};

// "standard input", "standard output" or "standard error" when that stream is closed, else
// "": a strategy started then would be handed our own pipe ends in its place.
std::string_view closedStandardStream();

// write(2) to the strategy's input, during which a SIGPIPE is no reason to end.
ssize_t writeToStrategy(int fd, const char* data, std::size_t size);

}  // namespace glimra::pipe
