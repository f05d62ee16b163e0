/*
 * Runs a program as a child process joined to the test by three pipes, and gathers what it writes
 * and how it exits. A one-shot run feeds its input and reads both outputs in a single poll loop,
 * so a full pipe in one direction does not stall the others. A Session keeps the child alive
 * between calls: the test sends text, waits for a prompt or for the child to sleep, and calls
 * finish last, which reaps it. A descriptor becomes -1 once closed, and the loops go by that.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace glimra::testing {

namespace {

using Clock = std::chrono::steady_clock;

// With an `outputPath`, standard output is that file, opened for writing, and `out` is a
// pipe that ends at once.
int startProcess(const std::string& exe, const std::vector<std::string>& args, const std::string& workDir, int& in,
                 int& out, int& err, const std::string& outputPath = "") {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        dup2(inPipe[0], 0);
        if (outputPath.empty()) {
            dup2(outPipe[1], 1);
        } else {
            // The file must already exist, since nothing here creates it. It is opened before
            // chdir, so a relative outputPath starts from the test's directory, while a relative
            // exe starts from workDir.
            const int file = open(outputPath.c_str(), O_WRONLY);
            if (file < 0 || dup2(file, 1) < 0) {
                _exit(125);
            }
            close(file);
        }
        dup2(errPipe[1], 2);
        // The child must not keep inPipe[1]: holding a write end of its own standard input, it
        // would never see that input end.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
            close(fd);
        }
        if (chdir(workDir.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // execv returns only on failure. _exit skips the exit handlers and the stdio flushing that
        // the child inherited from the test.
        _exit(127);
    }
    close(inPipe[0]);
    // Without these closes the parent would itself hold the write ends of both output pipes, and
    // its reads would never report the end.
    close(outPipe[1]);
    close(errPipe[1]);
    in = inPipe[1];
    out = outPipe[0];
    err = errPipe[0];
    // A program that exits before reading all its input must not kill the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    // A blocking write of a long input could stall here while the child stalls on its own full
    // output pipe.
    fcntl(in, F_SETFL, O_NONBLOCK);
    return pid;
}

// Polls about once a millisecond, because waitpid has no timeout of its own. A child ended by a
// signal gives -1, as does one killed here at the deadline, but only the latter sets timedOut.
int waitExit(int pid, int timeoutSeconds, bool& timedOut) {
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            timedOut = true;
            return -1;
        }
        usleep(1000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Moves whatever is readable on `fd` into `into`; returns false at end of file.
bool drain(int fd, std::string& into) {
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        return false;
    }
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

RunResult run(const std::string& exe, const std::vector<std::string>& args, const std::string& workDir,
              const std::string& input, const std::string& outputPath, int timeoutSeconds,
              std::size_t maxOutputBytes) {
    RunResult result;
    int in, out, err;
    const int pid = startProcess(exe, args, workDir, in, out, err, outputPath);
    std::size_t written = 0;
    if (input.empty()) {
        close(in);
        in = -1;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    while (out >= 0 || err >= 0) {
        if (Clock::now() > deadline) {
            result.timedOut = true;
            break;
        }
        // Checked once a round, and a round adds at most 65536 bytes per stream, so a cap of
        // 67108864 can be passed by up to 131072 bytes.
        if (result.out.size() + result.err.size() > maxOutputBytes) {
            result.capped = true;
            break;
        }
        pollfd fds[3];
        int count = 0;
        if (out >= 0) fds[count++] = {out, POLLIN, 0};
        if (err >= 0) fds[count++] = {err, POLLIN, 0};
        if (in >= 0) fds[count++] = {in, POLLOUT, 0};
        if (poll(fds, static_cast<nfds_t>(count), 100) <= 0) {
            continue;
        }
        for (int k = 0; k < count; ++k) {
            // Any event counts, not only POLLIN: a hang-up may come alone, and drain must then
            // read the end so that the descriptor gets closed and the loop can finish.
            if (fds[k].revents == 0) continue;
            if (fds[k].fd == in) {
                // A pipe may take only part of the input, so written marks where the next round
                // goes on. A failed write, as when the child has closed its input, ends the
                // feeding too.
                const ssize_t n = write(in, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                if (n < 0 || written == input.size()) {
                    close(in);
                    in = -1;
                }
            } else if (fds[k].fd == out) {
                if (!drain(out, result.out)) {
                    close(out);
                    out = -1;
                }
            } else if (!drain(err, result.err)) {
                close(err);
                err = -1;
            }
        }
    }
    for (int fd : {in, out, err}) {
        if (fd >= 0) close(fd);
    }
    if (result.timedOut || result.capped) {
        kill(pid, SIGKILL);
    }
    bool killed = false;
    // Closed outputs do not prove an exit, so the child gets a fresh timeoutSeconds here: a run
    // given 600 may last about 1200. After SIGKILL, 5 seconds are left for reaping.
    result.exitCode = waitExit(pid, result.timedOut || result.capped ? 5 : timeoutSeconds, killed);
    result.timedOut = result.timedOut || killed;
    return result;
}

}  // namespace

RunResult runProgram(const std::string& exe, const std::string& workDir, const std::string& input,
                     int timeoutSeconds, std::size_t maxOutputBytes) {
    return run(exe, {}, workDir, input, "", timeoutSeconds, maxOutputBytes);
}

RunResult runProgramWith(const std::string& exe, const std::vector<std::string>& args, const std::string& workDir,
                         const std::string& input, int timeoutSeconds, std::size_t maxOutputBytes) {
    return run(exe, args, workDir, input, "", timeoutSeconds, maxOutputBytes);
}

RunResult runProgramWritingTo(const std::string& exe, const std::string& workDir, const std::string& input,
                              const std::string& outputPath, int timeoutSeconds, const std::vector<std::string>& args) {
    // Nothing comes back on the output pipe, so only standard error counts towards the cap.
    return run(exe, args, workDir, input, outputPath, timeoutSeconds, 64 << 20);
}

Session::Session(const std::string& exe, const std::string& workDir) {
    pid_ = startProcess(exe, {}, workDir, in_, outFd_, errFd_);
    fcntl(in_, F_SETFL, 0);  // blocking writes: the answers are short
}

Session::~Session() {
    // finish sets pid_ to -1 once the child is reaped, so a number the system may have given to
    // another process is not signalled.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, outFd_, errFd_}) {
        if (fd >= 0) close(fd);
    }
}

// False means either no output in time or the end of output; callers tell them apart by outFd_,
// which is -1 after the end.
bool Session::readSome(int timeoutMillis) {
    pollfd fd{outFd_, POLLIN, 0};
    if (outFd_ < 0 || poll(&fd, 1, timeoutMillis) <= 0) {
        return false;
    }
    if (!drain(outFd_, out_)) {
        close(outFd_);
        outFd_ = -1;
        return false;
    }
    return true;
}

bool Session::waitForOutputEnding(const std::string& text, int timeoutMillis) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (!(out_.size() >= text.size() && out_.compare(out_.size() - text.size(), text.size(), text) == 0)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || (!readSome(static_cast<int>(left)) && outFd_ < 0)) {
            return false;
        }
    }
    return true;
}

namespace {

// The state letter of /proc/<pid>/stat ('R' running, 'S' asleep, ...), or '\0'.
char processState(int pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // In "12 (a b) S 1" the last parenthesis is at 7 and the state S at 9. A process already gone
    // leaves stat empty and gives '\0'.
    const std::size_t close = stat.rfind(')');  // the command name may hold blanks
    return close == std::string::npos || close + 2 >= stat.size() ? '\0' : stat[close + 2];
}

}  // namespace

bool Session::waitUntilWaitingForInput(int timeoutMillis) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (Clock::now() < deadline) {
        while (readSome(0)) {
        }
        // First the input pipe is empty, then the program asleep: having read the input it
        // was running, so it sleeps now because it has done what that input asked and waits
        // in the next read. The only other place it could sleep is a full output pipe,
        // which the reads here keep empty.
        int unread = -1;
        if (in_ >= 0 && ioctl(in_, FIONREAD, &unread) == 0 && unread == 0 && processState(pid_) == 'S') {
            while (readSome(0)) {
            }
            return true;
        }
        if (outFd_ < 0) {
            return false;  // the program closed its output: it has ended
        }
        usleep(1000);
    }
    return false;
}

void Session::send(const std::string& text) {
    if (in_ >= 0 && write(in_, text.data(), text.size()) < 0) {
        closeInput();
    }
}

void Session::closeInput() {
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
}

RunResult Session::finish(int timeoutSeconds) {
    closeInput();
    RunResult result;
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    while (outFd_ >= 0 && Clock::now() < deadline) {
        readSome(100);
    }
    if (errFd_ >= 0) {
        // A read of an open but empty pipe would block while the child is still running;
        // non-blocking, it fails and ends the loop.
        fcntl(errFd_, F_SETFL, O_NONBLOCK);
        while (drain(errFd_, err_)) {
        }
    }
    result.exitCode = waitExit(pid_, outFd_ >= 0 ? 1 : timeoutSeconds, result.timedOut);
    pid_ = -1;
    result.out = out_;
    result.err = err_;
    return result;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glimra-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code form does not throw for a file that cannot be removed; an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::writeFile(const std::string& name, const std::string& content) const {
    std::ofstream file(path_ + "/" + name, std::ios::binary);
    file << content;
}

void TempDir::writeDictionary(const std::vector<std::string>& words) const {
    std::string content;
    for (const std::string& word : words) {
        content += word + "\n";
    }
    writeFile("dictionary.txt", content);
}

// Reads to the end rather than by size, since files under /proc report size 0. A file that cannot
// be opened gives an empty string, which processState relies on.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace glimra::testing
