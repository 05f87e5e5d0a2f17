#include "engine/templates/template_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

template <typename T>
std::optional<T> Read(const std::string& text) {
    T value{};
    if (!ParseTemplateValue(text, value)) return std::nullopt;
    return value;
}

// A template's numbers are read the same on every machine, with blanks around them and a leading
// '+' allowed, and nothing else taken for a number.
TEST(TemplateValues, NumbersAsTemplatesWriteThem) {
    struct Case {
        const char* text;
        std::optional<int> asInt;
        std::optional<double> asDouble;
    };
    const Case cases[] = {
        {"42", 42, 42},
        {" +7\t", 7, 7},
        {"\n-3 ", -3, -3},
        {"1.5", std::nullopt, 1.5},
        {".5", std::nullopt, 0.5},
        {"-1e-3", std::nullopt, -0.001},
        {"2147483648", std::nullopt, 2147483648.0},  // beyond an int, not beyond a double
        {"+-5", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"5e", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"twelve", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read<int>(c.text), c.asInt) << c.text;
        EXPECT_EQ(Read<double>(c.text), c.asDouble) << c.text;
    }
    EXPECT_EQ(Read<int64_t>("9000000000"), 9'000'000'000);
    EXPECT_EQ(Read<float>(" 0.25 "), 0.25f);
}

TEST(TemplateValues, FlagsAndColours) {
    EXPECT_EQ(Read<bool>(" true "), true);
    EXPECT_EQ(Read<bool>("false"), false);
    EXPECT_EQ(Read<bool>("True"), std::nullopt);
    EXPECT_EQ(Read<Color>(" #FF000080 "), Color::Rgba8(0xff, 0, 0, 0x80));
    EXPECT_EQ(Read<Color>("#GG0000"), std::nullopt);
}

}  // namespace
}  // namespace engine
