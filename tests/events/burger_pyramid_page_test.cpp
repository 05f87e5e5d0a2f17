// The BurgerPyramid page's own rules: the strip's bar between the thresholds, what a spin's popup
// shows, the refusals' words, and the floor rows' pool of slots, their marks and their tint.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/burger_pyramid/burger_pyramid_event_panel.h"
#include "events/burger_pyramid/burger_pyramid_floor_row_ui.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/burger_pyramid/burger_pyramid_roulette_panel.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

std::vector<BurgerPyramidProgressDataSO> Thresholds(std::initializer_list<int32_t> spins) {
    std::vector<BurgerPyramidProgressDataSO> rows;
    int32_t index = 1;
    for (int32_t required : spins) rows.push_back({index++, required, C::Gold, 100, false});
    return rows;
}

TEST(BurgerPyramidPageTest, TheBarRunsFromTheLastThresholdReachedToTheNext) {
    struct Case {
        std::initializer_list<int32_t> thresholds;
        int32_t spins;
        float value;
    };
    for (const Case& c : {Case{{50, 100, 150, 200}, 120, 0.4f}, Case{{50, 100, 150, 200}, 150, 0.0f},
                          Case{{50, 100, 150, 200}, 10, 0.2f}})
        EXPECT_NEAR(BurgerPyramidEventPanel::ProgressBarValue(Thresholds(c.thresholds), c.spins), c.value,
                    1e-6)
            << c.spins;
    EXPECT_LT(BurgerPyramidEventPanel::ProgressBarValue(Thresholds({50, 100}), 120), 1e-6)
        << "past the last threshold the bar is all but empty";
}

TEST(BurgerPyramidPageTest, APopupShowsTheAdvancesGrantThenWhatAKitBecameThenTheSlot) {
    BurgerPyramidTableSO slot;
    slot.rewardType = C::RandomKit;
    slot.rewardAmount = 3;
    BurgerPyramidSpinResult result = BurgerPyramidSpinResult::FromItem(slot);
    EXPECT_EQ(BurgerPyramidRoulettePanel::RewardsOf(result).at(C::RandomKit), 3);
    result.ObtainedRewards = BurgerPyramidObtained{};
    (*result.ObtainedRewards)[C::Gold] = 500;
    EXPECT_EQ(BurgerPyramidRoulettePanel::RewardsOf(result).at(C::Gold), 500);
    result.TargetItemObtained = BurgerPyramidObtained{};
    (*result.TargetItemObtained)[C::Gem] = 100;
    EXPECT_EQ(BurgerPyramidRoulettePanel::RewardsOf(result).at(C::Gem), 100);

    BurgerPyramidTableSO box;
    box.isSkinBox = true;
    box.rewardAmount = 1;
    const BurgerPyramidSpinResult choice = BurgerPyramidSpinResult::FromItem(box);
    EXPECT_TRUE(BurgerPyramidRoulettePanel::RewardsOf(choice).empty())
        << "a skin box not yet chosen shows nothing it has not granted";
}

TEST(BurgerPyramidPageTest, ARefusedSpinSaysWhyOrThatItFailed) {
    EXPECT_STREQ(BurgerPyramidRoulettePanel::SpinErrorKey(BurgerPyramidManager::kInsufficientTickets),
                 "burger_pyramid_error_insufficient_tickets");
    EXPECT_STREQ(BurgerPyramidRoulettePanel::SpinErrorKey(BurgerPyramidManager::kSeasonCleared),
                 "burger_pyramid_error_season_cleared");
    for (const char* other : {BurgerPyramidManager::kAwaitingClaim, BurgerPyramidManager::kEventInactive,
                              BurgerPyramidManager::kFloor5NoItem, "no_items_for_floor"})
        EXPECT_STREQ(BurgerPyramidRoulettePanel::SpinErrorKey(other), "purchase_failed") << other;
}

// A row with two slots of its own laid out and a template for more.
constexpr const char* kRow = R"(<Node component="BurgerPyramidFloorRowUI" _slotTemplate="TestBurgerSlot">
  <Node name="Active" ref="_activeIndicator"/>
  <Node name="Cleared" ref="_clearedOverlay"/>
  <Image name="Burger" ref="_burgerImage" color="#ffffff80"/>
  <Row name="Slots" ref="_slotContainer">
    <TestBurgerSlot/>
    <TestBurgerSlot/>
  </Row>
</Node>)";
constexpr const char* kSlot = R"(<Node component="BurgerPyramidSlotItemUI" size="100 100">
  <Button name="Cell" ref="_itemButton"/>
  <Image name="Icon" ref="_itemIcon"/>
  <Text name="Amount" ref="_amountText"/>
  <Node name="Promotion" ref="_promotionBadge"/>
  <Node name="SkinBox" ref="_skinBoxBadge"/>
</Node>)";

