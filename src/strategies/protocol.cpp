#include "strategies/protocol.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "rules/wordLists.h"

namespace glimra::protocol {

namespace {

constexpr std::string_view kMagic = "glimra";

// The most room made for a list before its words are read.
constexpr std::size_t kRoomAhead = 1 << 16;

void field(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    if (!value.empty()) {
        out += ' ';
        out += value;
    }
    out += '\n';
}

// "key value" or "key" alone (an empty value): the value, or nullopt for another key.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
    if (line.substr(0, key.size()) != key) return std::nullopt;
    if (line.size() == key.size()) return std::string_view{};
    if (line[key.size()] != ' ') return std::nullopt;
    return line.substr(key.size() + 1);
}

std::optional<std::size_t> countOf(std::string_view text) {
    std::size_t n = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc{} || at != end) return std::nullopt;
    return n;
}

std::string quoted(std::string_view line) {
    constexpr std::size_t kShown = 60;
    std::string shown(line.substr(0, kShown));
    if (line.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

}  // namespace

bool fitsOnALine(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

const std::string* Hello::option(std::string_view key) const {
    const auto known = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.first == key; });
    return known == options.end() ? nullptr : &known->second;
}

std::string helloRequest() {
    std::string out;
    field(out, kMagic, std::to_string(kVersion));
    out += "end\n";
    return out;
}

void appendRequest(std::string& out, const Request& request) {
    out += "guess\n";
    switch (request.list) {
        case ListRef::Dictionary: field(out, "candidates", "dictionary"); break;
        case ListRef::Returned: field(out, "candidates", "returned"); break;
        case ListRef::Spelled:
        case ListRef::NewDictionary:
            field(out, "candidates", (request.list == ListRef::NewDictionary ? "dictionary " : "") +
                                         std::to_string(request.words->size()));
            for (const std::string& word : *request.words) {
                out += word;
                out += '\n';
            }
            break;
    }
    field(out, "last", request.lastGuess);
    field(out, "grey", request.grey);
    field(out, "green", request.green);
    field(out, "yellow", request.yellow);
    field(out, "try", std::to_string(request.tries));
    field(out, "silent", request.silent ? "1" : "0");
    if (request.game > 0) field(out, "game", std::to_string(request.game));
    if (request.limit > 0) field(out, "limit", std::to_string(request.limit));
    out += "end\n";
}

void appendOptions(std::string& out, const std::vector<std::pair<std::string, std::string>>& values) {
    out += "options\n";
    for (const auto& [name, value] : values) {
        out += "option ";
        out += name;
        if (!value.empty()) {
            out += ' ';
            out += value;
        }
        out += '\n';
    }
    out += "end\n";
}

void ReplyParser::reset(bool hello, std::size_t mostWords) {
    hello_ = hello;
    mostWords_ = mostWords;
    done_ = listing_ = false;
    listLeft_ = 0;
    seen_ = 0;
    error_.clear();
    if (hello) helloReply_ = Hello{};
    reply_.guess.clear();
    reply_.same = false;
    reply_.words.clear();
}

bool ReplyParser::fail(std::string why) {
    error_ = std::move(why);
    return false;
}

// The hello reply: the version, the name, then any "wants" and "option" lines, "end".
bool ReplyParser::helloLine(std::string_view line) {
    if (seen_ == 0) {
        const auto version = valueOf(line, kMagic);
        if (!version) return fail("the hello reply begins " + quoted(line) + ", not \"glimra 1\"");
        if (*version != std::to_string(kVersion)) {
            return fail("it speaks protocol version " + quoted(*version) + ", not " + std::to_string(kVersion));
        }
        return true;
    }
    if (seen_ == 1) {
        const auto name = valueOf(line, "name");
        if (!name || name->empty()) return fail("the hello reply's second line is " + quoted(line) + ", not \"name NAME\"");
        helloReply_.name = *name;
        return true;
    }
    if (line == "end") {
        done_ = true;
        return true;
    }
    if (const auto wants = valueOf(line, "wants")) {
        for (std::string_view rest = *wants; !rest.empty();) {
            const std::size_t space = rest.find(' ');
            const std::string_view word = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
            if (word == "game") {
                helloReply_.wantsGame = true;
            } else if (word == "limit") {
                helloReply_.wantsLimit = true;
            } else if (!word.empty()) {
                return fail("the hello reply wants " + quoted(word) + ", a field the harness does not send");
            }
        }
        return true;
    }
    if (const auto option = valueOf(line, "option")) {
        const std::size_t space = option->find(' ');
        const std::string_view name = option->substr(0, space);
        if (name.empty()) return fail("the hello reply has " + quoted(line) + ", not \"option NAME DEFAULT\"");
        const auto known = std::find_if(helloReply_.options.begin(), helloReply_.options.end(),
                                        [&](const auto& o) { return o.first == name; });
        if (known != helloReply_.options.end()) return fail("the hello reply declares option " + quoted(name) + " twice");
        helloReply_.options.emplace_back(name, space == std::string_view::npos ? std::string_view{}
                                                                               : option->substr(space + 1));
        return true;
    }
    return fail("the hello reply has " + quoted(line) + " where \"end\" belongs");
}

