// Every popup's heading bar holds a node named Title, the one that a toast keeps clear of: a
// template that left its heading unnamed had a reply toasted over its name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/templates/template_library.h"
#include "ui/every_template_fixture.h"

namespace cb::testing {
namespace {

using PopupTitlesTest = EveryTemplateTest;

constexpr std::string_view kTitleBarStyle = "popup.title";
constexpr std::string_view kRibbonTemplate = "PopupRibbon";
constexpr std::string_view kTitleName = "Title";

bool HasValue(const engine::TemplateElement& element, std::string_view attribute, std::string_view value) {
    const engine::TemplateAttribute* found = element.Find(attribute);
    return found && found->value == value;
}

bool NamesTitle(const engine::TemplateElement& element) {
    if (HasValue(element, "name", kTitleName)) return true;
    for (const engine::TemplateElement& child : element.children)
        if (NamesTitle(child)) return true;
    return false;
}

// Each heading bar that the template holds, as written, without a Title in or on it: the shared
// ribbon, or a bar of the ribbon's style (expanded, a bar has its style's attributes in place of
// the style's name).
void ListUnnamedBars(const engine::TemplateElement& element, const std::string& name, int& bars) {
    if (element.tag == kRibbonTemplate || HasValue(element, "style", kTitleBarStyle)) {
        ++bars;
        if (!NamesTitle(element))
            ADD_FAILURE() << name << " (" << element.place.file << ":" << element.place.line << ")";
        return;
    }
    for (const engine::TemplateElement& child : element.children) ListUnnamedBars(child, name, bars);
}

TEST_F(PopupTitlesTest, EveryHeadingBarNamesItsTitle) {
    int bars = 0;
    for (const std::string& name : engine::TemplateLibrary::Main().Names()) {
        if (name == kRibbonTemplate) continue;  // its title is what each popup gives it
        if (const engine::TemplateElement* written = engine::TemplateLibrary::Main().Find(name))
            ListUnnamedBars(*written, name, bars);
    }
    EXPECT_GT(bars, 40);
}

}  // namespace
}  // namespace cb::testing
