// The line protocol and glimra-pipe: the exchange of one game, the list references, each
// fault of a strategy program, and the Python example's batch against the same rule in C++.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "process.h"
#include "strategies/pipeStrategy.h"
#include "strategies/protocol.h"

namespace {

using glimra::testing::readFile;
using glimra::testing::RunResult;
using glimra::testing::TempDir;
using Words = std::vector<std::string>;

// The mode is handed to the fixture program as its one argument and selects how it behaves. Ten
// seconds leaves room for a slow machine, so these tests do not fail on the timeout.
glimra::pipe::Options fixture(const std::string& mode) {
    glimra::pipe::Options options;
    options.command = {GLIMRA_PIPE_FIXTURE, mode};
    options.program = "pipe_test";
    options.timeout = std::chrono::milliseconds(10'000);
    return options;
}

// The greeting that comes before the first request. It is expected at the head of what the caller
// sends, and fed to the serving side ahead of the requests.
const std::string kHello = "glimra 1\nend\n";

TEST(PipeProtocol, TheExchangeOfOneGame) {
    std::string sent;
    std::string received;
    glimra::pipe::PipeStrategy strategy(fixture("good"));
    strategy.keepTranscript(&sent, &received);
    const Words dictionary = {"crane", "slate", "plumb"};
    Words out;
    EXPECT_EQ(strategy.call(dictionary, out, "", "", "*****", "*****", 1, true), "crane");
    EXPECT_EQ(out, dictionary);
    // The list returned by the first call is the input of the second and is also overwritten by
    // it. The request therefore says `returned` and spells out no words.
    EXPECT_EQ(strategy.call(out, out, "crane", "crane", "*****", "*****", 2, true), "plumb");
    EXPECT_EQ(out, Words{"plumb"});
    EXPECT_EQ(strategy.name(), "fixture good (" GLIMRA_PIPE_FIXTURE " good)");
    // The greeting appears once though two calls were made: one conversation spans the calls. The
    // first request carries the three words, and empty clues leave the bare keywords `last` and
    // `grey`.
    EXPECT_EQ(sent, kHello +
                        "guess\ncandidates dictionary 3\ncrane\nslate\nplumb\nlast\ngrey\ngreen *****\nyellow *****\n"
                        "try 1\nsilent 1\nend\n"
                        "guess\ncandidates returned\nlast crane\ngrey crane\ngreen *****\nyellow *****\n"
                        "try 2\nsilent 1\nend\n");
    // A reply says `same` when the strategy kept the whole list it was given. Otherwise it gives a
    // count and then the words, here the single word left after crane.
    EXPECT_EQ(received,
              "glimra 1\nname fixture good\nend\n"
              "guess crane\ncandidates same\nend\n"
              "guess plumb\ncandidates 1\nplumb\nend\n");
}

// Which reference each request's candidate list goes by: the last list spelled out (the
// dictionary), the list returned last, or spelled out when it is neither.
TEST(PipeProtocol, ListsGoByReferenceWhenTheStrategyHoldsThem) {
    std::string sent;
    glimra::pipe::PipeStrategy strategy(fixture("good"));
    strategy.keepTranscript(&sent, nullptr);
    const Words dictionary = {"crane", "slate", "plumb"};
    const auto listLine = [&](const Words& in, const std::string& last, const std::string& grey, int tries) {
        // The transcript grows with each call, so it is emptied first. Otherwise the search below
        // would find the candidates line of an earlier request.
        sent.clear();
        Words out;
        strategy.call(in, out, last, grey, "*****", "*****", tries, true);
        const std::size_t at = sent.find("candidates ");
        return sent.substr(at, sent.find('\n', at) - at);
    };
    EXPECT_EQ(listLine(dictionary, "", "", 1), "candidates dictionary 3");
    // The list now matches both the dictionary and the list returned last, and the reference to
    // the returned one wins.
    EXPECT_EQ(listLine(dictionary, "", "", 1), "candidates returned");  // handed back unchanged
    EXPECT_EQ(listLine({"plumb"}, "crane", "crane", 2), "candidates 1");  // differs
    EXPECT_EQ(listLine(dictionary, "plumb", "", 1), "candidates dictionary");  // a new game
    EXPECT_EQ(listLine({"plumb"}, "crane", "crane", 2), "candidates 1");
    EXPECT_EQ(listLine({"plumb"}, "crane", "crane", 2), "candidates returned");
    EXPECT_EQ(listLine(dictionary, "plumb", "", 1), "candidates dictionary");
    // An unknown list on try 1 is sent as a new dictionary, while the unknown one-word list on try
    // 2 went out as plain candidates. The new one replaces the old, so the three words must be
    // spelled out again on the next line.
    EXPECT_EQ(listLine({"slate", "plumb"}, "", "", 1), "candidates dictionary 2");  // another dictionary
    EXPECT_EQ(listLine(dictionary, "", "", 1), "candidates dictionary 3");
}

// `list` is whatever follows the keyword, and may run over several lines: a reference alone, or a
// count with its words below it.
std::string requestFor(const std::string& list) {
    return "guess\ncandidates " + list + "\nlast\ngrey\ngreen *****\nyellow *****\ntry 1\nsilent 1\nend\n";
}

// The file was just written, so its position is at the end, and C requires repositioning before a
// read follows a write. The character is kept as an int so that EOF stays distinct from every
// byte.
std::string readBack(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    return text;
}

// The strategy's side hands each request's list to the strategy as it was named, though
// the strategy consumes or changes the lists it gets and the copies are made ahead.
TEST(PipeProtocol, TheServedStrategyGetsEachListAsNamed) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(in != nullptr && out != nullptr);
    // Seven requests in an order that mixes the references: the dictionary is named again after
    // another list was returned, and later a second dictionary takes its place.
    const std::string requests = kHello + requestFor("dictionary 3\ncrane\nslate\nplumb") + requestFor("returned") +
                                 requestFor("dictionary") + requestFor("returned") +
                                 requestFor("dictionary 2\nslate\nplumb") + requestFor("dictionary") +
                                 requestFor("returned");
    std::fputs(requests.c_str(), in);
    std::rewind(in);
    std::vector<Words> given;
    const auto strategy = [&](Words words, Words& kept, const std::string&, const std::string&, const std::string&,
                              const std::string&, int, bool) {
        // The list is recorded before the strategy touches it, so `given` holds what was delivered
        // and not what became of it.
        given.push_back(words);
        const std::size_t call = given.size();
        if (call == 2) words = {"plumb", "crane"};  // reordered: spelled out
        if (call == 3) words[1] = "pluck";          // changed in place
        // The swap takes the words out of the argument instead of copying them, which would empty
        // a list that the serving side still needed if it had handed over its own.
        kept.swap(words);
        return kept.front();
    };
    // Input that ends after a complete request is the normal end of a conversation, hence status
    // 0.
    EXPECT_EQ(glimra::protocol::serve("lists", strategy, in, out, stderr), 0);
    const Words dictionary = {"crane", "slate", "plumb"};
    const Words second = {"slate", "plumb"};
    // Call 3 gets slate back although call 2 returned a list without it, and call 4 gets the pluck
    // that call 3 put in. Calls 6 and 7 both get the two words, as call 5 replaced the dictionary
    // and kept its list whole.
    EXPECT_EQ(given, (std::vector<Words>{dictionary, dictionary, dictionary, {"crane", "pluck", "plumb"}, second,
                                          second, second}));
    EXPECT_EQ(readBack(out), "glimra 1\nname lists\nend\n"
                             "guess crane\ncandidates same\nend\n"
                             "guess plumb\ncandidates 2\nplumb\ncrane\nend\n"
                             "guess crane\ncandidates 3\ncrane\npluck\nplumb\nend\n"
                             "guess crane\ncandidates same\nend\n"
                             "guess slate\ncandidates same\nend\n"
                             "guess slate\ncandidates same\nend\n"
                             "guess slate\ncandidates same\nend\n");
    std::fclose(in);
    std::fclose(out);
}

// A request the strategy's side cannot read ends it with status 1 and one line; a list's
// count is a number like any other until its words have come, however large it is.
TEST(PipeProtocol, TheServedSideStopsAtAMalformedRequestWithOneLine) {
    // The faults in turn: a wrong first line, a count that is no number, a list cut off by the end
    // of input, and a field out of order. The last case sends a good request first, so that there
    // is a returned list to refer to.
    const struct {
        std::string requests;
        std::string why;
    } cases[] = {
        {"hello\n", "a request begins \"hello\""},
        {requestFor("dictionary returned"), "\"candidates\" is \"dictionary returned\""},
        {"guess\ncandidates 999999999999\ncrane\n", "the input ended in a list"},
        {requestFor("dictionary 1\ncrane") + "guess\ncandidates returned\nlast\ngreen\n",
         "expected \"grey\", got \"green\""},
    };
    for (const auto& c : cases) {
        std::FILE* in = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(in != nullptr && err != nullptr);
        std::fputs((kHello + c.requests).c_str(), in);
        std::rewind(in);
        std::FILE* out = std::tmpfile();
        const auto strategy = [](Words words, Words& kept, const std::string&, const std::string&,
                                 const std::string&, const std::string&, int, bool) {
            kept.swap(words);
            return std::string("crane");
        };
        EXPECT_EQ(glimra::protocol::serve("lists", strategy, in, out, err), 1) << c.requests;
        // The name passed to `serve` begins the error line. Comparing the whole file also proves
        // that nothing else was written there.
        EXPECT_EQ(readBack(err), "lists: " + c.why + "\n");
        for (std::FILE* file : {in, out, err}) std::fclose(file);
    }
}

TEST(PipeProtocol, TheStrategysErrorsAreShownUnlessSilent) {
    // One strategy object serves both calls, so the silence has to follow the flag of each call
    // and cannot be settled when the program is started.
    glimra::pipe::PipeStrategy strategy(fixture("good"));
    Words out;
    ::testing::internal::CaptureStderr();
    strategy.call({"crane", "slate"}, out, "", "", "*****", "*****", 1, true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::testing::internal::CaptureStderr();
    strategy.call({"crane", "slate"}, out, "", "", "*****", "*****", 1, false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "fixture: 2 left\n");
}

// A batch run through glimra-pipe, stopped after `seconds` (the sanitizers' builds are
// several times slower).
RunResult batch(const TempDir& dir, const std::vector<std::string>& args, int seconds = 60) {
    // The test's directory is the working directory, where the batch finds its dictionary, and the
    // "y" on standard input answers the prompt that starts it.
    return glimra::testing::runProgramWith(GLIMRA_PIPE_EXE, args, dir.path(), "y\n", seconds);
}

// `mode` picks the fault the fixture commits, and `what` is the exact text that must end the error
// line.
struct FaultCase {
    std::string mode;
    std::string what;
};

// The test lists name a case by its mode, not by its bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.mode; }

class PipeFault : public ::testing::TestWithParam<FaultCase> {};

// The third call (word 2, try 2) goes wrong: one line naming the strategy, the call and the
// fault; the strategy stopped; exit status 1; no figure of the batch printed.
TEST_P(PipeFault, IsOneLineAStoppedStrategyAndAFailure) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate", "plumb"});
    // The fixture inherits the environment and leaves its process id in this file, which lets the
    // test look for it after the batch has ended.
    const std::string pidFile = dir.path() + "/fixture.pid";
    ::setenv("GLIMRA_FIXTURE_PID_FILE", pidFile.c_str(), 1);
    // One second keeps the `hang` case short, and it is the figure quoted in that case's message.
    const RunResult run = batch(dir, {"--timeout", "1", GLIMRA_PIPE_FIXTURE, GetParam().mode});
    ::unsetenv("GLIMRA_FIXTURE_PID_FILE");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The strategy is named by what it called itself in its greeting, followed by the command in
    // brackets.
    EXPECT_EQ(run.err, "glimra-pipe: strategy fixture " + GetParam().mode + " (" GLIMRA_PIPE_FIXTURE " " +
                           GetParam().mode + "), word 2, try 2: " + GetParam().what + "\n");
    EXPECT_EQ(run.out.find("testMe(): "), std::string::npos) << "a figure of an unfinished batch";
    const int pid = std::stoi(readFile(pidFile));
    // Signal 0 sends nothing and only asks whether the process exists. A process that has ended
    // but was not yet reaped still exists, so the strategy must be both ended and reaped.
    EXPECT_NE(::kill(pid, 0), 0) << "the strategy is still running";
}

// The 3 in the list messages is the number of candidates given in that call, which is still the
// whole dictionary of three words.
INSTANTIATE_TEST_SUITE_P(
    Faults, PipeFault,
    ::testing::Values(
        FaultCase{"exit", "it exited with status 3"}, FaultCase{"crash", "it was killed by signal 11"},
        FaultCase{"malformed",
                  "a malformed reply: the reply's second line is \"hello there\", not \"candidates same\" or "
                  "\"candidates N\""},
        FaultCase{"foreign-word", "it answered \"zzzzz\", which is neither a candidate nor a word of the dictionary"},
        FaultCase{"foreign-list", "its candidates hold \"qqqqq\", which was not among the 3 it was given"},
        FaultCase{"long-list", "a malformed reply: the reply lists 999999999999 candidates, more than the 3 it was given"},
        FaultCase{"endless-line", "a malformed reply: a line of more than 65536 bytes"},
        FaultCase{"hang", "no answer within 1 s"}),
    [](const auto& info) {
        std::string name = info.param.mode;
        // GoogleTest allows only letters, digits and underscores in these names, so `foreign-word`
        // becomes `foreignword`. Modes must still differ once their hyphens are gone.
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

TEST(PipeProgram, AProgramThatCannotStartIsAFaultAtTheStart) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate"});
    const RunResult run = batch(dir, {"./no-such-strategy", "x"});
    EXPECT_EQ(run.exitCode, 1);
    // The program never sent a greeting, so the command line alone stands for its name. Status 127
    // is the usual one for a command that was not found, and the fault falls on the very first
    // call.
    EXPECT_EQ(run.err,
              "cannot run ./no-such-strategy: No such file or directory\n"
              "glimra-pipe: strategy ./no-such-strategy x, word 1, try 1: it exited with status 127\n");
}

TEST(PipeProgram, ASlowStrategyWithinTheTimeoutIsNoFault) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate", "plumb"});
    // The counterpart of the `hang` case: the same limit of one second, but the answers arrive and
    // all three words are found.
    const RunResult run = batch(dir, {"--timeout", "1", GLIMRA_PIPE_FIXTURE, "slow"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("testMe(): Out of 3 5-letter secret words, you found 3"), std::string::npos);
}

TEST(PipeProgram, BadUsage) {
    TempDir dir;
    // No program at all, a timeout of zero, a timeout without its value, and an unknown option.
    // Status 2 keeps a wrong command line apart from a strategy's fault, which gives 1.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--timeout", "0", "x"}, {"--timeout"}, {"--bogus", "x"}}) {
        const RunResult run = batch(dir, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("Try 'glimra-pipe --help'."), std::string::npos) << run.err;
    }
}

// "word tries" of every test of a batch report.
std::string triesPerWord(const std::string& report) {
    static const std::regex won("secret word ([a-z]+) in ([0-9]+) tries");
    std::string tries;
    // Each match adds a line such as "crane 3". A word that was not found has no such sentence in
    // the report and so leaves no line.
    for (auto it = std::sregex_iterator(report.begin(), report.end(), won); it != std::sregex_iterator(); ++it) {
        tries += (*it)[1].str() + " " + (*it)[2].str() + "\n";
    }
    return tries;
}

// The protocol loses nothing: the Python example's batch is the batch of its rule in C++,
// try for try, on every tenth word of the shipped dictionary.
TEST(PipeProgram, ThePythonExamplesBatchIsTheSameRulesBatchInCpp) {
    if (std::string(GLIMRA_PYTHON3).empty()) GTEST_SKIP() << "no python3";
    std::ifstream shipped(GLIMRA_DICTIONARY);
    Words words;
    int n = 0;
    for (std::string w; shipped >> w;) {
        // Keeps the words at places 0, 10, 20 and so on: a file of 25 words would give 3. The full
        // dictionary is left out, as one program runs in Python.
        if (n++ % 10 == 0) words.push_back(w);
    }
    TempDir dir;
    dir.writeDictionary(words);
    // Both runs use the same directory and therefore the same dictionary, in the same order.
    const RunResult python = batch(dir, {GLIMRA_PYTHON3, GLIMRA_GREEDY_PY}, 600);
    const RunResult cpp = glimra::testing::runProgram(GLIMRA_GREEDY_CPP_EXE, dir.path(), "y\n", 600);
    ASSERT_EQ(python.exitCode, 0) << python.err;
    ASSERT_EQ(cpp.exitCode, 0);
    const std::string tries = triesPerWord(cpp.out);
    // One line for each word must be there before the two are compared. Without this check, two
    // reports that matched nothing would count as equal.
    EXPECT_EQ(std::count(tries.begin(), tries.end(), '\n'), static_cast<long>(words.size()));
    EXPECT_EQ(triesPerWord(python.out), tries);
}

}  // namespace
