// The equipment screens over the real manager and templates: the equip flow of the hero tab and its
// grid collapse, the lock switch of the item cards, the synthesis confirmation's cells, and the
// workshop tabs' counting.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/ui/composition_check_popup.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "meta/equipment/equipment_payload.h"
#include "meta/equipment/ui/equipment_dismantle_ui_component.h"
#include "meta/equipment/ui/equipment_info_display.h"
#include "meta/equipment/ui/equipment_popup.h"
#include "meta/equipment/ui/equipment_refine_result_payload.h"
#include "meta/equipment/ui/equipment_refinement_ui_component.h"
#include "meta/quests/daily_quest_manager.h"
#include "screens_fixture.h"
#include "ui/widgets/grid_collapse_animator.h"

namespace cb::testing {
namespace {

using R = EquipmentRarity;
using S = EquipmentType;
using B = EquipmentBonusType;

// The collapse counts visible rows: the screen hands it the row's place among the visible rows, and
// finishes at once when it declines (a declined collapse calls back at once).
TEST_F(EquipmentScreensTest, EquippingAFilteredRowCollapsesTheVisibleGridAndADeclinedCollapseStillRebuilds) {
    auto* screen = Build<EquipmentPopup>("EquipmentPopup");
    ASSERT_NE(screen, nullptr);
    screen->Opened({});
    Owned(R::Rare, S::Helmet, 1);
    auto weapon = Owned(R::Epic, S::Weapon, 2);
    screen->SwitchTab(ECharacterTabType::Equipment);
    Frames(1);
    ASSERT_EQ(screen->InventoryRows().size(), 2u);
    screen->ApplyEquipmentTypeFilter(S::Weapon);
    auto* collapse = screen->_inventoryContent->GetComponent<GridCollapseAnimator>();
    ASSERT_NE(collapse, nullptr);

    screen->OnEquipButtonClicked(std::make_shared<EquipmentPayload>(weapon));
    EXPECT_TRUE(collapse->IsAnimating());  // index 1 among all rows, 0 among the visible ones
    EXPECT_TRUE(screen->IsInventoryAnimating());
    Frames(90);
    EXPECT_FALSE(screen->IsInventoryAnimating());
    EXPECT_EQ(screen->InventoryRows().size(), 1u);

    // A collapse already running declines the next one; the fly alone ends the animation.
    auto boots = Owned(R::Rare, S::Boots, 1);
    screen->RefreshInventory();
    Frames(1);
    ASSERT_TRUE(collapse->PlayShiftRowsAfterAnimation(0, nullptr, {}));
    screen->OnEquipButtonClicked(std::make_shared<EquipmentPayload>(boots));
    Frames(90);
    EXPECT_FALSE(screen->IsInventoryAnimating());
    EXPECT_EQ(screen->InventoryRows().size(), 1u);
}

// Every opening starts on the Chip tab, whose rows are built once: no rows of the tab it was left
// on are made only to be destroyed.
TEST_F(EquipmentScreensTest, OpeningBuildsOnlyTheChipTabsRows) {
    auto* screen = Build<EquipmentPopup>("EquipmentPopup");
    ASSERT_NE(screen, nullptr);
    Owned(R::Rare, S::Helmet, 1);
    Owned(R::Epic, S::Weapon, 2);
    screen->SwitchTab(ECharacterTabType::Equipment);
    Frames(1);
    ASSERT_EQ(screen->InventoryRows().size(), 2u);

    screen->Opened({});
    EXPECT_TRUE(screen->InventoryRows().empty());
    EXPECT_EQ(screen->_inventoryContent->ChildCount(), 2u) << "only the Equipment tab's two rows, going";
}

// A tab's list shows from its top, wherever another tab's list was scrolled to: left there, a
// shorter list would stand pulled past its end with its rows unbuilt until it sprang back.
TEST_F(EquipmentScreensTest, SwitchingTabsShowsTheNewListFromItsTop) {
    auto* screen = BuildOnCanvas<EquipmentPopup>("EquipmentPopup");
    ASSERT_NE(screen, nullptr);
    screen->Opened({});
    for (int i = 0; i < 120; ++i) Owned(R::Epic, S::Helmet, 1);
    screen->SwitchTab(ECharacterTabType::Equipment);
    Frames(1);
    auto* scroll = screen->_inventoryContent->GetComponentInParent<engine::ScrollView>(true);
    ASSERT_NE(scroll, nullptr);
    // How far the list's top lies above the view's top: 0 when it shows from its top.
    auto scrolledPastTop = [scroll] {
        engine::Rect view, content;
        EXPECT_TRUE(scroll->Bounds(view, content));
        return content.Max().y + scroll->content->AnchoredPosition().y - view.Max().y;
    };
    scroll->SetNormalizedPosition(1, 0);
    Frames(1);
    ASSERT_GT(scrolledPastTop(), 2000) << "scrolled to the last rows";

    for (ECharacterTabType tab : {ECharacterTabType::Material, ECharacterTabType::Equipment}) {
        SCOPED_TRACE(engine::EnumName(tab));
        screen->SwitchTab(tab);
        Frames(1);
        EXPECT_NEAR(scrolledPastTop(), 0, 0.5f);
    }
    const auto& rows = screen->InventoryRows();
    ASSERT_EQ(rows.size(), 120u);
    EXPECT_NE(rows.front().node->GetComponentInChildren<EquipmentInventoryItem>(true), nullptr)
        << "the first row, in view, is built in the frame of the switch";
    EXPECT_EQ(rows.back().node->GetComponentInChildren<EquipmentInventoryItem>(true), nullptr);
}

// A long inventory keeps a row for every item but builds cells only for the rows in view; filters,
// look-ups and taps still reach every row, a row coming into view is built in that frame.
TEST_F(EquipmentScreensTest, ALongInventoryBuildsOnlyTheRowsInViewAndStillFiltersAndFindsEveryRow) {
    auto* screen = BuildOnCanvas<EquipmentPopup>("EquipmentPopup");
    ASSERT_NE(screen, nullptr);
    screen->Opened({});
    for (int i = 0; i < 120; ++i) Owned(R::Epic, S::Helmet, 1);  // Epic items never stack
    std::vector<std::shared_ptr<Equipment>> boots;
    for (int i = 0; i < 3; ++i) boots.push_back(Owned(R::Epic, S::Boots, 1));
    screen->SwitchTab(ECharacterTabType::Equipment);
    Frames(1);
    const auto& rows = screen->InventoryRows();
    ASSERT_EQ(rows.size(), 123u);
    auto cellOf = [](const EquipmentPopup::InventoryRow& row) {
        return row.node->GetComponentInChildren<EquipmentInventoryItem>(true);
    };
    const auto built = std::count_if(rows.begin(), rows.end(), [&](const auto& row) { return cellOf(row); });
    EXPECT_GE(built, 24) << "four rows of six fill the view";
    EXPECT_LE(built, 36) << "a cell was built for a row out of view";
    ASSERT_NE(cellOf(rows.front()), nullptr);
    EXPECT_EQ(cellOf(rows.front())->GetEquipment(), rows.front().equipment);
    EXPECT_EQ(cellOf(rows.back()), nullptr);

    // The boots, last in the grid, are the only rows left and come into view.
    screen->ApplyEquipmentTypeFilter(S::Boots);
    Frames(1);
    int shown = 0;
    for (const auto& row : rows) shown += row.node->ActiveSelf();
    EXPECT_EQ(shown, 3);
    for (size_t i = 0; i < boots.size(); ++i) {
        EquipmentInventoryItem* cell = cellOf(rows[120 + i]);
        ASSERT_NE(cell, nullptr) << "boots " << i;
        EXPECT_EQ(cell->GetEquipment(), boots[i]);
    }
    engine::Node* first = screen->GetFirstEquipmentInventoryItemTransform();
    ASSERT_NE(first, nullptr);
    auto* firstCell = first->GetComponent<EquipmentInventoryItem>();
    ASSERT_NE(firstCell, nullptr);
    EXPECT_EQ(firstCell->GetEquipment(), boots[0]);
    firstCell->_itemButton->onClick.Emit();
    EXPECT_EQ(screen->SelectedInventoryEquipment(), boots[0]) << "a tap on a built cell opens the comparison";
}

// A scrolled list whose column fits a list that fits its rows is placed in the frame its rows
// arrive, not a frame later at the column's old height.
TEST_F(EquipmentScreensTest, AScrolledListIsPlacedInTheFrameItsRowsArrive) {
    LoadTemplateFoldersOnce({"enemies", "battle"});
    for (const char* name :
         {"EquipmentFilterPopupUI", "EquipmentDismantleTab", "GameResultUI", "PauseUI", "StageInfoPopupUI"}) {
        engine::Node* canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::Node* screen = engine::TemplateLibrary::Main().Instantiate(name, canvas);
        ASSERT_NE(screen, nullptr) << name;
        Frames(1);
        std::vector<engine::ScrollView*> scrolls;
        screen->GetComponentsInChildren(scrolls, true);
        int checked = 0;
        for (engine::ScrollView* scroll : scrolls) {
            engine::RectTransform* content = scroll->content.Get();
            if (!content || content->GetNode()->ChildCount() == 0) continue;
            engine::Node* list = content->GetNode()->Child(0);
            if (!list->GetComponent<engine::LayoutGroup>()) continue;
            // A page shown later (a tab, the result's details) is shown now.
            for (engine::Node* up = scroll->GetNode(); up && up != screen; up = up->Parent())
                up->SetActive(true);
            for (int i = 0; i < 3; ++i) {
                engine::Node* row = list->AddChild("Row");
                row->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 150});
                row->AddComponent<engine::LayoutElement>()->preferredHeight = 150;
            }
            Frames(1);
            const float listHeight = list->GetComponent<engine::RectTransform>()->Size().y;
            EXPECT_GT(listHeight, 0) << name;
            EXPECT_NEAR(content->Size().y, listHeight, 0.5f) << name << ": the column is a frame late";
            ++checked;
        }
        EXPECT_GT(checked, 0) << name;
        canvas->Destroy();
        Frames(1);
    }
}

