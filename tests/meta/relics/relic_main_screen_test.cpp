// The relic screen on its own templates, without a relic manager: what it holds as it is made.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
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
// them, and makes more only for a grade with more relics than that.
TEST_F(RelicMainScreenTest, TheScreenIsMadeWithItsHiddenIconsInEachGradesRow) {
    auto* screen = ui_->Show<RelicMainUI>();
    ASSERT_NE(screen, nullptr);
    Frames(1);
    for (const engine::Ref<engine::Node>& row :
         {screen->_rareContent, screen->_epicContent, screen->_legendaryContent, screen->_mythicContent}) {
        ASSERT_TRUE(row);
        int icons = 0, shown = 0;
        for (engine::Node* child : row->Children()) {
            if (!child->GetComponent<RelicDisplayComponent>()) continue;
            ++icons;
            if (child->ActiveSelf()) ++shown;
        }
        EXPECT_EQ(icons, RelicMainUI::POOL_PER_GRADE) << row->Name();
        EXPECT_EQ(shown, 0) << row->Name();
    }
}

}  // namespace
}  // namespace cb::testing
