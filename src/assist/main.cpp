// glimra-assist: recommends each word to play in a game of the real game played elsewhere.
// Reads its options, the dictionary, then one line at a time from standard input.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assist/bookCache.h"
#include "assist/bookFiles.h"
#include "assist/input.h"
#include "assist/session.h"
#include "assist/tiers.h"
#include "assist/weights.h"
#include "harness/constants.h"
#include "harness/dictionary.h"
#include "harness/environment.h"
#include "harness/output.h"
#include "harness/readFile.h"
#include "text/language.h"
#include "version.h"

namespace {

const char* const kUsage =
    "Usage: glimra-assist [--language CODE] [--dictionary FILE] [--tiers FILE,...] [--weights FILE] [--hard] "
    "[--memory MB] [--threads N] [--book FILE] [--make-book FILE] [--verbose] [--help] [--version]\n";

const char* const kOptions =
    "Recommends the word to play next in the five-letter word game, from the clues so far.\n"
    "  --language CODE    the game in that language (es, de, uk, pt-BR, ...): its words and its\n"
    "                     rules for typed words; --language help lists them (default: en)\n"
    "  --dictionary FILE  the one word list (default: dictionary.txt here, else the installed one,\n"
    "                     with the tier files beside it)\n"
    "  --tiers FILE,...   word lists, most common words first, every one played from the first\n"
    "                     try, the earlier ones likelier (also --tiers FILE FILE ...)\n"
    "  --weights FILE     how likely each word is: a word and a number a line (counts, say);\n"
    "                     a word not in it takes the least weight of its list's words there\n"
    "  --hard             hard mode: every word played keeps the greens and holds the yellows\n"
    "  --memory MB        memory for the words, the search's tables and its cache\n"
    "  --threads N        threads for the search (0, the default: every core)\n"
    "  --book FILE        the opening book (default: book-assist.txt or book-assist-hard.txt beside\n"
    "                     the dictionary, book-assist-tiers.txt with its tiers in normal mode),\n"
    "                     used when it was made for these words and mode\n"
    "  --make-book FILE   make the opening book of the dictionary and mode, write it and end\n"
    "  --verbose          say when a word was chosen by a rougher measure to save time or memory\n"
    "  --help             this text\n"
    "  --version          the program's version\n";

// Ends the program when standard output could not be written: one line on standard
// error and status 1. Called after every flush.
void exitOnWriteError() {
    if (std::cout.good()) return;
    std::exit(glimra::finishOutput("glimra-assist", 0));
}

void write(const std::string& text) {
    std::cout << text << std::flush;
    exitOnWriteError();
}

[[noreturn]] void badUsage(const std::string& problem) {
    std::cerr << "glimra-assist: " << problem << "\n" << kUsage;
    std::exit(2);
}

[[noreturn]] void badDictionary(const std::string& file, const std::string& reason) {
    std::cerr << "glimra-assist: " << file << ": " << reason << std::endl;
    std::exit(2);
}

// Writes `text` to standard output and ends the program, as --help and --version do.
[[noreturn]] void answerAndExit(const std::string& text) {
    std::cout << text;
    std::cout.flush();
    exitOnWriteError();
    std::exit(0);
}

// For the options that stand alone: --hard=yes is bad usage.
void takesNoValue(const std::string& option, const std::optional<std::string>& value) {
    if (value) badUsage(option + " takes no value");
}

std::optional<long long> number(std::string_view text, long long least, long long most) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < least || value > most) return std::nullopt;
    return value;
}

// The whole number `text` from `least` to `most`; otherwise bad usage, saying what the
// option `needs`.
long long numberOption(const std::string& text, long long least, long long most, const std::string& needs) {
    const std::optional<long long> value = number(text, least, most);
    if (!value) badUsage(needs + ", not \"" + text + "\"");
    return *value;
}

