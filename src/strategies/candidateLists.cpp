#include "strategies/candidateLists.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "harness/constants.h"
#include "harness/prototypes.h"

namespace glimra {

namespace {

Listed describe(std::vector<int> index) {
    Listed listed;
    listed.complete = std::find(index.begin(), index.end(), -1) == index.end();
    listed.ascending =
        listed.complete && std::adjacent_find(index.begin(), index.end(), std::greater_equal<int>()) == index.end();
    listed.index = std::make_shared<const std::vector<int>>(std::move(index));
    return listed;
}

// Narrows `words`, which should be exactly the five-byte words expected(0), expected(1),
// ..., to its words at the places `at` (ascending), in place, checking each word before
// its place is written, and hands the result to `out`, which is empty. False, with
// `words` as it was, when a word is not the one expected. Lists handed back by a caller
// are long and nearly always the ones expected: checking and narrowing in one pass reads
// each word once, and the kept words' bytes are moved within strings that already hold
// five, with no string made or destroyed but the dropped ones.
template <class Expected>
bool narrowInPlace(std::vector<std::string>& words, const std::vector<int>& at, Expected expected,
                   std::vector<std::string>& out) {
    constexpr std::size_t kBlock = knobs::kCheckAhead;  // checked a block ahead of the places written
    const std::size_t n = words.size();
    std::size_t kept = 0;
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        const std::size_t end = std::min(n, begin + kBlock);
        for (std::size_t i = begin; i < end; ++i) {
            if (!isFiveOf(words[i], expected(i))) {
                // Only places below `kept` were written, and each held its expected word.
                for (std::size_t j = 0; j < kept; ++j) std::memcpy(words[j].data(), expected(j), kWordLength);
                return false;
            }
        }
        for (; kept < at.size() && static_cast<std::size_t>(at[kept]) < end; ++kept) {
            const auto from = static_cast<std::size_t>(at[kept]);
            if (from != kept) std::memcpy(words[kept].data(), words[from].data(), kWordLength);
        }
    }
    words.resize(kept);
    out.swap(words);
    return true;
}

bool sameClues(const GuessClues& clues, const std::string& secret) {
    return getGreyLetters(clues.guess, secret, "", false) == clues.grey &&
           getGreenPattern(clues.guess, secret, "", false) == clues.green &&
           getYellowPattern(clues.guess, secret) == clues.yellow;
}

// The key of the narrowing of list `id` by the guess and its clues.
std::string keyOf(std::uint64_t id, const GuessClues& clues) {
    std::string key(reinterpret_cast<const char*>(&id), sizeof(id));
    key.append(clues.guess).append(1, '\0').append(clues.grey).append(1, '\0');
    key.append(clues.green).append(1, '\0').append(clues.yellow);
    return key;
}

}  // namespace

void CandidateLists::adopt(const std::vector<std::string>& dictionary, const Search& search) {
    search_ = &search;
    forgetHandedOut();
    narrowed_.clear();
    narrowedInts_ = 0;
    dictionary_ = dictionary;
    packed_.assign(dictionary);
    everything_.resize(search.pool().size());
    for (std::size_t i = 0; i < everything_.size(); ++i) everything_[i] = static_cast<int>(i);
}

bool CandidateLists::isDictionary(const std::vector<std::string>& words) const {
    return packed_.packed() ? packed_.equals(words) : sameWords(words, dictionary_);
}

bool CandidateLists::dictionaryIsPool() const {
    return search_ != nullptr && dictionary_.size() == search_->pool().size();
}

void CandidateLists::lookUp(const std::vector<std::string>& words, std::vector<int>& index) const {
    index.reserve(words.size());
    for (const std::string& word : words) index.push_back(search_->pool().indexOf(word).value_or(-1));
}

Listed CandidateLists::indicesOf(const std::vector<std::string>& words) const {
    std::vector<int> index;
    lookUp(words, index);
    return describe(std::move(index));
}

void CandidateLists::handOut(const std::vector<std::string>& words, const Listed& index, std::uint64_t id) {
    if (*index.index == everything_) {
        forgetHandedOut();
        return;
    }
    hasHandedOut_ = true;
    handedOutIndex_ = index;
    handedOutId_ = id != 0 ? id : nextId_++;
    handedOut_.clear();
    if (!index.complete) handedOut_ = words;
}

void CandidateLists::forgetHandedOut() {
    hasHandedOut_ = false;
    handedOutIndex_ = Listed{};
    handedOut_.clear();
}

bool CandidateLists::isHandedOut(const std::vector<std::string>& words) const {
    const std::vector<int>& index = *handedOutIndex_.index;
    if (!hasHandedOut_ || words.size() != index.size()) return false;
    if (!handedOut_.empty()) return sameWords(words, handedOut_);
    const WordPool& pool = search_->pool();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!isFiveOf(words[i], pool.letters(index[i]).data())) return false;
    }
    return true;
}

