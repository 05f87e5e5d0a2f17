/*
 * Cuts a script's text into lines and each line into words. ParseScript numbers the lines and
 * hands each to SplitWords, stopping at the first that leaves a quote open.
 */
#include "driver/script.h"

#include <fmt/format.h>

#include <utility>

namespace driver {

namespace {

// Splits one line; false when a quote is left open.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
    // Quotes join whatever touches them: say "a b"c#d # x gives the two words say and a bc#d.
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            // Setting inWord here makes "" an empty word instead of nothing.
            quoted = inWord = true;
        } else if (c == '#' && !inWord) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return !quoted;
}

}  // namespace

std::vector<ScriptLine> ParseScript(std::string_view text, std::string* error) {
    std::vector<ScriptLine> lines;
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines are dropped, so the numbers match the text as written.
        ++number;
        ScriptLine parsed{number, std::string(line), {}};
        if (!SplitWords(line, parsed.words)) {
            *error = fmt::format("line {}: a quote is not closed: {}", number, line);
            return {};
        }
        if (!parsed.words.empty()) lines.push_back(std::move(parsed));
    }
    return lines;
}

}  // namespace driver
