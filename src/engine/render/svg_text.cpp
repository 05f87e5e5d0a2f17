#include "engine/render/svg_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

std::optional<float> RasteriserNumber(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    double sign = 1;
    if (p < end && (*p == '+' || *p == '-')) sign = *p++ == '-' ? -1 : 1;
    auto digits = [&](long long& value) {
        const char* from = p;
        auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc() || next == from) return -1;
        p = next;
        return static_cast<int>(next - from);
    };
    double value = 0;
    long long whole = 0, fraction = 0;
    const bool hasWhole = p < end && std::isdigit(static_cast<unsigned char>(*p)) && digits(whole) > 0;
    if (hasWhole) value = static_cast<double>(whole);
    bool hasFraction = false;
    if (p < end && *p == '.') {
        ++p;
        if (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
            const int count = digits(fraction);
            if (count < 0) return std::nullopt;
            value += static_cast<double>(fraction) / std::pow(10.0, count);
            hasFraction = true;
        }
    }
    if (!hasWhole && !hasFraction) return std::nullopt;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        long exponent = 0;
        auto [next, ec] = std::from_chars(p + (p < end && *p == '+'), end, exponent);
        if (ec != std::errc()) return std::nullopt;
        p = next;
        value *= std::pow(10.0, static_cast<double>(exponent));
    }
    if (p != end) return std::nullopt;
    return static_cast<float>(value * sign);
}

namespace {
bool RepeatsAnAttributePairwise(pugi::xml_node element) {
    for (pugi::xml_attribute attribute : element.attributes())
        for (pugi::xml_attribute later = attribute.next_attribute(); later; later = later.next_attribute())
            if (std::strcmp(attribute.name(), later.name()) == 0) return true;
    return false;
}
}  // namespace

bool RepeatsAnAttribute(pugi::xml_node element) {
    // Each name read once, of an element's few: every step along its attributes is a call.
    std::array<const char*, 16> names;
    size_t count = 0;
    for (pugi::xml_attribute attribute : element.attributes()) {
        if (count == names.size()) return RepeatsAnAttributePairwise(element);
        names[count++] = attribute.name();
    }
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (names[i][0] == names[j][0] && std::strcmp(names[i], names[j]) == 0) return true;
    return false;
}

void KeepOnlyTheLast(pugi::xml_node element, const char* name) {
    pugi::xml_attribute last;
    for (pugi::xml_attribute attribute : element.attributes())
        if (std::strcmp(attribute.name(), name) == 0) last = attribute;
    for (pugi::xml_attribute first = element.attribute(name); first != last; first = element.attribute(name))
        element.remove_attribute(first);
}

namespace {
bool AnAttributeHoldsAClosingBracket(pugi::xml_node node) {
    for (pugi::xml_attribute attribute : node.attributes())
        if (std::strchr(attribute.value(), '>')) return true;
    for (pugi::xml_node child : node.children())
        if (AnAttributeHoldsAClosingBracket(child)) return true;
    return false;
}

// The written text copied through, a piece of markup at a time.
struct MarkupCopy {
    std::string_view text;
    size_t at = 0;
    std::string out;

    // Through the first `end`, or to the end of the text.
    void Through(std::string_view end) {
        const size_t found = text.find(end, at);
        const size_t to = found == std::string_view::npos ? text.size() : found + end.size();
        out.append(text.substr(at, to - at));
        at = to;
    }

    // A document type, whose own declarations in brackets and quotes hold '>' of their own.
    void DocumentType() {
        int depth = 0;
        char quote = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            out += c;
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                ++at;
                break;
            }
        }
    }

    // A tag, each '>' inside one of its quoted values written as "&gt;".
    void TagWithClosingBracketsInValuesEscaped() {
        bool quoted = false;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '"') quoted = !quoted;
            if (c == '>' && quoted) {
                out += "&gt;";
                continue;
            }
            out += c;
            if (c == '>') {
                ++at;
                break;
            }
        }
    }
};

// The written text with each '>' inside a tag's quoted value as "&gt;". The writer leaves it as it
// stands, as XML allows, but the rasteriser ends a tag at its first '>', quoted or not, and drew
// the element cut short there. The writer quotes every value in double quotes and writes a double
// quote inside one as "&quot;"; text, comments, sections and declarations are copied as they are.
std::string WithClosingBracketsInValuesEscaped(std::string_view text) {
    MarkupCopy copy{text};
    copy.out.reserve(text.size() + 16);
    while (copy.at < text.size()) {
        const size_t tag = std::min(text.find('<', copy.at), text.size());
        copy.out.append(text.substr(copy.at, tag - copy.at));
        copy.at = tag;
        const std::string_view rest = text.substr(copy.at);
        if (rest.empty()) break;
        if (rest.starts_with("<!--")) {
            copy.Through("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            copy.Through("]]>");
        } else if (rest.starts_with("<?")) {
            copy.Through("?>");
        } else if (rest.starts_with("<!")) {
            copy.DocumentType();
        } else {
            copy.TagWithClosingBracketsInValuesEscaped();
        }
    }
    return std::move(copy.out);
}
}  // namespace

std::string SvgText(const pugi::xml_document& doc, size_t reserve) {
    struct Into : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override {
            text.append(static_cast<const char*>(data), size);
        }
    } into;
    into.text.reserve(reserve);
    doc.save(into, "", pugi::format_raw | pugi::format_no_declaration);
    if (AnAttributeHoldsAClosingBracket(doc)) return WithClosingBracketsInValuesEscaped(into.text);
    return std::move(into.text);
}

}  // namespace engine
