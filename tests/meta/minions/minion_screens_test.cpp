// The minion screens on their own templates: the result popup's intro, its skip and its close.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "meta/minions/screens/minion_result_popup.h"
#include "minion_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class MinionScreensTest : public UITest {
protected:
    MinionScreensTest() { AddTemplateFolders({"minions"}); }
    MinionResultPopup* OpenLevelUp() {
        MinionResultPayload payload;
        payload.IsLevelUp = true;
        payload.MinionId = 2401;
        auto* popup = ui_->Show<MinionResultPopup>({UIParam(payload)});
        Frames(1);
        return popup;
    }
};

// A tap during the intro jumps to its end: the panel at rest and opaque, also when the popup is
// opened again, and the popup still closes by itself a second after the tap.
TEST_F(MinionScreensTest, ATapDuringTheIntroLeavesThePanelAtRestAndOpaque) {
    MinionResultPopup* popup = OpenLevelUp();
    ASSERT_NE(popup, nullptr);
    Frames(30);
    ASSERT_TRUE(popup->AnimationFinished());
    const engine::Vec2 rest = popup->_mainPanel->AnchoredPosition();
    popup->OnBackgroundClicked();
    Frames(2);
    EXPECT_EQ(ui_->IsOpened<MinionResultPopup>(), nullptr) << "a tap after the intro closes at once";

    for (int opening = 0; opening < 2; ++opening) {
        popup = OpenLevelUp();
        ASSERT_NE(popup, nullptr);
        Frames(3);
        ASSERT_FALSE(popup->AnimationFinished());
        popup->OnBackgroundClicked();
        Frames(1);
        EXPECT_EQ(popup->_mainPanel->AnchoredPosition(), rest) << "opening " << opening;
        EXPECT_EQ(popup->_mainPanelCanvasGroup->alpha, 1) << "opening " << opening;
        Frames(50);
        EXPECT_NE(ui_->IsOpened<MinionResultPopup>(), nullptr) << "the timer restarts from the tap";
        Frames(30);
        EXPECT_EQ(ui_->IsOpened<MinionResultPopup>(), nullptr) << "closed by itself";
    }
}

}  // namespace
}  // namespace cb::testing
