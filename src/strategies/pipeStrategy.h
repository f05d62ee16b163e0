// The harness's side of a strategy program: starts it, speaks the protocol to it
// (strategies/protocol.h) and checks what it answers. Its standard error is passed on to
// ours, except while a silent call is being answered.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "rules/wordLists.h"
#include "strategies/protocol.h"
#include "strategies/strategyProcess.h"

namespace glimra::pipe {

struct Options {
    std::vector<std::string> command;  // the program and its arguments, run as execvp does
    std::string program;               // our name in messages
    std::chrono::milliseconds timeout{600'000};  // for one reply
    // When set, the strategy's standard error goes to this file (silent calls included)
    // instead of ours, and a fault's line is followed by its last lines.
    std::string errorFile;
    // Values for options the strategy declares in its hello (glimra-pipe --option); every
    // one named here must be declared.
    std::vector<std::pair<std::string, std::string>> optionValues;
};

class PipeStrategy {
  public:
    explicit PipeStrategy(Options options);
    ~PipeStrategy();
    PipeStrategy(const PipeStrategy&) = delete;
    PipeStrategy& operator=(const PipeStrategy&) = delete;

    // One nextGuess call. A fault (the program ended, answered wrongly or not in time) is
    // reported by one line on standard error; the program's process group is stopped and
    // this one exits with status 1, before any figure is printed that was not counted.
    // Started with one of its standard streams closed, this program exits with status 2
    // instead of starting the strategy.
    std::string call(std::vector<std::string> in, std::vector<std::string>& out, const std::string& lastGuess,
                     const std::string& grey, const std::string& green, const std::string& yellow, int tries,
                     bool silent);

    // Every message to the program as it is sent (`sent` true), and every reply once read
    // whole, in the order they happen: the handshake, then each request and its reply. A
    // fault hands on what came of the reply before it. For glimra-pipe --secret's trace
    // and the tests of the exchange.
    using Transcript = std::function<void(bool sent, const std::string& bytes)>;
    void keepTranscript(Transcript transcript) { transcript_ = std::move(transcript); }
    // The secret of the game being played, where the caller knows it: a fault's line names
    // it, so that the game can be played again alone (glimra-pipe --secret).
    void playing(std::string secret) { secret_ = std::move(secret); }
    // Told of a fault in a game whose secret is known, just before this program exits: the
    // secret, the guesses of the game so far and the fault's text ("word N, try T: what").
    using FaultRecord = std::function<void(const std::string& secret, const std::vector<std::string>& guesses,
                                           const std::string& fault)>;
    void recordFaults(FaultRecord record) { faultRecord_ = std::move(record); }
    const std::string& name() const { return name_; }
    // Starts the program and shakes hands, if not yet done: its name and options are
    // known after.
    void begin();
    // The name its hello declares (after begin or a call).
    const std::string& declaredName() const { return parser_.name(); }
    // The options the strategy declared, with the values it is run with (after start).
    const std::vector<std::pair<std::string, std::string>>& options() const { return optionsInUse_; }

  private:
    void start();
    void settleOptions();
    std::size_t sendMore(const std::string& message, std::size_t sent);
    void exchange(const std::string& message, bool silent);
    bool receive(char* buffer, std::size_t size);
    void noticeExit(char* buffer, std::size_t size);
    bool readLines();
    bool passOnErrors(bool silent);
    void keepErrors(const char* data, std::size_t size);
    void lookForMissingPackage(const char* data, std::size_t size);
    void showLastErrors() const;
    [[noreturn]] void fault(const std::string& what);
    std::string ended();
    void stop();
    protocol::ListRef referenceFor(const std::vector<std::string>& in, bool noGuess) const;
    void keepDictionary(const std::vector<std::string>& words);
    void keepReturned(protocol::ListRef sent, std::vector<std::string>& in, std::vector<std::string>& out);
    bool isDictionary(const std::vector<std::string>& words) const;
    bool isDictionaryWord(const std::string& word) const;
    bool onlyCandidates(const std::vector<std::string>& kept, const std::vector<std::string>& in,
                        bool inIsDictionary) const;
    void checkReply(const std::vector<std::string>& in, bool inIsDictionary);

    Options options_;
    std::string name_;      // from the hello, or the command until then
    StrategyProcess process_;
    int toChild_ = -1;
    int fromChild_ = -1;
    int errorsOfChild_ = -1;
    int errorFile_ = -1;
    std::string errorTail_;  // the last bytes written to errorFile_
    std::string pending_;   // read, not yet a whole line
    protocol::ReplyParser parser_;
    std::string request_;
    std::string preamble_;  // sent before the first request: the options message
    bool wantsGame_ = false;
    bool wantsLimit_ = false;
    std::vector<std::pair<std::string, std::string>> optionsInUse_;
    int word_ = 0;          // calls with try 1 so far: the word of a batch
    int try_ = 0;
    bool handshaking_ = false;  // from the start of the program to its settled options
    bool errorsHidden_ = false;  // some of its standard error dropped in a silent call
    // The lists the program holds: the last spelled out, and the last it answered with
    // (or, when that was the dictionary unchanged, only a mark saying so).
    PackedWords packedDictionary_;
    std::vector<std::string> dictionary_;              // when it is not packed
    std::unordered_set<std::string> dictionaryWords_;  // when it is not packed
    std::vector<std::string> returned_;
    std::vector<std::string> spent_;  // a list handed in and done with, not yet let go of
    bool returnedIsDictionary_ = false;
    bool hasDictionary_ = false;
    bool hasReturned_ = false;
    Transcript transcript_;
    FaultRecord faultRecord_;
    std::string secret_;               // of the game being played, when known
    std::vector<std::string> guesses_;  // of the game being played, so far
    std::string errorsSeen_;            // the end of its standard error, for a message split across reads
    bool missingPackage_ = false;       // it said the Python package glimra was not found
    std::string replyRead_;  // with a transcript: the bytes of the reply read so far
};

}  // namespace glimra::pipe
