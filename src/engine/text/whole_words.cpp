/*
 * Splits a spaced word list into buckets keyed by first character, so that a lookup at one
 * character yields just the words that could begin there.
 */
#include "engine/text/whole_words.h"

#include <algorithm>

#include "engine/text/line_breaks.h"
#include "engine/values/utf8.h"

namespace engine {

WholeWords::WholeWords(std::string_view spaced) {
    std::u32string word;
    auto keep = [&] {
        // Also drops the empty word left between two adjacent separators.
        if (word.size() > 1) {
            std::vector<std::u32string>& words = byFirst_[word.front()];
            if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
        }
        word.clear();
    };
    for (size_t at = 0; at < spaced.size();) {
        const char32_t cp = DecodeUtf8(spaced, at);
        if (line_breaks::IsBreakingSpace(cp) || cp == '\n')
            keep();
        else
            word += cp;
    }
    // The last word may have no separator after it.
    keep();
    // The longest first, so that 攻擊力 holds before 攻擊 does.
    for (auto& [first, words] : byFirst_)
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
            // Equal lengths are ordered by code point, so the list's own order doesn't matter.
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
}

std::span<const std::u32string> WholeWords::StartingWith(char32_t first) const {
    const auto found = byFirst_.find(first);
    if (found == byFirst_.end()) return {};
    // Views the stored vector, so it must not outlive this object.
    return found->second;
}

}  // namespace engine
