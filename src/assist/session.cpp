#include "assist/session.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <numeric>
#include <stdexcept>

#include "assist/answerText.h"
#include "assist/bookWords.h"
#include "assist/line.h"
#include "assist/weights.h"
#include "engine/threadPool.h"
#include "rules/hardMode.h"
#include "rules/marks.h"
#include "rules/text.h"
#include "text/unicode.h"
#include "text/utf8.h"

namespace glimra {

namespace {

// The real game allows six tries: the search avoids longer games before anything else.
constexpr int kGameTries = 6;
constexpr std::size_t kShownCandidates = 10;
constexpr std::size_t kWordsPerListLine = 10;
constexpr std::size_t kWeightedPerListLine = 6;

const char* const kPastTheLimit =
    "Six tries without a win: the real game allows six. The assistant goes on, for a game that allows "
    "more.\n";
const char* const kNothingPlayable =
    "Every word that could help here was refused: play one of your own and type WORD PATTERN.\n";

const char* const kOutOfMemory =
    "Out of memory: the search could not choose a word this time; play one of your own and type "
    "WORD PATTERN.\n";

// What a budget of the search changed, in a player's words; "" for nothing.
const char* playerNotice(SearchEvent event) {
    switch (event) {
        case SearchEvent::None:
            return "";
        case SearchEvent::WorkBudgetReached:
            return "(This word was chosen with some of the later tries estimated rather than worked out in "
                   "full, to keep the answer quick.)\n";
        case SearchEvent::CacheEmptied:
            return "(The memory set aside is full: what was worked out ahead was let go, so answers may be "
                   "slower for a while.)\n";
        case SearchEvent::NoRoomForTable:
            return "(The memory set aside is too small to compare every word here: this word was chosen by a "
                   "quicker, rougher measure.)\n";
        case SearchEvent::TooLargeForEstimate:
            return "(The word list is large: this word was chosen by a quicker, rougher measure rather than "
                   "worked out to the end.)\n";
    }
    return "";
}

// A chance as a percentage: "96%", "3.5%", "0.04%", "<0.01%".
std::string percentText(double chance) {
    const double percent = 100 * chance;
    char text[32];
    if (percent >= 9.95) {
        std::snprintf(text, sizeof text, "%.0f%%", percent);
    } else if (percent >= 0.995) {
        std::snprintf(text, sizeof text, "%.1f%%", percent);
    } else if (percent >= 0.005) {
        std::snprintf(text, sizeof text, "%.2f%%", percent);
    } else {
        return "<0.01%";
    }
    return text;
}

// One rule of hard mode the word breaks, as the refusal names it.
std::string breachText(const HardModeRule::Breach& breach, const Alphabet& alphabet) {
    const std::string letter = alphabet.letterText(breach.letter);
    if (breach.kind == HardModeRule::Breach::Kind::Place) {
        return std::string("the ") + ordinal(breach.place) + " letter must be " + letter;
    }
    if (breach.copies == 1) return "it must hold " + letter;
    return "it must hold " + std::to_string(breach.copies) + " copies of " + letter;
}

// An entry of five characters of a to z alone, any case: most entries of most lists.
bool isPlainFive(const std::string& word) {
    return word.size() == 5 && std::all_of(word.begin(), word.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// The folded word of an entry; nullopt when it is none, with `counted` set when it is five
// characters and so is left out rather than passed over.
std::optional<std::string> sessionWord(const std::string& entry, const Language* language, bool& counted) {
    counted = false;
    if (isPlainFive(entry)) return lowerCase(entry);
    const std::optional<std::u32string> decoded = decodeUtf8(entry);
    if (!decoded) {
        counted = entry.size() >= 5 && entry.size() <= 20;  // five characters of up to four bytes
        return std::nullopt;
    }
    const std::u32string composed = toNfc(*decoded);
    if (composed.size() != 5) return std::nullopt;
    const std::optional<std::u32string> folded = foldWord(composed, language);
    if (!folded) {
        counted = true;
        return std::nullopt;
    }
    return encodeUtf8(*folded);
}

}  // namespace

std::vector<std::string> sessionWords(std::vector<std::string> dictionary, std::size_t* leftOut,
                                      const Language* language) {
    std::size_t kept = 0;
    for (std::string& entry : dictionary) {
        bool counted = false;
        std::optional<std::string> word = sessionWord(entry, language, counted);
        if (word) {
            dictionary[kept++] = std::move(*word);
        } else if (counted && leftOut) {
            ++*leftOut;
        }
    }
    dictionary.resize(kept);
    return distinctWords(std::move(dictionary));
}

std::string alphabetProblem(const Tiers& tiers, Alphabet& alphabet) {
    Alphabet letters;
    for (std::size_t tier = 0; tier < tiers.count(); ++tier) {
        const std::span<const std::string> words(tiers.words().data() + tiers.begin(tier), tiers.size(tier));
        if (!letters.addLettersOf(words)) {
            return "the words hold more than " + std::to_string(Alphabet::kMostOtherLetters) +
                   " letters besides a to z, more than the assistant can tell apart";
        }
    }
    alphabet = std::move(letters);
    return "";
}

namespace {

std::string lineTooLongReason() {
    return "a line of more than " + std::to_string(kLongestLine) + " characters was skipped";
}

}  // namespace

std::string lineTooLongError() { return "Error: " + lineTooLongReason() + "\n"; }

std::string assistHelpText() {
    return "After each word you play, type the marks the game showed, one per letter:\n"
           "  g green (right place), y yellow (elsewhere in the word), . grey (no further copy);\n"
           "  - x b also mean grey, capitals are fine, and 2 1 0 mean green, yellow, grey.\n"
           "  PATTERN       you played the recommended word, e.g. gy..g\n"
           "  WORD PATTERN  you played another five-letter word, e.g. crane .yg..\n"
           "Commands: undo (take back the last accepted line, ggggg too), new (a new game),\n"
           "  refused (the game did not take the recommended word: never recommend it again),\n"
           "  list (every candidate), review (each word of the game so far, or of the one just won,\n"
           "  against the recommended one), best (the best five guesses now, with what each leaves),\n"
           "  help (this text), quit. ggggg ends the game.\n";
}

AssistSession::AssistSession(std::vector<std::string> words, AssistOptions options)
    : AssistSession(Tiers({std::move(words)}), options) {}

AssistSession::AssistSession(Tiers tiers, AssistOptions options)
    : tiers_(std::move(tiers)), words_(tiers_.words()), options_(options) {
    if (const std::string problem = alphabetProblem(tiers_, alphabet_); !problem.empty()) {
        throw std::length_error(problem);
    }
    if (options_.weights.empty()) options_.weights = defaultWeights(tiers_, options_.hard);
    if (!options_.weights.empty() && options_.weights.size() != words_.size()) {
        throw std::invalid_argument("a weight for every word expected");
    }
    if (!options_.weights.empty()) {
        rareBelow_ = *std::max_element(options_.weights.begin(), options_.weights.end()) / 100;
    }
    tiers_.keyWords(alphabet_);
    for (const std::string& word : options_.refused) {
        const std::optional<std::string> key = alphabet_.key(word);
        const auto at = key ? std::find(words_.begin(), words_.end(), *key) : words_.end();
        const int index = static_cast<int>(at - words_.begin());
        if (at != words_.end() && !isRefused(index)) refused_.push_back(index);
    }
    newGame();
}

AssistSession::~AssistSession() {
    if (preparing_.pending() && search_) search_->abandon();
    finishPreparing();
}

void AssistSession::settle() { finishPreparing(); }

// The search is used by one thread at a time: a solve ahead started at a game's start is
// waited for before anything else asks the search, so what the session writes never
// depends on how far it got.
void AssistSession::finishPreparing() {
    try {
        preparing_.wait();
    } catch (const std::bad_alloc&) {
        // Solving ahead is a saving of time only: the search starts afresh when next asked.
        search_.reset();
        ahead_ = {};
    }
}

void AssistSession::newGame() {
    if (nextBook_) {
        // The first tier's search is built again around the book, and its opening solved ahead.
        options_.book = std::move(nextBook_);
        nextBook_ = nullptr;
        if (preparing_.pending() && search_) search_->abandon();
        finishPreparing();
        search_.reset();
        ahead_ = {};
        prepared_ = false;
        bookTaken_ = false;
        openingAlternatives_.reset();
    }
    Step first;
    // Weighted, every tier's words are candidates from the first try.
    first.candidates.resize(weighted() ? words_.size() : tiers_.size(0));
    std::iota(first.candidates.begin(), first.candidates.end(), 0);
    steps_.clear();
    steps_.push_back(std::move(first));
}

SearchConfig assistSearchConfig(const AssistOptions& options) {
    SearchConfig config;
    config.tryLimit = kGameTries;
    config.hard = options.hard;
    config.memoryBudget = options.memoryBudget;
    config.threads = options.threads;
    config.weights = options.weights;
    if (!options.weights.empty()) config.workScale = knobs::kWeightedWorkScale;
    return config;
}

std::size_t sessionWordBytes(std::size_t words) { return words * sizeof(std::string) + WordPool::bytesFor(words); }

std::string memoryProblem(const Tiers& tiers, const AssistOptions& options) {
    const std::size_t bytes = sessionWordBytes(tiers.words().size());
    if (bytes <= options.memoryBudget) return "";
    const auto megabytes = [](std::size_t n) { return std::to_string((n + (std::size_t{1} << 20) - 1) >> 20); };
    return "the " + std::to_string(tiers.words().size()) + " words take " + megabytes(bytes) +
           " MB, more than the " + megabytes(options.memoryBudget) + " MB the session may use";
}

// The guesses of a tier's search are the words of that tier and the tiers before it, less
// every word refused so far. Built when first needed.
Search& AssistSession::searchOf(std::size_t tier) {
    if (weighted()) tier = 0;  // one search over every word, weighted
    if (tierSearches_.size() < tier) tierSearches_.resize(tier);
    std::unique_ptr<Search>& search = tier == 0 ? search_ : tierSearches_[tier - 1];
    if (!search) {
        search = makeSearch(weighted() ? words_.size() : tiers_.end(tier), assistSearchConfig(options_));
        if (tier == 0 && options_.book) bookTaken_ = search->useBook(keyedBook(*options_.book, alphabet_));
    }
    return *search;
}

// The search a widened set is chosen by: over the words of tiers 0 to `tier`, each weighted
// by its tier's chance in a widened set (widenedWeights). Built when first needed.
Search& AssistSession::widenedSearchOf(std::size_t tier) {
    if (widenedSearches_.size() < tier) widenedSearches_.resize(tier);
    std::unique_ptr<Search>& search = widenedSearches_[tier - 1];
    if (!search) {
        SearchConfig config = assistSearchConfig(options_);
        config.weights = widenedWeights(tiers_);
        config.weights.resize(tiers_.end(tier));
        config.workScale = knobs::kWeightedWorkScale;
        search = makeSearch(tiers_.end(tier), std::move(config));
    }
    return *search;
}

// A search over the first `count` words, with every word refused so far.
std::unique_ptr<Search> AssistSession::makeSearch(std::size_t count, SearchConfig config) const {
    // The words themselves count against the memory the player allows: the session's list
    // of them and the search's pool.
    const std::size_t wordBytes =
        sessionWordBytes(words_.size()) - WordPool::bytesFor(words_.size()) + WordPool::bytesFor(count);
    config.memoryBudget = options_.memoryBudget > wordBytes ? options_.memoryBudget - wordBytes : 0;
    auto search =
        std::make_unique<Search>(kCountedColoursRule, std::span<const std::string>(words_.data(), count), std::move(config));
    for (int word : refused_) {
        if (static_cast<std::size_t>(word) < search->pool().size()) search->refuse(word);
    }
    return search;
}

// Lets go of every search (out of memory, a refusal taken back): each is built again when
// next needed, and thinking ahead starts again on the new ones.
void AssistSession::dropSearches() {
    search_.reset();
    tierSearches_.clear();
    widenedSearches_.clear();
    ahead_ = {};
}

bool AssistSession::isRefused(int word) const {
    return std::find(refused_.begin(), refused_.end(), word) != refused_.end();
}

AssistSession::Advice AssistSession::advise() {
    Step& step = steps_.back();
    if (step.guess >= 0) return {};
    finishPreparing();
    const bool onlyRefused = step.candidates.size() == 1 && isRefused(step.candidates.front());
    if (onlyRefused) return {Advice::Kind::NothingToPlay};
    try {
        return recommend(step);
    } catch (const std::bad_alloc&) {
        // Whatever the searches held is let go; the next recommendation starts afresh.
        dropSearches();
        step.guess = -1;
        return {Advice::Kind::OutOfMemory};
    }
}

AssistSession::Advice AssistSession::recommend(Step& step) {
    std::vector<int> widened;
    const std::size_t tier = widen(step, widened);
    if (!widened.empty()) return recommendWidened(step, widenedSearchOf(tier), widened);
    Search& search = searchOf(tier);
    step.choice = search.choose(step.candidates, triesSoFar(), step.revealed);
    step.guess = step.choice.guess;
    const SearchEvent event = search.takeEvent();
    if (step.guess < 0) return {Advice::Kind::NothingPlayable};
    if (triesSoFar() == 0) solveAhead(search, step);
    return {Advice::Kind::Recommended, event};
}

// The guess chosen by `wide` for the widened set is played only when it lets no more of the
// tier's own candidates past the game's tries than the tier's own choice does, each followed
// by the tier's own choices; otherwise the tier's own choice is. The widened choice may
// serve the later tiers' words at a candidate's cost: four candidates one word tells apart,
// played one by one past six. Every later widened choice being held to the same, no more
// of the tier's candidates go past six than with its own choices alone. The sets are of a
// few candidates, so the playouts are quick.
AssistSession::Advice AssistSession::recommendWidened(Step& step, Search& wide, const std::vector<int>& widened) {
    const Search::Choice choice = wide.choose(widened, triesSoFar(), step.revealed);
    SearchEvent event = wide.takeEvent();
    Search& own = searchOf(step.tier);
    const Search::Choice plain = own.choose(step.candidates, triesSoFar(), step.revealed);
    const auto past = [&](int guess) {
        return gamesPastLimit(own, words_, step.candidates, guess, triesSoFar(), step.revealed, kGameTries);
    };
    const bool keeps = choice.guess >= 0 && (plain.guess < 0 || past(choice.guess) <= past(plain.guess));
    step.choice = keeps ? choiceOver(wide, step.candidates, choice.guess) : plain;
    if (const SearchEvent ownEvent = own.takeEvent(); event == SearchEvent::None) event = ownEvent;
    step.guess = step.choice.guess;
    if (step.guess < 0) return {Advice::Kind::NothingPlayable};
    return {Advice::Kind::Recommended, event};
}

// While the player reads the first tier's first recommendation and plays it, the largest
// sets it can leave are solved ahead on a thread of the pool, so that the next answers
// are quick. Where no thread can be had (a module built without threads), the sets are
// solved when a game reaches them.
void AssistSession::solveAhead(Search& search, const Step& step) {
    if (prepared_) return;
    prepared_ = true;
    preparing_ = runAhead([&search, set = step.candidates, guess = step.guess, revealed = step.revealed] {
        search.prepare(set, guess, 0, revealed, knobs::kPrepareWork);
    });
}

// When no candidate of the tier played fits the play `word` `marks`, `next` takes the words
// of the first later tier that fit every play of the game; returns the line that says so,
// or "" when no tier has such words.
std::vector<std::pair<std::string, ClueCode>> AssistSession::playedKeys() const {
    std::vector<std::pair<std::string, ClueCode>> plays;
    for (const Step& step : steps_) {
        if (!step.word.empty()) plays.emplace_back(step.word, step.marks);
    }
    return plays;
}

std::vector<std::pair<std::string, ClueCode>> AssistSession::plays() const {
    std::vector<std::pair<std::string, ClueCode>> plays = playedKeys();
    for (auto& play : plays) play.first = alphabet_.text(play.first);
    return plays;
}

// With few candidates left and later tiers, the guess is chosen for the candidates and the
// fitting words of the next kWidenTiers tiers together (`set`, left empty otherwise): a
// secret of those tiers is then found sooner. Returns the last tier whose words are in it.
std::size_t AssistSession::widen(const Step& step, std::vector<int>& set) const {
    if (weighted() || step.candidates.size() > kWidenAtCandidates) return step.tier;
    std::size_t last = step.tier;
    const std::vector<std::pair<std::string, ClueCode>> plays = playedKeys();
    for (std::size_t tier = step.tier + 1; tier < tiers_.count() && tier <= step.tier + kWidenTiers; ++tier) {
        const std::vector<int> fits = tiers_.fitting(tier, plays);
        if (fits.empty()) continue;
        set.insert(set.end(), fits.begin(), fits.end());  // later tiers, higher indices
        last = tier;
    }
    if (set.empty()) return step.tier;
    set.insert(set.begin(), step.candidates.begin(), step.candidates.end());
    return last;
}

std::string AssistSession::nextTier(const std::string& word, ClueCode marks, Step& next) {
    std::vector<std::pair<std::string, ClueCode>> plays = playedKeys();
    plays.emplace_back(word, marks);
    const std::size_t from = steps_.back().tier;
    for (std::size_t tier = from + 1; tier < tiers_.count(); ++tier) {
        next.candidates = tiers_.fitting(tier, plays);
        if (next.candidates.empty()) continue;
        next.tier = tier;
        return tiers_.switchLine(from, tier, next.candidates.size());
    }
    return "";
}

std::string AssistSession::recommendation() const {
    const Step& step = steps_.back();
    return step.guess < 0 ? "" : text(step.guess);
}

AnswerRow AssistSession::row(const std::string& word, ClueCode marks) const {
    return {alphabet_.text(word), alphabet_.upperText(word), marks};
}

std::vector<AnswerRow> AssistSession::board() const {
    std::vector<AnswerRow> rows;
    rows.reserve(steps_.size() - 1);
    for (std::size_t k = 1; k < steps_.size(); ++k) rows.push_back(row(steps_[k].word, steps_[k].marks));
    return rows;
}

void AssistSession::report(const Advice& advice, AssistAnswer& answer) const {
    answer.game = true;
    answer.board = board();
    if (triesSoFar() == kGameTries) answer.notices.push_back({AnswerNotice::Kind::PastTheLimit, kPastTheLimit});
    adviceNote(advice, answer);
    const Step& step = steps_.back();
    answer.candidates = step.candidates.size();
    const std::vector<int> shown = likeliestFirst(step.candidates);
    const std::size_t named = std::min(shown.size(), kShownCandidates);
    answer.shownCandidates.reserve(named);
    for (std::size_t k = 0; k < named; ++k) answer.shownCandidates.push_back(text(shown[k]));
    recommendationOf(answer);
}

AssistAnswer AssistSession::reported(AssistAnswer answer) {
    const Advice advice = advise();
    report(advice, answer);
    return answer;
}

AssistAnswer AssistSession::reported(AssistAnswer::Kind kind) {
    AssistAnswer answer;
    answer.kind = kind;
    return reported(std::move(answer));
}

// The note before the candidates: why no word is recommended, or with --verbose what a
// budget changed about the word.
void AssistSession::adviceNote(const Advice& advice, AssistAnswer& answer) const {
    switch (advice.kind) {
        case Advice::Kind::Recommended:
            if (options_.verbose && advice.event != SearchEvent::None) {
                answer.notices.push_back({AnswerNotice::Kind::SearchBudget, playerNotice(advice.event)});
            }
            return;
        case Advice::Kind::NothingToPlay:
            return;  // the recommendation's place says why
        case Advice::Kind::NothingPlayable:
            answer.notices.push_back({AnswerNotice::Kind::NothingPlayable, kNothingPlayable});
            return;
        case Advice::Kind::OutOfMemory:
            answer.notices.push_back({AnswerNotice::Kind::OutOfMemory, kOutOfMemory});
            return;
    }
}

void AssistSession::recommendationOf(AssistAnswer& answer) const {
    const Step& step = steps_.back();
    const std::size_t count = step.candidates.size();
    if (step.guess < 0) {
        if (count != 1 || !isRefused(step.candidates.front())) return;
        answer.notices.push_back(
            {AnswerNotice::Kind::OnlyCandidateRefused,
             "The only candidate left, " + text(step.candidates.front()) +
                 ", is a word the game did not take, so there is nothing to recommend: the secret may not "
                 "be in the dictionary, or a pattern was typed wrong (undo takes lines back).\n"});
        return;
    }
    AnswerRecommendation& r = answer.recommendation.emplace();
    r.word = text(step.guess);
    r.tryNumber = triesSoFar() + 1;
    r.onlyCandidate = count == 1 && step.guess == step.candidates.front();
    r.expectedLeft = step.choice.expectedLeft;
    r.worstLeft = static_cast<std::size_t>(step.choice.worstLeft);
}

std::string AssistSession::start() { return written(started()); }

AssistAnswer AssistSession::started() {
    AssistAnswer answer;
    answer.kind = AssistAnswer::Kind::Started;
    AnswerGreeting& greeting = answer.greeting.emplace();
    greeting.words = tiers_.size(0);
    greeting.tiers = tiers_.count();
    greeting.leftOut = options_.leftOut;
    greeting.source = options_.source;
    greeting.hard = options_.hard;
    if (options_.leftOut > 0) {
        answer.notices.push_back({AnswerNotice::Kind::LeftOut, "(" + std::to_string(options_.leftOut) +
                                                                   (options_.leftOut == 1 ? " entry" : " entries") +
                                                                   " of the word list left out: a word is five letters.)\n"});
    }
    if (options_.hard) {
        answer.notices.push_back(
            {AnswerNotice::Kind::HardMode,
             "Hard mode: every word played keeps each green letter in place and holds each yellow one.\n"});
    }
    answer = reported(std::move(answer));
    answer.greeting->bookUsed = bookTaken_;
    return answer;
}

namespace {

AssistAnswer errorAnswer(AnswerError::Kind kind, const std::string& reason, const std::string& advice = "") {
    AssistAnswer answer;
    answer.kind = AssistAnswer::Kind::Error;
    answer.error = AnswerError{kind, "Error: " + reason + advice + "\n", reason};
    return answer;
}

}  // namespace

// Why `word` with `marks` cannot be taken as a play: the real game's hard mode would refuse
// the word, or no secret gives those marks; nullopt when it can.
std::optional<AnswerError> AssistSession::playError(const std::string& word, ClueCode marks) const {
    if (const std::string rules = hardModeBreach(word); !rules.empty()) {
        return errorAnswer(AnswerError::Kind::HardMode, "hard mode refuses " + alphabet_.text(word) + " (" + rules + ")",
                           "; type the marks of the word the game accepted")
            .error;
    }
    const auto letterText = [this](char letter) { return alphabet_.letterText(letter); };
    if (const std::string why = impossibleMarks(word, marks, letterText); !why.empty()) {
        return errorAnswer(AnswerError::Kind::Marks,
                           "no secret word gives " + alphabet_.text(word) + " the marks " + marksText(marks) + ": " + why,
                           "; check the pattern")
            .error;
    }
    return std::nullopt;
}

std::string AssistSession::hardModeBreach(const std::string& word) const {
    if (!options_.hard) return "";
    std::string rules;
    for (const HardModeRule::Breach& breach : HardModeRule(steps_.back().revealed).breaches(word)) {
        rules += (rules.empty() ? "" : ", ") + breachText(breach, alphabet_);
    }
    return rules;
}

AssistAnswer AssistSession::play(const std::string& word, ClueCode marks) {
    if (std::optional<AnswerError> error = playError(word, marks)) {
        AssistAnswer answer;
        answer.kind = AssistAnswer::Kind::Error;
        answer.error = std::move(error);
        return answer;
    }
    if (marks == kSolvedCode) return won(word);
    const Step& before = steps_.back();
    Step next;
    next.candidates = fittingMarks(words_, before.candidates, word, marks);
    next.tier = before.tier;
    std::string switched;
    if (next.candidates.empty() && (switched = nextTier(word, marks, next)).empty()) {
        return errorAnswer(AnswerError::Kind::NothingFits, "no word of the dictionary fits all the clues so far",
                           "; check the last pattern, or type undo");
    }
    next.revealed = before.revealed;
    kCountedColoursRule.reveal(word, marks, next.revealed);
    next.word = word;
    next.marks = marks;
    steps_.push_back(std::move(next));
    wonGame_.clear();
    AssistAnswer answer;
    answer.kind = AssistAnswer::Kind::Played;
    if (!switched.empty()) answer.notices.push_back({AnswerNotice::Kind::TierSwitched, std::move(switched)});
    return reported(std::move(answer));
}

// The game is kept, for undo, until the next one moves on.
AssistAnswer AssistSession::won(const std::string& word) {
    AssistAnswer answer;
    answer.kind = AssistAnswer::Kind::Won;
    answer.wonBoard = board();
    answer.wonBoard.push_back(row(word, kSolvedCode));
    solvedInBefore_ = lastSolvedIn_;
    lastSolvedIn_ = triesSoFar() + 1;
    ++gamesSolved_;
    answer.solvedIn = lastSolvedIn_;
    wonGame_ = std::move(steps_);
    wonWith_ = word;
    newGame();
    return reported(std::move(answer));
}

AssistAnswer AssistSession::undo() {
    AssistAnswer answer;
    answer.kind = AssistAnswer::Kind::Undone;
    if (steps_.size() > 1) {
        answer.undone = row(steps_.back().word, steps_.back().marks);
        steps_.pop_back();
    } else if (!wonGame_.empty()) {
        answer.undone = row(wonWith_, kSolvedCode);
        steps_ = std::move(wonGame_);
        wonGame_.clear();
        --gamesSolved_;
        lastSolvedIn_ = solvedInBefore_;
    } else {
        answer.notices.push_back({AnswerNotice::Kind::NothingToUndo, "Nothing to undo: the game is at its start.\n"});
        return answer;
    }
    // A word refused since it was recommended here is not recommended again.
    if (isRefused(steps_.back().guess)) steps_.back().guess = -1;
    return reported(std::move(answer));
}

AssistAnswer AssistSession::refuse() {
    Step& step = steps_.back();
    if (step.guess < 0) {
        return errorAnswer(AnswerError::Kind::NothingToRefuse, "there is no recommended word to refuse this time");
    }
    AssistAnswer answer;
    answer.kind = AssistAnswer::Kind::Refused;
    answer.refused = text(step.guess);
    finishPreparing();
    refused_.push_back(step.guess);
    openingAlternatives_.reset();
    // Only the searches whose words hold it: a word of a later tier is no guess of the
    // searches over the tiers before it.
    const auto holds = [&](const std::unique_ptr<Search>& search) {
        return search && static_cast<std::size_t>(step.guess) < search->pool().size();
    };
    if (holds(search_)) search_->refuse(step.guess);
    for (const auto* searches : {&tierSearches_, &widenedSearches_}) {
        for (const std::unique_ptr<Search>& search : *searches) {
            if (holds(search)) search->refuse(step.guess);
        }
    }
    step.guess = -1;
    return reported(std::move(answer));
}

std::string AssistSession::takeBack(const std::string& word) { return written(takenBack(word)); }

// A search cannot take a refusal back, so every search is built again without the word, and
// each try of the game is chosen again in order, as a session started without it and given
// the same lines would choose them. The game won last is let go: its tries were chosen
// with the word refused.
AssistAnswer AssistSession::takenBack(const std::string& word) {
    const std::optional<std::string> key = alphabet_.key(lowerCase(word));
    const auto at = key ? std::find(words_.begin(), words_.end(), *key) : words_.end();
    const int index = static_cast<int>(at - words_.begin());
    const auto refusal = std::find(refused_.begin(), refused_.end(), index);
    if (at == words_.end() || refusal == refused_.end()) {
        return errorAnswer(AnswerError::Kind::NotRefused, word + " is not a word refused");
    }
    if (preparing_.pending() && search_) search_->abandon();
    finishPreparing();
    refused_.erase(refusal);
    dropSearches();
    prepared_ = false;
    bookTaken_ = false;
    wonGame_.clear();
    std::vector<Step> game = std::move(steps_);
    steps_.clear();
    Advice advice;
    for (Step& step : game) {
        step.guess = -1;
        steps_.push_back(std::move(step));
        advice = advise();
    }
    AssistAnswer answer;
    answer.kind = AssistAnswer::Kind::TakenBack;
    answer.refused = text(index);
    report(advice, answer);
    return answer;
}

GameReview AssistSession::review() {
    finishPreparing();
    try {
        GameReview review = reviewGame(reviewedTries(), reviewsWin(), words_, alphabet_,
                                       [this](std::size_t tier) -> Search& { return searchOf(tier); });
        if (options_.verbose) review.text += playerNotice(review.event);
        return review;
    } catch (const std::bad_alloc&) {
        dropSearches();
        GameReview failed;
        failed.text = "Out of memory: the review could not be worked out this time.\n";
        return failed;
    }
}

// The words of the game going on, or else of the game just won, each with the game as it
// stood before it.
std::vector<ReviewedTry> AssistSession::reviewedTries() const {
    const bool won = reviewsWin();
    const std::vector<Step>& game = won ? wonGame_ : steps_;
    std::vector<ReviewedTry> tries;
    for (std::size_t k = 0; k + 1 < game.size() || (won && k < game.size()); ++k) {
        const bool winning = k + 1 == game.size();
        tries.push_back({game[k].candidates, game[k].revealed, game[k].tier, game[k].guess,
                         winning ? wonWith_ : game[k + 1].word, winning ? kSolvedCode : game[k + 1].marks});
    }
    return tries;
}

std::vector<std::string> AssistSession::refusedWords() const {
    std::vector<std::string> out;
    for (int word : refused_) out.push_back(text(word));
    return out;
}

std::vector<int> AssistSession::likeliestFirst(const std::vector<int>& candidates) const {
    std::vector<int> out = candidates;
    if (weighted()) {
        std::stable_sort(out.begin(), out.end(), [this](int a, int b) {
            return options_.weights[static_cast<std::size_t>(a)] > options_.weights[static_cast<std::size_t>(b)];
        });
    }
    return out;
}

// A word of a later tier, or with weights of one's own, one under a hundredth of the
// likeliest word's weight.
bool AssistSession::isRare(int word) const {
    if (!weighted()) return false;
    if (tiers_.count() > 1) return static_cast<std::size_t>(word) >= tiers_.end(0);
    return options_.weights[static_cast<std::size_t>(word)] < rareBelow_;
}

std::vector<std::string> AssistSession::candidateWords() const {
    std::vector<std::string> out;
    out.reserve(steps_.back().candidates.size());
    for (int candidate : likeliestFirst(steps_.back().candidates)) out.push_back(text(candidate));
    return out;
}

std::vector<AssistSession::Candidate> AssistSession::likeliestCandidates() const {
    const std::vector<int> shown = likeliestFirst(steps_.back().candidates);
    const auto weightOf = [this](int word) { return weighted() ? options_.weights[static_cast<std::size_t>(word)] : 1.0; };
    double total = 0;
    for (int candidate : shown) total += weightOf(candidate);
    std::vector<Candidate> out;
    out.reserve(shown.size());
    for (int candidate : shown) {
        const double chance = total > 0 ? weightOf(candidate) / total : 1.0 / static_cast<double>(shown.size());
        out.push_back({text(candidate), chance, isRare(candidate)});
    }
    return out;
}

std::string AssistSession::listAll() const {
    const std::vector<int>& candidates = steps_.back().candidates;
    std::string out =
        std::to_string(candidates.size()) + (candidates.size() == 1 ? " candidate:" : " candidates:");
    if (!weighted()) {
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            out += (k % kWordsPerListLine == 0 ? "\n  " : " ") + text(candidates[k]);
        }
        return out + "\n";
    }
    // Weighted: the likeliest first, each with its chance of being the secret; a rare
    // word says so.
    const std::vector<Candidate> shown = likeliestCandidates();
    out += " the likeliest first, with the chance of each";
    bool rare = false;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        out += (k % kWeightedPerListLine == 0 ? "\n  " : "  ") + shown[k].word + ' ' + percentText(shown[k].chance);
        if (shown[k].rare) {
            out += '*';
            rare = true;
        }
    }
    out += "\n";
    if (rare) out += "(* a rare word: ";
    if (rare && tiers_.count() > 1) out += "not one of the " + std::to_string(tiers_.size(0)) + " common words)\n";
    if (rare && tiers_.count() <= 1) out += "under a hundredth of the likeliest word's weight)\n";
    return out;
}

std::string AssistSession::handle(const std::string& text) { return written(answerTo(text)); }

std::string AssistSession::written(AssistAnswer answer) {
    answer_ = std::move(answer);
    return answerText(answer_, options_.colour);
}

AssistAnswer AssistSession::answerTo(const std::string& text) {
    if (text.size() > kLongestLine) return errorAnswer(AnswerError::Kind::LineTooLong, lineTooLongReason());
    const AssistLine line = parseAssistLine(text);
    switch (line.kind) {
        case AssistLine::Kind::Blank:
            return {};
        case AssistLine::Kind::Error:
            return errorAnswer(AnswerError::Kind::Line, line.error);
        case AssistLine::Kind::Feedback:
            return feedback(line);
        case AssistLine::Kind::Command:
            return command(line.command);
    }
    return {};
}

// The marks of the recommended word, or of another word the player typed.
AssistAnswer AssistSession::feedback(const AssistLine& line) {
    if (line.word.empty()) {
        const Step& step = steps_.back();
        if (step.guess < 0) {
            return errorAnswer(AnswerError::Kind::NoRecommendation, "there is no recommended word this time",
                               ": type WORD PATTERN with the word you played");
        }
        return play(words_[static_cast<std::size_t>(step.guess)], line.marks);
    }
    const std::optional<std::string> key = typedKey(line.word);
    if (!key) {
        return errorAnswer(AnswerError::Kind::Letters,
                           line.word + " holds letters of too many kinds that no word of the dictionary holds");
    }
    return play(*key, line.marks);
}

std::optional<std::string> AssistSession::typedKey(const std::string& word) {
    if (isPlainFive(word)) return lowerCase(word);
    const std::optional<std::u32string> letters = decodeUtf8(word);
    if (!letters) return std::nullopt;
    const std::optional<std::u32string> folded = foldWord(*letters, options_.language.get());
    if (!folded) return std::nullopt;
    for (const char32_t c : *folded) {
        if (!alphabet_.addLetter(c)) return std::nullopt;
    }
    return alphabet_.key(encodeUtf8(*folded));
}

AssistAnswer AssistSession::command(AssistCommand command) {
    AssistAnswer answer;
    switch (command) {
        case AssistCommand::Quit:
            finished_ = true;
            return answer;
        case AssistCommand::Help:
            answer.kind = AssistAnswer::Kind::Help;
            answer.text = assistHelpText();
            recommendationOf(answer);
            return answer;
        case AssistCommand::List:
            answer.kind = AssistAnswer::Kind::List;
            answer.text = listAll();
            return answer;
        case AssistCommand::New:
            return newGameAsked();
        case AssistCommand::Undo:
            return undo();
        case AssistCommand::Refused:
            return refuse();
        case AssistCommand::Review:
            answer.kind = AssistAnswer::Kind::Review;
            answer.text = review().text;
            return answer;
        case AssistCommand::Best:
            answer.kind = AssistAnswer::Kind::Best;
            answer.text = alternatives(kAlternatives).text;
            return answer;
    }
    return answer;
}

AssistAnswer AssistSession::newGameAsked() {
    wonGame_.clear();
    newGame();
    return reported(AssistAnswer::Kind::NewGame);
}

}  // namespace glimra
