#include "strategies/pipeStrategy.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "strategies/pipeSetup.h"

namespace glimra::pipe {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::microseconds kSpin{200};
constexpr std::size_t kLongestLine = 1 << 16;

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        if (!text.empty()) text += ' ';
        text += w;
    }
    return text;
}

// The child's end of the pipes, then the program; never returns.
[[noreturn]] void runChild(const std::vector<std::string>& command, const int (&in)[2], const int (&out)[2],
                           const int (&err)[2]) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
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

// Whether `kept` holds only words of `given`: in order, as exact narrowing keeps them, is
// checked in one pass; otherwise by a set of the candidates.
bool onlyWordsOf(const std::vector<std::string>& kept, const std::vector<std::string>& given) {
    std::size_t at = 0;
    for (const std::string& word : kept) {
        while (at < given.size() && !sameWord(given[at], word)) ++at;
        if (at == given.size()) break;
        ++at;
    }
    if (at < given.size() || kept.empty()) return true;
    const std::unordered_set<std::string_view> set(given.begin(), given.end());
    return std::all_of(kept.begin(), kept.end(), [&](const std::string& w) { return set.count(w) > 0; });
}

// SIGPIPE: a write to a strategy that has gone must not end us (its end is reported as a
// fault by the read that follows), while every other write meets whatever SIGPIPE did
// before. A handler set once tells the two apart, where changing the signal's action
// around each write would cost two system calls a call.
volatile std::sig_atomic_t writingToStrategy = 0;
struct sigaction brokenPipeBefore {};

extern "C" void onBrokenPipe(int signal) {
    if (writingToStrategy != 0 || brokenPipeBefore.sa_handler == SIG_IGN) return;
    ::sigaction(SIGPIPE, &brokenPipeBefore, nullptr);
    ::raise(signal);
}

void catchBrokenPipes() {
    static const bool caught = [] {
        struct sigaction action {};
        action.sa_handler = onBrokenPipe;
        action.sa_flags = SA_RESTART;
        ::sigemptyset(&action.sa_mask);
        return ::sigaction(SIGPIPE, &action, &brokenPipeBefore) == 0;
    }();
    (void)caught;
}

std::string seconds(std::chrono::milliseconds time) {
    const long long ms = time.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

}  // namespace

bool PipeStrategy::isDictionary(const std::vector<std::string>& words) const {
    return packedDictionary_.packed() ? packedDictionary_.equals(words) : sameWords(words, dictionary_);
}

PipeStrategy::PipeStrategy(Options options) : options_(std::move(options)), name_(joined(options_.command)) {}

PipeStrategy::~PipeStrategy() { stop(); }

void PipeStrategy::start() {
    int in[2];
    int out[2];
    int err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) fault(std::string("no pipe: ") + std::strerror(errno));
    std::cout.flush();
    pid_ = ::fork();
    if (pid_ < 0) fault(std::string("cannot start it: ") + std::strerror(errno));
    if (pid_ == 0) runChild(options_.command, in, out, err);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    catchBrokenPipes();
    toChild_ = in[1];
    fromChild_ = out[0];
    errorsOfChild_ = err[0];
    for (const int fd : {toChild_, fromChild_, errorsOfChild_}) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    parser_.reset(true);
    exchange(protocol::helloRequest(), false);
    name_ = parser_.name() + " (" + joined(options_.command) + ")";
}

