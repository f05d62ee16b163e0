// The line protocol between the harness and a strategy program (docs/protocol.md): the
// texts of its messages, both ways, and a strategy's side of it for strategies written in
// C++. No process handling here: the messages are built into and read from strings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glimra::protocol {

inline constexpr int kVersion = 1;

// How a request names its candidate list: the dictionary (the list a game started from,
// spelled out once as NewDictionary), the list the strategy returned last, or spelled out.
enum class ListRef { Dictionary, Returned, Spelled, NewDictionary };

// One nextGuess call's arguments. `words` is read only when `list` is Spelled.
struct Request {
    ListRef list = ListRef::Spelled;
    const std::vector<std::string>* words = nullptr;  // read when Spelled or NewDictionary
    std::string_view lastGuess;
    std::string_view grey;
    std::string_view green;
    std::string_view yellow;
    int tries = 0;
    bool silent = false;
    // Sent only to a strategy whose hello asked for them ("wants game limit"); 0: not sent.
    int game = 0;   // the game's number in this run, from 1
    int limit = 0;  // the most tries the game allows
};

// What a strategy's hello reply declares beside its name: the request fields it wants
// and its options with their defaults, in the order given.
struct Hello {
    std::string name;
    bool wantsGame = false;
    bool wantsLimit = false;
    std::vector<std::pair<std::string, std::string>> options;
    // The value of option `key` (its default until the harness sends the values), or
    // nullptr for an option not declared.
    const std::string* option(std::string_view key) const;
};

// Whether `value` may stand as a field: no line end in it.
bool fitsOnALine(std::string_view value);

// The harness's side.
std::string helloRequest();
void appendRequest(std::string& out, const Request& request);
// The options message, sent before the first request to a strategy that declared options.
void appendOptions(std::string& out, const std::vector<std::pair<std::string, std::string>>& values);

// A reply as read: the guess and either "same" (the candidates as sent) or a list.
struct Reply {
    std::string guess;
    bool same = false;
    std::vector<std::string> words;
};

// Reads one message line by line. feed() returns false on a line that breaks the message,
// with the reason in error(); done() once its "end" line has come.
class ReplyParser {
  public:
    bool feed(std::string_view line);
    bool done() const { return done_; }
    const std::string& error() const { return error_; }
    Reply& reply() { return reply_; }
    // What a hello reply declared (its name empty for a guess reply).
    const Hello& hello() const { return helloReply_; }
    const std::string& name() const { return helloReply_.name; }
    // Starts a message; a reply that lists more than `mostWords` candidates is malformed.
    void reset(bool hello, std::size_t mostWords = SIZE_MAX);

  private:
    bool fail(std::string why);
    bool hello_ = false;
    bool done_ = false;
    bool listing_ = false;
    std::size_t listLeft_ = 0;
    std::size_t mostWords_ = SIZE_MAX;
    int seen_ = 0;  // fields read, in their fixed order
    bool helloLine(std::string_view line);
    std::string error_;
    Hello helloReply_;
    Reply reply_;
};

// The strategy's side, for a strategy in C++: answers the hello, then every request, by
// calling `strategy` with the arguments as the harness had them, until its input ends.
// Returns 0 at the end of input, 1 with a line on `err` after a message it cannot read.
using Strategy = std::function<std::string(std::vector<std::string>, std::vector<std::string>&, std::string,
                                           std::string, std::string, std::string, int, bool)>;
int serve(std::string_view name, const Strategy& strategy, std::FILE* in, std::FILE* out, std::FILE* err);

// The same for a strategy that asks for more: `hello` is what its hello reply declares
// (the fields it wants and its options with their defaults), and the option values the
// harness sends replace the defaults in hello.options before the first call. Each call
// gets the game's number and the try limit, each 0 unless asked for. Options the hello
// cannot carry (a name not one word, a default not one line, a name twice) are a 1 too.
struct Extras {
    int game = 0;
    int limit = 0;
};
using StrategyWithExtras =
    std::function<std::string(std::vector<std::string>, std::vector<std::string>&, std::string, std::string,
                              std::string, std::string, int, bool, Extras)>;
int serve(Hello& hello, const StrategyWithExtras& strategy, std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace glimra::protocol
