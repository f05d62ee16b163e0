// The assistant's session as a WebAssembly module's C interface, for a web page or node.
// One session a module. Every call returns text that stays valid until the next call:
// the session's own answers (the console's texts, `Error:` lines included), or plain lines
// and a little JSON for the structured calls (docs/wasm.md); the answer of each line of the
// game is kept as data too, its JSON given by glimra_answer_json. Nothing thrown crosses the
// interface: running out of memory is an answer of its own.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <new>
#include <sstream>
#include <string>

#include "assist/alternatives.h"
#include "assist/answerJson.h"
#include "assist/bookWords.h"
#include "assist/line.h"
#include "assist/review.h"
#include "assist/session.h"
#include "assist/tiers.h"
#include "engine/book.h"
#include "engine/wordPool.h"
#include "harness/dictionary.h"
#include "rules/clueCode.h"
#include "rules/marks.h"
#include "text/alphabet.h"
#include "text/language.h"

namespace {

// The memory the session's search may hold; the module may grow to twice that, so the
// words, the session and the page's own data fit beside it.
constexpr std::size_t kSessionMemory = std::size_t{384} << 20;

const char* const kNoGame = "Error: no game: call start with a dictionary first\n";
const char* const kOutOfMemory = "Error: out of memory\n";

std::unique_ptr<glimra::AssistSession> session;
std::string answer;      // what the last call returned
std::string answerData = "null";  // the last answer as JSON (glimra_answer_json)

const char* give(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

// Runs `call` on the session; a failure is an `Error:` line, never an exception.
template <class Call>
const char* withSession(Call call) {
    if (!session) return kNoGame;
    try {
        return give(call(*session));
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

// An error of the module's own: its text, its JSON kept as the last answer's.
const char* failed(const char* kind, const std::string& reason) {
    answerData = glimra::errorJson(kind, reason);
    return give("Error: " + reason + "\n");
}

// Runs `call`, one line of the game, on the session: the session's answer, kept as data too.
template <class Call>
const char* answering(Call call) {
    if (!session) return failed("noGame", "no game: call start with a dictionary first");
    try {
        std::string text = call(*session);
        answerData = glimra::answerJson(session->lastAnswer());
        return give(std::move(text));
    } catch (const std::bad_alloc&) {
        return failed("outOfMemory", "out of memory");
    }
}

void appendList(std::string& out, const std::vector<std::string>& words) {
    out += '[';
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0) out += ',';
        glimra::appendJsonString(out, words[k]);
    }
    out += ']';
}

// A figure of the review with the decimals the console's table shows, so that a page
// shows the very same digits.
void appendFigure(std::string& out, const char* name, double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, ",\"%s\":%.*f", name, decimals, value);
    out += text;
}

std::string reviewJson(const glimra::GameReview& review) {
    std::string out = "{\"won\":" + std::string(review.won ? "true" : "false");
    appendFigure(out, "cost", review.cost, 3);
    out += ",\"text\":";
    glimra::appendJsonString(out, review.text);
    out += ",\"summary\":";
    glimra::appendJsonString(out, review.summary);
    out += ",\"rows\":[";
    for (std::size_t k = 0; k < review.rows.size(); ++k) {
        const glimra::ReviewRow& row = review.rows[k];
        out += (k > 0 ? ",{\"try\":" : "{\"try\":") + std::to_string(row.tryNumber) +
               ",\"candidates\":" + std::to_string(row.candidates) + ",\"played\":";
        glimra::appendJsonString(out, row.played);
        out += ",\"outside\":" + std::string(row.outside ? "true" : "false") + ",\"recommended\":";
        glimra::appendJsonString(out, row.recommended);
        out += ",\"left\":" + std::to_string(row.left);
        appendFigure(out, "playedLeft", row.playedLeft, 1);
        appendFigure(out, "playedTries", row.playedTries, 3);
        appendFigure(out, "recommendedLeft", row.recommendedLeft, 1);
        appendFigure(out, "recommendedTries", row.recommendedTries, 3);
        appendFigure(out, "cost", row.cost, 3);
        out += '}';
    }
    return out + "]}";
}

// The best guesses now as one object, the figures with the decimals of `best`'s table.
std::string alternativesJson(const glimra::Alternatives& best) {
    std::string out = "{\"candidates\":" + std::to_string(best.candidates) + ",\"try\":" + std::to_string(best.tryNumber) +
                      ",\"rows\":[";
    for (std::size_t k = 0; k < best.rows.size(); ++k) {
        const glimra::Alternative& row = best.rows[k];
        out += k > 0 ? ",{\"word\":" : "{\"word\":";
        glimra::appendJsonString(out, row.word);
        out += std::string(",\"recommended\":") + (row.recommended ? "true" : "false") + ",\"candidate\":" +
               (row.candidate ? "true" : "false");
        appendFigure(out, "left", row.left, 1);
        out += ",\"worst\":" + std::to_string(row.worst);
        if (row.tries < 0) out += ",\"tries\":null";  // not worked out: too many candidates
        else appendFigure(out, "tries", row.tries, 3);
        out += '}';
    }
    out += "],\"parts\":[";
    for (std::size_t k = 0; k < best.parts.size(); ++k) out += (k > 0 ? "," : "") + std::to_string(best.parts[k]);
    out += "],\"text\":";
    glimra::appendJsonString(out, best.text);
    return out + "}";
}

// The words of a text separated by white space.
std::vector<std::string> wordsOf(const char* text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(std::move(word));
    return words;
}

// The book in `text`, none when it is empty or damaged (a damaged book is a saving of time
// lost, never a wrong answer).
std::shared_ptr<const glimra::Book> bookOf(const char* text) {
    if (*text == '\0') return nullptr;
    auto book = std::make_shared<glimra::Book>();
    std::string why;
    return glimra::readBook(text, *book, why) ? book : nullptr;
}

// The five-letter words of a dictionary's text as a session takes them, folded by
// `language`, or `problem` set to what is wrong.
std::vector<std::string> listOf(std::string text, std::string& problem, std::size_t& leftOut,
                                const glimra::Language* language) {
    std::istringstream in{std::move(text)};
    DictionaryRead read = readDictionaryStream(in, glimra::kDictionaryByteLimit, glimra::kLongestEntry);
    if (const std::string why = dictionaryProblem(read); !why.empty()) {
        problem = "the dictionary is " + why;
        return {};
    }
    return glimra::sessionWords(std::move(read.words), &leftOut, language);
}

std::string hex16(std::uint64_t value) {
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15];
    return text;
}

