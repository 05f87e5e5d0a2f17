// The popups whose panel grows in under a dim hold its buttons from touches while it grows, and
// draw them as they will stand: greyed for the growth, every button turned bright at once as it
// ended (the level-up popup's Confirm, the filters' Confirm and close, the language popup's close).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_base.h"
#include "ui_fixture.h"

namespace cb {
namespace {

class PanelEntrancesTest : public testing::UITest {
protected:
    PanelEntrancesTest() {
        testing::LoadTemplateFoldersOnce({"lobby", "boot", "chips", "equipment", "cards"});
    }
};

struct Look {
    engine::Color tint;
    bool touchable = false;
};

std::map<engine::Button*, Look> LooksUnder(engine::Node* root) {
    std::vector<engine::Button*> buttons;
    root->GetComponentsInChildren<engine::Button>(buttons);
    std::map<engine::Button*, Look> looks;
    for (engine::Button* button : buttons) {
        if (!button->GetNode()->ActiveInHierarchy()) continue;
        engine::Graphic* picture = button->targetGraphic.Get();
        if (!picture) picture = button->GetNode()->GetComponent<engine::Graphic>();
        looks[button] = {picture ? picture->stateTint : engine::Color{}, button->IsInteractable()};
    }
    return looks;
}

TEST_F(PanelEntrancesTest, APanelsButtonsGrowInAsTheyWillStandAndTakeTouchesOnceGrown) {
    constexpr int kFramesIntoTheGrowth = 4;
    constexpr float kGrown = 1.0f;
    for (const char* name : {"LevelUpAndUnlockPopupUI", "LanguageSelectionPopupUI", "ChipFilterPopupUI",
                             "EquipmentFilterPopupUI"}) {
        SCOPED_TRACE(name);
        UIBase* popup = ScreenRegistry::ShowByName(name);
        ASSERT_NE(popup, nullptr);
        Frames(kFramesIntoTheGrowth);
        std::map<engine::Button*, Look> growing = LooksUnder(popup->GetNode());
        Seconds(kGrown);
        std::map<engine::Button*, Look> grown = LooksUnder(popup->GetNode());
        int held = 0;
        for (const auto& [button, look] : grown) {
            ASSERT_TRUE(growing.contains(button)) << button->GetNode()->Name();
            EXPECT_EQ(growing[button].tint, look.tint)
                << button->GetNode()->Name() << " is drawn otherwise while the panel grows in";
            if (look.touchable && !growing[button].touchable) ++held;
        }
        EXPECT_GT(held, 0) << "no button waited for the panel to grow in";
        ui_->Hide(popup);
        Seconds(kGrown);
    }
}

}  // namespace
}  // namespace cb
