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

    // An element is handed on without its children, which are read where they are written: a copy
    // of each subtree at every level above it was a third of a screen's expansion.
    void ExpandChildren(const std::vector<TemplateElement>& children, Context& ctx,
                        std::vector<TemplateElement>& out);
    void ExpandElement(TemplateElement element, const std::vector<TemplateElement>& children, Context& ctx,
                       bool substituted, std::vector<TemplateElement>& out);
    void ExpandInclude(const TemplateElement& caller, const std::vector<TemplateElement>& callerChildren,
                       const std::string& name, Context* callerContext, std::vector<TemplateElement>& out);
    // The steps of an include: the template's declared parameters, the caller's attributes with its
    // style laid under them, those sorted into parameter values and attributes passed on, the
    // defaults of parameters the caller left out, and the template's own attributes laid beneath.
    std::vector<const TemplateElement*> DeclaredParams(const TemplateElement& root);
    TemplateElement CallerLayer(const TemplateElement& caller, const TemplateElement& root,
                                const std::string& name);
    static void SortCallerAttributes(const TemplateElement& callerLayer,
                                     const std::vector<const TemplateElement*>& declared, Params& params,
                                     std::vector<TemplateAttribute>& passed);
    void FillDefaults(const TemplateElement& caller, const std::string& name,
                      const std::vector<const TemplateElement*>& declared, Params& params);
    void LayerAttributes(TemplateElement& merged, const std::string& name,
                         std::vector<TemplateAttribute> passed);
    void FinishBuiltIn(TemplateElement& element);
    // Writes each "{name}" of a parameter in its value; other braces stay as they are.
    void SubstituteParams(TemplateElement& element, const Context& ctx);
    static void SubstituteParams(TemplateAttribute& attribute, const Params& params);
    // The parameter named by "{name}" at `at` in `value`, with `end` just past its brace; else null.
    static const TemplateAttribute* ParamAt(std::string_view value, size_t at, const Params& params,
                                            size_t& end);
    void ApplyStyles(TemplateElement& element);
    // Lays the attributes of the named styles into `into`; `alias` is a template's name, which a style may be
    // for, as it may be for the tag whose styles `tag` takes (a <BaseButton> takes <Button>'s).
    void AddStyle(const TemplateAttribute& style, std::string_view tag, std::string_view alias,
                  TemplateElement& into);
    void ResolveValue(TemplateAttribute& attribute);

    const TemplateLibrary& library_;
    TemplateErrors& errors_;
    std::vector<std::string> stack_;  // templates being expanded, to catch one that includes itself
};

}  // namespace engine
