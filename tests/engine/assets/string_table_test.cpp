/*
 * Checks the table of texts in several languages: what a good file yields, which fault a malformed
 * line gives, and how keys from several files come together. Parser tests go through one helper
 * that returns the faults and can fill a table for inspection. The folder test reads its files
 * through Assets instead, and the last test calls the placeholder scanner on its own. Faults are
 * matched by file, line and message.
 */
#include "engine/assets/string_table.h"

#include <gtest/gtest.h>

#include "asset_fixture.h"
#include "engine/assets/assets.h"

using engine::ContentFault;
using engine::StringTable;

namespace {

// Without a table the texts go into a local one that is thrown away, for tests that look at faults
// only. The fixed file name is what the expected messages begin with.
std::vector<ContentFault> ParseFaults(std::string_view text, StringTable* table = nullptr) {
    StringTable local;
    std::vector<ContentFault> faults;
    (table ? *table : local).Parse(text, "text/test.txt", faults);
    return faults;
}

// Puts many accepted oddities into one input: a byte order mark, mixed CRLF and LF line ends, a
// comment, a blank line, padding and escapes. Placeholders may change order between languages, and
// {arg1:F1} agrees with {0:F1} because the arg form counts from 1.
constexpr std::string_view kGood =
    "\xEF\xBB\xBF# Texts of the retry popup.\r\n"
    "[network_retry]\r\n"
    "en: Retry ({0}/{1})\r\n"
    "ko: 다시 시도 ({0}/{1})\n"
    "ja: 再試行 ({0}/{1})\n"
    "zh-TW: 重試 ({1}/{0})\n"
    "\n"
    "[compact_thousands]\n"
    "  en:   {0:F1}K   \n"
    "  ko: {arg1:F1}K\n"
    "  ja: {0:F1}K {{not a placeholder}}\n"
    "  zh-TW: \"  {0:F1}K  \"\n"
    "[blank_on_purpose]\n"
    "en: \"\"\nko: \"\"\nja: \"\"\nzh-TW: Line one\\nLine \\\"two\\\" \\\\ done\n";

}  // namespace

TEST(StringTable, ReadsEveryLanguageOfEveryKey) {
    StringTable table;
    EXPECT_TRUE(ParseFaults(kGood, &table).empty());
    // Keys keep the order of the file; sorted, blank_on_purpose would come first.
    EXPECT_EQ(table.Keys(),
              (std::vector<std::string>{"network_retry", "compact_thousands", "blank_on_purpose"}));
    EXPECT_EQ(*table.Find("network_retry", "ko"), "다시 시도 ({0}/{1})");
    EXPECT_EQ(*table.Find("network_retry", "zh-TW"), "重試 ({1}/{0})");
    EXPECT_EQ(*table.Find("compact_thousands", "en"), "{0:F1}K");
    // Quotes keep the outer spaces that are trimmed from the unquoted en text.
    EXPECT_EQ(*table.Find("compact_thousands", "zh-TW"), "  {0:F1}K  ");
    // A text written as "" is found and empty, unlike a missing one, for which Find gives nothing.
    EXPECT_EQ(*table.Find("blank_on_purpose", "en"), "");
    EXPECT_EQ(*table.Find("blank_on_purpose", "zh-TW"), "Line one\nLine \"two\" \\ done");
    // An entry's line is that of its [key] header, here 2 because a comment comes first.
    EXPECT_EQ(table.FindEntry("network_retry")->line, 2);
    EXPECT_FALSE(table.Find("network_retry", "fr"));
    EXPECT_FALSE(table.Find("absent", "en"));
}

