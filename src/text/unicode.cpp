// NFC by the standard's algorithm over the generated tables, each looked up by binary
// search; Hangul syllables decompose and compose by arithmetic, as the standard defines
// them, and have no rows.
#include "text/unicode.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "text/unicodeTables.h"

namespace glimra {

namespace {

using unicode::CaseRun;
using unicode::ClassRange;
using unicode::Composition;
using unicode::Decomposition;
using unicode::Range;

// Below these nothing decomposes, has a combining class other than 0 or fails NFC's
// quick check (the tests check every code point against the standard's own test data).
constexpr char32_t firstDecomposable = 0xC0;
constexpr char32_t firstCombining = 0x300;

constexpr char32_t hangulBase = 0xAC00;
constexpr char32_t leadingBase = 0x1100;
constexpr char32_t vowelBase = 0x1161;
constexpr char32_t trailingBase = 0x11A7;  // one below the first trailing consonant
constexpr char32_t leadingCount = 19;
constexpr char32_t vowelCount = 21;
constexpr char32_t trailingCount = 28;  // with "none"
constexpr char32_t syllablesPerLeading = vowelCount * trailingCount;
constexpr char32_t syllableCount = leadingCount * syllablesPerLeading;

template <class Row>
const Row* rangeHolding(std::span<const Row> ranges, char32_t c) {
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                        [](char32_t value, const Row& row) { return value < row.first; });
    if (after == ranges.begin()) return nullptr;
    const Row& row = *(after - 1);
    return c <= row.last ? &row : nullptr;
}

std::uint8_t combiningClass(char32_t c) {
    if (c < firstCombining) return 0;
    const ClassRange* row = rangeHolding(unicode::combiningClasses, c);
    return row != nullptr ? row->combiningClass : 0;
}

char32_t mapped(std::span<const CaseRun> runs, char32_t c) {
    const CaseRun* run = rangeHolding(runs, c);
    if (run == nullptr || (c - run->first) % run->step != 0) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->delta);
}

// True when the quick check proves `text` to be in NFC: marks in canonical order and no
// code point that may change under composition.
bool quickCheckedNfc(std::u32string_view text) {
    std::uint8_t last = 0;
    for (const char32_t c : text) {
        if (c < firstCombining) {
            last = 0;
            continue;
        }
        const std::uint8_t current = combiningClass(c);
        if (current != 0 && last > current) return false;
        if (rangeHolding(unicode::nfcQuickCheck, c) != nullptr) return false;
        last = current;
    }
    return true;
}

void decompose(char32_t c, std::u32string& out) {
    if (c < firstDecomposable) {
        out.push_back(c);
        return;
    }
    if (c >= hangulBase && c - hangulBase < syllableCount) {
        const char32_t index = c - hangulBase;
        out.push_back(leadingBase + index / syllablesPerLeading);
        out.push_back(vowelBase + (index % syllablesPerLeading) / trailingCount);
        if (index % trailingCount != 0) out.push_back(trailingBase + index % trailingCount);
        return;
    }
    const auto table = unicode::decompositions;
    const auto it = std::lower_bound(table.begin(), table.end(), c,
                                     [](const Decomposition& row, char32_t value) { return row.from < value; });
    if (it == table.end() || it->from != c) {
        out.push_back(c);
        return;
    }
    decompose(it->first, out);
    if (it->second != 0) decompose(it->second, out);
}

// Each run of non-starters sorted by combining class, stably: an insertion sort, as the
// runs are a few marks long.
void orderCanonically(std::u32string& text) {
    for (std::size_t i = 1; i < text.size(); ++i) {
        const std::uint8_t current = combiningClass(text[i]);
        if (current == 0) continue;
        std::size_t j = i;
        while (j > 0 && combiningClass(text[j - 1]) > current) {
            std::swap(text[j - 1], text[j]);
            --j;
        }
    }
}

// The primary composite of the pair, or 0 if there is none.
char32_t composite(char32_t first, char32_t second) {
    if (first >= leadingBase && first < leadingBase + leadingCount && second >= vowelBase &&
        second < vowelBase + vowelCount) {
        return hangulBase + ((first - leadingBase) * vowelCount + (second - vowelBase)) * trailingCount;
    }
    if (first >= hangulBase && first - hangulBase < syllableCount && (first - hangulBase) % trailingCount == 0 &&
        second > trailingBase && second < trailingBase + trailingCount) {
        return first + (second - trailingBase);
    }
    const auto table = unicode::compositions;
    const auto it = std::lower_bound(table.begin(), table.end(), std::pair{first, second},
                                     [](const Composition& row, const std::pair<char32_t, char32_t>& pair) {
                                         return row.first < pair.first ||
                                                (row.first == pair.first && row.second < pair.second);
                                     });
    return it != table.end() && it->first == first && it->second == second ? it->composite : 0;
}

// Canonical composition in place: each code point joins the last starter unless something
// between blocks it (a code point of the same or a higher class, or, for a starter, any).
void compose(std::u32string& text) {
    constexpr std::size_t none = std::u32string::npos;
    std::size_t starter = none;  // where the last starter was written
    std::uint8_t lastClass = 0;  // of the last code point written
    std::size_t written = 0;
    for (const char32_t c : text) {
        const std::uint8_t current = combiningClass(c);
        if (starter != none && (lastClass < current || lastClass == 0)) {
            const char32_t joined = composite(text[starter], c);
            if (joined != 0) {
                text[starter] = joined;
                continue;
            }
        }
        if (current == 0) starter = written;
        lastClass = current;
        text[written++] = c;
    }
    text.resize(written);
}

}  // namespace

std::u32string toNfc(std::u32string_view text) {
    if (quickCheckedNfc(text)) return std::u32string(text);
    std::u32string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char32_t c : text) decompose(c, out);
    orderCanonically(out);
    compose(out);
    return out;
}

char32_t simpleLowercase(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return mapped(unicode::lowercase, c);
}

char32_t simpleUppercase(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    return mapped(unicode::uppercase, c);
}

bool isLetter(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return rangeHolding(unicode::letters, c) != nullptr;
}

bool isMark(char32_t c) { return c >= firstCombining && rangeHolding(unicode::marks, c) != nullptr; }

}  // namespace glimra
