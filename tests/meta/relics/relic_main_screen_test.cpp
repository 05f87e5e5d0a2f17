// The relic screen on its own templates, without a relic manager: what it holds as it is made.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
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

// Each grade's row holds its pool's icons, hidden, from the start: the first refresh only shows
// them, and makes more only for a grade with more relics than that. All but a row's first are
// copies of it, each with its parts its own.
TEST_F(RelicMainScreenTest, TheScreenIsMadeWithItsHiddenIconsInEachGradesRow) {
    auto* screen = ui_->Show<RelicMainUI>();
    ASSERT_NE(screen, nullptr);
    Frames(1);
    for (const engine::Ref<engine::Node>& row :
         {screen->_rareContent, screen->_epicContent, screen->_legendaryContent, screen->_mythicContent}) {
        ASSERT_TRUE(row);
        int icons = 0, shown = 0;
        for (engine::Node* child : row->Children()) {
            const auto* icon = child->GetComponent<RelicDisplayComponent>();
            if (!icon) continue;
            ++icons;
            if (child->ActiveSelf()) ++shown;
            const engine::Component* parts[] = {icon->_iconButton.Get(), icon->_relicNameText.Get(),
                                                icon->_relicFragmentSlider.Get(), icon->_unlockRedDot.Get()};
            for (const engine::Component* part : parts)
                EXPECT_TRUE(part && part->GetNode()->IsChildOf(child)) << row->Name() << " icon " << icons;
        }
        EXPECT_EQ(icons, RelicMainUI::POOL_PER_GRADE) << row->Name();
        EXPECT_EQ(shown, 0) << row->Name();
    }
}

}  // namespace
}  // namespace cb::testing
