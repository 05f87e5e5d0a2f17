/*
 * Expands a named template into one tree whose elements all have built-in tags and plain attribute
 * values. Each include merges the template's root with what its caller wrote, then hands the
 * result back to the element walk, which finishes it if the tag is built in or includes again if
 * the tag is another template. A context travels down with the parameters and the slot, and leads
 * back to the caller's context for slot children. Values go through parameters first, then styles,
 * then theme values and text keys. Errors are collected while the walk goes on, and any new one
 * makes the whole run fail.
 */
#include "engine/templates/template_expansion.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <iterator>

#include "engine/templates/tag_registry.h"
#include "engine/templates/template_library.h"
#include "engine/templates/template_values.h"

namespace engine {

namespace {
constexpr std::string_view kParamTag = "Param";
constexpr std::string_view kSlotTag = "Slot";
constexpr std::string_view kStyleAttribute = "style";

// The cast matters: passing a negative char to the <cctype> functions is undefined, and bytes of
// UTF-8 text can be negative.
bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

TemplateElement WithoutChildren(const TemplateElement& element) {
    return TemplateElement(static_cast<const TemplateElementHead&>(element));
}

// A template's body: its root's children but its parameters, copied into `withoutParams` only when
// it declares some.
const std::vector<TemplateElement>& BodyOf(const TemplateElement& root,
                                           std::vector<TemplateElement>& withoutParams) {
    auto isParam = [](const TemplateElement& c) { return c.tag == kParamTag; };
    // The result refers either to the library's own tree or to `withoutParams`, so that vector
    // must live as long as the body is in use.
    if (std::none_of(root.children.begin(), root.children.end(), isParam)) return root.children;
    std::remove_copy_if(root.children.begin(), root.children.end(), std::back_inserter(withoutParams),
                        isParam);
    return withoutParams;
}

}  // namespace

bool TemplateExpansion::Run(const std::string& name, TemplateElement& out) {
    // The list may already hold errors from earlier work, so only growth during this run counts as
    // failure.
    size_t before = errors_.size();
    const TemplateElement* root = library_.Find(name);
    if (!root) {
        errors_.push_back({{name, 0}, fmt::format("no template named '{}'", name)});
        return false;
    }
    // A template expanded on its own is an include with no caller: its parameters take their defaults.
    TemplateElement caller;
    caller.tag = name;
    caller.place = root->place;
    std::vector<TemplateElement> result;
    // This context has no parameters and is not used for a slot, since the caller made above has
    // no children.
    Context none;
    ExpandInclude(caller, caller.children, name, &none, result);
    if (errors_.size() != before || result.size() != 1) return false;
    out = std::move(result.front());
    return true;
}

void TemplateExpansion::ExpandChildren(const std::vector<TemplateElement>& children, Context& ctx,
                                       std::vector<TemplateElement>& out) {
    for (const TemplateElement& child : children)
        ExpandElement(WithoutChildren(child), child.children, ctx, false, out);
}

// `substituted` is true for a merged template root. Its own attributes are already filled and the
// caller's were filled in the caller's context; another pass would read braces left in the
// caller's text as this template's parameters.
void TemplateExpansion::ExpandElement(TemplateElement element, const std::vector<TemplateElement>& children,
                                      Context& ctx, bool substituted, std::vector<TemplateElement>& out) {
    if (element.tag == kSlotTag) {
        if (ctx.slotUsed) {
            errors_.push_back({element.place, "a template has one <Slot/>"});
            return;
        }
        ctx.slotUsed = true;
        if (ctx.slotChildren && !ctx.slotChildren->empty()) {
            // Using the caller's context makes "{name}" in these children mean the caller's
            // parameter, and a <Slot/> among them the caller's slot. That is how a template passes
            // its own children on to one it includes.
            ExpandChildren(*ctx.slotChildren, *ctx.slotContext, out);
        }
        return;
    }
    if (element.tag == kParamTag) {
        errors_.push_back({element.place, "<Param> belongs directly under a template's root"});
        return;
    }
    if (!substituted) SubstituteParams(element, ctx);

    if (library_.Tags().Has(element.tag)) {
        if (library_.Has(element.tag)) {
            errors_.push_back(
                {element.place,
                 fmt::format("'{}' is both a C++ tag and a template: rename the template", element.tag)});
            return;
        }
        // The children go on with the same context, so a <Slot/> at any depth of the body marks
        // the same slot as used.
        FinishBuiltIn(element);
        ExpandChildren(children, ctx, element.children);
        out.push_back(std::move(element));
        return;
    }
    if (library_.Has(element.tag)) {
        // When a template's root is itself a template tag, its body arrives here as `children` and
        // fills the slot of the template it extends.
        ExpandInclude(element, children, element.tag, &ctx, out);
        return;
    }
    errors_.push_back({element.place, fmt::format("unknown tag <{}>", element.tag)});
}

void TemplateExpansion::ExpandInclude(const TemplateElement& caller,
                                      const std::vector<TemplateElement>& callerChildren,
                                      const std::string& name, Context* callerContext,
                                      std::vector<TemplateElement>& out) {
    // The names on the stack are those still being expanded, so meeting one again stops here
    // instead of recursing without end.
    if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
        errors_.push_back({caller.place, fmt::format("template '{}' includes itself", name)});
        return;
    }
    const TemplateElement& root = *library_.Find(name);
    std::vector<const TemplateElement*> declared = DeclaredParams(root);
    Params params;
    std::vector<TemplateAttribute> passed;
    SortCallerAttributes(CallerLayer(caller, root, name), declared, params, passed);
    // Must come before the push onto stack_: an empty stack is how FillDefaults knows that the
    // template is expanded on its own.
    FillDefaults(caller, name, declared, params);