// The first list of a session on `text`, folded by the language file `language` ("" for
// none), with its letters as keys: the words a book is made of and keyed by. `problem` is
// set, as `start` says it, when the list or the language file cannot be played.
std::optional<glimra::KeyedWords> bookWordsOf(const char* text, const char* language, std::string& problem) {
    std::optional<glimra::Language> rules;
    if (*language != '\0') {
        rules = glimra::parseLanguage(language, problem);
        if (!rules) {
            problem = "Error: the language file is damaged: " + problem + "\n";
            return std::nullopt;
        }
    }
    std::size_t leftOut = 0;
    std::vector<std::string> words = listOf(text, problem, leftOut, rules ? &*rules : nullptr);
    if (!problem.empty()) {
        problem = "Error: " + problem + "\n";
        return std::nullopt;
    }
    if (words.empty()) {
        problem = "Error: the dictionary holds no five-letter word\n";
        return std::nullopt;
    }
    std::optional<glimra::KeyedWords> keyed = glimra::keyedWords(std::move(words));
    if (!keyed) problem = "Error: the words hold more letters than the assistant can tell apart\n";
    return keyed;
}

// The session's options for a book of the first list: what its search is keyed by.
glimra::AssistOptions bookOptions(int hard) {
    glimra::AssistOptions options;
    options.hard = hard != 0;
    options.memoryBudget = kSessionMemory;
    options.threads = 1;
    return options;
}

}  // namespace