int synthesisChecks = 0;
void CountSynthesisCheck() { ++synthesisChecks; }

// A chip's lock change asks for the synthesis badge check once for each row showing the chip,
// whether its cell is built or still waits out of view (a lock changed from the chip detail).
TEST_F(EquipmentScreensTest, ALockChangeAsksForTheSynthesisCheckFromBuiltAndWaitingChipRows) {
    auto* chips = root->CreateManager<ChipManager>(332, false);
    RunUntilDone(chips->InitializeAsync());
    for (const auto& [rarity, rows] : chips->GetEffectDataCache())
        for (const auto& [id, row] : rows)
            if (chips->ChipInventory().size() < 60)
                chips->AddToInventory(chips->CreateChipByID(id, 1), false, EChipAcquireSource::None);
    ASSERT_EQ(chips->ChipInventory().size(), 60u);
    auto* screen = BuildOnCanvas<EquipmentPopup>("EquipmentPopup");
    ASSERT_NE(screen, nullptr);
    screen->Opened({});
    Frames(1);
    const auto& rows = screen->InventoryRows();
    ASSERT_EQ(rows.size(), 60u);
    auto cellOf = [](const EquipmentPopup::InventoryRow& row) {
        return row.node->GetComponentInChildren<ChipInventoryItem>(true);
    };
    ASSERT_NE(cellOf(rows.front()), nullptr);
    ASSERT_EQ(cellOf(rows.back()), nullptr) << "the last row waits out of view";

    EventManager::Subscribe(GameEventType::ChipSynthesizeAvailable, &CountSynthesisCheck);
    for (const auto* row : {&rows.back(), &rows.front()}) {
        synthesisChecks = 0;
        row->chip->SetLocked(!row->chip->isLocked());
        EXPECT_EQ(synthesisChecks, 1) << (row == &rows.back() ? "waiting row" : "built row");
    }
    ASSERT_NE(screen->GetInventoryContentTransform(*rows.back().chip), nullptr);
    synthesisChecks = 0;
    rows.back().chip->SetLocked(!rows.back().chip->isLocked());
    EXPECT_EQ(synthesisChecks, 1) << "once its cell is built, only the cell asks";
    EXPECT_EQ(cellOf(rows.back())->_lockIcon->GetNode()->ActiveSelf(), rows.back().chip->isLocked());
    EventManager::Unsubscribe(GameEventType::ChipSynthesizeAvailable, &CountSynthesisCheck);
}