bool ReplyParser::feed(std::string_view line) {
    if (listing_) {
        reply_.words.emplace_back(line);
        listing_ = --listLeft_ > 0;
        return true;
    }
    if (hello_) {
        if (!helloLine(line)) return false;
        ++seen_;
        return true;
    }
    if (seen_ == 0) {
        const auto guess = valueOf(line, "guess");
        if (!guess) return fail("the reply begins " + quoted(line) + ", not \"guess WORD\"");
        reply_.guess = *guess;
    } else if (seen_ == 1) {
        const auto list = valueOf(line, "candidates");
        const auto count = list ? countOf(*list) : std::nullopt;
        if (list && *list == "same") {
            reply_.same = true;
        } else if (count) {
            if (*count > mostWords_) {
                return fail("the reply lists " + std::to_string(*count) + " candidates, more than the " +
                            std::to_string(mostWords_) + " it was given");
            }
            listLeft_ = *count;
            listing_ = listLeft_ > 0;
            reply_.words.reserve(std::min(listLeft_, kRoomAhead));
        } else {
            return fail("the reply's second line is " + quoted(line) + ", not \"candidates same\" or \"candidates N\"");
        }
    } else if (line != "end") {
        return fail("the reply has " + quoted(line) + " where \"end\" belongs");
    } else {
        done_ = true;
    }
    ++seen_;
    return true;
}

namespace {

// The strategy's side: reads lines of a request from a FILE. A FILE with a descriptor is
// read straight from it in large pieces; while none has come, it is looked at for a short
// while without sleeping, as the harness's next request mostly follows at once and a
// blocking read costs a wake-up every call.
class LineReader {
  public:
    // A pipe (the harness's) is read without blocking, so that it can be looked at
    // without sleeping; a file or a terminal is read as it is.
    explicit LineReader(std::FILE* in) : in_(in), fd_(::fileno(in)) {
        struct stat status {};
        if (fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISFIFO(status.st_mode)) {
            ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        }
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() { std::free(line_); }
    // The next line without its end, or nullopt at the end of input.
    std::optional<std::string_view> next() {
        if (fd_ < 0) return nextOfFile();
        for (;;) {
            const std::size_t end = buffer_.find('\n', begin_);
            if (end != std::string::npos) return take(end, end + 1);
            if (fill()) continue;
            if (begin_ == buffer_.size()) return std::nullopt;
            return take(buffer_.size(), buffer_.size());  // a last line without its end
        }
    }

  private:
    std::string_view take(std::size_t end, std::size_t next) {
        const std::string_view line(buffer_.data() + begin_, end - begin_);
        begin_ = next;
        return line;
    }
    // A request mostly comes within microseconds of the reply: for a short while a pipe is
    // read without sleeping, one system call a look, and only then waited on.
    bool fill() {
        buffer_.erase(0, begin_);
        begin_ = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(n));
                return true;
            }
            if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) return false;
            if (errno != EINTR && std::chrono::steady_clock::now() >= until) {
                pollfd ready{fd_, POLLIN, 0};
                ::poll(&ready, 1, -1);
            }
        }
    }
    std::optional<std::string_view> nextOfFile() {
        const ssize_t n = ::getline(&line_, &capacity_, in_);
        if (n < 0) return std::nullopt;
        std::string_view line(line_, static_cast<std::size_t>(n));
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        return line;
    }

    std::FILE* in_;
    int fd_;
    std::string buffer_;
    std::size_t begin_ = 0;
    char* line_ = nullptr;
    std::size_t capacity_ = 0;
};

// A copy of a list the strategy may be handed next, made before it is asked for: the
// strategy consumes the list it gets, while the one the request names must stay as sent.
struct Spare {
    std::vector<std::string> words;
    bool ready = false;
    // Gives `in` this copy of `of`, or, when none is ready, a copy made now.
    void handTo(std::vector<std::string>& in, const std::vector<std::string>& of) {
        if (ready) {
            in.swap(words);
            ready = false;
        } else {
            in = of;
        }
    }
    void prepare(const std::vector<std::string>& of) {
        if (ready) return;
        words = of;
        ready = true;
    }
};

