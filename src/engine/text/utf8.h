// Decoding of UTF-8 into code points for layout. Broken input never stops a text: each bad
// byte becomes U+FFFD and decoding goes on with the next byte.
#pragma once
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at text[pos] and advances pos past it (at least one byte).
char32_t DecodeUtf8(std::string_view text, size_t& pos);
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