// A chip row is marked from its own type's sockets: blocked where a worn chip of its effect is as
// good, worth attention where its type has a free socket. Rows of two types, one with every open
// socket filled and one with none, are made in turns.
TEST_F(EquipmentScreensTest, AChipRowIsMarkedFromTheSocketsOfItsOwnType) {
    auto* chips = root->CreateManager<ChipManager>(332, false);
    RunUntilDone(chips->InitializeAsync());
    std::map<EquipmentType, std::vector<ChipPtr>> byType;  // one chip of each effect
    for (const auto& [id, row] : chips->GetEffectDataCache().begin()->second) {
        ChipPtr chip = chips->CreateChipByID(id, 1);
        std::vector<ChipPtr>& ofType = byType[chip->slotType];
        if (std::none_of(ofType.begin(), ofType.end(),
                         [&](const ChipPtr& c) { return c->HasSameEffect(chip.get()); }))
            ofType.push_back(chip);
    }
    constexpr int32_t kOpenSockets = ChipManager::DEFAULT_SLOT_COUNT;
    auto full = std::find_if(byType.begin(), byType.end(),
                             [](const auto& t) { return t.second.size() > kOpenSockets; });
    ASSERT_NE(full, byType.end()) << "a type with an effect more than it has open sockets";
    auto empty =
        std::find_if(byType.begin(), byType.end(), [&](const auto& t) { return t.first != full->first; });
    ASSERT_NE(empty, byType.end());
    for (int32_t socket = 0; socket < kOpenSockets; ++socket)
        ASSERT_EQ(chips->EquipChip(full->second[socket], socket), ChipEquipResult::Success);
    Frames(1);

    const ChipPtr wornCopy = chips->CreateChipByID(full->second[0]->chipEffectDataId, 1);
    const ChipPtr unwornEffect = full->second[kOpenSockets];
    const ChipPtr ofEmptyType = empty->second.front();
    struct Expected {
        const char* what;
        ChipPtr chip;
        bool blocked, attention;
    };
    const std::vector<Expected> expected = {
        {"a copy of a worn chip", wornCopy, true, false},
        {"a chip of the type with nothing worn", ofEmptyType, false, true},
        {"another effect, its type's sockets full", unwornEffect, false, false},
    };
    for (const Expected& e : expected) chips->AddToInventory(e.chip, false, EChipAcquireSource::None);
    auto* screen = BuildOnCanvas<EquipmentPopup>("EquipmentPopup");
    ASSERT_NE(screen, nullptr);
    screen->Opened({});
    Frames(1);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        const auto& rows = screen->InventoryRows();
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.chip == e.chip; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->blocked, e.blocked);
        EXPECT_EQ(row->attention, e.attention);
    }
}

