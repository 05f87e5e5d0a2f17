// One element of a template as written: its tag, attributes and children, each remembering the
// file and line it came from. Parsed from markup; expanded and built by the template library.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/templates/template_error.h"

namespace engine {

struct TemplateAttribute {
    std::string name;
    std::string value;
    SourcePlace place;
    // Set by the expansion when the value is the text of an `@key`, not written out as it stands.
    bool fromTextKey = false;
};

// Everything an element holds but its children. The expansion hands an element on a level down
// as this and reads the children where they are written, so a field added here is kept by it.
struct TemplateElementHead {
    std::string tag;
    std::vector<TemplateAttribute> attributes;
    SourcePlace place;

    const TemplateAttribute* Find(std::string_view name) const;
    // Sets or replaces an attribute.
    void Set(TemplateAttribute attribute);
    bool Remove(std::string_view name);
};

struct TemplateElement : TemplateElementHead {
    std::vector<TemplateElement> children;

    TemplateElement() = default;
    // The element without its children.
    explicit TemplateElement(const TemplateElementHead& head) : TemplateElementHead(head) {}
};

// Parses markup text into its root element. `file` names it in errors. Nothing on a parse error,
// which goes to `errors` with the line where the parser stopped.
std::unique_ptr<TemplateElement> ParseTemplateMarkup(std::string_view text, const std::string& file,
                                                     TemplateErrors& errors);
// Whether the markup parses to a root element, with the fault ParseTemplateMarkup would report when
// not; builds no elements.
bool CheckTemplateMarkup(std::string_view text, const std::string& file, TemplateErrors& errors);

}  // namespace engine