struct Served {
    std::vector<std::string> dictionary;
    std::vector<std::string> returned;
    std::vector<std::string> spelled;
    // The list of the last reply: `returned` when it was spelled out, else the list of
    // that request itself ("same"), kept where it was read rather than copied.
    const std::vector<std::string>* last = &returned;
    // Copies of the dictionary and of the last reply's list, made while the harness reads a
    // reply, so that a request naming either is not held up by a copy of thousands of words.
    Spare spareDictionary;
    Spare spareLast;
    std::vector<std::string> in;
    std::string lastGuess, grey, green, yellow;
    int tries = 0;
    bool silent = false;
    Extras extras;
};

// Reads one field of a request; false (with the reason) when the line is not that field.
bool readField(LineReader& lines, std::string_view key, std::string& value, std::string& why) {
    const auto line = lines.next();
    const auto v = line ? valueOf(*line, key) : std::nullopt;
    if (!v) {
        why = line ? "expected \"" + std::string(key) + "\", got " + quoted(*line) : "the input ended in a request";
        return false;
    }
    value = *v;
    return true;
}

// Fills s.in; returns the list it is a copy of, or nullptr (with the reason).
const std::vector<std::string>* readCandidates(LineReader& lines, Served& s, std::string& why) {
    std::string list;
    if (!readField(lines, "candidates", list, why)) return nullptr;
    if (list == "dictionary") {
        s.spareDictionary.handTo(s.in, s.dictionary);
        return &s.dictionary;
    }
    if (list == "returned") {
        s.spareLast.handTo(s.in, *s.last);
        return s.last;
    }
    const bool newDictionary = list.rfind("dictionary ", 0) == 0;
    if (const auto count = countOf(std::string_view(list).substr(newDictionary ? 11 : 0))) {
        if (newDictionary) s.spareDictionary.ready = false;
        std::vector<std::string>& words = newDictionary ? s.dictionary : s.spelled;
        words.clear();
        // As many as the count says, but no more room than words read: a count is only a
        // number on a line until the words have come.
        words.reserve(std::min(*count, kRoomAhead));
        for (std::size_t i = 0; i < *count; ++i) {
            const auto word = lines.next();
            if (!word) {
                why = "the input ended in a list";
                return nullptr;
            }
            words.emplace_back(*word);
        }
        s.in = words;
        return &words;
    }
    why = "\"candidates\" is " + quoted(list);
    return nullptr;
}

// The fields after `silent` come only when the hello asked for them, in this order.
const std::vector<std::string>* readRequest(LineReader& lines, const Hello& hello, Served& s, std::string& why) {
    std::string tries, silent, game, limit, end;
    const std::vector<std::string>* given = readCandidates(lines, s, why);
    if (given == nullptr || !readField(lines, "last", s.lastGuess, why) ||
        !readField(lines, "grey", s.grey, why) || !readField(lines, "green", s.green, why) ||
        !readField(lines, "yellow", s.yellow, why) || !readField(lines, "try", tries, why) ||
        !readField(lines, "silent", silent, why) || (hello.wantsGame && !readField(lines, "game", game, why)) ||
        (hello.wantsLimit && !readField(lines, "limit", limit, why)) || !readField(lines, "end", end, why)) {
        return nullptr;
    }
    s.tries = std::atoi(tries.c_str());
    s.silent = silent == "1";
    s.extras.game = std::atoi(game.c_str());
    s.extras.limit = std::atoi(limit.c_str());
    return given;
}

// The options message (its first line read): each line's value into the option it names.
bool readOptions(LineReader& lines, Hello& hello, std::string& why) {
    for (;;) {
        const auto line = lines.next();
        if (!line) {
            why = "the input ended in the options";
            return false;
        }
        if (*line == "end") return true;
        const auto option = valueOf(*line, "option");
        if (!option) {
            why = "expected \"option\" or \"end\", got " + quoted(*line);
            return false;
        }
        const std::size_t space = option->find(' ');
        const std::string_view name = option->substr(0, space);
        const auto known = std::find_if(hello.options.begin(), hello.options.end(),
                                        [&](const auto& o) { return o.first == name; });
        if (known == hello.options.end()) {
            why = "the options give " + quoted(name) + ", an option it does not declare";
            return false;
        }
        known->second = space == std::string_view::npos ? std::string_view{} : option->substr(space + 1);
    }
}