// The synthesis confirmation keeps a cell for every copy that the syntheses use, in their order,
// and builds those in view only: each other is built for its own copy as it scrolls in. A rebuild
// with a shorter list leaves none of the old cells in the grid.
TEST_F(EquipmentScreensTest, TheSynthesisListBuildsTheCellsInViewAndEachOtherForItsCopyAsItScrollsIn) {
    auto* chips = root->CreateManager<ChipManager>(332, false);
    RunUntilDone(chips->InitializeAsync());
    for (const auto& [rarity, rows] : chips->GetEffectDataCache())
        for (const auto& [id, row] : rows)
            chips->AddToInventory(chips->CreateChipByID(id, 1), false, EChipAcquireSource::None);
    ASSERT_GT(chips->SetCompositionAvailableChipsDTO(), 0);
    const std::vector<SynthesizeDtos>& list = chips->GetCompositionAvailableChipsDTO();
    std::vector<ChipPtr> copies;
    for (const SynthesizeDtos& entry : list)
        copies.insert(copies.end(), entry.SourceChips.begin(), entry.SourceChips.end());
    ASSERT_GT(copies.size(), 100u) << "a list far longer than the view";
    auto* popup = BuildOnCanvas<CompositionCheckPopup>("CompositionCheckPopup");
    ASSERT_NE(popup, nullptr);
    popup->UpdateUI(list);
    Frames(1);
    ASSERT_EQ(popup->CellCount(), copies.size());
    engine::Node* grid = popup->_chipContainer.Get();
    ASSERT_EQ(grid->ChildCount(), copies.size());
    auto cellAt = [grid](size_t i) {
        return grid->Child(i)->GetComponentInChildren<ChipInventoryItem>(true);
    };
    size_t built = 0;
    for (size_t i = 0; i < copies.size(); ++i) built += cellAt(i) != nullptr;
    EXPECT_GE(built, 25u) << "five rows of five fill the view";
    EXPECT_LE(built, 40u) << "a cell was built out of view";
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_EQ(cellAt(0)->GetChip(), copies.front());
    EXPECT_EQ(cellAt(copies.size() - 1), nullptr);

    auto* scroll = popup->GetNode()->GetComponentInChildren<engine::ScrollView>(true);
    scroll->SetNormalizedPosition(1, 0);
    Frames(1);
    for (size_t i = copies.size() - 5; i < copies.size(); ++i) {
        ASSERT_NE(cellAt(i), nullptr) << "the last row, scrolled in: " << i;
        EXPECT_EQ(cellAt(i)->GetChip(), copies[i]) << i;
    }

    scroll->SetNormalizedPosition(1, 1);
    SynthesizeDtos one = list.front();
    one.SourceChips.resize(3);
    popup->UpdateUI({one});
    Frames(1);
    ASSERT_EQ(grid->ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(cellAt(i), nullptr) << i;
        EXPECT_EQ(cellAt(i)->GetChip(), one.SourceChips[i]) << i;
    }
}