    TemplateElement merged = WithoutChildren(root);
    std::vector<TemplateElement> bodyWithoutParams;
    const std::vector<TemplateElement>& body = BodyOf(root, bodyWithoutParams);
    stack_.push_back(name);
    Context inner;
    inner.params = &params;
    inner.slotChildren = &callerChildren;
    // The caller's children are expanded in the caller's own context.
    inner.slotContext = callerContext;
    // Only the root's own attributes are filled here. Layering the passed ones first would run
    // this template's parameters over the caller's values.
    SubstituteParams(merged, inner);
    LayerAttributes(merged, name, std::move(passed));
    merged.place = caller.place;
    // An included template's node is named after it unless someone named it.
    if (!merged.Find("name")) merged.Set({"name", name, caller.place});
    ExpandElement(std::move(merged), body, inner, true, out);
    stack_.pop_back();

    // Can be judged only after the body is expanded, as that is what sets slotUsed.
    if (!callerChildren.empty() && !inner.slotUsed)
        errors_.push_back({caller.place, fmt::format("template '{}' has no <Slot/> for children", name)});
}

// Every element returned has a non-empty name, which the later steps rely on when they read it
// without a check. The pointers lead into the library's tree.
std::vector<const TemplateElement*> TemplateExpansion::DeclaredParams(const TemplateElement& root) {
    std::vector<const TemplateElement*> declared;
    for (const TemplateElement& child : root.children) {
        if (child.tag != kParamTag) continue;
        const TemplateAttribute* paramName = child.Find("name");
        if (!paramName || paramName->value.empty()) {
            errors_.push_back({child.place, "<Param> needs a name"});
            continue;
        }
        declared.push_back(&child);
    }
    return declared;
}

TemplateElement TemplateExpansion::CallerLayer(const TemplateElement& caller, const TemplateElement& root,
                                               const std::string& name) {
    // The caller's style comes first, so that a style can fill the template's parameters too
    // (a button style naming its label's style).
    TemplateElement layer;
    if (const TemplateAttribute* style = caller.Find(kStyleAttribute))
        AddStyle(*style, root.tag, name, layer);
    for (const TemplateAttribute& a : caller.attributes)
        if (a.name != kStyleAttribute) layer.Set(a);
    return layer;
}

