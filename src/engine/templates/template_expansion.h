// One expansion of a template: walks the written tree, splices in included and extended templates
// with their parameters and slot children, applies styles and resolves theme values and text keys.
// Used by TemplateLibrary::Expand; kept apart so that the library's header stays short.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/templates/template_element.h"

namespace engine {

class TemplateLibrary;

class TemplateExpansion {
public:
    TemplateExpansion(const TemplateLibrary& library, TemplateErrors& errors)
        : library_(library), errors_(errors) {}
    // False when anything went wrong; the errors say where.
    bool Run(const std::string& name, TemplateElement& out);

private:
    struct Params {
        std::map<std::string, TemplateAttribute, std::less<>> values;
    };
    // What a template being expanded sees: its parameter values, and the caller's children for its
    // slot together with the caller's own context for expanding them.
    struct Context {
        const Params* params = nullptr;
        const std::vector<TemplateElement>* slotChildren = nullptr;
        Context* slotContext = nullptr;
        bool slotUsed = false;
    };

    void ExpandChildren(const std::vector<TemplateElement>& children, Context& ctx,
                        std::vector<TemplateElement>& out);
    void ExpandElement(TemplateElement element, Context& ctx, bool substituted,
                       std::vector<TemplateElement>& out);
    void ExpandInclude(const TemplateElement& caller, const std::string& name, Context* callerContext,
                       std::vector<TemplateElement>& out);
    void FinishBuiltIn(TemplateElement& element);
    void SubstituteParams(TemplateElement& element, const Context& ctx);
    void ApplyStyles(TemplateElement& element);
    // Lays the attributes of the named styles into `into`; `alias` is a template's name, which a style may be
    // for.
    void AddStyle(const TemplateAttribute& style, std::string_view tag, std::string_view alias,
                  TemplateElement& into);
    void ResolveValue(TemplateAttribute& attribute);

    const TemplateLibrary& library_;
    TemplateErrors& errors_;
    std::vector<std::string> stack_;  // templates being expanded, to catch one that includes itself
};

}  // namespace engine
