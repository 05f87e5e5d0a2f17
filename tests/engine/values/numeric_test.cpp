#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/values/numeric.h"
#include "engine/values/ordered_map.h"
#include "engine/values/stable_sort.h"
#include "engine/values/utf16.h"
#include "engine/values/utf8.h"

using namespace engine;

TEST(Numeric, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    for (Case c : {Case{0.5f, 0},
                   {1.5f, 2},
                   {2.5f, 2},
                   {3.5f, 4},
                   {-2.5f, -2},
                   {-3.5f, -4},
                   {2.4999f, 2},
                   {2.5001f, 3}})
        EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(RoundHalfEven(4.5), 4.0);
}

TEST(Numeric, FloatToIntIsDefinedForEveryInput) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(SaturatingCast<int32_t>(kNaN), 0);
    EXPECT_EQ(SaturatingCast<int32_t>(kInf), INT32_MAX);
    EXPECT_EQ(SaturatingCast<int32_t>(-kInf), INT32_MIN);
    EXPECT_EQ(SaturatingCast<int32_t>(3e9f), INT32_MAX);
    EXPECT_EQ(SaturatingCast<int32_t>(2147483520.f), 2147483520);  // the largest float below 2^31
    EXPECT_EQ(SaturatingCast<int32_t>(-1.9f), -1);
    EXPECT_EQ(SaturatingCast<uint8_t>(-5.0), 0);
    EXPECT_EQ(SaturatingCast<int64_t>(1e300), INT64_MAX);
    EXPECT_EQ(RoundToInt(kNaN), 0);
}