void TemplateExpansion::SortCallerAttributes(const TemplateElement& callerLayer,
                                             const std::vector<const TemplateElement*>& declared,
                                             Params& params, std::vector<TemplateAttribute>& passed) {
    auto isDeclared = [&](std::string_view attribute) {
        return std::any_of(declared.begin(), declared.end(),
                           [&](const TemplateElement* d) { return d->Find("name")->value == attribute; });
    };
    // With a declared `title`, a caller's title="Hi" width="300" gives the parameter title, and
    // width goes on to the template's root.
    for (const TemplateAttribute& a : callerLayer.attributes) {
        if (isDeclared(a.name))
            params.values[a.name] = a;
        else
            passed.push_back(a);
    }
}

void TemplateExpansion::FillDefaults(const TemplateElement& caller, const std::string& name,
                                     const std::vector<const TemplateElement*>& declared, Params& params) {
    for (const TemplateElement* d : declared) {
        const std::string& paramName = d->Find("name")->value;
        if (params.values.count(paramName)) continue;
        // A default is taken as written: a "{name}" inside it is not filled from the other
        // parameters.
        if (const TemplateAttribute* fallback = d->Find("default")) {
            params.values[paramName] = {paramName, fallback->value, d->place};
        } else if (stack_.empty()) {
            // Expanded on its own (the content check does that), a template has no caller to ask.
            params.values[paramName] = {paramName, "", d->place};
        } else {
            errors_.push_back({caller.place, fmt::format("<{}> needs {}=\"...\" (declared at {}:{})", name,
                                                         paramName, d->place.file, d->place.line)});
        }
    }
}

void TemplateExpansion::LayerAttributes(TemplateElement& merged, const std::string& name,
                                        std::vector<TemplateAttribute> passed) {
    // Layers, weakest first: the template root's style, its own attributes, then the caller's style
    // and attributes (already laid together). Styles are settled here, so the tag underneath sees
    // plain values.
    TemplateElement layered;
    // `style` points into merged.attributes, so it has to be used before the loop below moves
    // those out. If the root's style says size 10, the root 20 and the caller 30, the result is
    // 30.
    if (const TemplateAttribute* style = merged.Find(kStyleAttribute))
        AddStyle(*style, merged.tag, name, layered);
    for (TemplateAttribute& a : merged.attributes)
        if (a.name != kStyleAttribute) layered.Set(std::move(a));
    for (TemplateAttribute& a : passed) layered.Set(std::move(a));
    merged.attributes = std::move(layered.attributes);
}

void TemplateExpansion::SubstituteParams(TemplateElement& element, const Context& ctx) {
    if (!ctx.params) return;
    for (TemplateAttribute& a : element.attributes)
        if (a.value.find('{') != std::string::npos) SubstituteParams(a, *ctx.params);
}

void TemplateExpansion::SubstituteParams(TemplateAttribute& attribute, const Params& params) {
    const std::string& v = attribute.value;
    std::string out;
    // Inserted text is not scanned again, so braces in a parameter's value stay. For "{n}px" with
    // n = 12, the first step adds "12" and jumps to index 3, and "px" is copied by character; the
    // attribute keeps its own place because the parameter is not the whole value.
    for (size_t i = 0; i < v.size();) {
        size_t end = 0;
        const TemplateAttribute* param = ParamAt(v, i, params, end);
        if (!param) {
            out += v[i++];
            continue;
        }
        // A value that is all one parameter keeps the caller's place for its errors.
        if (i == 0 && end == v.size()) attribute.place = param->place;
        out += param->value;
        i = end;
    }
    attribute.value = std::move(out);
}

