// The input bytes as the text of an opening book before its checksum line, which is made
// for it, so that the reading itself is what the input reaches. A text read as a book must
// be written back as a text that reads as the same book; every book read, its key made that
// of a small list's search so that its entries are checked, is either taken (its moves then
// in range) or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"
#include "engine/book.h"
#include "engine/bookFit.h"
#include "engine/gameModel.h"

namespace {

const std::vector<std::string>& words() {
    static const std::vector<std::string> list = {
        "tares", "crane", "slate", "brick", "plumb", "gawks", "hacks", "makes", "water", "wight",
        "doffs", "hakes", "cares", "bares", "dares", "fares", "mares", "pares", "rares", "wares",
        "tales", "tiles", "toles", "tolls", "dolls", "polls", "rolls", "jolly", "folly", "holly"};
    return list;
}

std::string sealed(const std::string& contents) { return contents + "checksum " + glimra::bookChecksum(contents) + "\n"; }

bool sameBook(const glimra::Book& a, const glimra::Book& b) {
    if (a.key != b.key || a.opening != b.opening || a.tries != b.tries || a.overLimit != b.overLimit ||
        a.seconds.size() != b.seconds.size() || a.later.size() != b.later.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.seconds.size(); ++i) {
        if (a.seconds[i].marks != b.seconds[i].marks || a.seconds[i].word != b.seconds[i].word) return false;
    }
    for (std::size_t i = 0; i < a.later.size(); ++i) {
        if (a.later[i].marks != b.later[i].marks || a.later[i].word != b.later[i].word) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = sealed(std::string(reinterpret_cast<const char*>(data), size));
    glimra::Book book;
    std::string why;
    if (!glimra::readBook(text, book, why)) {
        FUZZ_CHECK(!why.empty());
        return 0;
    }
    std::ostringstream written;
    glimra::writeBook(written, book);
    glimra::Book again;
    FUZZ_CHECK(glimra::readBook(written.str(), again, why));
    FUZZ_CHECK(sameBook(book, again));
    for (const bool hard : {false, true}) {
        glimra::SearchConfig config;
        config.tryLimit = 6;
        config.hard = hard;
        config.threads = 1;
        const glimra::GameModel model(glimra::kCountedColoursRule, words(), config);
        book.key = glimra::bookKeyOf(glimra::kCountedColoursRule, model.pool(), config);
        glimra::BookMoves moves;
        why.clear();
        const glimra::BookFit fit = glimra::bookMovesFor(book, model, moves, why);
        FUZZ_CHECK((fit == glimra::BookFit::fits) == why.empty());
        if (fit != glimra::BookFit::fits) continue;
        const int count = static_cast<int>(model.pool().size());
        FUZZ_CHECK(moves.opening >= 0 && moves.opening < count);
        for (const glimra::BookMoves::Later& later : moves.later) {
            FUZZ_CHECK(later.guess >= 0 && later.guess < count && later.size >= 3 && later.size <= count);
        }
    }
    return 0;
}