// The list a game starts with is the dictionary itself, whose places are its indices; a
// list handed back is the last one handed out; any other list is looked up word by word.
CandidateLists::Recognised CandidateLists::recognise(const std::vector<std::string>& words,
                                                     std::vector<int>& looked) const {
    if (search_ == nullptr) return {};
    if (isHandedOut(words)) return {handedOutIndex_.index.get(), handedOutId_};
    if (dictionaryIsPool() && isDictionary(words)) return {&everything_, 0};
    lookUp(words, looked);
    return {&looked, std::nullopt};
}

std::uint64_t CandidateLists::narrow(std::vector<std::string>& in, std::vector<std::string>& out, Listed& outIndex,
                                     const GuessClues& clues) {
    if (search_ != nullptr) {
        if (const std::optional<std::uint64_t> id = narrowHandedBack(in, out, outIndex, clues)) return *id;
    }
    std::vector<int> looked;
    const Recognised from = recognise(in, looked);
    std::string key;
    if (from.id) {
        key = keyOf(*from.id, clues);
        if (const auto it = narrowed_.find(key); it != narrowed_.end()) {
            out.reserve(it->second.at.size());
            for (const int i : it->second.at) out.push_back(in[static_cast<std::size_t>(i)]);
            outIndex = it->second.index;
            return it->second.id;
        }
    }
    std::vector<int> at;
    outIndex = keepMatching(in, from.index, clues, out, at);
    const std::uint64_t id = nextId_++;
    if (from.id) remember(std::move(key), std::move(at), outIndex, id);
    return id;
}

// A list handed back is nearly always the last one handed out, or, after a game's first
// guess, the dictionary; when its narrowing is known, it is checked and narrowed at once.
std::optional<std::uint64_t> CandidateLists::narrowHandedBack(std::vector<std::string>& in,
                                                              std::vector<std::string>& out, Listed& outIndex,
                                                              const GuessClues& clues) {
    const WordPool& pool = search_->pool();
    const std::vector<int>& last = *handedOutIndex_.index;
    if (hasHandedOut_ && handedOut_.empty() && in.size() == last.size()) {
        const auto lastWord = [&](std::size_t i) { return pool.letters(last[i]).data(); };
        return narrowAsBefore(handedOutId_, lastWord, in, out, outIndex, clues);
    }
    if (packed_.packed() && dictionaryIsPool() && in.size() == pool.size()) {
        const auto dictionaryWord = [this](std::size_t i) { return packed_.letters(i); };
        return narrowAsBefore(0, dictionaryWord, in, out, outIndex, clues);
    }
    return std::nullopt;
}

template <class Expected>
std::optional<std::uint64_t> CandidateLists::narrowAsBefore(std::uint64_t id, Expected expected,
                                                            std::vector<std::string>& in,
                                                            std::vector<std::string>& out, Listed& outIndex,
                                                            const GuessClues& clues) {
    const auto it = narrowed_.find(keyOf(id, clues));
    if (it == narrowed_.end() || !narrowInPlace(in, it->second.at, expected, out)) return std::nullopt;
    outIndex = it->second.index;
    return it->second.id;
}

// Keeps the words of `in` whose clues are `clues`, with their places in `at`; `inIndex`
// holds their pool indices. Words with one clue code share the three strings, so each
// code is checked once by the clue functions.
Listed CandidateLists::keepMatching(const std::vector<std::string>& in, const std::vector<int>* inIndex,
                                    const GuessClues& clues, std::vector<std::string>& out,
                                    std::vector<int>& at) const {
    const int g = search_ != nullptr ? search_->pool().indexOf(clues.guess).value_or(-1) : -1;
    std::vector<ClueCode> codes;
    if (g >= 0 && inIndex != nullptr && std::find(inIndex->begin(), inIndex->end(), -1) == inIndex->end()) {
        search_->codesOf(g, *inIndex, codes);  // every word known: their codes a vector at a time
    }
    std::array<signed char, kCodeCount> verdict;
    verdict.fill(-1);
    const auto keeps = [&](std::size_t i, int s) {
        if (g < 0 || s < 0) return sameClues(clues, in[i]);
        signed char& v = verdict[!codes.empty() ? codes[i] : search_->code(g, s)];
        if (v < 0) v = sameClues(clues, in[i]) ? 1 : 0;
        return v == 1;
    };
    std::vector<int> index;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const int s = inIndex != nullptr ? (*inIndex)[i] : -1;
        if (!keeps(i, s)) continue;
        out.push_back(in[i]);
        index.push_back(s);
        at.push_back(static_cast<int>(i));
    }
    return describe(std::move(index));
}

void CandidateLists::remember(std::string key, std::vector<int> at, const Listed& index, std::uint64_t id) {
    if (narrowedInts_ + 2 * at.size() > knobs::kNarrowedIndices) {
        narrowed_.clear();
        narrowedInts_ = 0;
    }
    narrowedInts_ += 2 * at.size();
    narrowed_.emplace(std::move(key), Narrowed{std::move(at), index, id});
}

}  // namespace glimra
