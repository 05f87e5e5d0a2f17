#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/records/json.h"

using engine::Json;
using engine::JsonError;

namespace {

// The text is refused, and the error points at that line and column.
void ExpectErrorAt(const std::string& text, int line, int column) {
    try {
        Json::Parse(text);
        ADD_FAILURE() << "no error for " << text;
    } catch (const JsonError& e) {
        EXPECT_EQ(e.Line(), line) << text << ": " << e.what();
        EXPECT_EQ(e.Column(), column) << text << ": " << e.what();
    }
}

}  // namespace

TEST(Json, ParsesAndDumpsInDocumentOrder) {
    const char* text =
        R"({"zeta":1,"alpha":[true,false,null],"mid":{"b":"x","a":-2.5},"e":"\u00e9\ud83d\ude00"})";
    Json doc = Json::Parse(text);
    EXPECT_EQ(doc.Dump(), R"({"zeta":1,"alpha":[true,false,null],"mid":{"b":"x","a":-2.5},"e":"é😀"})");
    EXPECT_EQ(doc["mid"]["a"].AsDouble(), -2.5);
    EXPECT_TRUE(doc["missing"]["deeper"].IsNull());
    EXPECT_EQ(doc.FindIgnoreCase("ZETA")->AsInt(), 1);
    EXPECT_EQ(Json::Parse(doc.Dump(2)), doc);
    EXPECT_EQ(Json::Parse("\xEF\xBB\xBF [1] ").size(), 1u);  // a byte-order mark is dropped
}

TEST(Json, KeepsSixtyFourBitIntegersExact) {
    // A packed UTC date: above 2^53, where a double would lose the last digits.
    const int64_t packed = 5249209316289740800;
    Json doc =
        Json::Parse(R"({"date":5249209316289740800,"max":9223372036854775807,"min":-9223372036854775808})");
    EXPECT_EQ(doc["date"].AsInt(), packed);
    EXPECT_EQ(doc["max"].AsInt(), INT64_MAX);
    EXPECT_EQ(doc["min"].AsInt(), INT64_MIN);
    EXPECT_EQ(doc.Dump(),
              R"({"date":5249209316289740800,"max":9223372036854775807,"min":-9223372036854775808})");
    EXPECT_TRUE(Json::Parse("18446744073709551616").type() == Json::Type::Double);
    // Doubles keep a point so that they read back as doubles; floats keep a float's digits.
    EXPECT_EQ(Json(3.0).Dump(), "3.0");
    EXPECT_EQ(Json(0.1f).Dump(), "0.1");
    EXPECT_EQ(Json(std::nan("")).Dump(), "null");
    EXPECT_EQ(Json(1), Json(1.0));
}

TEST(Json, BuildsDocuments) {
    Json doc;
    doc["name"] = "coil";
    doc["list"].Push(1);
    doc["list"].Push("two");
    doc["name"] = "break";  // a reassigned member keeps its place
    EXPECT_EQ(doc.Dump(), R"({"name":"break","list":[1,"two"]})");
    EXPECT_EQ(Json("a\"b\\c\n\x01").Dump(), R"("a\"b\\c\n\u0001")");
    EXPECT_EQ(Json("cut \xea\xb0").Dump(), "\"cut \xef\xbf\xbd\xef\xbf\xbd\"");  // half a character
    EXPECT_THROW(doc["name"].AsInt(), JsonError);
    EXPECT_THROW(doc["name"]["x"], JsonError);
}

// Every ASCII character alone, first, last and between plain runs: only the quote, the backslash
// and the control characters are escaped, the named ones by their names.
TEST(Json, WritesEachCharacterAsItIsOrAsItsEscape) {
    auto escaped = [](char c) -> std::string {
        switch (c) {
            case '"':
                return "\\\"";
            case '\\':
                return "\\\\";
            case '\n':
                return "\\n";
            case '\r':
                return "\\r";
            case '\t':
                return "\\t";
            case '\b':
                return "\\b";
            case '\f':
                return "\\f";
        }
        if (static_cast<unsigned char>(c) >= 0x20) return std::string(1, c);
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
        return code;
    };
    for (int value = 0; value < 0x80; ++value) {
        const char c = static_cast<char>(value);
        const std::string one(1, c), e = escaped(c);
        EXPECT_EQ(Json(one).Dump(), "\"" + e + "\"") << value;
        EXPECT_EQ(Json(one + "plain run" + one + one + "é" + one).Dump(),
                  "\"" + e + "plain run" + e + e + "é" + e + "\"")
            << value;
    }
    EXPECT_EQ(Json("").Dump(), "\"\"");
}

TEST(Json, ErrorsNameTheLineAndColumn) {
    struct Case {
        const char* text;
        int line, column;
    };
    Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7},  // a missing colon
        {"[1, 2,]", 1, 7},
        {"{\"a\": tru}", 1, 7},
        {"\"open", 1, 1},
        {"[01]", 1, 2},
        {"{} x", 1, 4},
        {"", 1, 1},
        {"\"é\" x", 1, 5},  // columns count characters, not bytes
    };
    for (const Case& c : cases) ExpectErrorAt(c.text, c.line, c.column);
    EXPECT_THROW(Json::Parse(std::string(Json::kMaxDepth + 2, '[') + std::string(Json::kMaxDepth + 2, ']')),
                 JsonError);
}

TEST(Json, ReadsEscapesInTexts) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* text;
        std::string value;
    };
    const Case cases[] = {
        {R"("a\/b\tc\"\\\n\r\b\f")", "a/b\tc\"\\\n\r\b\f"},
        {R"("\u0041\u00e9\u20ac")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\uD83D\uDE00!")", "\xF0\x9F\x98\x80!"},       // a pair is one character
        {R"("\ud83dx")", replacement + "x"},               // a high half alone
        {R"("\ud83d\u0041")", replacement + "A"},          // a high half before another escape
        {R"("\ude00\ud83d")", replacement + replacement},  // a low half first
    };
    for (const Case& c : cases) EXPECT_EQ(Json::Parse(c.text).AsString(), c.value) << c.text;

    struct Broken {
        const char* text;
        int column;
    };
    const Broken broken[] = {
        {R"(["ab\q"])", 5},         // an unknown escape, at its backslash
        {R"(["\u12G4"])", 5},       // a digit that is none
        {R"(["\ud83d\u12"])", 11},  // a low half cut short
        {"[\"ab\\", 2},             // cut off after the backslash: the text's opening quote
        {"[\"a\x01\"]", 4},         // a control character
    };
    for (const Broken& b : broken) ExpectErrorAt(b.text, 1, b.column);
}
