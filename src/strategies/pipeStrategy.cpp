#include "strategies/pipeStrategy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <string_view>
#include <unistd.h>
#include <utility>

#include "harness/constants.h"
#include "strategies/pipeSetup.h"
#include "strategies/typedClues.h"

namespace glimra::pipe {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::microseconds kSpin{200};
constexpr std::size_t kLongestLine = 1 << 16;
constexpr std::chrono::milliseconds kExitLookEvery{20};
// How much of the strategy's standard error a fault shows, when it is kept in a file.
constexpr std::size_t kErrorTailBytes = 4096;
constexpr int kErrorTailLines = 10;
// What Python writes when a strategy imports the package and cannot find it.
constexpr std::string_view kMissingPackage = "ModuleNotFoundError: No module named 'glimra'";

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        if (!text.empty()) text += ' ';
        text += w;
    }
    return text;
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

PipeStrategy::~PipeStrategy() {
    stop();
    if (errorFile_ >= 0) ::close(errorFile_);
}

void PipeStrategy::start() {
    // One of our standard streams closed: our pipe ends would take its place, and the
    // strategy would be handed them as its own.
    if (const std::string_view closed = closedStandardStream(); !closed.empty()) {
        std::cout.flush();
        std::cerr << options_.program << ": " << closed << " is closed; the strategy is not started" << std::endl;
        std::exit(2);
    }
    std::cout.flush();
    if (!options_.errorFile.empty()) {
        errorFile_ = ::open(options_.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (errorFile_ < 0) {
            std::cerr << options_.program << ": cannot write " << options_.errorFile << ": " << std::strerror(errno)
                      << std::endl;
            std::exit(1);
        }
    }
    // Whatever goes wrong from here to the settled options is a fault of the handshake,
    // before any game: the first call's word and try would be no place to look.
    handshaking_ = true;
    StrategyPipes pipes;
    if (!process_.start(options_.command, pipes)) fault(std::string("cannot start it: ") + std::strerror(errno));
    toChild_ = pipes.toChild;
    fromChild_ = pipes.fromChild;
    errorsOfChild_ = pipes.errorsOfChild;
    parser_.reset(true);
    exchange(protocol::helloRequest(), false);
    name_ = parser_.name() + " (" + joined(options_.command) + ")";
    wantsGame_ = parser_.hello().wantsGame;
    wantsLimit_ = parser_.hello().wantsLimit;
    settleOptions();
    handshaking_ = false;
}

void PipeStrategy::begin() {
    if (!process_.running()) start();
}

// The declared options' values: the defaults, each replaced by a value given for it. A
// value for an option the strategy does not declare is a fault: it would be dropped unseen.
void PipeStrategy::settleOptions() {
    optionsInUse_ = parser_.hello().options;
    for (const auto& given : options_.optionValues) {
        const std::string& name = given.first;
        const auto declared = std::find_if(optionsInUse_.begin(), optionsInUse_.end(),
                                           [&](const auto& o) { return o.first == name; });
        if (declared == optionsInUse_.end()) {
            std::string known;
            for (const auto& o : optionsInUse_) known += (known.empty() ? "" : ", ") + o.first;
            fault("it declares no option \"" + name + "\" (" + (known.empty() ? "it declares none" : "its options: " + known) +
                  ")");
        }
        declared->second = given.second;
    }
    if (!optionsInUse_.empty()) protocol::appendOptions(preamble_, optionsInUse_);
}

// The end of a run: the strategy's input ends, and a strategy that exits then is given
// half a second to do so, what it writes on its way out passed on. Whatever is left of
// its group is killed after.
void PipeStrategy::stop() {
    for (int* fd : {&toChild_, &fromChild_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(500);
    while (process_.running() && process_.exited().empty() && Clock::now() < deadline) {
        pollfd fds[2] = {{errorsOfChild_, POLLIN, 0}, {process_.exitDescriptor(), POLLIN, 0}};
        if (::poll(fds, 2, 10) > 0 && (fds[0].revents & (POLLIN | POLLHUP)) != 0 && !passOnErrors(false)) {
            ::close(errorsOfChild_);
            errorsOfChild_ = -1;
        }
    }
    process_.stop();
    passOnErrors(false);
    if (errorsOfChild_ >= 0) ::close(errorsOfChild_);
    errorsOfChild_ = -1;
}

// How the program ended, once its output has: waited for briefly, else it is stopped.
std::string PipeStrategy::ended() {
    const std::string how = process_.waitExit(2000);
    return how.empty() ? "it closed its output" : how;
}

void PipeStrategy::fault(const std::string& what) {
    // Stopped first: its group writes no more, and what it wrote is still in the pipe.
    process_.stop();
    passOnErrors(false);
    std::cout.flush();
    if (transcript_ && !replyRead_.empty()) transcript_(false, replyRead_);
    const bool inAGame = !handshaking_ && word_ != 0;
    const std::string tryText = ", try " + std::to_string(try_);
    const std::string wordText = "word " + std::to_string(word_);
    const std::string call = !inAGame         ? std::string("in the handshake")
                             : secret_.empty() ? wordText + tryText
                                               : wordText + " (secret " + secret_ + ")" + tryText;
    // What it wrote during silent calls was dropped: the way to keep it goes on the line.
    // glimra-pipe takes an option; a program built around the strategy, the variable.
    std::string hint;
    if (errorsHidden_ && errorFile_ < 0) {
        hint = std::string(" (its standard error in silent calls was not shown: rerun with ") +
               (options_.program == "glimra-pipe" ? "--stderr FILE" : std::string(kErrorFileVariable) + "=FILE") +
               " to keep it)";
    }
    if (missingPackage_) {
        hint += " (run with PYTHONPATH=python from the source tree, or PYTHONPATH naming the folder that holds the "
                "package)";
    }
    if (inAGame && !secret_.empty() && faultRecord_) faultRecord_(secret_, guesses_, wordText + tryText + ": " + what);
    std::cerr << options_.program << ": strategy " << name_ << ", " << call << ": " << what << hint << std::endl;
    showLastErrors();
    stop();
    std::exit(1);
}

// Whatever the program wrote on its standard error so far, passed on unless silent; false
// once that stream has ended.
bool PipeStrategy::passOnErrors(bool silent) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = errorsOfChild_ < 0 ? 0 : ::read(errorsOfChild_, buffer, sizeof buffer);
        if (n <= 0) return n < 0;
        if (!missingPackage_) lookForMissingPackage(buffer, static_cast<std::size_t>(n));
        if (errorFile_ >= 0) {
            keepErrors(buffer, static_cast<std::size_t>(n));
        } else if (!silent) {
            (void)!::write(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
        } else {
            errorsHidden_ = true;
        }
    }
}

void PipeStrategy::keepErrors(const char* data, std::size_t size) {
    (void)!::write(errorFile_, data, size);
    errorTail_.append(data, size);
    if (errorTail_.size() > 2 * kErrorTailBytes) errorTail_.erase(0, errorTail_.size() - kErrorTailBytes);
}

// Looks for Python's word that the package is missing in what the strategy wrote, also
// when it comes in two reads: the end of the last one is kept.
void PipeStrategy::lookForMissingPackage(const char* data, std::size_t size) {
    errorsSeen_.append(data, size);
    missingPackage_ = errorsSeen_.find(kMissingPackage) != std::string::npos;
    if (errorsSeen_.size() >= kMissingPackage.size()) errorsSeen_.erase(0, errorsSeen_.size() - kMissingPackage.size() + 1);
}

// After a fault's line: the last lines the strategy wrote on its standard error, indented.
void PipeStrategy::showLastErrors() const {
    if (errorFile_ < 0) return;
    std::string_view tail = errorTail_;
    if (tail.size() > kErrorTailBytes) tail.remove_prefix(tail.size() - kErrorTailBytes);
    if (!tail.empty() && tail.back() == '\n') tail.remove_suffix(1);
    std::size_t from = tail.size();
    for (int lines = 0; lines < kErrorTailLines && from != std::string_view::npos && from > 0; ++lines) {
        from = tail.rfind('\n', from - 1);
    }
    tail.remove_prefix(from == std::string_view::npos ? 0 : std::min(from + 1, tail.size()));
    if (tail.empty()) {
        std::cerr << "  (its standard error, " << options_.errorFile << ", is empty)" << std::endl;
        return;
    }
    std::cerr << "  the last lines of its standard error (" << options_.errorFile << "):" << std::endl;
    for (std::size_t at = 0; at <= tail.size();) {
        const std::size_t end = std::min(tail.find('\n', at), tail.size());
        std::cerr << "  | " << tail.substr(at, end - at) << '\n';
        at = end + 1;
    }
    std::cerr.flush();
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
    const ssize_t n = writeToStrategy(toChild_, message.data() + sent, message.size() - sent);
    if (n > 0) return sent + static_cast<std::size_t>(n);
    return n < 0 && errno != EAGAIN ? message.size() : sent;
}

// Sends `message` and reads until the reply is whole, passing on the program's errors;
// a program that ends or takes longer than the timeout is a fault.
void PipeStrategy::exchange(const std::string& message, bool silent) {
    if (transcript_) transcript_(true, message);
    const auto asked = Clock::now();
    const auto deadline = asked + options_.timeout;
    // The pipe mostly takes the whole request at once: written before the first poll.
    std::size_t sent = sendMore(message, 0);
    // The last call's list, no longer needed, is let go while the program works.
    spent_ = {};
    char buffer[65536];
    while (!parser_.done()) {
        pollfd fds[4] = {{fromChild_, POLLIN, 0}, {errorsOfChild_, POLLIN, 0},
                         {sent < message.size() ? toChild_ : -1, POLLOUT, 0}, {process_.exitDescriptor(), POLLIN, 0}};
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
        // Without a descriptor for its exit, the program is looked at now and then.
        const bool exitWatched = process_.exitDescriptor() >= 0;
        const long long most = exitWatched ? 1'000'000 : kExitLookEvery.count();
        const int wait = spin ? 0 : static_cast<int>(std::min<long long>(left.count(), most));
        if (::poll(fds, 4, wait) < 0 && errno != EINTR) {
            fault(std::string("poll failed: ") + std::strerror(errno));
        }
        if ((fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) sent = sendMore(message, sent);
        if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) passOnErrors(silent);
        if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) receive(buffer, sizeof buffer);
        if (!parser_.done() && (!exitWatched || fds[3].revents != 0)) noticeExit(buffer, sizeof buffer);
    }
    passOnErrors(silent);
    if (transcript_) {
        transcript_(false, replyRead_);
        replyRead_.clear();
    }
}

// Reads what the program has written of its reply, if anything, and feeds the whole lines
// to the parser; the end of its output is a fault. True when something was read.
bool PipeStrategy::receive(char* buffer, std::size_t size) {
    const ssize_t n = ::read(fromChild_, buffer, size);
    if (n == 0) fault(ended() + (pending_.empty() ? "" : " in the middle of a line"));
    if (n <= 0) return false;
    if (transcript_) replyRead_.append(buffer, static_cast<std::size_t>(n));
    pending_.append(buffer, static_cast<std::size_t>(n));
    readLines();
    return true;
}

// A program that has exited is a fault, unless its whole reply had come before: what
// it wrote is read first. Its output may stay open, held by a program it started, so
// its end is not waited for.
void PipeStrategy::noticeExit(char* buffer, std::size_t size) {
    const std::string how = process_.exited();
    if (how.empty()) return;
    while (!parser_.done() && receive(buffer, size)) {
    }
    if (!parser_.done()) fault(how + (pending_.empty() ? "" : " in the middle of a line"));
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
    if (tries == 1 || word_ == 0) {
        ++word_;
        guesses_.clear();
    }
    try_ = tries;
    if (!process_.running()) start();
    for (const std::string* value : {&lastGuess, &grey, &green, &yellow}) {
        if (!protocol::fitsOnALine(*value)) fault("a clue or word with a line end cannot be sent");
    }
    // A list spelled out at a game's start (clues of no guess) is its dictionary.
    const bool noGuess = isOpeningClue(grey, green, yellow);
    protocol::Request request{referenceFor(in, noGuess), &in, lastGuess, grey, green, yellow, tries, silent};
    if (wantsGame_) request.game = word_;
    if (wantsLimit_) request.limit = kMaxTries;
    const bool spelled = request.list == protocol::ListRef::Spelled || request.list == protocol::ListRef::NewDictionary;
    if (spelled && !std::all_of(in.begin(), in.end(), [](const std::string& w) { return protocol::fitsOnALine(w); })) {
        fault("a candidate with a line end cannot be sent");
    }
    request_.clear();
    request_.swap(preamble_);  // the options, once, ahead of the first request
    protocol::appendRequest(request_, request);
    if (request.list == protocol::ListRef::NewDictionary) keepDictionary(in);
    const bool inIsDictionary = request.list != protocol::ListRef::Spelled &&
                                (request.list != protocol::ListRef::Returned || returnedIsDictionary_);
    // A narrowed list is never longer than the list it was narrowed from.
    parser_.reset(false, in.size());
    exchange(request_, silent);
    checkReply(in, inIsDictionary);
    keepReturned(request.list, in, out);
    guesses_.push_back(parser_.reply().guess);
    return guesses_.back();
}

}  // namespace glimra::pipe