struct Options {
    std::string language;            // --language, "" when not given
    std::string dictionary;          // "" when not given
    bool oneList = false;            // --dictionary: no tiers
    std::vector<std::string> tiers;  // --tiers
    std::string book;                // --book, "" when not given
    std::string makeBook;            // --make-book, "" when not given
    std::string weights;             // --weights, "" when not given
    glimra::AssistOptions assist;
};

// The files of --tiers: its value split at commas, then the arguments after it up to the
// next option.
void takeTiers(const std::string& value, int argc, char** argv, int& i, std::vector<std::string>& files) {
    std::string_view rest = value;
    for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1)) {
        files.emplace_back(rest.substr(0, comma));
    }
    files.emplace_back(rest);
    while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) files.emplace_back(argv[++i]);
    for (const std::string& file : files) {
        if (file.empty()) badUsage("--tiers needs file names");
    }
}

Options parseOptions(int argc, char** argv) {
    Options options;
    options.assist.threads = glimra::threadsSetting();  // --threads overrides it
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> value;
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const auto takeValue = [&]() -> std::string {
            if (value) return *value;
            if (i + 1 >= argc) badUsage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help") {
            takesNoValue(arg, value);
            answerAndExit(std::string(kUsage) + kOptions + "\n" + glimra::assistHelpText());
        } else if (arg == "--version") {
            takesNoValue(arg, value);
            answerAndExit("glimra-assist " GLIMRA_VERSION "\n");
        } else if (arg == "--hard") {
            takesNoValue(arg, value);
            options.assist.hard = true;
        } else if (arg == "--verbose") {
            takesNoValue(arg, value);
            options.assist.verbose = true;
        } else if (arg == "--language") {
            options.language = takeValue();
            if (options.language.empty()) badUsage("--language needs a code, or help");
        } else if (arg == "--dictionary") {
            options.dictionary = takeValue();
            if (options.dictionary.empty()) badUsage("--dictionary needs a file name");
            options.oneList = true;
        } else if (arg == "--book" || arg == "--make-book") {
            (arg == "--book" ? options.book : options.makeBook) = takeValue();
            if ((arg == "--book" ? options.book : options.makeBook).empty()) badUsage(arg + " needs a file name");
        } else if (arg == "--weights") {
            options.weights = takeValue();
            if (options.weights.empty()) badUsage("--weights needs a file name");
        } else if (arg == "--tiers") {
            takeTiers(takeValue(), argc, argv, i, options.tiers);
        } else if (arg == "--memory") {
            const long long mb =
                numberOption(takeValue(), 1, 1LL << 30, "--memory needs a whole number of megabytes from 1");
            options.assist.memoryBudget = static_cast<std::size_t>(mb) << 20;
        } else if (arg == "--threads") {
            options.assist.threads = static_cast<int>(
                numberOption(takeValue(), 0, 4096, "--threads needs a whole number from 0 to 4096"));
        } else {
            badUsage("unknown option " + arg);
        }
    }
    return options;
}

// A weights file larger than this is refused: a weight a line for every word of the
// largest list the assistant reads.
constexpr std::size_t kWeightsByteLimit = std::size_t{64} << 20;

// A file of the program's data (the dictionary, the languages): `name` in the working
// directory when it is there, else the copy installed with the program, found from the
// program's own path (bin/ -> share/glimra/), else under the prefix it was built for. When
// none is there, the path the error names is the first one looked for.
std::string dataFile(const std::filesystem::path& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(name, error)) return name.string();
    std::vector<fs::path> installed;
    if (const fs::path exe = fs::read_symlink("/proc/self/exe", error); !error) {
        installed.push_back((exe.parent_path() / GLIMRA_DATA_FROM_BIN / name).lexically_normal());
    }
    installed.push_back(fs::path(GLIMRA_INSTALL_DATA) / name);
    for (const fs::path& path : installed) {
        if (fs::exists(path, error)) return path.string();
    }
    return name.string();
}

