#include "engine/values/utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8, BrokenBytesBecomeReplacementCharactersAndDecodingGoesOn) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    const Case cases[] = {
        {"a\xC3\xA9z", U"a\u00E9z"},
        {"\xF0\x9F\x90\x8D", U"\U0001F40D"},
        {"a\xFFz", U"a\uFFFDz"},
        {"\xC3", U"\uFFFD"},                      // cut short at the end
        {"\xE2\x82z", U"\uFFFD\uFFFDz"},          // cut short before a letter
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded);
    std::string round;
    for (char32_t cp : std::u32string(U"a\u00E9\u4E2D\U0001F40D")) AppendUtf8(round, cp);
    EXPECT_EQ(DecodeUtf8(round), U"a\u00E9\u4E2D\U0001F40D");
}

TEST(Utf8, WhatIsNoCharacterIsWrittenAsTheReplacement) {
    for (char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        std::string out;
        AppendUtf8(out, cp);
        EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << static_cast<uint32_t>(cp);
    }
}

}  // namespace
}  // namespace engine
