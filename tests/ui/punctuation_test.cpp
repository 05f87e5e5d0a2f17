// The Chinese and Japanese texts punctuate as their own writing does, alike on every screen.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/values/utf8.h"

namespace cb::testing {
namespace {

// Kana, ideographs and the full-width forms and marks.
bool IsWideLetter(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The first mark of `marks` that the text writes in its narrow Latin form after a wide letter, or
// before one ("+{0}%;每次", "VIP:免廣告": the clause it opens is the language's own), outside a
// placeholder's braces and a tag's angle brackets, with the letter before it; nothing when none
// is. A bare placeholder ("{0}", no format) counts as a wide letter: in these texts it stands for
// a name, written in the language's own letters ("{0}: コンボカード" read "ヒーロー: "), but not
// before another placeholder, where the mark parts the numbers of a clock.
std::string NarrowMarkAfterAWideLetter(std::string_view text, std::u32string_view marks) {
    const std::u32string letters = engine::DecodeUtf8(text);
    int braces = 0, tags = 0;
    bool afterName = false;
    for (size_t i = 0; i < letters.size(); ++i) {
        const char32_t c = letters[i];
        const bool closesName = c == '}' && braces == 1 && i >= 2 && letters[i - 2] == '{' &&
                                letters[i - 1] >= '0' && letters[i - 1] <= '9';
        braces += c == '{' ? 1 : c == '}' ? -1 : 0;
        tags += c == '<' ? 1 : c == '>' ? -1 : 0;
        const bool wideBefore = afterName || (i > 0 && IsWideLetter(letters[i - 1]));
        const bool wideAfter = i + 1 < letters.size() && IsWideLetter(letters[i + 1]);
        afterName = closesName;
        if (braces > 0 || tags > 0 || i == 0 || marks.find(c) == std::u32string_view::npos) continue;
        if (!wideBefore && !wideAfter) continue;
        // Between two placeholders ("{0}:{1}:{2}") a mark parts numbers, as a clock's does.
        if (wideBefore && !IsWideLetter(letters[i - 1]) && i + 1 < letters.size() && letters[i + 1] == '{')
            continue;
        std::string found;
        engine::AppendUtf8(found, letters[i - 1]);
        engine::AppendUtf8(found, c);
        return found;
    }
    return {};
}

// A Chinese text writes ，！？：； beside its characters and a Japanese one ！？：, as most of the
// texts did: the others wrote the narrow Latin marks ("速度快,寶箱", "ます!頭が"), which read
// as typed in haste beside the full-width ones of the next screen. Japanese joins two clauses with
// 、 and has no semicolon ("開始時から配置; " read as a Latin text's).
TEST(ShippedTexts, ChineseAndJapaneseWriteTheirFullWidthMarksAfterTheirLetters) {
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    for (auto [language, marks] : {std::pair{"zh-TW", U",!?:;"}, {"ja", U"!?:;"}})
        for (const std::string& key : texts.Keys())
            if (const std::string* text = texts.Find(key, language))
                EXPECT_EQ(NarrowMarkAfterAWideLetter(*text, marks), "")
                    << key << " " << language << ": " << *text;
}

}  // namespace
}  // namespace cb::testing
