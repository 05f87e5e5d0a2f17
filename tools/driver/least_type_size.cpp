/*
 * Walks an expanded template from the root down and gathers a fault for each type size that lies
 * under the least, each element's before its children's.
 */
#include "driver/least_type_size.h"

#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "engine/templates/template_library.h"
#include "engine/values/invariant_text.h"

namespace driver {

namespace {

// The bare name wins; the form led by "UiText." is looked up only when the bare one is absent.
const engine::TemplateAttribute* FindTextField(const engine::TemplateElement& text, std::string_view field) {
    if (const engine::TemplateAttribute* a = text.Find(field)) return a;
    return text.Find(fmt::format("UiText.{}", field));
}

void Collect(const engine::TemplateElement& element, std::vector<std::string>& found) {
    if (element.tag == "Text") {
        const engine::TemplateAttribute* size = FindTextField(element, "size");
        const engine::TemplateAttribute* fit = FindTextField(element, "fit");
        const engine::TemplateAttribute* least = FindTextField(element, "minSize");
        const bool fits = fit && fit->value == "true";
        // The least size counts only where fit is exactly "true": size="40" minSize="30" gives one
        // fault with it and none without. A null stands for a field that is absent or does not
        // count.
        for (const engine::TemplateAttribute* a : {size, fits ? least : nullptr}) {
            if (!a) continue;
            // A value that does not parse as a number is passed over, and a size of exactly 38
            // passes.
            std::optional<double> value = engine::ParseDouble(a->value);
            if (value && *value < kLeastTypeSize)
                found.push_back(
                    engine::ContentFault(a->place, fmt::format("{}=\"{}\" is under the least size of "
                                                               "type, {}: give the text room or lines",
                                                               a->name, a->value, kLeastTypeSize))
                        .ToString());
        }
    }
    for (const engine::TemplateElement& child : element.children) Collect(child, found);
}

}  // namespace

std::vector<std::string> FindSmallType(const engine::TemplateElement& expanded) {
    std::vector<std::string> found;
    Collect(expanded, found);
    return found;
}

}  // namespace driver
