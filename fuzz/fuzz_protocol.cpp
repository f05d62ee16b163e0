// The line protocol from both ends. The first byte of the input picks what the rest is:
// 0. a strategy's reply, of any bytes, read by the harness's parser line by line: it
//    takes a reply whole or names what is wrong, and never fails otherwise;
// 1. requests of any bytes, served to a strategy in C++: the answer is 0 (input ended)
//    or 1 with one line on the error stream, and every reply written reads back whole
//    (3: the same, the bytes coming a line at a time, as from a terminal);
// 2. calls the harness makes, drawn from the bytes (lists named as the dictionary, as the
//    list returned last, or spelled out; any clue texts on one line), written as the
//    harness writes them and served: the strategy gets each call's arguments exactly as
//    they were given, and each reply reads back as its answer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "check.h"
#include "strategies/protocol.h"

namespace {

using Words = std::vector<std::string>;
namespace protocol = glimra::protocol;

// The bytes of the input, handed out as they are asked for; zeros once they run out.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool left() const { return at_ < size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    // A text of up to `most` bytes without a line end, as every field must be.
    std::string text(std::size_t most) {
        std::string t;
        for (std::size_t n = next() % (most + 1); n > 0; --n) {
            const char c = static_cast<char>(next());
            t += c == '\n' || c == '\r' ? 'x' : c;
        }
        return t;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// A stream of `text` to read: a pipe, as the harness gives it, when it fits in one;
// otherwise a file. With `byLine`, a line at a time, as a terminal gives what is typed
// (as long as the lines fit in a socket's queue of packets).
std::FILE* streamOf(const std::string& text, bool byLine = false) {
    int ends[2];
    const std::vector<std::string_view> lines = linesOf(text);
    if (byLine && lines.size() < 100 && ::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) == 0) {
        for (const std::string_view line : lines) {
            const std::string packet = std::string(line) + "\n";
            FUZZ_CHECK(::send(ends[1], packet.data(), packet.size(), 0) == static_cast<ssize_t>(packet.size()));
        }
        ::close(ends[1]);
        return ::fdopen(ends[0], "r");
    }
    if (text.size() < 60'000 && ::pipe(ends) == 0) {
        FUZZ_CHECK(::write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()));
        ::close(ends[1]);
        return ::fdopen(ends[0], "r");
    }
    std::FILE* file = std::tmpfile();
    FUZZ_CHECK(file != nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

// What a stream written to holds, once it is closed.
struct Written {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* file = ::open_memstream(&text, &size);
    std::string take() {
        std::fclose(file);
        std::string all(text, size);
        std::free(text);
        return all;
    }
};

// Reads the serve's output back as the harness does: a hello reply, then one reply after
// another. Every one must read whole.
std::vector<protocol::Reply> repliesIn(const std::string& output) {
    std::vector<protocol::Reply> replies;
    protocol::ReplyParser parser;
    parser.reset(true);
    bool hello = true;
    for (const std::string_view line : linesOf(output)) {
        FUZZ_CHECK(parser.feed(line));
        if (!parser.done()) continue;
        if (!hello) replies.push_back(parser.reply());
        hello = false;
        parser.reset(false);
    }
    FUZZ_CHECK(!hello);
    return replies;
}

void readReply(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    protocol::ReplyParser parser;
    parser.reset(size > 0 && data[0] % 2 == 0);
    for (const std::string_view line : linesOf(text)) {
        if (!parser.feed(line)) {
            FUZZ_CHECK(!parser.error().empty());
            return;
        }
        if (parser.done()) break;
    }
    if (parser.done()) FUZZ_CHECK(parser.reply().guess.find('\n') == std::string::npos);
}

void serveAnyBytes(const std::uint8_t* data, std::size_t size, bool byLine) {
    std::FILE* in = streamOf(std::string(reinterpret_cast<const char*>(data), size), byLine);
    Written out;
    Written err;
    const auto strategy = [](Words words, Words& kept, const std::string&, const std::string&, const std::string&,
                             const std::string&, int, bool) {
        kept = std::move(words);
        return kept.empty() ? std::string() : kept.front();
    };
    const int status = protocol::serve("fuzz", strategy, in, out.file, err.file);
    std::fclose(in);
    const std::string written = out.take();
    const std::string errors = err.take();
    FUZZ_CHECK(status == 0 || status == 1);
    if (status == 1) {
        FUZZ_CHECK(!errors.empty() && errors.find('\n') == errors.size() - 1);
    } else {
        FUZZ_CHECK(errors.empty());
    }
    if (!written.empty()) repliesIn(written);
}

// One call as the harness makes it, and the list the strategy must be handed for it.
struct Call {
    protocol::ListRef list = protocol::ListRef::Spelled;
    Words words;     // spelled out, or the dictionary it names
    Words expected;  // what the strategy is handed
    std::string lastGuess, grey, green, yellow;
    int tries = 0;
    bool silent = false;
    // The strategy's answer, drawn from the bytes too.
    Words answer;
    std::string guess;
};

void serveTheHarnessesCalls(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    std::vector<Call> calls;
    Words dictionary;
    Words returned;
    bool hasDictionary = false;
    bool hasReturned = false;
    std::string requests = protocol::helloRequest();
    // The strategy's answers are known from the calls: what it returns is the model of
    // "returned" for the next one.
    while (bytes.left() && calls.size() < 64) {
        Call c;
        const std::uint8_t kind = bytes.next() % 4;
        if (kind == 0 && hasDictionary) {
            c.list = protocol::ListRef::Dictionary;
            c.expected = dictionary;
        } else if (kind == 1 && hasReturned) {
            c.list = protocol::ListRef::Returned;
            c.expected = returned;
        } else {
            c.list = kind == 2 ? protocol::ListRef::NewDictionary : protocol::ListRef::Spelled;
            for (std::size_t n = bytes.next() % 12; n > 0; --n) c.words.push_back(bytes.text(7));
            c.expected = c.words;
            if (kind == 2) {
                dictionary = c.words;
                hasDictionary = true;
            }
        }
        c.lastGuess = bytes.text(6);
        c.grey = bytes.text(6);
        c.green = bytes.text(6);
        c.yellow = bytes.text(6);
        c.tries = static_cast<int>(static_cast<std::int8_t>(bytes.next())) * 1'000'000;
        c.silent = bytes.next() % 2 == 1;
        const std::uint8_t narrowing = bytes.next();
        c.guess = bytes.text(6);
        const protocol::Request request{c.list,  &c.words, c.lastGuess, c.grey, c.green,
                                        c.yellow, c.tries,  c.silent};
        protocol::appendRequest(requests, request);
        // Every other word, or the list as handed (answered "same"), or reversed.
        if (narrowing % 3 == 0) {
            for (std::size_t i = 0; i < c.expected.size(); i += 2) c.answer.push_back(c.expected[i]);
        } else if (narrowing % 3 == 1) {
            c.answer = c.expected;
        } else {
            c.answer.assign(c.expected.rbegin(), c.expected.rend());
        }
        returned = c.answer;
        hasReturned = true;
        calls.push_back(std::move(c));
    }

    std::size_t call = 0;
    const auto strategy = [&](Words words, Words& kept, const std::string& lastGuess, const std::string& grey,
                              const std::string& green, const std::string& yellow, int tries, bool silent) {
        FUZZ_CHECK(call < calls.size());
        const Call& c = calls[call++];
        FUZZ_CHECK(words == c.expected);
        FUZZ_CHECK(lastGuess == c.lastGuess && grey == c.grey && green == c.green && yellow == c.yellow);
        FUZZ_CHECK(tries == c.tries && silent == c.silent);
        // The list handed is the strategy's to keep or change, as a real one does.
        if (c.answer == words) {
            kept = std::move(words);
        } else {
            kept = c.answer;
        }
        return c.guess;
    };
    std::FILE* in = streamOf(requests);
    Written out;
    Written err;
    const int status = protocol::serve("fuzz", strategy, in, out.file, err.file);
    std::fclose(in);
    const std::string written = out.take();
    FUZZ_CHECK(status == 0 && err.take().empty());
    FUZZ_CHECK(call == calls.size());
    const std::vector<protocol::Reply> replies = repliesIn(written);
    FUZZ_CHECK(replies.size() == calls.size());
    for (std::size_t i = 0; i < replies.size(); ++i) {
        FUZZ_CHECK(replies[i].guess == calls[i].guess);
        // "same" says the list came back as it was handed; a list spelled out is the answer.
        FUZZ_CHECK(replies[i].same ? calls[i].answer == calls[i].expected : replies[i].words == calls[i].answer);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 4) {
        case 0: readReply(data + 1, size - 1); break;
        case 1: serveAnyBytes(data + 1, size - 1, false); break;
        case 2: serveTheHarnessesCalls(data + 1, size - 1); break;
        default: serveAnyBytes(data + 1, size - 1, true); break;
    }
    return 0;
}
