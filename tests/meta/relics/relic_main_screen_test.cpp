// The relic screen on its own templates, without a relic manager: what it holds as it is made.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "lobby/badges/red_dot_component.h"
#include "meta/minions/minion_templates.h"
#include "meta/relics/ui/relic_main_ui.h"
#include "meta/relics/ui/relic_widgets.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class RelicMainScreenTest : public UITest {
protected:
    RelicMainScreenTest() { AddTemplateFolders({"relics"}); }
};

// The names of a tree's nodes, each with its children in brackets.
std::string Shape(const engine::Node& node) {
    std::string shape = node.Name();
    if (node.Children().empty()) return shape;
    shape += "[";
    for (const engine::Node* child : node.Children()) shape += Shape(*child) + " ";
    return shape + "]";
}

// Each grade's row holds its pool's icons, hidden, from the start: the first refresh only shows
// them, and makes more only for a grade with more relics than that. All but a row's first are
// copies of it; each, once shown, is the tree of an icon built and shown, with its parts its own.
TEST_F(RelicMainScreenTest, TheScreenIsMadeWithItsHiddenIconsInEachGradesRow) {
    auto* screen = ui_->Show<RelicMainUI>();
    ASSERT_NE(screen, nullptr);
    Frames(1);
    engine::Node* built =
        engine::TemplateLibrary::Main().Instantiate(screen->_displayPrefab, screen->GetNode());
    ASSERT_NE(built, nullptr);
    const std::string shown = Shape(*built);
    for (const engine::Ref<engine::Node>& row :
         {screen->_rareContent, screen->_epicContent, screen->_legendaryContent, screen->_mythicContent}) {
        ASSERT_TRUE(row);
        int icons = 0, active = 0;
        for (engine::Node* child : row->Children()) {
            const auto* icon = child->GetComponent<RelicDisplayComponent>();
            if (!icon) continue;
            ++icons;
            if (child->ActiveSelf()) ++active;
            child->SetActive(true);
            EXPECT_EQ(Shape(*child), shown) << row->Name() << " icon " << icons;
            const engine::Component* parts[] = {icon->_iconButton.Get(), icon->_relicNameText.Get(),
                                                icon->_relicFragmentSlider.Get(), icon->_unlockRedDot.Get()};
            for (const engine::Component* part : parts)
                EXPECT_TRUE(part && part->GetNode()->IsChildOf(child)) << row->Name() << " icon " << icons;
        }
        EXPECT_EQ(icons, RelicMainUI::POOL_PER_GRADE) << row->Name();
        EXPECT_EQ(active, 0) << row->Name();
    }
}

}  // namespace
}  // namespace cb::testing