// Without --dictionary: dictionary.txt, with the tier files beside it.
std::string defaultDictionary() { return dataFile(glimra::kDictionaryFile); }

// The language of code `code`, read from languages/CODE.txt, or bad usage.
std::shared_ptr<const glimra::Language> loadLanguage(const std::string& code) {
    const bool plainCode = std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
    const std::string file = dataFile(std::filesystem::path("languages") / (code + ".txt"));
    std::string text;
    std::string why;
    if (!plainCode || !glimra::readWholeFile(file, std::size_t{1} << 20, "a language file", text, why)) {
        badUsage("no language \"" + code + "\" (--language help lists them)");
    }
    std::optional<glimra::Language> language = glimra::parseLanguage(text, why);
    if (!language) badDictionary(file, why);
    return std::make_shared<const glimra::Language>(std::move(*language));
}

// --language help: every language there is, one a line, its code first.
[[noreturn]] void listLanguages() {
    namespace fs = std::filesystem;
    const fs::path folder = dataFile("languages");
    std::vector<std::string> lines;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".txt") continue;
        std::string text;
        std::string why;
        if (!glimra::readWholeFile(entry.path().string(), std::size_t{1} << 20, "a language file", text, why)) continue;
        if (const std::optional<glimra::Language> language = glimra::parseLanguage(text, why)) {
            const bool sameName = language->name == language->englishName;
            lines.push_back(language->code + "  " + language->name +
                            (sameName ? "" : " (" + language->englishName + ")") + "\n");
        }
    }
    if (lines.empty()) {
        std::cerr << "glimra-assist: no languages in " << folder.string() << std::endl;
        std::exit(2);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line;
    answerAndExit(out);
}

// The word list of a language: the shipped dictionary for English, else
// languages/CODE/dictionary.txt.
std::string languageDictionary(const glimra::Language& language) {
    if (language.code == "en") return defaultDictionary();
    return dataFile(std::filesystem::path("languages") / language.code / glimra::kDictionaryFile);
}

