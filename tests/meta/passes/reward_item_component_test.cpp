// The pass reward cell on its real template: the amount it shows, the overlays from a pass record
// and from two flags, the picture and frame of a currency reward, and a tap on a reward that the
// pass refuses, which shows the item.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/reward_item_component.h"
#include "player/currency/currency_manager.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb {
namespace {

class RewardCellTest : public testing::UITest {
protected:
    RewardCellTest() { testing::LoadTemplateFoldersOnce({"passes"}); }

    RewardItemComponent* Cell(ECurrencyType type = ECurrencyType::Gem, int32_t amount = 10, int32_t level = 3,
                              int32_t track = 0) {
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate("PassRewardCell", nullptr);
        auto* cell = node ? node->GetComponent<RewardItemComponent>() : nullptr;
        if (cell) cell->SetupRewardItem("DailyBattlePass", level, track, 0, type, amount);
        return cell;
    }
    static bool Shown(RewardItemComponent* cell, const char* overlay) {
        engine::Node* node = cell->GetNode()->FindDescendant(overlay);
        return node && node->ActiveSelf();
    }
    static std::string Overlays(RewardItemComponent* cell) {
        std::string on;
        for (const char* name : {"Claimable", "Claimed", "Locked", "NotReached"})
            if (Shown(cell, name)) on += std::string(on.empty() ? "" : " ") + name;
        return on;
    }
    void StartPasses() { Managers::Instance()->CreateManager<BattlePassManager>(330, false); }
};

TEST_F(RewardCellTest, AmountsReadShortAboveAThousand) {
    const std::pair<int32_t, const char*> cases[] = {
        {999, "999"}, {1500, "1.5K"}, {2000000, "2.0M"}, {1, "1"}};
    for (const auto& [amount, shown] : cases) {
        RewardItemComponent* cell = Cell(ECurrencyType::Gold, amount);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetNode()->FindDescendant("Amount")->GetComponent<engine::UiText>()->text, shown);
    }
}

TEST_F(RewardCellTest, APassRecordSetsTheOverlaysThatStack) {
    BattlePassProgressSaveData progress;
    progress.currentLevel = 3;
    progress.levelRewards = {{3, false, true, false}};
    // Without the pass service the record changes nothing.
    RewardItemComponent* early = Cell();
    early->UpdateRewardStatus(progress);
    EXPECT_EQ(Overlays(early), "");

    StartPasses();
    struct Case {
        int32_t level, track;
        const char* overlays;
    } cases[] = {
        {3, 0, "Claimable"},          // reached, free track, not claimed
        {3, 1, "Claimed Locked"},     // claimed on a track that is not open
        {3, 2, "Locked"},             // reached on a locked track
        {5, 0, "NotReached"},         // above the pass's level
        {5, 2, "Locked NotReached"},  // both
    };
    for (const Case& c : cases) {
        RewardItemComponent* cell = Cell(ECurrencyType::Gem, 10, c.level, c.track);
        cell->UpdateRewardStatus(progress);
        EXPECT_EQ(Overlays(cell), c.overlays) << "level " << c.level << " track " << c.track;
    }
    RewardItemComponent* cell = Cell();
    cell->UpdateRewardStatus(nullptr);
    EXPECT_EQ(Overlays(cell), "");
}

TEST_F(RewardCellTest, TwoFlagsSetTheOverlaysOfOwnersWithoutARecord) {
    RewardItemComponent* cell = Cell();
    cell->SetSingleTrackStatus(false, false);
    EXPECT_EQ(Overlays(cell), "Locked");
    cell->SetSingleTrackStatus(true, false);
    EXPECT_EQ(Overlays(cell), "Claimable");
    cell->SetSingleTrackStatus(true, true);
    EXPECT_EQ(Overlays(cell), "Claimed");
}

// A currency reward's row is the packed table's first, then the wallet's: the picture comes from the
// row's icon path and the frame from its rarity. A type that neither holds keeps the cell's own.
TEST_F(RewardCellTest, ACurrencyRewardDrawsThePackedRowThenTheWalletsRow) {
    using R = EChipRarityType;
    auto row = [](ECurrencyType type, R rarity, const char* icon) {
        CurrencyDataSO data;
        data.currencyType = type;
        data.rarity = rarity;
        data.iconPath = icon;
        return data;
    };
    CurrencyTables tables;
    tables.currencyData = {
        // The packed table gives the gem an epic frame; the wallet's own gem row does not count.
        row(ECurrencyType::Gem, R::Mythic, "Sprites/Currency/Gem_Icon"),
        // No packed row: this one is read from the wallet.
        row(ECurrencyType::LegendaryWeaponSkin, R::Legendary, "Sprites/Currency/Stamina_Icon"),
    };
    Managers::Instance()->CreateManager<CurrencyManager>(295, false)->UseTables(std::move(tables));

    RewardItemComponent* plain = Cell(ECurrencyType::RareWeaponSkin);
    const std::string ownPicture = plain->_rewardIcon->sprite.str();
    const std::string ownFrame = plain->_itemRarityBackground->sprite.str();
    const std::string frame(RewardItemComponent::kFramePath);
    struct Case {
        ECurrencyType type;
        std::string picture, frame;
    } cases[] = {
        {ECurrencyType::Gold, "Sprites/Currency/Gold_Icon", frame + "Common"},  // packed only
        {ECurrencyType::Gem, "Sprites/Currency/Gem_Icon", frame + "Epic"},      // packed first
        {ECurrencyType::LegendaryWeaponSkin, "Sprites/Currency/Stamina_Icon", frame + "Legendary"},
        {ECurrencyType::RareWeaponSkin, ownPicture, ownFrame},  // in neither
    };
    for (const Case& c : cases) {
        RewardItemComponent* cell = Cell(c.type);
        EXPECT_EQ(cell->_rewardIcon->sprite.str(), c.picture) << engine::EnumName(c.type);
        EXPECT_EQ(cell->_itemRarityBackground->sprite.str(), c.frame) << engine::EnumName(c.type);
    }
}

// Every owner that listens hears the tap; one that is gone is not called.
TEST_F(RewardCellTest, ATapOnARewardThePassRefusesShowsTheItemToEveryLiveOwner) {
    StartPasses();
    RewardItemComponent* cell = Cell(ECurrencyType::Gold, 500);
    engine::Node* row = engine::Node::Create("Row");
    engine::Node* closed = engine::Node::Create("ClosedScreen");
    std::vector<std::pair<ECurrencyType, int32_t>> heardByRow;
    int heardByClosed = 0;
    cell->OnRewardItemClicked.Connect(
        row, [&](ECurrencyType type, int32_t amount) { heardByRow.emplace_back(type, amount); });
    cell->OnRewardItemClicked.Connect(closed, [&] { ++heardByClosed; });
    closed->Destroy();
    Frames(1);
    cell->GetNode()->FindDescendant("Cell")->GetComponent<engine::Button>()->onClick.Emit();
    ASSERT_EQ(heardByRow.size(), 1u);
    EXPECT_EQ(heardByRow[0].first, ECurrencyType::Gold);
    EXPECT_EQ(heardByRow[0].second, 500);
    EXPECT_EQ(heardByClosed, 0);
}

}  // namespace
}  // namespace cb
