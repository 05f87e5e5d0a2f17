// Numbers and letters as text, the same on every machine: parsing and printing never consult the
// process locale, and case folding is the invariant one for ASCII (other letters compare exactly).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Surrounding blanks are allowed, and a leading '+'. Nothing for any other text or an overflow.
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<uint64_t> ParseUInt64(std::string_view text);
// Also "1e5", ".5", "Infinity", "-Infinity" and "NaN"; no hexadecimal.
std::optional<double> ParseDouble(std::string_view text);

// The shortest text that reads back to the same value, in the C++ library's form: "0.1" for 0.1f,
// "1e+20" for 1e20.
std::string ShortestText(double v);
std::string ShortestText(float v);

char AsciiLower(char c);
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
// Without the spaces, tabs, line ends, form feeds and vertical tabs at either end.
std::string_view TrimBlanks(std::string_view text);
// Empty, or nothing but those blanks.
bool IsBlank(std::string_view text);
// For an address: letters, digits, "-._~" and the characters of `keep` as they are, every other
// byte as %XX.
std::string PercentEncode(std::string_view text, std::string_view keep = {});

}  // namespace engine
