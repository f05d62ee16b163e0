// The line protocol and glimra-pipe: the exchange of one game, the list references, each
// fault of a strategy program, and the Python example's batch against the same rule in C++.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "process.h"
#include "strategies/pipeGames.h"
#include "strategies/pipeSetup.h"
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

// Every byte sent to the program, and every byte read from it.
void keepBytes(glimra::pipe::PipeStrategy& strategy, std::string& sent, std::string& received) {
    strategy.keepTranscript([&sent, &received](bool toIt, const std::string& bytes) { (toIt ? sent : received) += bytes; });
}

TEST(PipeProtocol, TheExchangeOfOneGame) {
    std::string sent;
    std::string received;
    glimra::pipe::PipeStrategy strategy(fixture("good"));
    keepBytes(strategy, sent, received);
    const Words dictionary = {"crane", "slate", "plumb"};
    Words out;
    EXPECT_EQ(strategy.call(dictionary, out, "", "", "*****", "*****", 1, true), "crane");
    EXPECT_EQ(out, dictionary);
    EXPECT_EQ(strategy.call(out, out, "crane", "crane", "*****", "*****", 2, true), "plumb");
    EXPECT_EQ(out, Words{"plumb"});
    EXPECT_EQ(strategy.name(), "fixture good (" GLIMRA_PIPE_FIXTURE " good)");
    EXPECT_EQ(sent, kHello +
                        "guess\ncandidates dictionary 3\ncrane\nslate\nplumb\nlast\ngrey\ngreen *****\nyellow *****\n"
                        "try 1\nsilent 1\nend\n"
                        "guess\ncandidates returned\nlast crane\ngrey crane\ngreen *****\nyellow *****\n"
                        "try 2\nsilent 1\nend\n");
    EXPECT_EQ(received,
              "glimra 1\nname fixture good\nend\n"
              "guess crane\ncandidates same\nend\n"
              "guess plumb\ncandidates 1\nplumb\nend\n");
}

// The strategy that asks for the game, the limit and options, in Python (through the
// package) and in C++ (through protocol::serve): the same program in both.
struct ExtrasCase {
    std::string language;
    std::vector<std::string> command;
};

void PrintTo(const ExtrasCase& extras, std::ostream* out) { *out << extras.language; }

class PipeExtras : public ::testing::TestWithParam<ExtrasCase> {};

