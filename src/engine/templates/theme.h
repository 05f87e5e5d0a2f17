// The one theme: named values (colours, sizes, spacing) written `$name` in any attribute, and
// named styles, sets of attributes that an element takes with `style="name"`. A style named after a
// tag is that tag's default look. Loaded from the theme's markup files.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/templates/template_element.h"

namespace engine {

class Theme {
public:
    struct Style {
        std::string name;
        std::string forTag;  // empty: any tag
        std::string extends;
        std::vector<TemplateAttribute> attributes;  // with those of the styles it extends, base first
        SourcePlace place;
    };

    // Adds the values and styles of one theme file. Call Finish once all files are in.
    void Load(std::string_view text, const std::string& file, TemplateErrors& errors);
    // Flattens `extends` chains; reports unknown bases and loops.
    void Finish(TemplateErrors& errors);

    const Style* FindStyle(std::string_view name) const;
    const std::string* FindValue(std::string_view name) const;
    // Replaces every `$name` in the text by its theme value (values may name other values).
    // Unknown names are reported at `place` and left as they stand.
    std::string Substitute(std::string_view text, const SourcePlace& place, TemplateErrors& errors) const;

    bool Empty() const { return values_.empty() && styles_.empty(); }

private:
    struct NamedValue {
        std::string value;
        SourcePlace place;
    };
    void LoadValue(const TemplateElement& entry, const std::string& name, TemplateErrors& errors);
    void LoadStyle(const TemplateElement& entry, const std::string& name, TemplateErrors& errors);
    std::string SubstituteDepth(std::string_view text, const SourcePlace& place, TemplateErrors& errors,
                                int depth) const;

    std::map<std::string, NamedValue, std::less<>> values_;
    std::map<std::string, Style, std::less<>> styles_;
};

}  // namespace engine