const TemplateAttribute* TemplateExpansion::ParamAt(std::string_view value, size_t at, const Params& params,
                                                    size_t& end) {
    // Text such as "{0}" or "{a b}", and names that are not parameters, give null, and the caller
    // then copies the brace as ordinary text.
    if (value[at] != '{' || at + 1 >= value.size() || !IsIdentifierStart(value[at + 1])) return nullptr;
    size_t close = at + 1;
    while (close < value.size() && IsIdentifierChar(value[close])) ++close;
    if (close >= value.size() || value[close] != '}') return nullptr;
    auto it = params.values.find(value.substr(at + 1, close - at - 1));
    if (it == params.values.end()) return nullptr;
    end = close + 1;
    return &it->second;
}

void TemplateExpansion::FinishBuiltIn(TemplateElement& element) {
    // Styles go first because the values they bring may hold theme values and text keys too.
    // Templates' attributes wait unresolved until they land on a built-in tag, so a parameter can
    // supply part of an "@key".
    ApplyStyles(element);
    for (TemplateAttribute& a : element.attributes) ResolveValue(a);
}

void TemplateExpansion::AddStyle(const TemplateAttribute& style, std::string_view tag, std::string_view alias,
                                 TemplateElement& into) {
    const Theme& theme = library_.GetTheme();
    const std::string_view kindOf = library_.Tags().StylesOf(tag);
    // Later words win: with style="a b", a colour set by both comes from b. A style that is
    // unknown or for another tag is reported and skipped, and the rest still apply.
    for (const std::string& name : SplitTemplateWords(style.value)) {
        const Theme::Style* s = theme.FindStyle(name);
        if (!s) {
            errors_.push_back({style.place, fmt::format("unknown style '{}'", name)});
            continue;
        }
        const bool forThis =
            s->forTag == tag || s->forTag == alias || (!kindOf.empty() && s->forTag == kindOf);
        if (!s->forTag.empty() && !forThis) {
            errors_.push_back({style.place, fmt::format("style '{}' is for <{}>, not <{}>", name, s->forTag,
                                                        alias.empty() ? tag : alias)});
            continue;
        }
        // Copied by value, since the theme's style is shared by every element that uses it.
        for (TemplateAttribute a : s->attributes) {
            a.place = style.place;  // report a bad style value where the style was used
            into.Set(std::move(a));
        }
    }
}

void TemplateExpansion::ApplyStyles(TemplateElement& element) {
    TemplateElement styled;
    // A style named like the tag applies without being asked for, as the weakest layer. One that
    // has the tag's name but is for another tag is passed over without an error.
    if (const Theme::Style* base = library_.GetTheme().FindStyle(element.tag);
        base && (base->forTag.empty() || base->forTag == element.tag))
        for (const TemplateAttribute& a : base->attributes) styled.Set(a);
    if (const TemplateAttribute* style = element.Find(kStyleAttribute))
        AddStyle(*style, element.tag, "", styled);
    for (TemplateAttribute& a : element.attributes)
        if (a.name != kStyleAttribute) styled.Set(std::move(a));
    element.attributes = std::move(styled.attributes);
}

void TemplateExpansion::ResolveValue(TemplateAttribute& attribute) {
    // The theme comes first, so a theme value may itself turn out to be an "@key". The text found
    // for a key is final and is not searched for either.
    attribute.value = library_.GetTheme().Substitute(attribute.value, attribute.place, errors_);
    const std::string& v = attribute.value;
    if (v.empty() || v[0] != '@') return;
    if (v.size() > 1 && v[1] == '@') {  // "@@" writes a literal at sign
        attribute.value.erase(0, 1);
        return;
    }
    std::string key = v.substr(1);
    attribute.fromTextKey = true;
    // With no text source the key itself becomes the value, so expansion still succeeds.
    if (!library_.texts_) {
        attribute.value = key;
        return;
    }
    std::optional<std::string> text = library_.texts_(key);
    if (!text) {
        errors_.push_back({attribute.place, fmt::format("unknown text key '{}'", key)});
        return;
    }
    attribute.value = std::move(*text);
}

}  // namespace engine
