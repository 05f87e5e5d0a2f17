/*
 * Reports the attributes of a template tree that show hand-written words. Collect visits an
 * element's attributes and then its children, so the faults come in document order, and passes
 * over values that came from a text key. HasWords judges the rest: it decodes the text, drops
 * placeholders and tags, and looks for one letter that is not part of a times sign.
 */
#include "engine/templates/shown_literals.h"

#include <fmt/format.h>

#include "engine/values/utf8.h"

namespace engine {

namespace {

constexpr std::string_view kShownFields[] = {"text", "hint"};

bool IsShownField(std::string_view attribute) {
    // Only the part after the last dot counts: "UiText.text" gives "text", while a name without a
    // dot is compared whole.
    size_t dot = attribute.rfind('.');
    std::string_view field = dot == std::string_view::npos ? attribute : attribute.substr(dot + 1);
    for (std::string_view shown : kShownFields)
        if (field == shown) return true;
    return false;
}

bool IsAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The letters of the scripts the game is written in, and their neighbours; punctuation, arrows,
// stars and the like fall outside.
bool IsLetter(char32_t c) {
    if (c < 0x80) return IsAsciiLetter(c);
    return (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7)       // Latin, not × and ÷
           || (c >= 0x0370 && c <= 0x04FF)                                  // Greek, Cyrillic
           || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)  // Hangul jamo
           || (c >= 0x3040 && c <= 0x30FF)                                  // kana
           || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)  // Han
           || (c >= 0xAC00 && c <= 0xD7A3);                                 // Hangul syllables
}

// The text without `{...}` placeholders and `<...>` tags.
std::u32string WithoutPlaceholdersAndTags(std::string_view text) {
    std::u32string out;
    // The character that ends the stretch being skipped, 0 outside one. Openers inside a stretch
    // are not counted, so "{a<b}c" leaves "c"; a stretch that never closes drops the rest of the
    // text.
    char32_t closing = 0;
    for (char32_t c : DecodeUtf8(text)) {
        if (closing) {
            if (c == closing) closing = 0;
        } else if (c == '{') {
            closing = '}';
        } else if (c == '<') {
            closing = '>';
        } else {
            out += c;
        }
    }
    return out;
}

void Collect(const TemplateElement& element, std::vector<ContentFault>& found) {
    for (const TemplateAttribute& a : element.attributes)
        if (IsShownField(a.name) && !a.fromTextKey && HasWords(a.value))
            found.emplace_back(a.place,
                               fmt::format("the text \"{}\" is written out; give it a text key (@key) "
                                           "so that it follows the player's language",
                                           a.value));
    for (const TemplateElement& child : element.children) Collect(child, found);
}

}  // namespace

bool HasWords(std::string_view text) {
    std::u32string plain = WithoutPlaceholdersAndTags(text);
    for (size_t i = 0; i < plain.size(); ++i) {
        char32_t c = plain[i];
        if (!IsLetter(c)) continue;
        bool timesSign = (c == 'x' || c == 'X') && ((i > 0 && IsAsciiDigit(plain[i - 1])) ||
                                                    (i + 1 < plain.size() && IsAsciiDigit(plain[i + 1])));
        // In "2xp" the x is passed over because of the 2, but the p after it makes this a word;
        // "x2" has no other letter and gives false.
        if (!timesSign) return true;
    }
    return false;
}

std::vector<ContentFault> FindShownLiterals(const TemplateElement& expanded) {
    std::vector<ContentFault> found;
    Collect(expanded, found);
    return found;
}

}  // namespace engine