extern "C" {

// Starts a session on a dictionary given as its text (words separated by white space;
// only those of five letters are kept), normal or hard mode, with the opening book in
// `book` ("" for none; it is used only when made for these words and this mode), the
// words in `refused` (separated by white space) never recommended, and `tiers`: the texts
// of rarer word lists the game goes on with when no word of the dictionary fits, one after
// another, each ended by a line "--" ("" for none), and `language`: the text of a language
// file, whose rules fold the words of the lists and the words typed ("" for none: case
// only). Returns the greeting and the first recommendation, or one `Error:` line when the
// dictionary holds no five-letter word or the language file is not one.
EMSCRIPTEN_KEEPALIVE const char* glimra_start(const char* text, int hard, const char* book, const char* refused,
                                              const char* tiers, const char* language) {
    session.reset();
    try {
        std::string problem;
        std::size_t leftOut = 0;
        std::shared_ptr<const glimra::Language> rules;
        if (*language != '\0') {
            std::optional<glimra::Language> parsed = glimra::parseLanguage(language, problem);
            if (!parsed) return failed("language", "the language file is damaged: " + problem);
            rules = std::make_shared<const glimra::Language>(std::move(*parsed));
        }
        std::vector<std::vector<std::string>> lists;
        lists.push_back(listOf(text, problem, leftOut, rules.get()));
        if (!problem.empty()) return failed("dictionary", problem);
        if (lists.front().empty()) return failed("dictionary", "the dictionary holds no five-letter word");
        const std::string later(tiers);
        for (std::size_t at = 0; at < later.size();) {
            std::size_t end = later.find("\n--\n", at);
            if (end == std::string::npos) end = later.size();
            lists.push_back(listOf(later.substr(at, end - at), problem, leftOut, rules.get()));
            if (!problem.empty()) return failed("dictionary", problem);
            at = end + 4;
        }
        glimra::AssistOptions options;
        options.hard = hard != 0;
        options.leftOut = leftOut;
        options.memoryBudget = kSessionMemory;
        options.threads = 1;
        options.book = bookOf(book);
        options.refused = wordsOf(refused);
        options.language = rules;
        glimra::Tiers all(std::move(lists));
        glimra::Alphabet letters;
        if (const std::string why = glimra::alphabetProblem(all, letters); !why.empty()) return failed("words", why);
        if (const std::string why = glimra::memoryProblem(all, options); !why.empty()) return failed("memory", why);
        session = std::make_unique<glimra::AssistSession>(std::move(all), options);
        std::string greeting = session->start();
        answerData = glimra::answerJson(session->lastAnswer());
        return give(std::move(greeting));
    } catch (const std::bad_alloc&) {
        session.reset();
        return failed("outOfMemory", "out of memory");
    }
}

// One line as the console takes it: marks, WORD MARKS or a command (undo, new, refused,
// list, help and any later one). Returns the console's answer.
EMSCRIPTEN_KEEPALIVE const char* glimra_line(const char* line) {
    return answering([line](glimra::AssistSession& s) { return s.handle(line); });
}

// The word played (empty: the recommended one) and the marks the game gave it. Returns the
// board, the candidates and the next recommendation, or the console's `Error:` line.
EMSCRIPTEN_KEEPALIVE const char* glimra_play(const char* word, const char* marks) {
    if (!session) return failed("noGame", "no game: call start with a dictionary first");
    try {
        const std::string line = *word == '\0' ? std::string(marks) : std::string(word) + " " + marks;
        const glimra::AssistLine parsed = glimra::parseAssistLine(line);
        if (parsed.kind == glimra::AssistLine::Kind::Error) return failed("line", parsed.error);
        if (parsed.kind != glimra::AssistLine::Kind::Feedback) {
            return failed("line", "expected a word and its marks, e.g. crane .yg..");
        }
        return answering([&line](glimra::AssistSession& s) { return s.handle(line); });
    } catch (const std::bad_alloc&) {
        return failed("outOfMemory", "out of memory");
    }
}

EMSCRIPTEN_KEEPALIVE const char* glimra_undo() {
    return answering([](glimra::AssistSession& s) { return s.handle("undo"); });
}

EMSCRIPTEN_KEEPALIVE const char* glimra_new_game() {
    return answering([](glimra::AssistSession& s) { return s.handle("new"); });
}

// The game did not take the recommended word.
EMSCRIPTEN_KEEPALIVE const char* glimra_refused() {
    return answering([](glimra::AssistSession& s) { return s.handle("refused"); });
}

// `word`, refused before, may be recommended again: the game goes on as though it had never
// been refused. The board, the candidates and the recommendation, or an `Error:` line when
// the word is not one refused.
EMSCRIPTEN_KEEPALIVE const char* glimra_take_back(const char* word) {
    return answering([word](glimra::AssistSession& s) { return s.takeBack(word); });
}

// The last answer of start, line, play, undo, new_game, refused or take_back as one JSON
// object (docs/wasm.md): what happened, the game as it stands, the notes and the error by
// kind. "null" before the first.
EMSCRIPTEN_KEEPALIVE const char* glimra_answer_json() { return give(answerData); }

// The word recommended now, "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* glimra_recommend() {
    return withSession([](glimra::AssistSession& s) { return s.recommendation(); });
}

