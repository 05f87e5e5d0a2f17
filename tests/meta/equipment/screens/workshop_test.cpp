// The workshop's tabs and the filters over the real manager and templates: which tab an opening
// shows, the all-slots enhancement pass, the tier threshold of the full filter and the compact
// list's pick.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"
#include "meta/equipment/ui/equipment_enhancement_ui_component.h"
#include "meta/equipment/ui/equipment_filter_popups.h"
#include "meta/equipment/ui/equipment_promotion_ui_component.h"
#include "meta/equipment/ui/equipment_work_shop_popup.h"
#include "meta/quests/daily_quest_manager.h"
#include "screens_fixture.h"
#include "ui/widgets/filter/filter_buttons.h"

namespace cb::testing {
namespace {

using R = EquipmentRarity;
using S = EquipmentType;
using T = EquipmentTier;
using C = ECurrencyType;

class WorkshopTest : public EquipmentScreensTest {};

TEST_F(WorkshopTest, TheOpeningParametersPickTheTabAndTheStartingSlot) {
    auto* popup = Build<EquipmentWorkShopPopup>("EquipmentWorkShopPopup");
    ASSERT_NE(popup, nullptr);
    gear->AddToInventory(Item(R::Epic, S::Armor, 1), false);
    gear->EquipItem(gear->Inventory().back());
    struct Case {
        UIParams params;
        EWorkshopTab tab;
    };
    const Case cases[] = {
        {{}, EWorkshopTab::Dismantle},
        {{EWorkShopMode::Refinement, S::Shield}, EWorkshopTab::Refinement},
        {{EWorkShopMode::Enhancement, S::Boots}, EWorkshopTab::Enhancement},
        {{EWorkShopMode::Promotion, S::Armor}, EWorkshopTab::None},
        {{EWorkShopMode::Promotion}, EWorkshopTab::Promotion},
        {{static_cast<EWorkShopMode>(7)}, EWorkshopTab::Dismantle},
    };
    for (const Case& c : cases) {
        popup->Opened(c.params);
        EXPECT_EQ(popup->CurrentTab(), c.tab) << static_cast<int>(c.tab);
    }
    // Shield also stands for no choice: refinement starts on the first worn item in slot order.
    popup->SetCurrentEquipmentType(S::Shield);
    popup->Opened({EWorkShopMode::Refinement, S::Shield});
    EXPECT_EQ(popup->CurrentEquipmentType(), S::Shield);  // the placeholder shield comes first
}

// The promotion tab's reason for a refusal stands under a lock drawn square at the top of its
// box: the lock was laid along the box's whole top edge, 120 units wider than the box, and drew
// as a flattened bar.
TEST_F(WorkshopTest, ThePromotionRefusalShowsItsLockSquareInsideItsBox) {
    auto* tab = BuildOnCanvas<EquipmentPromotionUIComponent>("EquipmentPromotionTab");
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->_lockedOverlay);
    tab->_lockedOverlay->SetActive(true);
    Frames(1);
    engine::Node* lock = tab->_lockedOverlay->FindChild("Image");
    ASSERT_NE(lock, nullptr);
    const engine::Rect box = tab->_lockedOverlay->GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Rect icon = lock->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_FLOAT_EQ(icon.w, icon.h);
    EXPECT_GE(icon.x, box.x);
    EXPECT_LE(icon.x + icon.w, box.x + box.w);
}

// The promotion's celebration closes on a tap of its dim only once it has played, and the dim is
// drawn as it stands meanwhile: made a disabled button, it let the workshop show through until the
// close came and then darkened at once.
TEST_F(WorkshopTest, TheCelebrationsDimKeepsItsLookUntilItCloses) {
    auto* panel = BuildOnCanvas<PromotionEffectPanel>("PromotionEffectPanel");
    ASSERT_NE(panel, nullptr);
    engine::Button* dim = panel->_backgroundCloseButton.Get();
    ASSERT_NE(dim, nullptr);
    auto tint = [dim] { return dim->GetNode()->GetComponent<engine::Graphic>()->stateTint; };
    auto before =
        std::make_shared<Equipment>(R::Legendary, S::Weapon, T::Tier6, EquipmentBonusType::ThorAttack);
    auto after = std::make_shared<Equipment>(R::Mythic, S::Weapon, T::Tier6, EquipmentBonusType::ThorAttack);
    bool closed = false;
    panel->Play(before, after, [&closed] { closed = true; });
    Frames(2);
    EXPECT_FALSE(panel->CanClose());
    EXPECT_EQ(tint(), dim->normalTint) << "the dim is drawn disabled while the celebration plays";
    engine::PointerEvent tap;
    dim->OnPointerClick(tap);
    EXPECT_FALSE(closed) << "a tap closed the celebration before it had played";
    panel->AnimEvent_EnableClose();
    Frames(1);
    EXPECT_TRUE(panel->CanClose());
    EXPECT_EQ(tint(), dim->normalTint);
    dim->OnPointerClick(tap);
    EXPECT_TRUE(closed);
}

TEST_F(WorkshopTest, EnhanceAllServesTheSlotsInOrderAndCountsOnce) {
    auto daily = engine::Ref<DailyQuestManager>(root->CreateManager<DailyQuestManager>(330, false));
    RunUntilDone(daily->InitializeAsync());
    auto* tab = Build<EquipmentEnhancementUIComponent>("EquipmentEnhancementTab");
    ASSERT_NE(tab, nullptr);
    tab->InitializeSlots();
    tab->SetEnhancementComponent(nullptr, {});
    // Gold for three levels in all (100 + 200 + 100), kits for two shield levels and one helmet.
    wallet->SetCurrency(C::Gold, 400);
    wallet->SetCurrency(C::ShieldKit, 3);
    wallet->SetCurrency(C::HelmetKit, 1);
    int bare = 0;
    struct Counter : engine::Component {
        int* count = nullptr;
        void Count() { ++*count; }
    };
    auto* counter = engine::Node::Create("counter")->AddComponent<Counter>();
    counter->count = &bare;
    EventManager::Subscribe(GameEventType::EquipmentEnhancementCompleted, counter, &Counter::Count);
    RunUntilDone(tab->PublicBulkEnhance());
    EXPECT_EQ(gear->GetEnhancementLevel(S::Shield), 2);
    EXPECT_EQ(gear->GetEnhancementLevel(S::Helmet), 1);
    EXPECT_EQ(bare, 1);
    EXPECT_EQ(daily->GetConditionProgress(EDailyQuestCondition::EquipmentEnhance, true), 2);
}

TEST_F(WorkshopTest, ATierTapPicksItAndEveryLowerTierAndTheHighestComesFirst) {
    auto* popup = Build<EquipmentFilterPopupUI>("EquipmentFilterPopupUI");
    ASSERT_NE(popup, nullptr);
    std::optional<EquipmentFilterOptions> confirmed;
    EquipmentFilterOptions given;
    given.EquipmentTypes.insert(S::Boots);
    given.EquipmentRarities.insert(R::Epic);
    popup->Opened({EquipmentFilterPopupUI::Confirm([&](EquipmentFilterOptions o) { confirmed = o; }), given});
    ASSERT_FALSE(popup->TierOrder().empty());
    EXPECT_GT(popup->TierOrder().front(), popup->TierOrder().back());
    EXPECT_FALSE(popup->RarityAll()->_toggle->isOn);

    popup->OnTierChanged(T::Tier2);
    EXPECT_EQ(popup->WorkingOptions().EquipmentTiers, (std::set<T>{T::Tier0, T::Tier1, T::Tier2}));
    popup->OnTierChanged(T::Tier1);
    popup->OnTierChanged(T::Tier1);
    EXPECT_EQ(popup->WorkingOptions().EquipmentTiers, (std::set<T>{T::Tier0, T::Tier1}));
    popup->OnConfirm();
    ASSERT_TRUE(confirmed.has_value());
    EXPECT_TRUE(confirmed->EquipmentTypes.empty());  // the type row is not carried over
    EXPECT_EQ(confirmed->EquipmentRarities, (std::set<R>{R::Epic}));
}

TEST_F(WorkshopTest, TheCompactListHandsBackOnePickOrAllAndKeepsItsPick) {
    auto* popup = Build<EquipmentTypeFilterPopupLiteUI>("EquipmentTypeFilterPopupLiteUI");
    ASSERT_NE(popup, nullptr);
    std::vector<std::optional<S>> picks;
    popup->Opened({EquipmentTypeFilterPopupLiteUI::Picked([&](std::optional<S> t) { picks.push_back(t); }),
                   EquipmentFilterOptions{}});
    ASSERT_EQ(popup->Buttons().size(), 6u);
    popup->OnPick(S::Boots);
    EXPECT_TRUE(popup->Buttons()[5]->IsSelected());
    popup->OnPick(S::Boots);
    popup->OnAll();
    EXPECT_EQ(picks, (std::vector<std::optional<S>>{S::Boots, S::Boots, std::nullopt}));
    EXPECT_FALSE(popup->CurrentFilter().has_value());
}

// A compact filter's panel ends a margin under its last value: each stood over a band of a row's
// height, six slot types and seven rarities in boxes made for one more.
TEST_F(WorkshopTest, ACompactListsPanelEndsUnderItsLastValue) {
    auto bottomBand = [](EquipmentFilterPopupBase& popup, const EquipmentFilterLiteButton& last) {
        engine::UiLayout::RebuildNow(popup._popupContainer.Get());
        const auto rect = [](const engine::Node* node) {
            return node->GetComponent<engine::RectTransform>()->WorldRect();
        };
        return rect(last.GetNode()).y - rect(popup._popupContainer.Get()).y;
    };
    auto* types = BuildOnCanvas<EquipmentTypeFilterPopupLiteUI>("EquipmentTypeFilterPopupLiteUI");
    ASSERT_NE(types, nullptr);
    types->Opened(
        {EquipmentTypeFilterPopupLiteUI::Picked([](std::optional<S>) {}), EquipmentFilterOptions{}});
    Frames(60);  // past the entrance
    ASSERT_FALSE(types->Buttons().empty());
    EXPECT_LT(bottomBand(*types, *types->Buttons().back()), 60);
    auto* rarities = BuildOnCanvas<EquipmentFilterPopupLiteUI>("EquipmentFilterPopupLiteUI");
    ASSERT_NE(rarities, nullptr);
    rarities->Opened({EquipmentFilterPopupLiteUI::Picked([](std::optional<R>) {}), EquipmentFilterOptions{}});
    Frames(60);
    ASSERT_FALSE(rarities->Buttons().empty());
    EXPECT_LT(bottomBand(*rarities, *rarities->Buttons().back()), 60);
}

}  // namespace
}  // namespace cb::testing
