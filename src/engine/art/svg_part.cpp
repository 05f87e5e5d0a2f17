/*
 * Turns SVG text into an SvgPart in a fixed order: parse, check the root and its viewBox, collect
 * the ids, look up the url(#id) references among them, gather the data-* attributes, rename, then
 * print the root's children as the body. The first step that fails ends the read with its reason
 * and no part. The recursive helpers work on the children of the node they are given, so the
 * root's own id and references are neither collected, checked nor renamed. CheckSvg runs the same
 * read and drops the part, so both accept the same texts.
 */
#include "engine/art/svg_part.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kDataPrefix = "data-";

// Every "url(#name)" in an attribute value, in order.
std::vector<std::string> UrlReferences(std::string_view value) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = value.find("url(#", at)) != std::string_view::npos) {
        size_t start = at + 5, end = value.find(')', start);
        // An unclosed reference ends the scan: "url(#a) url(#b" yields only "a".
        if (end == std::string_view::npos) break;
        out.emplace_back(value.substr(start, end - start));
        at = end;
    }
    return out;
}

void CollectIds(const pugi::xml_node& node, std::set<std::string>& ids) {
    for (pugi::xml_node child : node.children()) {
        if (auto id = child.attribute("id")) ids.insert(id.value());
        CollectIds(child, ids);
    }
}

// The first reference that names no id of the document, or empty.
std::string FindDanglingReference(const pugi::xml_node& root, const std::set<std::string>& ids) {
    for (pugi::xml_node child : root.children()) {
        for (pugi::xml_attribute attr : child.attributes())
            for (const std::string& ref : UrlReferences(attr.value()))
                if (!ids.contains(ref)) return ref;
        // Depth first: an element's own attributes are checked before its children, so the
        // reference reported is the first in document order.
        std::string inner = FindDanglingReference(child, ids);
        if (!inner.empty()) return inner;
    }
    return {};
}

// A pugi node is a handle, so passing it by value still edits the caller's document. Ids and
// references must get the same prefix in one walk, or the references would point at the old names.
void PrefixIds(pugi::xml_node node, std::string_view prefix) {
    for (pugi::xml_node child : node.children()) {
        for (pugi::xml_attribute attr : child.attributes()) {
            std::string_view name = attr.name();
            std::string value = attr.value();
            if (name == "id") {
                attr.set_value((std::string(prefix) + value).c_str());
                continue;
            }
            std::string renamed;
            size_t from = 0, at;
            while ((at = value.find("url(#", from)) != std::string::npos) {
                // With prefix "p-", "url(#g) x" is copied up to and including "#", then "p-" is
                // added, and `from` stands at "g) x", which is appended after the loop.
                renamed += value.substr(from, at + 5 - from);
                renamed += prefix;
                from = at + 5;
            }
            // `from` is still 0 when no reference was found, and the attribute is then left
            // untouched.
            if (from > 0) attr.set_value((renamed + value.substr(from)).c_str());
        }
        PrefixIds(child, prefix);
    }
}

// Numbers are split at white space and may each carry one trailing comma, so "0, 0, 24, 24" reads
// like "0 0 24 24". Fewer than four numbers, or a width or height that is not above zero, is
// refused.
bool ParseViewBox(std::string_view text, SvgPart& part) {
    std::istringstream in{std::string(text)};
    std::string token;
    float values[4];
    for (float& v : values) {
        if (!(in >> token)) return false;
        if (!token.empty() && token.back() == ',') token.pop_back();
        try {
            // std::stof throws both for text that is no number and for one out of a float's range;
            // either makes the viewBox unusable.
            v = std::stof(token);
        } catch (...) {
            return false;
        }
    }
    part.minX = values[0], part.minY = values[1], part.width = values[2], part.height = values[3];
    return part.width > 0 && part.height > 0;
}

std::string Describe(const pugi::xml_parse_result& result, std::string_view text) {
    int line = 1;
    for (ptrdiff_t i = 0; i < result.offset && i < static_cast<ptrdiff_t>(text.size()); ++i)
        if (text[i] == '\n') ++line;
    return fmt::format("line {}: {}", line, result.description());
}

}  // namespace

std::optional<SvgPart> ReadSvgPart(std::string_view text, std::string_view idPrefix, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<SvgPart> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return fail(Describe(parsed, text));
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "svg") return fail("the root element is not <svg>");
    SvgPart part;
    if (!ParseViewBox(root.attribute("viewBox").value(), part)) return fail("the root has no usable viewBox");
    std::set<std::string> ids;
    CollectIds(root, ids);
    // Must run before PrefixIds, since `ids` holds the names as the text wrote them.
    std::string dangling = FindDanglingReference(root, ids);
    if (!dangling.empty()) return fail(fmt::format("url(#{}) names no element", dangling));
    for (pugi::xml_attribute attr : root.attributes()) {
        std::string_view name = attr.name();
        if (name.starts_with(kDataPrefix))
            part.data[std::string(name.substr(kDataPrefix.size()))] = attr.value();
    }
    if (!idPrefix.empty()) PrefixIds(root, idPrefix);
    std::ostringstream body;
    // Only the children are printed: what is kept of the root itself is its viewBox and data-*
    // values, in their own fields.
    for (pugi::xml_node child : root.children())
        child.print(body, "", pugi::format_raw | pugi::format_no_declaration);
    part.body = body.str();
    return part;
}

std::string CheckSvg(std::string_view text) {
    std::string error;
    return ReadSvgPart(text, "", &error) ? std::string() : error;
}

}  // namespace engine
