// UTF-8 to code points and back, for layout, JSON escapes and UTF-16 counts. Broken input never
// stops a text: each bad byte becomes U+FFFD and decoding goes on with the next byte.
#pragma once
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at text[pos] and advances pos past it (at least one byte).
char32_t DecodeUtf8(std::string_view text, size_t& pos);
std::u32string DecodeUtf8(std::string_view text);
// A surrogate or a value past U+10FFFF is no character and is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
