// Runs a built program the way a user would: in its own working directory, with a given
// standard input, reading back everything it writes.
#pragma once

#include <string>
#include <vector>

namespace glimra::testing {

struct RunResult {
    std::string out;
    std::string err;
    int exitCode = -1;      // -1 when the program did not exit normally
    bool timedOut = false;  // killed after the time limit
    bool capped = false;    // killed for writing more than the output limit
};

// Writes all of `input` to the program's standard input, then closes it (end of input).
// A program that runs past the time limit or writes more than `maxOutputBytes` is killed:
// a dialogue that loops at end of input fails its test instead of filling the memory.
RunResult runProgram(const std::string& exe, const std::string& workDir, const std::string& input,
                     int timeoutSeconds = 120, std::size_t maxOutputBytes = 64 << 20);
// The same with command-line arguments after the program's name.
RunResult runProgramWith(const std::string& exe, const std::vector<std::string>& args, const std::string& workDir,
                         const std::string& input, int timeoutSeconds = 120,
                         std::size_t maxOutputBytes = 64 << 20);

// The same with standard output opened on the file `outputPath` (e.g. "/dev/full")
// instead of being read back: `out` stays empty.
RunResult runProgramWritingTo(const std::string& exe, const std::string& workDir, const std::string& input,
                              const std::string& outputPath, int timeoutSeconds = 120,
                              const std::vector<std::string>& args = {});

// A program kept running, for dialogues that answer a prompt only once it has appeared.
class Session {
  public:
    Session(const std::string& exe, const std::string& workDir);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads standard output until it ends with `text` (true) or the time runs out (false).
    bool waitForOutputEnding(const std::string& text, int timeoutMillis);
    // Waits until the program has taken in everything sent and sleeps waiting for more,
    // then reads what it wrote up to then: whatever the input sent so far makes it write
    // is in output() afterwards. False when the time runs out or the program ended.
    bool waitUntilWaitingForInput(int timeoutMillis);
    void send(const std::string& text);
    void closeInput();
    // Closes the input, waits for the exit and returns everything the program wrote.
    RunResult finish(int timeoutSeconds = 60);
    const std::string& output() const { return out_; }

  private:
    bool readSome(int timeoutMillis);
    int pid_ = -1;
    int in_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;
};

// A temporary working directory, removed with everything in it when it goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    void writeFile(const std::string& name, const std::string& content) const;
    // dictionary.txt with one word a line.
    void writeDictionary(const std::vector<std::string>& words) const;

  private:
    std::string path_;
};

// The text of a file, or "" when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace glimra::testing