TEST(Numeric, SaturatingAndWrappingIntegers) {
    EXPECT_EQ(SaturatingAdd(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(SaturatingAdd(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(SaturatingSub(INT32_MIN, 1), INT32_MIN);
    EXPECT_EQ(SaturatingMul(int64_t{1} << 62, int64_t{-4}), INT64_MIN);
    EXPECT_EQ(SaturatingNegate(INT32_MIN), INT32_MAX);
    EXPECT_EQ(SaturatingAbs(INT32_MIN), INT32_MAX);
    EXPECT_EQ(WrappingAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(SaturatingAdd(40, 2), 42);
}

TEST(OrderedMap, KeepsInsertionOrderThroughUpdatesAndErases) {
    OrderedMap<std::string, int> m;
    m["gold"] = 1;
    m["gem"] = 2;
    m["stamina"] = 3;
    m.InsertOrAssign("gold", 10);  // a repeated key keeps its place
    EXPECT_FALSE(m.TryAdd("gem", 99));
    EXPECT_TRUE(m.Erase("gem"));
    m["ticket"] = 4;
    std::vector<std::pair<std::string, int>> seen(m.begin(), m.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"gold", 10}, {"stamina", 3}, {"ticket", 4}}));
    EXPECT_EQ(*m.Find("ticket"), 4);  // the index survived the erase
    EXPECT_EQ(m.Find("gem"), nullptr);
    EXPECT_EQ(m.GetOr("gem", -1), -1);
    EXPECT_THROW(m.at("gem"), std::out_of_range);
}

// Small maps walk their entries and large ones keep an index: a map that grows past the change and
// shrinks back answers as a plain list of pairs in insertion order would.
TEST(OrderedMap, AnswersAlikeSmallAndLargeThroughGrowingErasingAndClearing) {
    OrderedMap<std::string, int, StringHash, std::equal_to<>> m;
    std::vector<std::pair<std::string, int>> reference;
    auto check = [&](int step) {
        const std::vector<std::pair<std::string, int>> entries(m.begin(), m.end());
        ASSERT_EQ(entries, reference) << step;
        for (int k = 0; k < 24; ++k) {
            const std::string key = "k" + std::to_string(k);
            auto it = std::find_if(reference.begin(), reference.end(),
                                   [&](const auto& p) { return p.first == key; });
            const int* found = m.Find(std::string_view(key));
            ASSERT_EQ(found != nullptr, it != reference.end()) << step << " " << key;
            if (found) ASSERT_EQ(*found, it->second) << step << " " << key;
            ASSERT_EQ(m.Contains(key), found != nullptr);
        }
    };
    uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int step = 0; step < 600; ++step) {
        const std::string key = "k" + std::to_string(next() % 24);
        const uint32_t op = next() % 10;
        if (step == 300) {
            m.Clear();
            reference.clear();
        } else if (op < 6) {
            m.InsertOrAssign(key, step);
            auto it = std::find_if(reference.begin(), reference.end(),
                                   [&](const auto& p) { return p.first == key; });
            if (it != reference.end())
                it->second = step;
            else
                reference.emplace_back(key, step);
        } else {
            const bool had = std::erase_if(reference, [&](const auto& p) { return p.first == key; }) > 0;
            ASSERT_EQ(m.Erase(key), had) << step;
        }
        check(step);
    }
}

TEST(OrderedMap, TransparentKeysAndSets) {
    OrderedMap<std::string, int, StringHash, std::equal_to<>> m{{"a", 1}, {"b", 2}};
    std::string_view key = "b";
    EXPECT_EQ(*m.Find(key), 2);
    OrderedSet<int> s{3, 1, 3, 2};
    EXPECT_EQ(s.Items(), (std::vector<int>{3, 1, 2}));
    s.Erase(3);
    s.Add(3);
    EXPECT_EQ(s.Items(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(s.Contains(2));
}

TEST(StableSort, EqualKeysKeepTheirOrder) {
    struct Row {
        int grade;
        char id;
    };
    std::vector<Row> rows{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {3, 'e'}};
    StableSortByDescending(rows, &Row::grade);
    std::string order;
    for (const Row& r : rows) order += r.id;
    EXPECT_EQ(order, "eacbd");
}

TEST(Utf16, CountsUnitsAndCutsBetweenCharacters) {
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("\xea\xb0\x80"), 1u);      // a Hangul syllable
    EXPECT_EQ(Utf16Length("\xf0\x9f\x98\x80"), 2u);  // an emoji: a surrogate pair
    EXPECT_EQ(Utf16Length("\xff\xfe"), 2u);          // malformed bytes count one each
    EXPECT_EQ(Utf16Length("\xf0\x9f\x98"), 3u);      // a cut-off sequence
    const std::string emojiThenC = std::string("ab\xf0\x9f\x98\x80") + "c";
    EXPECT_EQ(Utf16Prefix(emojiThenC, 3), "ab");
    EXPECT_EQ(Utf16Prefix(emojiThenC, 4), "ab\xf0\x9f\x98\x80");
    EXPECT_TRUE(IsValidUtf8("\xea\xb0\x80 ok"));
    EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80"));  // a surrogate written in UTF-8
    EXPECT_EQ(ValidUtf8(std::string("a\xf0\x9f\x98") + "b"),
              "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
              "b");
}

// Runs of ASCII are stepped over a word at a time: every sequence, right or wrong, at every place
// within and across a word's bounds is judged as a character-by-character reading judges it.
TEST(Utf16, ValidUtf8IsJudgedAtEveryPlaceAsCharacterByCharacter) {
    const auto byCharacter = [](std::string_view text) {
        for (size_t i = 0; i < text.size();) {
            const size_t from = i;
            if (DecodeUtf8(text, i) == kReplacementCharacter && i - from == 1) return false;
        }
        return true;
    };
    const std::string sequences[] = {"\xea\xb0\x80",
                                     "\xf0\x9f\x98\x80",
                                     "\xc3\xa9",
                                     "\xef\xbf\xbd",
                                     "\xed\xa0\x80",
                                     "\xf0\x9f\x98",
                                     "\x80",
                                     "\xff",
                                     "\xc0\xaf",
                                     "\x7f",
                                     std::string(1, '\0')};
    int judgedFalse = 0;
    for (const std::string& sequence : sequences)
        for (size_t before = 0; before <= 17; ++before)
            for (size_t after : {0, 1, 7, 8, 9}) {
                const std::string text = std::string(before, 'a') + sequence + std::string(after, 'b');
                EXPECT_EQ(IsValidUtf8(text), byCharacter(text)) << before << " " << after;
                judgedFalse += !byCharacter(text);
            }
    EXPECT_GT(judgedFalse, 0) << "the fixture holds malformed sequences";
}

TEST(StableSort, MatchesAReferenceOnLongInputs) {
    // Long enough for several merge passes; the reference is a sort on (key, original position).
    std::vector<std::pair<int, int>> items;
    uint32_t seed = 12345;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        items.push_back({static_cast<int>(seed >> 28), i});
    }
    auto reference = items;
    std::sort(reference.begin(), reference.end());
    StableSortBy(items, &std::pair<int, int>::first);
    EXPECT_EQ(items, reference);
}
