// The minion screens on their own templates: the result popup's intro, its skip and its close;
// the upgrade screen's tabs as it steps from one minion to the next.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_result_popup.h"
#include "meta/minions/screens/minion_upgrade_ui.h"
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

class MinionUpgradeScreenTest : public MinionScreensTest {
protected:
    MinionUpgradeScreenTest() {
        minions_ = engine::Ref<MinionManager>(Managers::Instance()->CreateManager<MinionManager>(330, false));
        engine::Task<> init = minions_->InitializeAsync();
        EXPECT_GE(FramesUntil([&] { return init.IsDone(); }), 0);
        EXPECT_TRUE(init.Succeeded());
    }
    // The first row of the first stat box, as "current -> next".
    static std::string FirstRow(const MinionUpgradeUI& screen) {
        if (screen.StatBoxes().empty() || !screen.StatBoxes().front()) return "no stat box";
        const MinionUpgradeText* row = screen.StatBoxes().front()->Row(0);
        if (!row || !row->curStatText || !row->nextStatText) return "no row";
        return row->curStatText->text + " -> " + row->nextStatText->text;
    }
    std::string RankUpRowOf(const std::shared_ptr<MinionSaveData>& entry) {
        auto* screen = ui_->Show<MinionUpgradeUI>({entry});
        Frames(1);
        screen->ChangeTab(MinionUpgradeUI::UpgradeMode::RankUp);
        const std::string row = FirstRow(*screen);
        ui_->Hide(screen);
        Frames(2);
        return row;
    }
    engine::Ref<MinionManager> minions_;
};

// Both tabs keep their rows while the player switches between them, and both lose them when the
// screen steps to another minion: the tab shown second must not keep the previous minion's rows.
TEST_F(MinionUpgradeScreenTest, SteppingToAnotherMinionRebuildsBothTabs) {
    const auto rows = minions_->GetAllMinionData();
    ASSERT_GE(rows.size(), 2u);
    auto first = minions_->GetMinionSaveData(rows[0]->id);
    auto second = minions_->GetMinionSaveData(rows[1]->id);
    ASSERT_TRUE(first && second);
    for (const auto& entry : {first, second}) entry->isUnlocked = true;
    second->currentRank = first->currentRank + 1;
    second->level = first->level + 1;
    const std::string secondRankRow = RankUpRowOf(second);
    ASSERT_NE(RankUpRowOf(first), secondRankRow) << "the two minions must show different rows";

    auto* screen = ui_->Show<MinionUpgradeUI>({first});
    Frames(1);
    screen->ChangeTab(MinionUpgradeUI::UpgradeMode::RankUp);
    screen->ChangeTab(MinionUpgradeUI::UpgradeMode::LevelUp);
    screen->OnNextMinionButtonClicked();
    Frames(1);
    ASSERT_EQ(screen->CurrentMinionId(), second->minionId);
    ASSERT_EQ(screen->Mode(), MinionUpgradeUI::UpgradeMode::LevelUp);
    screen->ChangeTab(MinionUpgradeUI::UpgradeMode::RankUp);
    EXPECT_EQ(FirstRow(*screen), secondRankRow);
}

}  // namespace
}  // namespace cb::testing