glimra::pipe::Options extrasFixture(std::vector<std::pair<std::string, std::string>> values,
                                    std::vector<std::string> command = {GLIMRA_PYTHON3, GLIMRA_EXTRAS_PY}) {
    glimra::pipe::Options options;
    options.command = std::move(command);
    options.program = "pipe_test";
    options.timeout = std::chrono::milliseconds(20'000);
    options.optionValues = std::move(values);
    return options;
}

// A strategy whose hello asks for the game's number and the try limit gets them in every
// request, and the values of its declared options once, before the first request; one
// that asks for nothing gets the requests above, byte for byte.
TEST_P(PipeExtras, TheGameAndLimitAndOptionsGoOnlyToAStrategyThatAsks) {
    if (GetParam().command.front().empty()) GTEST_SKIP() << "no python3";
    std::string sent;
    std::string received;
    glimra::pipe::PipeStrategy strategy(extrasFixture({{"pick", "game"}}, GetParam().command));
    keepBytes(strategy, sent, received);
    const Words dictionary = {"crane", "slate", "plumb"};
    Words out;
    EXPECT_EQ(strategy.call(dictionary, out, "", "", "*****", "*****", 1, true), "crane");
    EXPECT_EQ(strategy.call(dictionary, out, "crane", "", "*****", "*****", 1, true), "slate");
    EXPECT_EQ(strategy.call(dictionary, out, "slate", "slt", "*****", "*****", 2, true), "slate");
    EXPECT_EQ(received.substr(0, received.find("guess")),
              "glimra 1\nname extras\nwants game limit\noption pick first\noption note\nend\n");
    EXPECT_EQ(sent, kHello +
                        "options\noption pick game\noption note\nend\n"
                        "guess\ncandidates dictionary 3\ncrane\nslate\nplumb\nlast\ngrey\ngreen *****\n"
                        "yellow *****\ntry 1\nsilent 1\ngame 1\nlimit 50\nend\n"
                        "guess\ncandidates returned\nlast crane\ngrey\ngreen *****\nyellow *****\n"
                        "try 1\nsilent 1\ngame 2\nlimit 50\nend\n"
                        "guess\ncandidates returned\nlast slate\ngrey slt\ngreen *****\nyellow *****\n"
                        "try 2\nsilent 1\ngame 2\nlimit 50\nend\n");
    EXPECT_EQ(strategy.options(), (std::vector<std::pair<std::string, std::string>>{{"pick", "game"}, {"note", ""}}));
}

INSTANTIATE_TEST_SUITE_P(Languages, PipeExtras,
                         ::testing::Values(ExtrasCase{"python", {GLIMRA_PYTHON3, GLIMRA_EXTRAS_PY}},
                                           ExtrasCase{"cpp", {GLIMRA_PIPE_EXTRAS_FIXTURE}}),
                         [](const auto& info) { return info.param.language; });

// Which reference each request's candidate list goes by: the last list spelled out (the
// dictionary), the list returned last, or spelled out when it is neither.
TEST(PipeProtocol, ListsGoByReferenceWhenTheStrategyHoldsThem) {
    std::string sent;
    std::string received;
    glimra::pipe::PipeStrategy strategy(fixture("good"));
    keepBytes(strategy, sent, received);
    const Words dictionary = {"crane", "slate", "plumb"};
    const auto listLine = [&](const Words& in, const std::string& last, const std::string& grey, int tries) {
        sent.clear();
        Words out;
        strategy.call(in, out, last, grey, "*****", "*****", tries, true);
        const std::size_t at = sent.find("candidates ");
        return sent.substr(at, sent.find('\n', at) - at);
    };
    EXPECT_EQ(listLine(dictionary, "", "", 1), "candidates dictionary 3");
    EXPECT_EQ(listLine(dictionary, "", "", 1), "candidates returned");  // handed back unchanged
    EXPECT_EQ(listLine({"plumb"}, "crane", "crane", 2), "candidates 1");  // differs
    EXPECT_EQ(listLine(dictionary, "plumb", "", 1), "candidates dictionary");  // a new game
    EXPECT_EQ(listLine({"plumb"}, "crane", "crane", 2), "candidates 1");
    EXPECT_EQ(listLine({"plumb"}, "crane", "crane", 2), "candidates returned");
    EXPECT_EQ(listLine(dictionary, "plumb", "", 1), "candidates dictionary");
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

// A strategy served with a hello of its own declares what it asks for, gets the option
// values before its first call and the game and limit at every call; the fields it did
// not ask for are 0. A request or options message short of what it asked for, a value for
// an option it does not declare, and an option that cannot be declared end it with one line.
TEST(PipeProtocol, TheServedSideAsksForWhatItsHelloDeclares) {
    const std::string request = requestFor("dictionary 2\ncrane\nslate");
    const std::string withGame = request.substr(0, request.size() - 4) + "game 7\nend\n";
    const auto hello = [](bool game, bool limit, std::vector<std::pair<std::string, std::string>> options) {
        glimra::protocol::Hello h;
        h.name = "asks";
        h.wantsGame = game;
        h.wantsLimit = limit;
        h.options = std::move(options);
        return h;
    };
    const struct {
        glimra::protocol::Hello hello;
        std::string requests;
        int status;
        std::string said;  // the hello reply, or the line on standard error
        std::string seen;  // what the strategy was called with: option values, game, limit
    } cases[] = {
        {hello(true, true, {{"depth", "2"}, {"note", ""}}),
         "options\noption note a b\nend\n" + request.substr(0, request.size() - 4) + "game 3\nlimit 50\nend\n", 0,
         "glimra 1\nname asks\nwants game limit\noption depth 2\noption note\nend\n", "2|a b 3 50\n"},
        {hello(true, false, {}), withGame, 0, "glimra 1\nname asks\nwants game\nend\n", " 7 0\n"},
        {hello(false, true, {{"depth", "2"}}), "options\noption depth\nend\n" + request, 1,
         "asks: expected \"limit\", got \"end\"", ""},
        {hello(false, false, {{"depth", "2"}}), "options\noption width 3\nend\n", 1,
         "asks: the options give \"width\", an option it does not declare", ""},
        {hello(false, false, {{"depth", "2"}}), "options\noption depth 3\n", 1, "asks: the input ended in the options",
         ""},
        {hello(false, false, {}), "options\nend\n", 1, "asks: a request begins \"options\"", ""},
        {hello(false, false, {{"two words", ""}}), "", 1,
         "asks: option \"two words\" must be one word with a default of one line", ""},
        {hello(false, false, {{"depth", "2"}, {"depth", "3"}}), "", 1, "asks: option \"depth\" is declared twice", ""},
    };
    for (const auto& c : cases) {
        std::FILE* in = std::tmpfile();
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_TRUE(in != nullptr && out != nullptr && err != nullptr);
        std::fputs((kHello + c.requests).c_str(), in);
        std::rewind(in);
        glimra::protocol::Hello served = c.hello;
        std::string seen;
        const auto strategy = [&](Words words, Words& kept, const std::string&, const std::string&, const std::string&,
                                  const std::string&, int, bool, glimra::protocol::Extras extras) {
            for (const auto& [name, value] : served.options) seen += (seen.empty() ? "" : "|") + value;
            seen += " " + std::to_string(extras.game) + " " + std::to_string(extras.limit) + "\n";
            kept.swap(words);
            return kept.front();
        };
        EXPECT_EQ(glimra::protocol::serve(served, strategy, in, out, err), c.status) << c.requests;
        if (c.status == 0) {
            EXPECT_EQ(readBack(out), c.said + "guess crane\ncandidates same\nend\n");
        } else {
            EXPECT_EQ(readBack(err), c.said + "\n");
        }
        EXPECT_EQ(seen, c.seen) << c.requests;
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
    const std::string pidFile = dir.path() + "/fixture.pid";
    ::setenv("GLIMRA_FIXTURE_PID_FILE", pidFile.c_str(), 1);
    const RunResult run = batch(dir, {"--timeout", "1", GLIMRA_PIPE_FIXTURE, GetParam().mode});
    ::unsetenv("GLIMRA_FIXTURE_PID_FILE");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "glimra-pipe: strategy fixture " + GetParam().mode + " (" GLIMRA_PIPE_FIXTURE " " +
                           GetParam().mode + "), word 2 (secret slate), try 2: " + GetParam().what + "\n");
    EXPECT_EQ(run.out.find("testMe(): "), std::string::npos) << "a figure of an unfinished batch";
    const int pid = std::stoi(readFile(pidFile));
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

// A value for an option the strategy does not declare would be dropped unseen: a fault.
TEST(PipeProgram, AnOptionTheStrategyDoesNotDeclareIsAFault) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate"});
    const RunResult run = batch(dir, {"--option", "depth=3", GLIMRA_PIPE_FIXTURE, "good"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "glimra-pipe: strategy fixture good (" GLIMRA_PIPE_FIXTURE
                       " good), in the handshake: it declares no option \"depth\" (it declares none)\n");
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

// glimra-pipe --option reaches a strategy served in C++: picking the candidate at the
// game's number finds each word of the batch at its first try, which takes the option's
// value, the game's number and the limit, all three.
TEST(PipeProgram, AnOptionAndTheGameReachAStrategyServedInCpp) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate", "plumb"});
    const RunResult run = batch(dir, {"--option", "pick=game", GLIMRA_PIPE_EXTRAS_FIXTURE});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(triesPerWord(run.out), "crane 1\nslate 1\nplumb 1\n") << run.out;
}

// --describe shakes hands and prints what the strategy declares, with the values given.
TEST(PipeProgram, DescribePrintsTheDeclaredNameAndOptions) {
    if (std::string(GLIMRA_PYTHON3).empty()) GTEST_SKIP() << "no python3";
    TempDir dir;
    const RunResult run =
        glimra::testing::runProgramWith(GLIMRA_PIPE_EXE, {"--describe", "--option", "pick=last", GLIMRA_PYTHON3, GLIMRA_EXTRAS_PY},
                                        dir.path(), "", 60);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "name extras\noption pick last\noption note\n");
    for (const char* bad : {"=x", "pick", "two words=x"}) {
        const RunResult usage = glimra::testing::runProgramWith(GLIMRA_PIPE_EXE, {"--describe", "--option", bad, "true"},
                                                                dir.path(), "", 60);
        EXPECT_EQ(usage.exitCode, 2) << bad;
    }
}

// A program that cannot start, or greets with a line of its own (printed as it loads), fails
// before any game: the line says the handshake, not the first call's word and try.
TEST(PipeProgram, AFaultBeforeTheFirstGameIsOneOfTheHandshake) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate"});
    const RunResult run = batch(dir, {"./no-such-strategy", "x"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "cannot run ./no-such-strategy: No such file or directory\n"
              "glimra-pipe: strategy ./no-such-strategy x, in the handshake: it exited with status 127\n");
    dir.writeFile("loud.sh", "echo 'loading the tables'\nexec cat >/dev/null\n");
    const RunResult loud = batch(dir, {"sh", "loud.sh"});
    EXPECT_EQ(loud.exitCode, 1);
    EXPECT_EQ(loud.err.rfind("glimra-pipe: strategy sh loud.sh, in the handshake: a malformed reply: ", 0), 0U)
        << loud.err;
}

// A Python strategy that cannot import the package fails in its handshake: the line says
// where Python looks for it, also when its standard error is kept in a file.
TEST(PipeProgram, AMissingPythonPackageSaysHowToFindIt) {
    if (std::string(GLIMRA_PYTHON3).empty()) GTEST_SKIP() << "no python3";
    TempDir dir;
    dir.writeDictionary({"crane", "slate"});
    dir.writeFile("mine.py", "import glimra\n");
    const char* path = std::getenv("PYTHONPATH");
    const std::string kept = path == nullptr ? "" : path;
    ::unsetenv("PYTHONPATH");
    const RunResult shown = batch(dir, {GLIMRA_PYTHON3, "mine.py"});
    const RunResult inFile = batch(dir, {"--stderr", "errors.txt", GLIMRA_PYTHON3, "mine.py"});
    if (path != nullptr) ::setenv("PYTHONPATH", kept.c_str(), 1);
    const std::string hint =
        ", in the handshake: it exited with status 1 (run with PYTHONPATH=python from the source tree, or PYTHONPATH "
        "naming the folder that holds the package)\n";
    for (const RunResult* run : {&shown, &inFile}) {
        EXPECT_EQ(run->exitCode, 1);
        EXPECT_NE(run->err.find("ModuleNotFoundError: No module named 'glimra'"), std::string::npos) << run->err;
        EXPECT_NE(run->err.find(hint), std::string::npos) << run->err;
    }
    // Another module missing is no such case.
    dir.writeFile("other.py", "import glimra_not_this\n");
    const RunResult other = batch(dir, {GLIMRA_PYTHON3, "other.py"});
    EXPECT_EQ(other.err.find("PYTHONPATH"), std::string::npos) << other.err;
}

// What a strategy writes on its standard error during a batch's silent calls is not shown:
// its fault's line says how to keep it, unless it is kept already.
TEST(PipeProgram, AFaultAfterHiddenErrorsSaysHowToKeepThem) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate", "plumb"});
    const std::string line =
        "glimra-pipe: strategy fixture shout (" GLIMRA_PIPE_FIXTURE " shout), word 2 (secret slate), try 2: it exited with "
        "status 3";
    const RunResult hidden = batch(dir, {GLIMRA_PIPE_FIXTURE, "shout"});
    EXPECT_EQ(hidden.exitCode, 1);
    EXPECT_EQ(hidden.err, line + " (its standard error in silent calls was not shown: rerun with --stderr FILE to "
                                 "keep it)\n");
    const RunResult kept = batch(dir, {"--stderr", "errors.txt", GLIMRA_PIPE_FIXTURE, "shout"});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(kept.err, line + "\n  the last lines of its standard error (errors.txt):\n  | fixture: cannot go on\n");
}

// A contract test of a protocol strategy whose program faults shows the fault's line and
// the strategy's last lines of standard error, which the suite's silent calls would hide,
// with no variable set: in a test whose calls are captured whole and in one whose
// standard output alone is. The whole of it stays in a file named after the test.
TEST(PipeContract, AFaultShowsItsLineAndTheStrategysLastErrors) {
    TempDir dir;
    ::unsetenv(glimra::pipe::kErrorFileVariable);  // the suite's own file, not one set by hand
    for (const char* test : {"StrategyContract.OutputListIsEmptiedThenHoldsOnlyWordsOfTheInput",
                             "StrategyContract.TypedCluesOfAnyShapeAreNoCrash"}) {
        const std::string kept = std::string(GLIMRA_FAILING_CONTRACT_ERRORS) + "/" + test + ".stderr";
        const RunResult run = glimra::testing::runProgramWith(GLIMRA_FAILING_CONTRACT_EXE,
                                                              {std::string("--gtest_filter=") + test},
                                                              dir.path(), "", 60);
        EXPECT_EQ(run.exitCode, 1) << test;
        EXPECT_NE(run.err.find("glimra-failing-script: strategy failing (sh " GLIMRA_FAILING_SCRIPT
                               "), word 2, try 1: it exited with status 1\n"
                               "  the last lines of its standard error (" +
                               kept + "):\n  | failing: reading my table\n  | failing: the table is missing\n"),
                  std::string::npos)
            << test << ":\n" << run.out << run.err;
        EXPECT_EQ(readFile(kept), "failing: reading my table\nfailing: the table is missing\n") << test;
    }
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

// A started strategy is handed open standard streams or is not started at all.
TEST(PipeProgram, RefusesToStartWithAStandardStreamClosed) {
    const struct {
        std::string redirection;
        std::string err;
    } cases[] = {
        {"<&-", "glimra-pipe: standard input is closed; the strategy is not started\n"},
        {">&-", "glimra-pipe: standard output is closed; the strategy is not started\n"},
        {"2>&-", ""},  // nowhere to say so
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.writeDictionary({"crane", "slate"});
        const std::string pidFile = dir.path() + "/fixture.pid";
        ::setenv("GLIMRA_FIXTURE_PID_FILE", pidFile.c_str(), 1);
        const RunResult run = glimra::testing::runProgramWith(
            "/bin/sh", {"-c", "exec \"$0\" \"$@\" " + c.redirection, GLIMRA_PIPE_EXE, GLIMRA_PIPE_FIXTURE, "good"},
            dir.path(), "y\n", 60);
        ::unsetenv("GLIMRA_FIXTURE_PID_FILE");
        EXPECT_EQ(run.exitCode, 2) << c.redirection << ": " << run.err;
        EXPECT_EQ(run.err, c.err) << c.redirection;
        EXPECT_EQ(readFile(pidFile), "") << c.redirection << ": a strategy was started";
    }
}

// A process's state letter and group from /proc, or state '\0' when it has gone.
struct ProcessState {
    char state = '\0';
    long group = 0;
};

ProcessState stateOf(const std::string& pid) {
    const std::string stat = readFile("/proc/" + pid + "/stat");
    const std::size_t close = stat.rfind(')');  // the command name may hold blanks
    ProcessState process;
    if (close == std::string::npos) return process;
    std::istringstream fields(stat.substr(close + 1));
    long parent = 0;
    fields >> process.state >> parent >> process.group;
    return process;
}

// Whether it still runs: a zombie waiting for its parent to reap it has ended.
bool isRunning(pid_t pid) {
    const char state = stateOf(std::to_string(pid)).state;
    return state != '\0' && state != 'Z' && state != 'X';
}

// The processes of the group `group` that still run.
int livingMembers(pid_t group) {
    int living = 0;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return -1;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const ProcessState process = stateOf(entry->d_name);
        if (process.group == group && process.state != 'Z' && process.state != 'X') ++living;
    }
    ::closedir(proc);
    return living;
}

// How a run of glimra-pipe ends, and what it leaves on standard error.
struct Ending {
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;
    bool timedOut = false;
    std::string err;
};

enum class Output { Read, Full, ReaderGone };

// glimra-pipe run as a shell runs it, with the signals' default actions, on the input
// "y\n" (a batch). Its standard output is read, or /dev/full, or a pipe whose reader goes
// once the strategy has started (its pid is in `pidFile`); then too `signal`, when not 0,
// is sent to it. The time limit only keeps a failing run from hanging the test.
Ending runThrough(const TempDir& dir, const std::vector<std::string>& args, const std::string& pidFile,
                  Output output, int signal) {
    int in[2];
    int out[2];
    int err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (const int s : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
        ::dup2(in[0], 0);
        ::dup2(output == Output::Full ? ::open("/dev/full", O_WRONLY) : out[1], 1);
        ::dup2(err[1], 2);
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        ::setenv("GLIMRA_FIXTURE_PID_FILE", pidFile.c_str(), 1);
        if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
        std::vector<char*> argv{const_cast<char*>(GLIMRA_PIPE_EXE)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    for (const int fd : {in[0], out[1], err[1]}) ::close(fd);
    (void)!::write(in[1], "y\n", 2);
    ::close(in[1]);
    Ending ending;
    int outFd = out[0];
    int errFd = err[0];
    bool started = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (errFd >= 0 || (outFd >= 0 && output != Output::ReaderGone)) {
        if (std::chrono::steady_clock::now() > deadline) {
            ending.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (!started && std::atoi(readFile(pidFile).c_str()) > 0) {
            started = true;
            if (output == Output::ReaderGone) {
                ::close(outFd);
                outFd = -1;
            }
            if (signal != 0) ::kill(pid, signal);
        }
        pollfd fds[2] = {{errFd, POLLIN, 0}, {output == Output::ReaderGone ? -1 : outFd, POLLIN, 0}};
        if (::poll(fds, 2, 10) <= 0) continue;
        char buffer[65536];
        for (pollfd& fd : fds) {
            if (fd.revents == 0) continue;
            const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
            if (n > 0 && fd.fd == errFd) ending.err.append(buffer, static_cast<std::size_t>(n));
            if (n <= 0) {
                ::close(fd.fd);
                (fd.fd == errFd ? errFd : outFd) = -1;
            }
        }
    }
    for (const int fd : {outFd, errFd}) {
        if (fd >= 0) ::close(fd);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) ending.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
    return ending;
}

struct WayOut {
    std::string name;
    std::string mode;  // the fixture's
    std::vector<std::string> options;
    Output output = Output::Read;
    int signal = 0;     // sent once the strategy has started
    int exitCode = -1;  // or -1 for the signal that ends it
    int endedBy = 0;
    std::string fault;  // what the fault line says after the call, or "" for no fault
    std::string err;    // standard error without a fault
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class PipeWayOut : public ::testing::TestWithParam<WayOut> {};

// The strategy, started by a shell that leaves a grandchild holding its pipes, is stopped
// with its whole group whichever way glimra-pipe ends: promptly, with the fault named as
// when it runs alone, and the signal that ended glimra-pipe still the one its caller sees.
TEST_P(PipeWayOut, StopsTheStrategysWholeGroup) {
    const WayOut& way = GetParam();
    TempDir dir;
    if (way.output == Output::ReaderGone) {
        // More than a pipe holds, so that glimra-pipe is still writing when the reader goes.
        std::ifstream shipped(GLIMRA_DICTIONARY);
        std::ostringstream words;
        words << shipped.rdbuf();
        dir.writeFile("dictionary.txt", words.str());
    } else {
        dir.writeDictionary({"crane", "slate", "plumb"});
    }
    const std::string pidFile = dir.path() + "/fixture.pid";
    const std::string grandchildFile = dir.path() + "/grandchild.pid";
    // The grandchild outlives the time limit of the run: only stopping it ends the run.
    const std::string shell = "(sleep 300 & echo $! >" + grandchildFile + "); exec \"$0\" \"$@\"";
    const std::vector<std::string> strategy = {"/bin/sh", "-c", shell, GLIMRA_PIPE_FIXTURE, way.mode};
    std::vector<std::string> args = way.options;
    args.insert(args.end(), strategy.begin(), strategy.end());
    const Ending ending = runThrough(dir, args, pidFile, way.output, way.signal);
    const pid_t group = std::atoi(readFile(pidFile).c_str());
    const pid_t grandchild = std::atoi(readFile(grandchildFile).c_str());
    ASSERT_GT(group, 0) << "the strategy never started: " << ending.err;
    ASSERT_GT(grandchild, 0);
    const auto left = [&] { return livingMembers(group) + (isRunning(grandchild) ? 1 : 0); };
    for (int i = 0; i < 1000 && left() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool groupLeft = livingMembers(group) > 0;
    const bool grandchildLeft = isRunning(grandchild);
    for (const pid_t pid : {-group, group, grandchild}) ::kill(pid, SIGKILL);  // for the next tests
    EXPECT_FALSE(ending.timedOut);
    EXPECT_EQ(ending.exitCode, way.exitCode) << ending.err;
    EXPECT_EQ(ending.signal, way.endedBy);
    const std::string name = "fixture " + way.mode + " (/bin/sh -c " + shell + " " + GLIMRA_PIPE_FIXTURE + " " + way.mode + ")";
    EXPECT_EQ(ending.err, way.fault.empty() ? way.err : "glimra-pipe: strategy " + name + ", word 2 (secret slate), try 2: " + way.fault + "\n");
    EXPECT_FALSE(groupLeft) << "processes of the strategy's group still run";
    EXPECT_FALSE(grandchildLeft) << "the strategy's grandchild still runs";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PipeWayOut,
    ::testing::Values(WayOut{"itExits", "exit", {}, Output::Read, 0, 1, 0, "it exited with status 3", ""},
                      WayOut{"itHangs", "hang", {"--timeout", "1"}, Output::Read, 0, 1, 0, "no answer within 1 s", ""},
                      WayOut{"batchEnds", "linger", {}, Output::Read, 0, 0, 0, "", ""},
                      WayOut{"writeError", "linger", {}, Output::Full, 0, 1, 0, "",
                             "glimra-pipe: write error: No space left on device\n"},
                      WayOut{"SIGPIPE", "linger", {}, Output::ReaderGone, 0, -1, SIGPIPE, "", ""},
                      WayOut{"SIGTERM", "hang", {}, Output::Read, SIGTERM, -1, SIGTERM, "", ""},
                      WayOut{"SIGINT", "hang", {}, Output::Read, SIGINT, -1, SIGINT, "", ""},
                      WayOut{"SIGHUP", "hang", {}, Output::Read, SIGHUP, -1, SIGHUP, "", ""}),
    [](const auto& info) { return info.param.name; });

// The protocol loses nothing: the Python example's batch is the batch of its rule in C++,
// try for try, on every tenth word of the shipped dictionary (every thirtieth under the
// sanitizers).
TEST(PipeProgram, ThePythonExamplesBatchIsTheSameRulesBatchInCpp) {
    if (std::string(GLIMRA_PYTHON3).empty()) GTEST_SKIP() << "no python3";
    std::ifstream shipped(GLIMRA_DICTIONARY);
    Words words;
    int n = 0;
    // The C++ rule compares every pair of words at every call: under the sanitizers, whose
    // builds are unoptimised, a tenth of the dictionary takes a quarter of an hour, so
    // every thirtieth word is played there.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kEvery = 30;
#else
    constexpr int kEvery = 10;
#endif
    for (std::string w; shipped >> w;) {
        if (n++ % kEvery == 0) words.push_back(w);
    }
    TempDir dir;
    dir.writeDictionary(words);
    const RunResult python = batch(dir, {GLIMRA_PYTHON3, GLIMRA_GREEDY_PY}, 600);
    const RunResult cpp = glimra::testing::runProgram(GLIMRA_GREEDY_CPP_EXE, dir.path(), "y\n", 600);
    ASSERT_EQ(python.exitCode, 0) << python.err;
    ASSERT_EQ(cpp.exitCode, 0);
    const std::string tries = triesPerWord(cpp.out);
    EXPECT_EQ(std::count(tries.begin(), tries.end(), '\n'), static_cast<long>(words.size()));
    EXPECT_EQ(triesPerWord(python.out), tries);
}

// glimra-pipe's own games: one secret with every call shown and logged, a sample drawn by
// its seed, and the strategy's standard error kept in a file and shown after a fault.
// The trace is in the order things happen: the handshake and its reply, then each request,
// what the strategy wrote on its standard error meanwhile, and its reply.
TEST(PipeGames, OneSecretShowsEveryCallInTurnAndLogsTheGame) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate", "plumb"});
    const RunResult run = glimra::testing::runProgramWith(
        GLIMRA_PIPE_EXE, {"--secret", "slate", "--log", "games.jsonl", GLIMRA_PIPE_FIXTURE, "good"}, dir.path(), "", 60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "secret slate: found in 2 tries\n");
    EXPECT_EQ(run.err, "> glimra 1\n> end\n"
                       "< glimra 1\n< name fixture good\n< end\n"
                       "> guess\n> candidates dictionary 3\n> crane\n> slate\n> plumb\n> last\n> grey\n"
                       "> green *****\n> yellow *****\n> try 1\n> silent 0\n> end\n"
                       "fixture: 3 left\n"
                       "< guess crane\n< candidates same\n< end\n"
                       "> guess\n> candidates returned\n> last crane\n> grey crn\n> green **a*e\n"
                       "> yellow *****\n> try 2\n> silent 0\n> end\n"
                       "fixture: 1 left\n"
                       "< guess slate\n< candidates 1\n< slate\n< end\n");
    EXPECT_EQ(readFile(dir.path() + "/games.jsonl"),
              "{\"secret\":\"slate\",\"guesses\":[\"crane\",\"slate\"],\"clues\":[[\"crn\",\"**a*e\",\"*****\"],"
              "[\"\",\"slate\",\"*****\"]],\"tries\":2,\"found\":true}\n");
}

// The menu's batch logs each game as --secret does, and prints byte for byte what it
// prints without a log.
TEST(PipeGames, TheMenusBatchLogsEveryGameAndPrintsTheSame) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate", "plumb"});
    const RunResult plain = batch(dir, {GLIMRA_PIPE_FIXTURE, "good"});
    const RunResult logged = batch(dir, {"--log", "games.jsonl", GLIMRA_PIPE_FIXTURE, "good"});
    ASSERT_EQ(logged.exitCode, 0) << logged.err;
    EXPECT_EQ(logged.out, plain.out);
    EXPECT_EQ(logged.err, plain.err);
    EXPECT_EQ(readFile(dir.path() + "/games.jsonl"),
              "{\"secret\":\"crane\",\"guesses\":[\"crane\"],\"clues\":[[\"\",\"crane\",\"*****\"]],\"tries\":1,"
              "\"found\":true}\n"
              "{\"secret\":\"slate\",\"guesses\":[\"crane\",\"slate\"],\"clues\":[[\"crn\",\"**a*e\",\"*****\"],"
              "[\"\",\"slate\",\"*****\"]],\"tries\":2,\"found\":true}\n"
              "{\"secret\":\"plumb\",\"guesses\":[\"crane\",\"plumb\"],\"clues\":[[\"crane\",\"*****\",\"*****\"],"
              "[\"\",\"plumb\",\"*****\"]],\"tries\":2,\"found\":true}\n");
    const RunResult unwritable = batch(dir, {"--log", "no-such-dir/games.jsonl", GLIMRA_PIPE_FIXTURE, "good"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(unwritable.out, "");
}

// A long list (the dictionary of a real run: thousands of words) is its count line and one
// line in --secret's transcript, and whole with --show-words; a short one is always whole.
TEST(PipeGames, OneSecretShowsALongListsCountUnlessAskedForItsWords) {
    TempDir dir;
    const Words words = {"crane", "slate", "plumb", "brick", "dwarf", "fjord", "glyph", "jumpy", "knelt", "vixen", "waltz"};
    dir.writeDictionary(words);
    const auto play = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--secret", "slate", GLIMRA_PIPE_FIXTURE, "good"});
        return glimra::testing::runProgramWith(GLIMRA_PIPE_EXE, args, dir.path(), "", 60);
    };
    const RunResult shortened = play({});
    ASSERT_EQ(shortened.exitCode, 0) << shortened.err;
    EXPECT_NE(shortened.err.find("> candidates dictionary 11\n> (11 words not shown; --show-words shows them)\n> last\n"),
              std::string::npos)
        << shortened.err;
    EXPECT_EQ(shortened.err.find("> crane\n"), std::string::npos) << shortened.err;
    EXPECT_NE(shortened.err.find("< candidates 1\n< slate\n"), std::string::npos) << shortened.err;
    const RunResult whole = play({"--show-words"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    std::string listed = "> candidates dictionary 11\n";
    for (const std::string& word : words) listed += "> " + word + "\n";
    EXPECT_NE(whole.err.find(listed + "> last\n"), std::string::npos) << whole.err;
    EXPECT_EQ(shortened.out, whole.out);
    EXPECT_EQ(glimra::testing::runProgramWith(GLIMRA_PIPE_EXE, {"--show-words", GLIMRA_PIPE_FIXTURE}, dir.path(), "y\n", 60)
                  .exitCode,
              2);
}

TEST(PipeGames, ASampleIsTheSameForTheSameSeed) {
    TempDir dir;
    Words words;
    std::ifstream shipped(GLIMRA_DICTIONARY);
    for (std::string w; words.size() < 200 && shipped >> w;) words.push_back(w);
    dir.writeDictionary(words);
    const auto sample = [&](const char* seed, const char* log) {
        return glimra::testing::runProgramWith(
            GLIMRA_PIPE_EXE, {"--sample", "5", "--seed", seed, "--log", log, GLIMRA_PIPE_FIXTURE, "good"}, dir.path(), "", 60);
    };
    const RunResult a = sample("42", "a.jsonl");
    const RunResult b = sample("42", "b.jsonl");
    const RunResult c = sample("43", "c.jsonl");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out.rfind("sample of 5 secrets of 200 (seed 42): average ", 0), 0U) << a.out;
    EXPECT_EQ(a.err, "");
    const std::string logA = readFile(dir.path() + "/a.jsonl");
    EXPECT_EQ(std::count(logA.begin(), logA.end(), '\n'), 5);
    EXPECT_EQ(logA, readFile(dir.path() + "/b.jsonl"));
    EXPECT_NE(logA, readFile(dir.path() + "/c.jsonl"));
    // The words of seed 42, whatever the system: the generator's sequence is the standard's.
    EXPECT_EQ(glimra::pipe::drawSample(words, 3, 42), (Words{"abbey", "aback", "anise"}));
    const RunResult tooMany = glimra::testing::runProgramWith(GLIMRA_PIPE_EXE, {"--sample", "201", GLIMRA_PIPE_FIXTURE, "good"},
                                                              dir.path(), "", 60);
    EXPECT_EQ(tooMany.exitCode, 2);
}

// A game cut short by a fault is logged too, as a line marked so with its secret and the
// guesses so far, whether the menu's batch or glimra-pipe's own games played it: the
// secret can then be played again alone with --secret.
TEST(PipeGames, AGameCutShortByAFaultIsLoggedAsAFault) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate", "plumb"});
    const RunResult menu = batch(dir, {"--log", "menu.jsonl", GLIMRA_PIPE_FIXTURE, "exit"});
    EXPECT_EQ(menu.exitCode, 1) << menu.err;
    EXPECT_EQ(readFile(dir.path() + "/menu.jsonl"),
              "{\"secret\":\"crane\",\"guesses\":[\"crane\"],\"clues\":[[\"\",\"crane\",\"*****\"]],\"tries\":1,"
              "\"found\":true}\n"
              "{\"fault\":\"word 2, try 2: it exited with status 3\",\"secret\":\"slate\",\"guesses\":[\"crane\"]}\n");
    const RunResult own = glimra::testing::runProgramWith(
        GLIMRA_PIPE_EXE, {"--sample", "3", "--log", "own.jsonl", GLIMRA_PIPE_FIXTURE, "exit"}, dir.path(), "", 60);
    EXPECT_EQ(own.exitCode, 1) << own.err;
    // The sample's order is its seed's: the secret and the call are read from the fault's line.
    std::smatch named;
    ASSERT_TRUE(std::regex_search(own.err, named, std::regex(R"(, (word \d+) \(secret ([a-z]+)\), (try \d+): )"))) << own.err;
    const std::string log = readFile(dir.path() + "/own.jsonl");
    EXPECT_NE(log.find("{\"fault\":\"" + named[1].str() + ", " + named[3].str() + ": it exited with status 3\",\"secret\":\"" +
                       named[2].str() + "\",\"guesses\":["),
              std::string::npos)
        << log;
    EXPECT_EQ(log.back(), '\n');
}

TEST(PipeGames, AFaultShowsTheLastLinesOfTheKeptStandardError) {
    TempDir dir;
    dir.writeDictionary({"crane", "slate", "plate"});
    const RunResult run = glimra::testing::runProgramWith(
        GLIMRA_PIPE_EXE, {"--secret", "plate", "--stderr", "errors.txt", GLIMRA_PIPE_FIXTURE, "exit"}, dir.path(), "", 60);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readFile(dir.path() + "/errors.txt"), "fixture: 3 left\nfixture: 2 left\nfixture: 1 left\n");
    const std::string line = "word 1 (secret plate), try 3: it exited with status 3\n";
    const std::size_t fault = run.err.find(line);
    ASSERT_NE(fault, std::string::npos) << run.err;
    // The request it failed to answer is shown, before the fault's line.
    EXPECT_NE(run.err.rfind("> try 3\n> silent 0\n> end\n", fault), std::string::npos) << run.err;
    EXPECT_EQ(run.err.substr(fault + line.size()), "  the last lines of its standard error (errors.txt):\n"
                                           "  | fixture: 3 left\n  | fixture: 2 left\n  | fixture: 1 left\n");
}

}  // namespace
