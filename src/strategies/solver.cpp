// The search strategy: narrows the candidates exactly by the clue functions, then picks
// the guess (from the whole dictionary) with the fewest expected tries left.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "harness/constants.h"
#include "harness/environment.h"
#include "harness/prototypes.h"
#include "engine/search.h"
#include "harness/strategy.h"
#include "strategies/typedClues.h"

namespace glimra {

namespace {

// The pool indices of a list's words (-1 for a word not in the pool), shared between the
// lists remembered, and what is known of them.
struct Listed {
    std::shared_ptr<const std::vector<int>> index = std::make_shared<const std::vector<int>>();
    bool complete = true;   // every word is in the pool
    bool ascending = true;  // complete and strictly ascending: the list is a candidate set
};

Listed describe(std::vector<int> index) {
    Listed listed;
    listed.complete = std::find(index.begin(), index.end(), -1) == index.end();
    listed.ascending =
        listed.complete && std::adjacent_find(index.begin(), index.end(), std::greater_equal<int>()) == index.end();
    listed.index = std::make_shared<const std::vector<int>>(std::move(index));
    return listed;
}

// What the strategy remembers between calls: the dictionary a game started with, whose
// words are the guesses, and the solver built over it with its cache of solved sets.
struct Memory {
    std::vector<std::string> dictionary;
    std::string packed;  // the dictionary's letters, five a word, when all its words have five
    std::unique_ptr<Search> solver;
    std::vector<int> everything;  // the candidate set of the whole dictionary
    // The last narrowed list, by its words' pool indices (-1 for none): a caller hands the
    // list back as the next call's input, whose words then need no lookup. Its words are
    // kept only when some are not in the pool; the pool's words stand for the rest.
    bool hasLastOut = false;
    Listed lastOutIndex;
    std::vector<std::string> lastOut;
    // Which list lastOut is: 0 is the whole dictionary, and every other list gets a number
    // of its own the first time it is made.
    std::uint64_t lastOutId = 0;
    std::uint64_t nextId = 1;
    // The choice for the whole dictionary, made once: every game starts with it.
    std::optional<Search::Choice> opening;
    // Lists narrowed by a guess and its clues, by the number of the list narrowed: the
    // games of a batch walk one tree, so each of its lists is narrowed the same way again
    // and again, and a large one costs a code for every word each time.
    struct Narrowed {
        std::vector<int> at;  // the kept words' places in the list narrowed
        Listed index;         // their pool indices
        std::uint64_t id;
    };
    std::unordered_map<std::string, Narrowed> narrowed;
    std::size_t narrowedInts = 0;
};

// Whether `word` has five bytes, `letters`.
bool isFive(const std::string& word, const unsigned char* letters) {
    if (word.size() != kWordLength) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(word.data());
    const unsigned char* l = letters;
    return ((p[0] ^ l[0]) | (p[1] ^ l[1]) | (p[2] ^ l[2]) | (p[3] ^ l[3]) | (p[4] ^ l[4])) == 0;
}

// Whether two lists hold the same words in the same order. Every game starts by comparing
// a whole dictionary, so short words are compared in place rather than through a call each.
bool sameWords(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& x = a[i];
        const std::string& y = b[i];
        if (x.size() == kWordLength && y.size() == kWordLength) {
            if (!isFive(x, reinterpret_cast<const unsigned char*>(y.data()))) return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

// Whether `words` is the dictionary, kept packed as `letters` (five bytes a word, when
// every word has five): half the memory to read of comparing two lists of strings.
bool isPackedList(const std::vector<std::string>& words, const std::string& letters, std::size_t count) {
    if (words.size() != count || letters.size() != count * kWordLength) return false;
    const auto* q = reinterpret_cast<const unsigned char*>(letters.data());
    for (const std::string& w : words) {
        if (!isFive(w, q)) return false;
        q += kWordLength;
    }
    return true;
}

Memory& memory() {
    static Memory m;
    return m;
}

// Whether `words` is the last list narrowed, word for word.
bool isLastOut(const std::vector<std::string>& words) {
    const Memory& m = memory();
    const std::vector<int>& index = *m.lastOutIndex.index;
    if (!m.hasLastOut || words.size() != index.size()) return false;
    if (!m.lastOut.empty()) return sameWords(words, m.lastOut);
    const WordPool& pool = m.solver->pool();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!isFive(words[i], pool.letters(index[i]).data())) return false;
    }
    return true;
}

// Remembers `words`, whose pool indices are `index`, as the last list narrowed.
void keepLastOut(const std::vector<std::string>& words, const Listed& index, std::uint64_t id) {
    Memory& m = memory();
    m.hasLastOut = true;
    m.lastOutIndex = index;
    m.lastOutId = id;
    m.lastOut.clear();
    if (!index.complete) m.lastOut = words;
}

void forgetLastOut() {
    Memory& m = memory();
    m.hasLastOut = false;
    m.lastOutIndex = Listed{};
    m.lastOut.clear();
}

// Narrows `words`, which should be exactly the five-byte words expected(0), expected(1),
// ..., to its words at the places `at` (ascending), in place, checking each word before
// its place is written, and hands the result to `out`, which is empty. False, with
// `words` as it was, when a word is not the one expected. Lists handed back by a caller
// are long and nearly always the ones expected: checking and narrowing in one pass reads
// each word once, and the kept words' bytes are moved within strings that already hold
// five, with no string made or destroyed but the dropped ones.
template <class Expected>
bool narrowKnownInPlace(std::vector<std::string>& words, const std::vector<int>& at, Expected expected,
                        std::vector<std::string>& out) {
    constexpr std::size_t kBlock = knobs::kCheckAhead;  // checked a block ahead of the places written
    const std::size_t n = words.size();
    std::size_t kept = 0;
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        const std::size_t end = std::min(n, begin + kBlock);
        for (std::size_t i = begin; i < end; ++i) {
            if (!isFive(words[i], expected(i))) {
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

// The solver works on the distinct five-byte words; anything else is only ever narrowed.
void adopt(const std::vector<std::string>& dictionary) {
    Memory& m = memory();
    if (m.solver && (m.packed.empty() ? sameWords(m.dictionary, dictionary)
                                      : isPackedList(dictionary, m.packed, m.dictionary.size()))) {
        return;
    }
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;
    for (const std::string& w : dictionary) {
        if (w.size() == kWordLength && seen.insert(w).second) words.push_back(w);
    }
    m.solver.reset();
    forgetLastOut();
    m.opening.reset();
    m.narrowed.clear();
    m.narrowedInts = 0;
    m.dictionary = dictionary;
    m.packed.clear();
    for (const std::string& w : dictionary) m.packed += w;
    if (m.packed.size() != dictionary.size() * kWordLength) m.packed.clear();
    SearchConfig config;
    config.threads = threadsSetting();
    m.solver = std::make_unique<Search>(kClueFunctionsRule, std::move(words), config);
    m.everything.resize(m.solver->pool().size());
    for (std::size_t i = 0; i < m.everything.size(); ++i) m.everything[i] = static_cast<int>(i);
}

bool sameClues(const std::string& guess, const std::string& secret, const std::string& grey,
               const std::string& green, const std::string& yellow) {
    return getGreyLetters(guess, secret, "", false) == grey &&
           getGreenPattern(guess, secret, "", false) == green && getYellowPattern(guess, secret) == yellow;
}

// Keeps exactly the words whose clues against `guess` are the ones received, and returns
// the number of the list made; `in` may be left empty. Words with one clue code share the
// three strings, so each code is checked once by the clue functions.
std::uint64_t narrowByGuess(std::vector<std::string>& in, std::vector<std::string>& out, Listed& outIndex,
                            const std::string& guess, const std::string& grey, const std::string& green,
                            const std::string& yellow) {
    Memory& m = memory();
    const Search* solver = m.solver.get();
    const auto keyOf = [&](std::uint64_t id) {
        std::string key(reinterpret_cast<const char*>(&id), sizeof(id));
        key.append(guess).append(1, '\0').append(grey).append(1, '\0').append(green).append(1, '\0').append(yellow);
        return key;
    };
    // A list handed back is nearly always the last one narrowed, or, after a game's first
    // guess, the dictionary; when its narrowing is known, it is checked and narrowed at once.
    if (solver != nullptr) {
        const WordPool& pool = solver->pool();
        const std::vector<int>& last = *m.lastOutIndex.index;
        const auto narrowKnown = [&](std::uint64_t id, auto expected) -> std::optional<std::uint64_t> {
            const auto it = m.narrowed.find(keyOf(id));
            if (it == m.narrowed.end() || !narrowKnownInPlace(in, it->second.at, expected, out)) return std::nullopt;
            outIndex = it->second.index;
            return it->second.id;
        };
        std::optional<std::uint64_t> known;
        if (m.hasLastOut && m.lastOut.empty() && in.size() == last.size()) {
            known = narrowKnown(m.lastOutId, [&](std::size_t i) { return pool.letters(last[i]).data(); });
        } else if (!m.packed.empty() && m.dictionary.size() == pool.size() && in.size() == pool.size()) {
            const auto* packed = reinterpret_cast<const unsigned char*>(m.packed.data());
            known = narrowKnown(0, [&](std::size_t i) { return packed + i * kWordLength; });
        }
        if (known) return *known;
    }
    const int g = solver ? solver->pool().indexOf(guess).value_or(-1) : -1;
    // The pool index of every input word: the list a game starts with is the dictionary
    // itself, whose places are its indices; a list handed back is the last one narrowed.
    std::vector<int> looked;
    const std::vector<int>* inIndex = nullptr;
    std::optional<std::uint64_t> inId;
    if (solver != nullptr) {
        if (isLastOut(in)) {
            inIndex = m.lastOutIndex.index.get();
            inId = m.lastOutId;
        } else if (m.dictionary.size() == solver->pool().size() &&
                   (m.packed.empty() ? sameWords(in, m.dictionary) : isPackedList(in, m.packed, m.dictionary.size()))) {
            inIndex = &m.everything;
            inId = 0;
        } else {
            looked.reserve(in.size());
            for (const std::string& word : in) looked.push_back(solver->pool().indexOf(word).value_or(-1));
            inIndex = &looked;
        }
    }
    std::string key;
    if (inId) {
        key = keyOf(*inId);
        if (const auto it = m.narrowed.find(key); it != m.narrowed.end()) {
            out.reserve(it->second.at.size());
            for (const int i : it->second.at) out.push_back(in[static_cast<std::size_t>(i)]);
            outIndex = it->second.index;
            return it->second.id;
        }
    }
    std::array<signed char, kCodeCount> verdict;
    verdict.fill(-1);
    std::vector<ClueCode> codes;
    if (g >= 0 && inIndex != nullptr && std::find(inIndex->begin(), inIndex->end(), -1) == inIndex->end()) {
        solver->codesOf(g, *inIndex, codes);  // every word known: their codes a vector at a time
    }
    std::vector<int> at;
    std::vector<int> index;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const std::string& word = in[i];
        const int s = inIndex != nullptr ? (*inIndex)[i] : -1;
        bool keep = false;
        if (g >= 0 && s >= 0) {
            signed char& v = verdict[!codes.empty() ? codes[i] : solver->code(g, s)];
            if (v < 0) v = sameClues(guess, word, grey, green, yellow) ? 1 : 0;
            keep = v == 1;
        } else {
            keep = sameClues(guess, word, grey, green, yellow);
        }
        if (keep) {
            out.push_back(word);
            index.push_back(s);
            at.push_back(static_cast<int>(i));
        }
    }
    outIndex = describe(std::move(index));
    const std::uint64_t id = m.nextId++;
    if (inId) {
        if (m.narrowedInts + 2 * at.size() > knobs::kNarrowedIndices) {
            m.narrowed.clear();
            m.narrowedInts = 0;
        }
        m.narrowedInts += 2 * at.size();
        m.narrowed.emplace(std::move(key), Memory::Narrowed{std::move(at), outIndex, id});
    }
    return id;
}

}  // namespace

}  // namespace glimra

namespace {

std::string chooseGuess(std::vector<std::string>& dictionaryIn, std::vector<std::string>& dictionaryOut,
                        const std::string& lastGuess, const std::string& greyLetters,
                        const std::string& greenPattern, const std::string& yellowPattern, int triesSoFar,
                        bool silent) {
    using namespace glimra;
    Listed outIndex;       // pool index of each word of dictionaryOut, -1 for none
    bool indexed = false;  // outIndex is filled
    std::uint64_t outId = 0;  // which list dictionaryOut is, when narrowed here
    bool whole = false;       // dictionaryOut is the whole remembered dictionary, in its order
    const bool opening = isOpeningClue(greyLetters, greenPattern, yellowPattern);
    if (opening || lastGuess.empty()) {
        // A game starts here, or a player asks from the real game: the guesses are this list.
        const bool known = !dictionaryIn.empty();
        if (known) adopt(dictionaryIn);  // after which the remembered dictionary is this list
        if (opening) {
            dictionaryOut.swap(dictionaryIn);  // nothing is narrowed; the input is not needed again
            const Memory& m = memory();
            whole = known && m.dictionary.size() == m.solver->pool().size();
        } else {
            const TypedClues clues = parseTypedClues(greyLetters, greenPattern, yellowPattern);
            for (const std::string& word : dictionaryIn) {
                if (fitsTypedClues(word, clues)) dictionaryOut.push_back(word);
            }
        }
    } else {
        outId = narrowByGuess(dictionaryIn, dictionaryOut, outIndex, lastGuess, greyLetters, greenPattern,
                              yellowPattern);
        indexed = true;
    }

    Memory& m = memory();
    // The candidates as solver indices. A list from outside the remembered dictionary
    // becomes the dictionary.
    std::vector<int> setStore;
    const std::vector<int>* set = &setStore;
    if (whole) {
        set = &m.everything;
    } else if (!dictionaryOut.empty()) {
        if (!m.solver) adopt(dictionaryIn);
        const auto lookUp = [&] {
            std::vector<int> index;
            index.reserve(dictionaryOut.size());
            for (const std::string& word : dictionaryOut) index.push_back(m.solver->pool().indexOf(word).value_or(-1));
            outIndex = describe(std::move(index));
        };
        if (!indexed) lookUp();
        if (!outIndex.complete) {
            adopt(dictionaryIn.empty() ? dictionaryOut : dictionaryIn);
            lookUp();
        }
        if (outIndex.ascending) {
            set = outIndex.index.get();
        } else {
            for (int i : *outIndex.index) {
                if (i >= 0) setStore.push_back(i);
            }
            if (!std::is_sorted(setStore.begin(), setStore.end())) std::sort(setStore.begin(), setStore.end());
            setStore.erase(std::unique(setStore.begin(), setStore.end()), setStore.end());
        }
    }
    // The whole dictionary is recognised as such; any other list is kept to be recognised
    // when it comes back.
    if (whole || *outIndex.index == m.everything) {
        forgetLastOut();
    } else {
        keepLastOut(dictionaryOut, outIndex, outId != 0 ? outId : m.nextId++);
    }

    std::string guess;
    Search::Choice choice;
    if (!set->empty()) {
        const bool everything = set->size() == m.everything.size();  // sets are sorted and distinct
        if (everything && m.opening) {
            choice = *m.opening;
        } else {
            choice = m.solver->choose(*set, std::max(0, triesSoFar - 1));  // the guesses made so far
            if (everything) m.opening = choice;
        }
        guess = m.solver->pool().word(choice.guess);
    } else if (!dictionaryOut.empty()) {
        guess = dictionaryOut.front();  // no five-byte word among them to reason with
    }

    if (!silent) {
        if (const std::string notice = m.solver ? m.solver->takeNotice() : ""; !notice.empty()) {
            std::cout << notice << std::endl;
        }
        std::cout << dictionaryOut.size()
                  << (dictionaryOut.size() == 1 ? " candidate remains. " : " candidates remain. ");
        printWords(dictionaryOut, 4);
        if (!guess.empty()) {
            std::ostringstream line;
            line << "Guessing \"" << guess << "\"";
            if (dictionaryOut.size() == 1 && dictionaryOut.front() == guess) {
                line << ", the one candidate left.";
            } else {
                // Averaged over the candidates, a hit counting as none left.
                line << ": about " << std::fixed << std::setprecision(1) << choice.expectedLeft
                     << " candidates expected to remain after it, at most " << choice.worstLeft << ".";
            }
            std::cout << line.str() << std::endl;
        }
    }
    return guess;
}

}  // namespace

std::string nextGuess(std::vector<std::string> dictionaryIn, std::vector<std::string>& dictionaryOut,
                      std::string lastGuess, std::string greyLetters, std::string greenPattern,
                      std::string yellowPattern, int triesSoFar, bool silent) {
    dictionaryOut.clear();
    try {
        return chooseGuess(dictionaryIn, dictionaryOut, lastGuess, greyLetters, greenPattern, yellowPattern,
                           triesSoFar, silent);
    } catch (const std::bad_alloc&) {
        // Everything the search holds is let go; the caller gets no word and goes on.
        glimra::memory() = {};
        std::cerr << "glimra-solver: out of memory: the search could not choose a word" << std::endl;
        return "";
    }
}
