#include "engine/render/svg_text.h"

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

bool RepeatsAnAttribute(pugi::xml_node root) {
    for (pugi::xml_attribute attribute : root.attributes())
        for (pugi::xml_attribute later = attribute.next_attribute(); later; later = later.next_attribute())
            if (std::strcmp(attribute.name(), later.name()) == 0) return true;
    for (pugi::xml_node child : root.children())
        if (child.type() == pugi::node_element && RepeatsAnAttribute(child)) return true;
    return false;
}

std::string SvgText(const pugi::xml_document& doc, size_t reserve) {
    struct Into : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override {
            text.append(static_cast<const char*>(data), size);
        }
    } into;
    into.text.reserve(reserve);
    doc.save(into, "", pugi::format_raw | pugi::format_no_declaration);
    return std::move(into.text);
}

}  // namespace engine