// The dictionary's words as the session takes them. A directory is named as such; a file
// that is not a regular file, cannot be opened or read to its end, or is larger than the
// limit, gets one line of explanation and exit status 2. A plain file known to be too large
// is refused unread.
std::vector<std::string> loadDictionary(const std::string& file, std::size_t& leftOut,
                                        const glimra::Language* language) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(file, error)) badDictionary(file, "is a directory");
    if (const std::uintmax_t size = fs::is_regular_file(file, error) ? fs::file_size(file, error) : 0;
        !error && size > glimra::kDictionaryByteLimit) {
        DictionaryRead refused;
        refused.end = DictionaryRead::End::tooLarge;
        badDictionary(file, dictionaryProblem(refused));
    }
    DictionaryRead read = readDictionaryFile(file, glimra::kLongestEntry);
    if (read.end != DictionaryRead::End::complete) badDictionary(file, dictionaryProblem(read));
    std::size_t notWords = 0;
    std::vector<std::string> words = glimra::sessionWords(std::move(read.words), &notWords, language);
    if (words.empty() && notWords > 0) badDictionary(file, "holds no word of five letters (the words are read as UTF-8)");
    if (words.empty()) badDictionary(file, "holds no five-letter word");
    leftOut += notWords;
    return words;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing here writes through C's stdio: the streams keep buffers of their own, so that
    // a line is read a buffer at a time rather than a character at a time.
    std::ios::sync_with_stdio(false);
    glimra::watchOutput();
    Options options = parseOptions(argc, argv);
    if (options.oneList && !options.tiers.empty()) badUsage("--dictionary and --tiers do not go together");
    if (options.language == "help") listLanguages();
    if (!options.language.empty()) options.assist.language = loadLanguage(options.language);
    const glimra::Language* language = options.assist.language.get();
    std::vector<std::string> files = options.tiers;
    if (files.empty()) {
        const bool english = language == nullptr || language->code == "en";
        files = {options.oneList ? options.dictionary : language ? languageDictionary(*language) : defaultDictionary()};
        if (!options.oneList && english) {
            for (std::string& tier : glimra::tierFilesBeside(files.front())) files.push_back(std::move(tier));
        }
    }
    std::vector<std::vector<std::string>> lists;
    lists.reserve(files.size());
    glimra::AssistOptions assist = options.assist;
    for (const std::string& file : files) lists.push_back(loadDictionary(file, assist.leftOut, language));
    assist.colour = isatty(1) != 0;
    assist.source = files.front();
    std::string problem;
    glimra::Tiers tiers(std::move(lists));
    if (!options.weights.empty()) {
        std::string text;
        std::string why;
        glimra::OwnWeights own;
        if (!glimra::readWholeFile(options.weights, kWeightsByteLimit, "a weights file", text, why) ||
            !(why = glimra::parseWeights(text, language, own)).empty()) {
            badDictionary(options.weights, why);
        }
        assist.weights = glimra::sessionWeights(tiers, &own);
    } else {
        assist.weights = glimra::defaultWeights(tiers, assist.hard);
    }
    if (!options.makeBook.empty()) {
        write(glimra::makeAssistBook(options.makeBook, tiers.words(), assist, problem));
        if (!problem.empty()) badDictionary("--make-book", problem);
        return glimra::finishOutput("glimra-assist", 0);
    }
    const bool named = !options.book.empty();
    assist.book = glimra::loadAssistBook(named ? options.book : glimra::defaultAssistBook(files.front(), assist.hard,
                                                                           tiers.count() > 1 && !assist.weights.empty()),
                                         named, tiers.words(), assist, problem);
    if (!problem.empty()) badDictionary("--book", problem);
    try {
        glimra::Alphabet letters;
        if (const std::string why = glimra::alphabetProblem(tiers, letters); !why.empty()) badDictionary(files.front(), why);
        if (const std::string why = glimra::memoryProblem(tiers, assist); !why.empty()) {
            std::cerr << "glimra-assist: " << why << " (--memory)" << std::endl;
            return 2;
        }
        // One list with no book of its own beside it: the book kept in the cache, or made
        // there while the first game is played.
        std::optional<glimra::CachedBook> cache;
        if (!named && tiers.count() == 1 && glimra::bookCacheSetting() &&
            (!assist.book || assist.book->key != glimra::assistBookKey(tiers.words(), assist))) {
            cache.emplace(tiers.words(), assist);
            assist.book = cache->found();
        }
        glimra::AssistSession session(std::move(tiers), assist);
        write(session.start());
        if (named && !session.bookTaken()) {
            std::cerr << "glimra-assist: " << options.book
                      << ": made for another word list, mode or search; the book is not used" << std::endl;
        }
        bool told = false;  // that the book from the cache is used
        const auto tellCacheBook = [&] {
            if (cache && !told && session.bookTaken()) {
                std::cerr << "glimra-assist: opening book from the cache: " << cache->file() << std::endl;
                told = true;
            }
        };
        tellCacheBook();
        if (cache) cache->startMaking();
        std::string line;
        for (glimra::LineRead read; !session.finished() &&
                                    (read = glimra::readLine(std::cin, line, glimra::kLongestLine)) != glimra::LineRead::End;) {
            if (cache) {
                if (std::shared_ptr<const glimra::Book> made = cache->made()) session.takeBookNextGame(std::move(made));
            }
            write(read == glimra::LineRead::TooLong ? glimra::lineTooLongError() : session.handle(line));
            tellCacheBook();
        }
        // A making not done is let go of at once: its threads end with the program.
        if (cache && cache->abandon()) std::_Exit(glimra::finishOutput("glimra-assist", 0));
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        std::cerr << "glimra-assist: out of memory" << std::endl;
        return glimra::finishOutput("glimra-assist", 1);
    }
    return glimra::finishOutput("glimra-assist", 0);
}