TEST_F(EquipmentScreensTest, TheLockSwitchSplitsAndMergesOnlyInventoryEntries) {
    auto* card = Build<EquipmentInfoDisplay>("EquipmentInfoDisplay");
    ASSERT_NE(card, nullptr);
    auto stack = Owned(R::Rare, S::Weapon, 1, 3);
    gear->EquipItem(stack);
    ASSERT_EQ(gear->CountOwnedItems(), 3);

    // The worn copy's card: locking and unlocking never folds it into the matching stack.
    card->SetEquipment(gear->GetEquippedItem(S::Weapon));
    card->_lockToggle->SetIsOn(true);
    card->_lockToggle->SetIsOn(false);
    EXPECT_EQ(gear->CountOwnedItems(), 3);
    EXPECT_EQ(gear->GetEquippedItem(S::Weapon)->quantity, 1);
    ASSERT_EQ(gear->Inventory().size(), 1u);

    // A stack's card locks one copy of its own, and unlocking folds it back.
    card->SetEquipment(gear->Inventory().front());
    card->_lockToggle->SetIsOn(true);
    ASSERT_EQ(gear->Inventory().size(), 2u);
    EXPECT_TRUE(card->CurrentEquipment()->IsLocked());
    EXPECT_EQ(card->CurrentEquipment()->quantity, 1);
    EXPECT_EQ(gear->Inventory().front()->quantity, 1);
    card->_lockToggle->SetIsOn(false);
    ASSERT_EQ(gear->Inventory().size(), 1u);
    EXPECT_EQ(card->CurrentEquipment()->quantity, 2);
    EXPECT_EQ(gear->CountOwnedItems(), 3);
}

TEST_F(EquipmentScreensTest, QuickSelectionTakesTheVisibleFreeCellsAndASecondPressLetsThemGo) {
    auto* tab = Build<EquipmentDismantleUIComponent>("EquipmentDismantleTab");
    ASSERT_NE(tab, nullptr);
    Owned(R::Rare, S::Helmet, 1, 2);
    Owned(R::Epic, S::Weapon, 1);
    Owned(R::Rare, S::Boots, 1)->SetLocked(true);
    tab->SetDismantleComponent(nullptr, {});
    ASSERT_EQ(tab->Cells().size(), 2u);  // locked items never show

    EquipmentFilterOptions epic;
    epic.EquipmentRarities.insert(R::Epic);
    tab->ApplyFilter(epic);
    tab->QuickSelection();
    ASSERT_EQ(tab->Selection().size(), 1u);
    EXPECT_EQ(tab->Selection().front()->rarity, R::Epic);
    tab->QuickSelection();
    EXPECT_TRUE(tab->Selection().empty());

    tab->ApplyFilter({});
    tab->QuickSelection();
    EXPECT_EQ(tab->Selection().size(), 2u);
    const int32_t reforgeBefore = wallet->GetCurrency(ECurrencyType::ReforgeCurrency);
    tab->DismantleAll();
    EXPECT_EQ(gear->Inventory().size(), 1u);  // the locked boots stay
    EXPECT_GT(wallet->GetCurrency(ECurrencyType::ReforgeCurrency), reforgeBefore);
    EXPECT_TRUE(tab->Selection().empty());
    EXPECT_EQ(tab->Cells().size(), 0u);
}

TEST_F(EquipmentScreensTest, TheResultPopupListsOnlyWhatChangedBeyondTheApproximateLimit) {
    auto* tab = Build<EquipmentRefinementUIComponent>("EquipmentRefinementTab");
    ASSERT_NE(tab, nullptr);
    auto before = Item(R::Epic, S::Weapon, 1, {{B::ThorAttack, 10}, {B::MarineAttack, 5}, {B::None, 0}});
    auto after = before->Clone();
    EXPECT_EQ(tab->BuildResultPayload(before.get(), after.get()), nullptr);

    after->bonusOptions[0].value = 10.0000001f;        // below the limit
    after->bonusOptions[1].statType = B::NinjaAttack;  // a new type, same value
    after->bonusOptions[2] = {B::HumanAttack, 4};
    auto payload = tab->BuildResultPayload(before.get(), after.get());
    ASSERT_NE(payload, nullptr);
    ASSERT_EQ(payload->Stats.size(), 2u);
    EXPECT_EQ(payload->Stats[0].TypeBefore, B::MarineAttack);
    EXPECT_EQ(payload->Stats[0].TypeAfter, B::NinjaAttack);
    EXPECT_EQ(payload->Stats[1].TypeBefore, B::None);
    EXPECT_FLOAT_EQ(payload->Stats[1].After, 4);
    EXPECT_FLOAT_EQ(payload->PowerAfter - payload->PowerBefore, 4);
}

}  // namespace
}  // namespace cb::testing
