// The treasure box list screen on its own templates: what it tells the stage tabs, whose notice
// every screen with tabs hears, as it opens.
#include <gtest/gtest.h>

#include "meta/minions/minion_templates.h"
#include "meta/treasure/screens/treasure_box_list_ui.h"
#include "meta/treasure/stage_type_tap_component.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

struct TabsHeard : engine::Component {
    std::vector<EStageType> types;
    void OnChanged(EStageType type) { types.push_back(type); }
};

class TreasureBoxListTest : public UITest {
protected:
    TreasureBoxListTest() { AddTemplateFolders({"treasure"}); }
};

// The lobby switches its ladder on every notice: a list opened for elite stages that first
// announced normal ones moved the lobby off its elite stage and back to the highest one.
TEST_F(TreasureBoxListTest, OpeningForEliteStagesAnnouncesOnlyElite) {
    auto* heard = engine::Node::Create("tabs heard")->AddComponent<TabsHeard>();
    StageTypeTapComponent::OnStageTypeChanged().Connect(heard, &TabsHeard::OnChanged);
    for (const UIParams& params : {UIParams{EStageType::Elite}, UIParams{EStageType::Elite, int32_t{3002}}}) {
        heard->types.clear();
        auto* list = ui_->Show<TreasureBoxListUI>(params);
        Frames(2);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ShownStageType(), EStageType::Elite);
        EXPECT_EQ(heard->types, (std::vector<EStageType>{EStageType::Elite})) << params.Count();
        ui_->Hide(list);
        Frames(2);
    }
}

}  // namespace
}  // namespace cb::testing
