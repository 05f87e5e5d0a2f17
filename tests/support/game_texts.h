// The game's own texts, all four languages of every key, read from the packed text files as the
// game reads them, and the numbered placeholders a text writes.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"

namespace cb::testing {

inline engine::StringTable GameTexts() {
    engine::StringTable table;
    EXPECT_TRUE(table.LoadFolder(*engine::Assets::Current(), "text").empty());
    return table;
}

// The n of every "{n}" in a text, "{0:F1}" and the like included.
inline std::set<int> NumberedPlaceholders(std::string_view text) {
    std::set<int> found;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        size_t end = open + 1;
        int number = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            number = number * 10 + (text[end++] - '0');
        if (end > open + 1 && end < text.size() && (text[end] == '}' || text[end] == ':'))
            found.insert(number);
    }
    return found;
}

}  // namespace cb::testing
