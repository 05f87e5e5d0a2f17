// The bunker's screens over the real managers: a tap made while a batch of levels saves buys one
// level, the skin tab listens once however often it opens, the skill list follows each skin's
// current rank so one skin never fills two slots, and the explaining popup forgets the skin of an
// earlier opening.
#include <gtest/gtest.h>

#include "battle/bunker/screens/bunker_skin_detail_panel.h"
#include "battle/bunker/screens/bunker_skin_detail_popup.h"
#include "battle/bunker/screens/bunker_skin_skill_equip_panel_ui.h"
#include "battle/bunker/screens/bunker_upgrade_ui.h"
#include "bunker_fixture.h"
#include "engine/scene/node.h"

namespace cb::testing {
namespace {

class BunkerScreensTest : public BunkerProgressTest {
protected:
    static constexpr const char* kCircle = "bunker_legendary_a";  // rows 101..105

    void UnlockCircle() {
        wallet->SetCurrency(ECurrencyType::bunker_legendary_a, 1);
        ASSERT_TRUE(Await(skins->UnlockSkinAsync(std::string(kCircle))));
    }
    void RankUpCircle() {
        wallet->SetCurrency(ECurrencyType::rankup_bunker_legendary, 1);
        ASSERT_TRUE(
            Await(skins->RankUpSkinAsync(std::string(kCircle), ECurrencyType::rankup_bunker_legendary)));
    }
};

// The save of a batch takes its time on the server; a tap then waits for the next batch and buys
// one level there, not two with the tap after it.
TEST_F(BunkerScreensTest, ATapWhileABatchSavesBuysOneLevelOfItsOwn) {
    OpenTheFeature();
    wallet->SetCurrency(ECurrencyType::BunkerUncommon, 1000);
    auto* screen = engine::Node::Create("screen")->AddComponent<BunkerUpgradeUI>();
    screen->Opened({});
    server->holdUploads = true;
    screen->OnUpgradeButtonClicked();
    for (int i = 0; i < 30 && server->held.empty(); ++i) Frames(1);
    ASSERT_FALSE(server->held.empty()) << "the batch's save is on its way";
    ASSERT_TRUE(screen->IsProcessingUpgrades());
    screen->OnUpgradeButtonClicked();
    for (int i = 0; i < 60 && screen->IsProcessingUpgrades(); ++i) {
        server->ReleaseUploads();
        Frames(1);
    }
    server->holdUploads = false;
    server->ReleaseUploads();
    Frames(5);
    EXPECT_FALSE(screen->IsProcessingUpgrades());
    EXPECT_EQ(upgrades->CurrentLevel(), 2) << "each tap bought its level";
    screen->OnUpgradeButtonClicked();
    for (int i = 0; i < 60 && screen->IsProcessingUpgrades(); ++i) Frames(1);
    EXPECT_EQ(upgrades->CurrentLevel(), 3) << "the next tap buys one level, not two";
}

TEST_F(BunkerScreensTest, TheSkinTabListensOnceHoweverOftenItOpens) {
    auto* tab = engine::Node::Create("tab")->AddComponent<BunkerSkinDetailPanel>();
    for (int opening = 0; opening < 3; ++opening) tab->Open();
    EXPECT_EQ(skins->OnSkinUnlocked.ListenerCount(), 1u);
    EXPECT_EQ(skins->OnSkinRankUp.ListenerCount(), 1u);
    EXPECT_EQ(skins->OnSkinEquipped.ListenerCount(), 1u);
    EXPECT_EQ(skins->OnSkinUnequipped.ListenerCount(), 1u);
    UnlockCircle();
    ASSERT_NE(tab->CurrentSkinData(), nullptr);
    EXPECT_EQ(tab->CurrentSkinData()->skinId, kCircle);
}

TEST_F(BunkerScreensTest, SkillRowsStandForTheSkinsCurrentRank) {
    UnlockCircle();
    engine::Node* root = engine::Node::Create("panel");
    auto* panel = root->AddComponent<BunkerSkinSkillEquipPanelUI>();
    panel->_skillListContainer = engine::Ref<engine::Node>(root->AddChild("rows"));
    engine::Node* row = root->AddChild("template");
    row->AddComponent<BunkerSkinSkillItemUI>();
    row->SetActive(false);
    panel->_skillItemTemplate = engine::Ref<engine::Node>(row);
    Frames(1);

    panel->ShowPanel();
    ASSERT_EQ(panel->Rows().size(), 1u);
    EXPECT_EQ(panel->Rows()[0]->GetSkinId(), 101);
    panel->OnSkillItemClicked(skins->GetSkinData(101));
    Frames(2);
    RankUpCircle();
    ASSERT_EQ(panel->Rows().size(), 1u);
    EXPECT_EQ(panel->Rows()[0]->GetSkinId(), 102) << "an open panel follows the rank-up";
    panel->ShowPanel();
    ASSERT_EQ(panel->Rows().size(), 1u);
    EXPECT_EQ(panel->Rows()[0]->GetSkinId(), 102);
    // The row of the current rank takes the skill out of its slot instead of placing it again.
    panel->OnSkillItemClicked(skins->GetSkinData(102));
    Frames(2);
    EXPECT_TRUE(skins->GetEquippedSkills().empty());
}

TEST_F(BunkerScreensTest, TheExplainingPopupForgetsAnEarlierSkin) {
    auto* popup = engine::Node::Create("popup")->AddComponent<BunkerSkinDetailPopup>();
    popup->Opened({ECurrencyType::bunker_legendary_b});
    ASSERT_NE(popup->CurrentSkinData(), nullptr);
    EXPECT_EQ(popup->CurrentSkinData()->skinId, "bunker_legendary_b");
    popup->Opened({ECurrencyType::Gold});  // no skin is bought with gold
    ASSERT_NE(popup->CurrentSkinData(), nullptr);
    EXPECT_EQ(popup->CurrentSkinData(), skins->GetPickedSkinsFromGroups().front());
}

}  // namespace
}  // namespace cb::testing