// The candidates, one word a line, the likeliest first (in dictionary order among words alike).
EMSCRIPTEN_KEEPALIVE const char* glimra_candidates() {
    return withSession([](glimra::AssistSession& s) {
        std::string out;
        for (const std::string& word : s.candidateWords()) out += word + "\n";
        return out;
    });
}

// The candidates the likeliest first, each with its chance of being the secret and whether
// it is a rare word: [{"word":"pinot","chance":0.302207,"rare":true},...].
EMSCRIPTEN_KEEPALIVE const char* glimra_chances() {
    return withSession([](glimra::AssistSession& s) {
        std::string out = "[";
        for (const glimra::AssistSession::Candidate& candidate : s.likeliestCandidates()) {
            out += out.size() == 1 ? "{\"word\":" : ",{\"word\":";
            glimra::appendJsonString(out, candidate.word);
            char chance[48];
            std::snprintf(chance, sizeof chance, ",\"chance\":%.6g", candidate.chance);
            out += chance;
            out += candidate.rare ? ",\"rare\":true}" : ",\"rare\":false}";
        }
        return out + "]";
    });
}

// The game in one JSON object: {"recommendation":"tares","tries":0,"candidates":4667,
// "gamesSolved":0,"lastSolvedIn":0,"board":[["tares","..y.g"],...],"refused":[...],
// "bookUsed":true}.
EMSCRIPTEN_KEEPALIVE const char* glimra_state() {
    return withSession([](glimra::AssistSession& s) {
        std::string out = "{\"recommendation\":";
        glimra::appendJsonString(out, s.recommendation());
        out += ",\"tries\":" + std::to_string(s.triesSoFar()) + ",\"candidates\":" +
               std::to_string(s.candidateCount()) + ",\"gamesSolved\":" + std::to_string(s.gamesSolved()) +
               ",\"lastSolvedIn\":" + std::to_string(s.lastSolvedIn()) + ",\"board\":[";
        bool first = true;
        for (const auto& [word, marks] : s.plays()) {
            out += first ? "[" : ",[";
            first = false;
            glimra::appendJsonString(out, word);
            out += ",\"" + glimra::marksText(marks) + "\"]";
        }
        out += "],\"refused\":";
        appendList(out, s.refusedWords());
        return out + ",\"bookUsed\":" + (s.bookTaken() ? "true" : "false") + "}";
    });
}

// The review of the game going on, or of the one just won, as one JSON object: the
// console's text and its rows with the figures as the table shows them.
EMSCRIPTEN_KEEPALIVE const char* glimra_review() {
    return withSession([](glimra::AssistSession& s) { return reviewJson(s.review()); });
}