TEST(StringTable, ReportsEachFaultWithItsLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const std::string all = "en: A\nko: A\nja: A\nzh-TW: A\n";
    const Case cases[] = {
        {"[k]\nen: A\nko: A\n", 1, "has no text for ja, zh-TW"},
        {"[k]\nen: {0} of {1}\nko: {0}\nja: {1} {0}\nzh-TW: {0}{1}\n", 3,
         "ko text of \"k\" uses {0}, but the en text uses {0}, {1}"},
        {"[k]\nen: A\nko: A\nja: A\nzh-TW: {0}\n", 5, "uses {0}, but the en text uses no placeholders"},
        {"[k]\nen: {0\nko: A\nja: A\nzh-TW: A\n", 2, "never closed"},
        {"[k]\nen: A }\nko: A\nja: A\nzh-TW: A\n", 2, "a lone \"}\""},
        {"[k]\nen: {name}\nko: A\nja: A\nzh-TW: A\n", 2, "\"{name}\" is not a placeholder"},
        {"[k]\nfr: A\n", 2, "unknown language \"fr\""},
        {"en: A\n", 1, "before the first \"[key]\""},
        {"[k]\nen: A\nen: B\n", 3, "a second en text for \"k\" (the first is at line 2)"},
        {"[k]\nen:\n", 2, "is empty; write \"\""},
        {"[k]\nen: bad \\q escape\n", 2, "unknown escape \"\\q\""},
        {"[k\n", 1, "must end with \"]\""},
        {"[two words]\n", 1, "is not a key"},
        {"just some words\n", 1, "expected \"[key]\""},
        {"[k]\nen: caf\xC3\n", 2, "not valid UTF-8"},
        {"[k]\nen: A\nko: slash \xC0\xAF overlong\n", 3, "not valid UTF-8"},
        {"[k]\nen: A\nko: A\nja: half \xED\xA0\x80 pair\n", 4, "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        std::vector<ContentFault> faults = ParseFaults(c.text);
        ASSERT_FALSE(faults.empty()) << c.text;
        // A short input can raise other faults too, such as languages left without a text, so the
        // wanted one may stand anywhere in the list.
        bool found = false;
        for (const ContentFault& f : faults)
            found |= f.line == c.line && f.message.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.text << "\nfirst fault: " << faults[0].ToString();
        EXPECT_EQ(faults[0].file, "text/test.txt");
    }
    EXPECT_TRUE(ParseFaults("[k]\n" + all).empty());
}

TEST(StringTable, OneBadLineCostsOneTextNotTheFile) {
    StringTable table;
    auto faults =
        ParseFaults("[first]\nen: A\nko: A\nja: A\nzh-TW: A\n[second]\nen: B\nko: B\nja: B\n", &table);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].ToString(), "text/test.txt:6: the key \"second\" has no text for zh-TW");
    EXPECT_EQ(*table.Find("first", "zh-TW"), "A");
    EXPECT_EQ(*table.Find("second", "ja"), "B");
    EXPECT_FALSE(table.Find("second", "zh-TW"));
}

TEST(StringTable, LoadsAFolderAndNamesBothPlacesOfAKeyGivenTwice) {
    AssetFolder folder;
    const std::string texts = "en: A\nko: A\nja: A\nzh-TW: A\n";
    folder.Write("text/core.txt", "# core\n[ui_confirm]\n" + texts);
    folder.Write("text/server/server.txt", "[network_retry]\n" + texts + "\n[ui_confirm]\n" + texts);
    // Has another extension, so its key must add neither a fault nor an entry to the counts below.
    folder.Write("text/readme.md", "[ignored]\n");
    engine::Assets assets(folder.Path());
    StringTable table;
    auto faults = table.LoadFolder(assets, "text");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].ToString(),
              "text/server/server.txt:7: the key \"ui_confirm\" is already defined at text/core.txt:2");
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_TRUE(table.Contains("network_retry"));

    StringTable empty;
    EXPECT_TRUE(empty.LoadFolder(assets, "nowhere").empty());
    EXPECT_EQ(empty.Size(), 0u);
}

TEST(StringTable, ScansPlaceholdersAsTheFormatterReadsThem) {
    struct Case {
        const char* text;
        std::vector<int> indices;
        bool fault;
    };
    // Indices come out sorted and without repeats, so "{1} and {0} and {1}" gives 0, 1. The arg
    // form counts from 1: arg7 is index 6, and arg0 is a fault.
    const Case cases[] = {
        {"plain", {}, false},
        {"{1} and {0} and {1}", {0, 1}, false},
        {"{0:N0} {1,5} {2,-3:F2}", {0, 1, 2}, false},
        {"{arg1} {arg7}", {0, 6}, false},
        {"{{0}} literal", {}, false},
        {"{}", {}, true},
        {"{arg0}", {}, true},
        {"{-1}", {}, true},
        {"{0{1}}", {}, true},
    };
    for (const Case& c : cases) {
        auto scan = engine::ScanPlaceholders(c.text);
        EXPECT_EQ(!scan.fault.empty(), c.fault) << c.text << ": " << scan.fault;
        // Indices count only when the scan has no fault; the empty lists in the fault cases claim
        // nothing.
        if (!c.fault) EXPECT_EQ(scan.indices, c.indices) << c.text;
    }
}
