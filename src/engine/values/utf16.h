// Text lengths as players' input limits and the server count them: in UTF-16 code units, where a
// character beyond the basic plane (most emoji) counts two. Bytes that are not valid UTF-8 count
// one unit each, as the replacement character that they would become; ValidUtf8 makes that
// replacement, so that a text cut in the middle of a character cannot spoil a document.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

size_t Utf16Length(std::string_view utf8);
// The longest prefix whose UTF-16 length is at most maxUnits, never splitting a character.
std::string_view Utf16Prefix(std::string_view utf8, size_t maxUnits);
bool IsValidUtf8(std::string_view text);
// The text with every malformed byte replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace engine
