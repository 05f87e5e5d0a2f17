/*
 * Converts UTF-8 bytes to code points and back. The single-character decoder does the checking,
 * and the whole-text overload calls it until the position reaches the end, which works because
 * each call moves at least one byte.
 */
#include "engine/values/utf8.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// The caller must pass a pos inside the text, as the first byte is read without a check.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) {
            // Only the lead byte is given up, so the byte that broke the sequence is read afresh:
            // E2 41 42 gives U+FFFD, A, B.
            ++pos;
            return kReplacementCharacter;
        }
        // For E2 82 AC, cp grows from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes require,
    // so it is refused.
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += length;
    return cp;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so this capacity is enough for the whole loop.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(DecodeUtf8(text, pos));
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