// Thinks ahead for the word recommended now: a slice of the choice for the likeliest set its
// marks can leave that is not chosen for yet (about a millisecond), so that the answer to
// those marks comes at once. "more" while anything is left, else "". A page calls it again and again while the player
// marks the tiles, its answers in between; what the session writes never depends on it.
EMSCRIPTEN_KEEPALIVE const char* glimra_think() {
    return withSession([](glimra::AssistSession& s) { return std::string(s.thinkAhead() ? "more" : ""); });
}

// The best guesses now, the recommended word first, each with what it leaves and its
// expected tries, and the recommended word's parts, as `best` works them out:
// {"candidates":146,"try":2,"rows":[{"word":"pound","recommended":true,...},...],
// "parts":[22,20,...],"text":"..."}. Slow at an opening over many words: asked only when shown.
EMSCRIPTEN_KEEPALIVE const char* glimra_alternatives() {
    return withSession([](glimra::AssistSession& s) { return alternativesJson(s.alternatives(glimra::kAlternatives)); });
}

// The marks the real game gives `guess` when the secret is `secret` (both five letters of
// UTF-8 text, in NFC), e.g. "..y.g"; "" for words of another length.
EMSCRIPTEN_KEEPALIVE const char* glimra_marks(const char* guess, const char* secret) {
    std::vector<std::string> words{guess, secret};
    glimra::Alphabet alphabet;
    if (!alphabet.addLettersOf(words)) return "";
    const std::optional<std::string> g = alphabet.key(words[0]);
    const std::optional<std::string> s = alphabet.key(words[1]);
    if (!g || !s) return "";
    return give(glimra::marksText(glimra::kCountedColoursRule.code(*g, *s)));
}

// The key of the opening book a session on the same dictionary, mode and language file
// takes (as `start` reads them): "HASH-COUNT-KNOBS-normal" (or -hard), the same text for
// the same words, so that a page can keep books under it. One `Error:` line when `start`
// would refuse the list.
EMSCRIPTEN_KEEPALIVE const char* glimra_book_key(const char* text, int hard, const char* language) {
    try {
        std::string problem;
        const std::optional<glimra::KeyedWords> keyed = bookWordsOf(text, language, problem);
        if (!keyed) return give(problem);
        const glimra::BookKey key = glimra::bookKeyOf(glimra::kCountedColoursRule, glimra::WordPool(keyed->keys),
                                                      glimra::assistSearchConfig(bookOptions(hard)));
        return give(hex16(key.words) + "-" + std::to_string(key.count) + "-" + hex16(key.knobs) +
                    (key.hard ? "-hard" : "-normal"));
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

// Makes the opening book of the dictionary `text` in the mode, its words folded by the
// language file `language` ("" for none), as `glimra-assist --make-book` does: the book's
// text, to be handed to `start` (or `take_book`), or one `Error:` line. It takes long (a
// minute or more for ten thousand words): a page calls it in a module of its own, in a
// worker apart from the game's. The session, if any, is left as it is.
EMSCRIPTEN_KEEPALIVE const char* glimra_make_book(const char* text, int hard, const char* language) {
    try {
        std::string problem;
        const std::optional<glimra::KeyedWords> keyed = bookWordsOf(text, language, problem);
        if (!keyed) return give(problem);
        const glimra::Book book = glimra::textBook(
            glimra::makeBook(glimra::kCountedColoursRule, keyed->keys, glimra::assistSearchConfig(bookOptions(hard)),
                             glimra::kBookOpenings),
            keyed->alphabet);
        std::ostringstream out;
        glimra::writeBook(out, book);
        return give(out.str());
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

// The opening book in `book` replaces the session's from the next game on (the game going
// on is not changed); it is taken then only when made for these words and this mode, as
// `start` takes one. Returns "", or one `Error:` line when the text is no book.
EMSCRIPTEN_KEEPALIVE const char* glimra_take_book(const char* book) {
    return withSession([book](glimra::AssistSession& s) -> std::string {
        std::shared_ptr<const glimra::Book> taken = bookOf(book);
        if (!taken) return "Error: the opening book is damaged\n";
        s.takeBookNextGame(std::move(taken));
        return "";
    });
}

}  // extern "C"