class BurgerPyramidRowTest : public UITest {
protected:
    BurgerPyramidRowTest() {
        AddScreen("TestBurgerSlot", kSlot);
        AddScreen("TestBurgerRow", kRow);
        node_ = engine::TemplateLibrary::Main().Instantiate("TestBurgerRow", nullptr);
        row_ = node_->GetComponent<BurgerPyramidFloorRowUI>();
    }
    ~BurgerPyramidRowTest() override { node_->DestroyImmediate(); }

    static std::vector<BurgerPyramidTableSO> Slots(std::initializer_list<int32_t> amounts) {
        std::vector<BurgerPyramidTableSO> rows;
        int32_t index = 0;
        for (int32_t amount : amounts) {
            BurgerPyramidTableSO row;
            row.slotIndex = index++;
            row.rewardType = C::Gold;
            row.rewardAmount = amount;
            row.isSkinBox = amount == 1;
            rows.push_back(row);
        }
        return rows;
    }
    static const engine::UiText* AmountOf(const BurgerPyramidSlotItemUI* slot) {
        return slot->GetNode()->FindDescendant("Amount")->GetComponent<engine::UiText>();
    }

    engine::Node* node_ = nullptr;
    BurgerPyramidFloorRowUI* row_ = nullptr;
};

TEST_F(BurgerPyramidRowTest, TheRowGrowsItsPoolAndHidesWhatItsFloorDoesNotUse) {
    ASSERT_NE(row_, nullptr);
    EXPECT_EQ(row_->Slots().size(), 2u) << "the layout's slots start the pool";
    std::vector<BurgerPyramidSlotItemUI*> shown = row_->SetupSlots(Slots({5, 1, 0}), true);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(row_->Slots().size(), 3u);
    EXPECT_EQ(AmountOf(shown[0])->text, "x5");
    EXPECT_EQ(AmountOf(shown[1])->text, "") << "a single item reads without a count";
    EXPECT_TRUE(AmountOf(shown[1])->GetNode()->ActiveSelf());
    EXPECT_FALSE(AmountOf(shown[2])->GetNode()->ActiveSelf()) << "nothing to count, no count";
    EXPECT_TRUE(shown[0]->GetNode()->FindDescendant("Promotion")->ActiveSelf());
    EXPECT_FALSE(shown[1]->GetNode()->FindDescendant("Promotion")->ActiveSelf());
    EXPECT_TRUE(shown[1]->GetNode()->FindDescendant("SkinBox")->ActiveSelf());
    EXPECT_EQ(shown[2]->SlotIndex(), 2);

    shown = row_->SetupSlots(Slots({7}), false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(row_->Slots().size(), 3u) << "slots are kept for the next refresh, never destroyed";
    EXPECT_FALSE(row_->Slots()[1]->GetNode()->ActiveSelf());
    EXPECT_FALSE(shown[0]->GetNode()->FindDescendant("Promotion")->ActiveSelf());
}

TEST_F(BurgerPyramidRowTest, FloorsAheadAreGreyAndTheCurrentAndClearedInFullColour) {
    ASSERT_NE(row_, nullptr);
    const auto* burger = node_->FindDescendant("Burger")->GetComponent<engine::UiImage>();
    row_->SetFloorState(false, false);
    EXPECT_NEAR(burger->color.r, 60 / 255.0f, 1e-6);
    EXPECT_NEAR(burger->color.a, 128 / 255.0f, 1e-2) << "the picture keeps its own alpha";
    EXPECT_FALSE(node_->FindDescendant("Active")->ActiveSelf());
    row_->SetFloorState(true, false);
    EXPECT_EQ(burger->color.g, 1.0f);
    EXPECT_TRUE(node_->FindDescendant("Active")->ActiveSelf());
    row_->SetFloorState(false, true);
    EXPECT_EQ(burger->color.b, 1.0f);
    EXPECT_TRUE(node_->FindDescendant("Cleared")->ActiveSelf());
    EXPECT_FALSE(node_->FindDescendant("Active")->ActiveSelf());
}

TEST(BurgerPyramidPageTest, TheFloorIndicatorMarksPassedCurrentAndAheadSteps) {
    engine::Node* root = engine::Node::Create("Display");
    auto* display = root->AddComponent<BurgerPyramidFloorDisplay>();
    for (int floor = 1; floor <= 5; ++floor) {
        engine::Node* step = root->AddChild("Floor" + std::to_string(floor));
        display->_floorNodes.push_back({engine::Ref<engine::Node>(step->AddChild("Normal")),
                                        engine::Ref<engine::Node>(step->AddChild("Active")),
                                        engine::Ref<engine::Node>(step->AddChild("Cleared")),
                                        {}});
    }
    display->UpdateFloor(3);
    for (int k = 0; k < 5; ++k) {
        const auto& node = display->_floorNodes[static_cast<size_t>(k)];
        EXPECT_EQ(node.normalState->ActiveSelf(), k >= 3) << k;
        EXPECT_EQ(node.activeState->ActiveSelf(), k == 2) << k;
        EXPECT_EQ(node.clearedState->ActiveSelf(), k < 2) << k;
    }
    EXPECT_EQ(display->CurrentFloor(), 3);
    root->DestroyImmediate();
}

}  // namespace
}  // namespace cb::testing
