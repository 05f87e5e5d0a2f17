/*
 * Reads template markup with pugixml and copies it into elements that own their text, so the tree
 * outlives the parsed document. Parsing first builds a table of line breaks, because pugixml
 * reports byte offsets while errors and places need line numbers. A failed parse goes through the
 * same root check whether elements were wanted or only a verdict, so both report it alike. The
 * attribute helpers search in order and hold to one entry per name when setting.
 */
#include "engine/templates/template_element.h"

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>

namespace engine {

const TemplateAttribute* TemplateElementHead::Find(std::string_view name) const {
    for (const TemplateAttribute& a : attributes)
        if (a.name == name) return &a;
    return nullptr;
}

// A replaced attribute keeps its position and a new one goes last. Either that or Remove can make
// a pointer from an earlier Find stale, so look it up again afterwards.
void TemplateElementHead::Set(TemplateAttribute attribute) {
    for (TemplateAttribute& a : attributes) {
        if (a.name == attribute.name) {
            a = std::move(attribute);
            return;
        }
    }
    attributes.push_back(std::move(attribute));
}

bool TemplateElementHead::Remove(std::string_view name) {
    auto it =
        std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.name == name; });
    if (it == attributes.end()) return false;
    attributes.erase(it);
    return true;
}

namespace {

// Maps byte offsets in the text to 1-based line numbers.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') breaks_.push_back(i);
    }
    int LineAt(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        auto it = std::lower_bound(breaks_.begin(), breaks_.end(), static_cast<size_t>(offset));
        return static_cast<int>(it - breaks_.begin()) + 1;
    }

private:
    std::vector<size_t> breaks_;
};

void Convert(const pugi::xml_node& node, std::string_view file, const LineIndex& lines,
             TemplateElement& out) {
    out.tag = node.name();
    out.place = {file, lines.LineAt(node.offset_debug())};
    // Sized once: the library keeps every template's elements for the life of the game.
    out.attributes.reserve(std::distance(node.attributes_begin(), node.attributes_end()));
    // Attributes take their element's line, even when the tag is spread over several.
    for (const pugi::xml_attribute& a : node.attributes())
        out.attributes.push_back({a.name(), a.value(), out.place});
    out.children.reserve(std::count_if(node.begin(), node.end(), [](const pugi::xml_node& child) {
        return child.type() == pugi::node_element;
    }));
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        Convert(child, file, lines, out.children.emplace_back());
    }
}

}  // namespace

namespace {

// The markup's root element, or none with the fault in `errors`.
pugi::xml_node RootOf(const pugi::xml_document& doc, const pugi::xml_parse_result& result,
                      const LineIndex& lines, const std::string& file, TemplateErrors& errors) {
    if (!result) {
        errors.push_back({{file, lines.LineAt(result.offset)},
                          std::string("cannot read the markup: ") + result.description()});
        return {};
    }
    pugi::xml_node root = doc.document_element();
    if (!root) errors.push_back({{file, 1}, "the file holds no element"});
    return root;
}

}  // namespace

std::unique_ptr<TemplateElement> ParseTemplateMarkup(std::string_view text, const std::string& file,
                                                     TemplateErrors& errors) {
    pugi::xml_document doc;
    LineIndex lines(text);
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    pugi::xml_node root = RootOf(doc, result, lines, file, errors);
    if (!root) return nullptr;
    auto element = std::make_unique<TemplateElement>();
    // The nodes are handles into `doc`, so the copying has to finish before this function returns.
    Convert(root, KeptFileName(file), lines, *element);
    return element;
}

bool CheckTemplateMarkup(std::string_view text, const std::string& file, TemplateErrors& errors) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (result && doc.document_element()) return true;
    // The line table is built only on failure; markup that parses skips that pass over the text.
    RootOf(doc, result, LineIndex(text), file, errors);
    return false;
}

}  // namespace engine