// The hello reply: what `hello` declares, in the order the harness reads it.
std::string helloReply(const Hello& hello) {
    std::string reply;
    field(reply, kMagic, std::to_string(kVersion));
    field(reply, "name", hello.name);
    if (hello.wantsGame && hello.wantsLimit) {
        field(reply, "wants", "game limit");
    } else if (hello.wantsGame || hello.wantsLimit) {
        field(reply, "wants", hello.wantsGame ? "game" : "limit");
    }
    for (const auto& [option, fallback] : hello.options) {
        reply += "option ";
        field(reply, option, fallback);
    }
    reply += "end\n";
    return reply;
}

// Why the options of `hello` cannot be declared as they are (empty when they can): the
// harness would stop at its hello reply.
std::string undeclarable(const Hello& hello) {
    for (auto at = hello.options.begin(); at != hello.options.end(); ++at) {
        const std::string& option = at->first;
        if (option.empty() || option.find_first_of(" \r\n") != std::string::npos || !fitsOnALine(at->second)) {
            return "option " + quoted(option) + " must be one word with a default of one line";
        }
        if (std::find_if(hello.options.begin(), at, [&](const auto& o) { return o.first == option; }) != at) {
            return "option " + quoted(option) + " is declared twice";
        }
    }
    return {};
}

}  // namespace

int serve(std::string_view name, const Strategy& strategy, std::FILE* in, std::FILE* out, std::FILE* err) {
    Hello hello;
    hello.name = name;
    return serve(
        hello,
        [&](std::vector<std::string> words, std::vector<std::string>& narrowed, std::string last, std::string grey,
            std::string green, std::string yellow, int tries, bool silent, Extras /*unasked*/) {
            return strategy(std::move(words), narrowed, std::move(last), std::move(grey), std::move(green),
                            std::move(yellow), tries, silent);
        },
        in, out, err);
}

int serve(Hello& hello, const StrategyWithExtras& strategy, std::FILE* in, std::FILE* out, std::FILE* err) {
    const auto stop = [&](const std::string& why) {
        std::fprintf(err, "%.*s: %s\n", static_cast<int>(hello.name.size()), hello.name.data(), why.c_str());
        return 1;
    };
    std::string why = undeclarable(hello);
    if (!why.empty()) return stop(why);
    LineReader lines(in);
    std::string version;
    std::string end;
    if (!readField(lines, kMagic, version, why) || !readField(lines, "end", end, why)) return stop(why);
    std::string reply = helloReply(hello);
    std::fputs(reply.c_str(), out);
    std::fflush(out);
    Served s;
    std::vector<std::string> narrowed;
    for (;;) {
        const auto first = lines.next();
        if (!first) return 0;
        // Only a strategy that declares options is sent their values; it does not answer.
        if (*first == "options" && !hello.options.empty()) {
            if (!readOptions(lines, hello, why)) return stop(why);
            continue;
        }
        // The line is gone once the next is read: only what it said is kept.
        const bool guessing = *first == "guess";
        if (!guessing) why = "a request begins " + quoted(*first);
        const std::vector<std::string>* given = guessing ? readRequest(lines, hello, s, why) : nullptr;
        if (given == nullptr) return stop(why);
        // The strategy gets its own copy; `given` stays as sent, for "same".
        const std::string guess = strategy(std::move(s.in), narrowed, s.lastGuess, s.grey, s.green, s.yellow,
                                           s.tries, s.silent, s.extras);
        reply.clear();
        field(reply, "guess", guess);
        const bool same = sameWords(narrowed, *given);
        if (same) {
            field(reply, "candidates", "same");
        } else {
            field(reply, "candidates", std::to_string(narrowed.size()));
            for (const std::string& word : narrowed) {
                reply += word;
                reply += '\n';
            }
        }
        reply += "end\n";
        std::fwrite(reply.data(), 1, reply.size(), out);
        std::fflush(out);
        // Every request is answered, so the next one's "returned" is this reply's list. A
        // list handed back unchanged is a copy of it ready for that request.
        s.spareLast.ready = false;
        if (same) {
            s.last = given;
            s.spareLast.words.swap(narrowed);
            s.spareLast.ready = true;
        } else {
            s.returned.swap(narrowed);
            s.last = &s.returned;
        }
        narrowed.clear();
        s.spareLast.prepare(*s.last);
        if (!s.dictionary.empty()) s.spareDictionary.prepare(s.dictionary);
    }
}

}  // namespace glimra::protocol