void PipeStrategy::stop() {
    for (int* fd : {&toChild_, &fromChild_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    // Its input has ended: a strategy that ends then is given a moment to do so, and what
    // it writes on its way out is passed on.
    for (int i = 0; i < 50 && pid_ > 0; ++i) {
        pollfd errors{errorsOfChild_, POLLIN, 0};
        if (errorsOfChild_ >= 0 && ::poll(&errors, 1, 10) > 0) passOnErrors(false);
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
        if (errorsOfChild_ < 0) ::usleep(10'000);
    }
    passOnErrors(false);
    if (errorsOfChild_ >= 0) ::close(errorsOfChild_);
    errorsOfChild_ = -1;
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// How the program ended, once its output has: waited for briefly, else it is stopped.
std::string PipeStrategy::ended() {
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && done == 0; ++i) {
        done = ::waitpid(pid_, &status, WNOHANG);
        if (done == 0) ::usleep(10'000);
    }
    if (done != pid_) return "it closed its output";
    pid_ = -1;
    if (WIFSIGNALED(status)) return "it was killed by signal " + std::to_string(WTERMSIG(status));
    return "it exited with status " + std::to_string(WEXITSTATUS(status));
}

void PipeStrategy::fault(const std::string& what) {
    passOnErrors(false);
    std::cout.flush();
    const std::string call =
        word_ == 0 ? "at the start" : "word " + std::to_string(word_) + ", try " + std::to_string(try_);
    std::cerr << options_.program << ": strategy " << name_ << ", " << call << ": " << what << std::endl;
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    stop();
    std::exit(1);
}

// Whatever the program wrote on its standard error so far, passed on unless silent.
void PipeStrategy::passOnErrors(bool silent) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = errorsOfChild_ < 0 ? 0 : ::read(errorsOfChild_, buffer, sizeof buffer);
        if (n <= 0) return;
        if (!silent) (void)!::write(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    }
}

// Feeds the whole lines read to the parser; false once the reply is complete.
bool PipeStrategy::readLines() {
    std::size_t begin = 0;
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', begin)) {
        std::string_view line(pending_.data() + begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        begin = end + 1;
        if (!parser_.feed(line)) fault("a malformed reply: " + parser_.error());
        if (parser_.done()) {
            if (begin != pending_.size()) fault("it wrote more after the reply's \"end\"");
            pending_.clear();
            return false;
        }
    }
    pending_.erase(0, begin);
    // Every line of a reply is a word or a short field: one without its end after this
    // many bytes is no reply, and is not kept growing until the timeout.
    if (pending_.size() > kLongestLine) {
        fault("a malformed reply: a line of more than " + std::to_string(kLongestLine) + " bytes");
    }
    return true;
}

// Writes what the pipe takes of message[sent, end) and returns how much is sent. A
// program gone before reading its request counts it all sent: its end is reported by the
// read that follows.
std::size_t PipeStrategy::sendMore(const std::string& message, std::size_t sent) {
    writingToStrategy = 1;
    const ssize_t n = ::write(toChild_, message.data() + sent, message.size() - sent);
    writingToStrategy = 0;
    if (n > 0) return sent + static_cast<std::size_t>(n);
    return n < 0 && errno != EAGAIN ? message.size() : sent;
}

// Sends `message` and reads until the reply is whole, passing on the program's errors;
// a program that ends or takes longer than the timeout is a fault.
void PipeStrategy::exchange(const std::string& message, bool silent) {
    if (sentLog_ != nullptr) *sentLog_ += message;
    const auto asked = Clock::now();
    const auto deadline = asked + options_.timeout;
    // The pipe mostly takes the whole request at once: written before the first poll.
    std::size_t sent = sendMore(message, 0);
    // The last call's list, no longer needed, is let go while the program works.
    spent_ = {};
    char buffer[65536];
    while (!parser_.done()) {
        pollfd fds[3] = {{fromChild_, POLLIN, 0}, {errorsOfChild_, POLLIN, 0},
                         {sent < message.size() ? toChild_ : -1, POLLOUT, 0}};
        const auto now = Clock::now();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (left.count() <= 0) fault("no answer within " + seconds(options_.timeout));
        // Most replies come within tens of microseconds: for a short while the pipes are
        // looked at without sleeping, which spares the wake-up a blocking poll costs.
        const bool spin = now - asked < kSpin;
        if (spin && sent == message.size()) {
            // Meanwhile the reply is read for straight away: one system call a look, not two.
            receive(buffer, sizeof buffer);
            continue;
        }
        const int wait = spin ? 0 : static_cast<int>(std::min<long long>(left.count(), 1'000'000));
        if (::poll(fds, 3, wait) < 0 && errno != EINTR) {
            fault(std::string("poll failed: ") + std::strerror(errno));
        }
        if ((fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) sent = sendMore(message, sent);
        if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) passOnErrors(silent);
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) receive(buffer, sizeof buffer);
    }
    passOnErrors(silent);
}

// Reads what the program has written of its reply, if anything, and feeds the whole lines
// to the parser; the end of its output is a fault.
void PipeStrategy::receive(char* buffer, std::size_t size) {
    const ssize_t n = ::read(fromChild_, buffer, size);
    if (n == 0) fault(ended() + (pending_.empty() ? "" : " in the middle of a line"));
    if (n <= 0) return;
    if (receivedLog_ != nullptr) receivedLog_->append(buffer, static_cast<std::size_t>(n));
    pending_.append(buffer, static_cast<std::size_t>(n));
    readLines();
}

// Whether the words `kept` are all among `in`. The dictionary's words are at hand in a
// table: a list that is the dictionary is looked at through it, not walked.
bool PipeStrategy::onlyCandidates(const std::vector<std::string>& kept, const std::vector<std::string>& in,
                                  bool inIsDictionary) const {
    if (!inIsDictionary) return onlyWordsOf(kept, in);
    return std::all_of(kept.begin(), kept.end(), [&](const std::string& w) { return isDictionaryWord(w); });
}

bool PipeStrategy::isDictionaryWord(const std::string& word) const {
    return packedDictionary_.packed() ? packedDictionary_.holds(word) : dictionaryWords_.count(word) > 0;
}

void PipeStrategy::checkReply(const std::vector<std::string>& in, bool inIsDictionary) {
    const protocol::Reply& reply = parser_.reply();
    const std::string& guess = reply.guess;
    if (!guess.empty() && !isDictionaryWord(guess) && std::find(in.begin(), in.end(), guess) == in.end()) {
        fault("it answered \"" + guess + "\", which is neither a candidate nor a word of the dictionary");
    }
    if (!reply.same && !onlyCandidates(reply.words, in, inIsDictionary)) {
        for (const std::string& word : reply.words) {
            if (std::find(in.begin(), in.end(), word) == in.end()) {
                fault("its candidates hold \"" + word + "\", which was not among the " + std::to_string(in.size()) +
                      " it was given");
            }
        }
    }
}

// Which reference the request's list goes by: the list the program returned last, its
// dictionary, or spelled out (as the new dictionary at a game's start).
protocol::ListRef PipeStrategy::referenceFor(const std::vector<std::string>& in, bool noGuess) const {
    if (hasReturned_ && (returnedIsDictionary_ ? isDictionary(in) : sameWords(in, returned_))) {
        return protocol::ListRef::Returned;
    }
    if (hasDictionary_ && !returnedIsDictionary_ && isDictionary(in)) return protocol::ListRef::Dictionary;
    return noGuess ? protocol::ListRef::NewDictionary : protocol::ListRef::Spelled;
}

// A dictionary of five-letter words is kept packed alone; another as its words and a set.
void PipeStrategy::keepDictionary(const std::vector<std::string>& words) {
    packedDictionary_.assign(words, true);
    dictionary_.clear();
    dictionaryWords_.clear();
    if (!packedDictionary_.packed()) {
        dictionary_ = words;
        dictionaryWords_.insert(words.begin(), words.end());
    }
    hasDictionary_ = true;
}

// Notes the list the program now holds as returned, and hands it to `out`.
void PipeStrategy::keepReturned(protocol::ListRef sent, std::vector<std::string>& in, std::vector<std::string>& out) {
    protocol::Reply& reply = parser_.reply();
    hasReturned_ = true;
    if (reply.same) {
        // The dictionary handed back unchanged, as at the first try of every game, is only
        // marked so; a list returned before and handed back again stays as it is.
        if (sent == protocol::ListRef::Dictionary || sent == protocol::ListRef::NewDictionary) {
            returnedIsDictionary_ = true;
            returned_.clear();
        } else if (sent == protocol::ListRef::Spelled) {
            returnedIsDictionary_ = false;
            returned_ = in;
        }
        out = std::move(in);
    } else {
        returnedIsDictionary_ = false;
        returned_ = reply.words;
        out = std::move(reply.words);
        spent_.swap(in);  // let go of during the next exchange, not here
    }
}

std::string PipeStrategy::call(std::vector<std::string> in, std::vector<std::string>& out,
                               const std::string& lastGuess, const std::string& grey, const std::string& green,
                               const std::string& yellow, int tries, bool silent) {
    if (tries == 1 || word_ == 0) ++word_;
    try_ = tries;
    if (pid_ < 0) start();
    for (const std::string* value : {&lastGuess, &grey, &green, &yellow}) {
        if (!protocol::fitsOnALine(*value)) fault("a clue or word with a line end cannot be sent");
    }
    // A list spelled out at a game's start (clues of no guess) is its dictionary.
    const bool noGuess = grey.empty() && green == "*****" && yellow == "*****";
    const protocol::Request request{referenceFor(in, noGuess), &in, lastGuess, grey, green, yellow, tries, silent};
    const bool spelled = request.list == protocol::ListRef::Spelled || request.list == protocol::ListRef::NewDictionary;
    if (spelled && !std::all_of(in.begin(), in.end(), [](const std::string& w) { return protocol::fitsOnALine(w); })) {
        fault("a candidate with a line end cannot be sent");
    }
    request_.clear();
    protocol::appendRequest(request_, request);
    if (request.list == protocol::ListRef::NewDictionary) keepDictionary(in);
    const bool inIsDictionary = request.list != protocol::ListRef::Spelled &&
                                (request.list != protocol::ListRef::Returned || returnedIsDictionary_);
    // A narrowed list is never longer than the list it was narrowed from.
    parser_.reset(false, in.size());
    exchange(request_, silent);
    checkReply(in, inIsDictionary);
    keepReturned(request.list, in, out);
    return parser_.reply().guess;
}

}  // namespace glimra::pipe
