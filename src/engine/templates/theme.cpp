/*
 * Collects named values and styles from theme markup and answers lookups while templates expand.
 * Load stores entries as written, Finish then folds each style's bases into it, and Substitute
 * replaces `$name` in a text with the theme's value. Finish has to follow the last Load before
 * styles are used, whereas values need no such step because they are resolved at each
 * substitution. Problems are added to the caller's error list with their place, and loading goes
 * on with the next entry.
 */
#include "engine/templates/theme.h"

#include <fmt/format.h>

#include <cctype>
#include <set>

namespace engine {

namespace {
// Deep enough for any sane chain of values naming values, shallow enough to stop a loop.
constexpr int kMaxValueDepth = 8;

bool IsNameChar(char c) {
    // isalnum is undefined for negative values, which a plain char can hold for UTF-8 bytes, hence
    // the cast. A dot belongs to the name, so "$gap.small" asks for "gap.small".
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

TemplateError AlreadyDefined(std::string_view what, const std::string& name, const SourcePlace& place,
                             const SourcePlace& first) {
    return {place, fmt::format("{} '{}' is already defined at {}:{}", what, name, first.file, first.line)};
}
}  // namespace

void Theme::Load(std::string_view text, const std::string& file, TemplateErrors& errors) {
    auto root = ParseTemplateMarkup(text, file, errors);
    if (!root) return;
    if (root->tag != "Theme") {
        errors.push_back({root->place, fmt::format("a theme file starts with <Theme>, not <{}>", root->tag)});
        return;
    }
    // A faulty entry is reported and passed over, so one run shows the faults of the whole file.
    for (const TemplateElement& entry : root->children) {
        const TemplateAttribute* name = entry.Find("name");
        if (!name || name->value.empty())
            errors.push_back({entry.place, fmt::format("<{}> needs a name", entry.tag)});
        else if (entry.tag == "Value")
            LoadValue(entry, name->value, errors);
        else if (entry.tag == "Style")
            LoadStyle(entry, name->value, errors);
        else
            errors.push_back(
                {entry.place, fmt::format("a theme holds <Value> and <Style>, not <{}>", entry.tag)});
    }
}

void Theme::LoadValue(const TemplateElement& entry, const std::string& name, TemplateErrors& errors) {
    const TemplateAttribute* value = entry.Find("value");
    if (!value) {
        errors.push_back({entry.place, fmt::format("value '{}' needs value=\"...\"", name)});
        return;
    }
    // Stored with any `$` in it unresolved, so a value may name one that is defined later. emplace
    // leaves an existing entry alone: the first definition stays, and its place goes into the
    // message.
    auto [it, added] = values_.emplace(name, NamedValue{value->value, entry.place});
    if (!added) errors.push_back(AlreadyDefined("value", name, entry.place, it->second.place));
}

void Theme::LoadStyle(const TemplateElement& entry, const std::string& name, TemplateErrors& errors) {
    Style style;
    style.name = name;
    style.place = entry.place;
    for (const TemplateAttribute& a : entry.attributes) {
        if (a.name == "name") continue;
        if (a.name == "for")
            style.forTag = a.value;
        else if (a.name == "extends")
            style.extends = a.value;
        else
            style.attributes.push_back(a);
    }
    auto [it, added] = styles_.emplace(style.name, style);
    if (!added) errors.push_back(AlreadyDefined("style", name, entry.place, it->second.place));
}

// Flattens inheritance, so that a found style carries its bases' attributes too. If Big extends
// Base, the chain is Big, Base and is laid in reverse, so Big's attributes go over Base's. Running
// it again after a further Load works, since a merged style still names its base and sets its own
// attributes last.
void Theme::Finish(TemplateErrors& errors) {
    std::map<std::string, Style, std::less<>> flat;
    for (auto& [name, style] : styles_) {
        // Collect the chain from this style to its root base, then lay attributes base first.
        std::vector<const Style*> chain{&style};
        std::set<std::string, std::less<>> seen{name};
        bool broken = false;
        while (!chain.back()->extends.empty()) {
            const std::string& base = chain.back()->extends;
            auto it = styles_.find(base);
            if (it == styles_.end()) {
                errors.push_back({chain.back()->place, fmt::format("style '{}' extends unknown style '{}'",
                                                                   chain.back()->name, base)});
                broken = true;
                break;
            }
            // A base met twice means the chain would never end. With A extending B and B extending
            // A, the walk from A adds B, meets A again and stops.
            if (!seen.insert(base).second) {
                errors.push_back(
                    {style.place, fmt::format("style '{}' extends itself through '{}'", name, base)});
                broken = true;
                break;
            }
            chain.push_back(&it->second);
        }
        // Starts as a copy, so a style with a broken chain keeps the attributes it lists itself.
        // The tag it is for is its own and is not taken from a base.
        Style merged = style;
        if (!broken) {
            TemplateElement collect;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                for (const TemplateAttribute& a : (*it)->attributes) collect.Set(a);
            merged.attributes = std::move(collect.attributes);
        }
        flat.emplace(name, std::move(merged));
    }
    // Replaced only after the loop, because the chains point into the old map and read its
    // unmerged styles. Pointers from an earlier FindStyle end here.
    styles_ = std::move(flat);
}

const Theme::Style* Theme::FindStyle(std::string_view name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

const std::string* Theme::FindValue(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second.value;
}

std::string Theme::Substitute(std::string_view text, const SourcePlace& place, TemplateErrors& errors) const {
    return SubstituteDepth(text, place, errors, 0);
}

std::string Theme::SubstituteDepth(std::string_view text, const SourcePlace& place, TemplateErrors& errors,
                                   int depth) const {
    // Most calls can end here when the text names no value.
    if (text.find('$') == std::string_view::npos) return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '$') {
            out += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '$') {  // "$$" writes one dollar sign
            out += '$';
            i += 2;
            continue;
        }
        // The name runs as far as name characters go: in "$gap, 4" it is "gap", and the comma is
        // copied on the next round.
        size_t end = i + 1;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        std::string_view name = text.substr(i + 1, end - i - 1);
        const std::string* value = name.empty() ? nullptr : FindValue(name);
        if (!value) {
            errors.push_back({place, fmt::format("unknown theme value '${}'", name)});
            // An unknown name stays in the output as written, and so does a single dollar sign
            // with no name after it.
            out += text.substr(i, end - i);
        } else if (depth >= kMaxValueDepth) {
            // Nothing is written for this name. Depth starts at 0 and grows by one for each value
            // entered, so eight values nested in each other still expand and a ninth ends here.
            errors.push_back({place, fmt::format("theme value '${}' names itself", name)});
        } else {
            // The result is appended and not scanned again, so a "$$" inside a value ends up as a
            // plain dollar sign.
            out += SubstituteDepth(*value, place, errors, depth + 1);
        }
        i = end;
    }
    return out;
}

}  // namespace engine
