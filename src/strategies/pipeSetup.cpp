/*
 * Packs a list of words into one string that fits in an environment variable, unpacks such a
 * string again, and splits NAME=VALUE words into pairs.
 */
#include "strategies/pipeSetup.h"

namespace glimra::pipe {

std::string encodeCommand(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += word;
        // Ends every word, the last included, so empty words survive: {"a", ""} gives two
        // separators and decodes to the same two words.
        text += kSeparator;
    }
    return text;
}

std::vector<std::string> decodeCommand(std::string_view text) {
    std::vector<std::string> words;
    // Text after the last separator is not returned.
    for (std::size_t end = text.find(kSeparator); end != std::string_view::npos; end = text.find(kSeparator)) {
        words.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return words;
}

std::vector<std::pair<std::string, std::string>> optionValues(const std::vector<std::string>& words) {
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(words.size());
    for (const std::string& word : words) {
        const std::size_t equals = word.find('=');
        // Without '=' the whole word becomes the name, with an empty value.
        values.emplace_back(word.substr(0, equals), equals == std::string::npos ? "" : word.substr(equals + 1));
    }
    return values;
}

}  // namespace glimra::pipe
