// The item record, the inventory with its stacks, equipping, the saved document and its repairs,
// and presets: above all that no sequence of equipping, taking off, dismantling, applying a preset
// or reloading changes the number of items the player owns.
#include <gtest/gtest.h>

#include <regex>

#include "engine/records/record_json.h"
#include "equipment_fixture.h"

namespace cb::testing {
namespace {

using R = EquipmentRarity;
using S = EquipmentType;
using B = EquipmentBonusType;

// A None stat at index 3 adds no line, so the list stays at one, while a value written there, even
// 0, pads it to four lines. The lines in between read as None.
TEST(EquipmentRecord, LinesPadOnlyWhenAValueOrARealStatIsSet) {
    Equipment item(R::Rare, S::Weapon, EquipmentTier::Tier1, B::None);
    EXPECT_TRUE(item.bonusOptions.empty());
    EXPECT_EQ(item.bonusType(), B::None);
    item.SetOptionStat(0, B::HumanAttack);
    item.SetOptionStat(3, B::None);
    EXPECT_EQ(item.bonusOptions.size(), 1u);
    item.SetOptionValue(3, 0);
    ASSERT_EQ(item.bonusOptions.size(), 4u);
    EXPECT_EQ(item.GetOptionStat(2), B::None);
    // An index outside the list reads as 0 instead of failing.
    EXPECT_EQ(item.GetOptionValue(-1), 0);
    static const std::regex kIdForm("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(item.equipmentId, kIdForm)) << item.equipmentId;
    EXPECT_NE(item.equipmentId, Equipment::NewId());
}

// Both lock states must agree: unlocked with locked is refused, locked with locked is accepted.
// Two Epic items are refused although their rarity, slot, tier and lock are equal.
TEST(EquipmentRecord, StacksOnlyLowRaritiesOfOneKindAndLock) {
    Equipment a(R::Rare, S::Armor, EquipmentTier::Tier2, B::None),
        b(R::Rare, S::Armor, EquipmentTier::Tier2, B::None);
    EXPECT_TRUE(a.CanStackWith(&b));
    b.SetLocked(true);
    EXPECT_FALSE(a.CanStackWith(&b));
    a.SetLocked(true);
    EXPECT_TRUE(a.CanStackWith(&b));
    Equipment c(R::Epic, S::Armor, EquipmentTier::Tier2, B::None),
        d(R::Epic, S::Armor, EquipmentTier::Tier2, B::None);
    EXPECT_FALSE(c.CanStackWith(&d));
    a.quantity = 3;
    auto copy = a.Clone();
    // A clone gets its own id but keeps the count and the lock, so code that needs a single unit
    // from it has to set the quantity itself.
    EXPECT_NE(copy->equipmentId, a.equipmentId);
    EXPECT_EQ(copy->quantity, 3);
    EXPECT_TRUE(copy->IsLocked());
}

TEST(EquipmentRecord, EnhancementLevelsClampByHowTheyAreSet) {
    // The two ways of setting a level have different tops: the constructor holds it within 0 to
    // 99, while SetEnhancementLevel lets 100 stand. The same 250 therefore ends as 99 here and as
    // 100 below.
    EXPECT_EQ(EquipmentEnhancement(S::Boots, 250).enhancementLevel, 99);
    EXPECT_EQ(EquipmentEnhancement(S::Boots, -4).enhancementLevel, 0);
    EquipmentEnhancementData data;
    data.SetEnhancementLevel(S::Boots, 250);
    EXPECT_EQ(data.GetEnhancementLevel(S::Boots), 100);
    data.enhancements.clear();
    // With the list emptied, the first call has to create the entry. Equal addresses show that the
    // second call finds it again instead of adding another.
    EquipmentEnhancement& created = data.GetEnhancement(S::Shield);
    EXPECT_EQ(&created, &data.GetEnhancement(S::Shield));
}

TEST_F(EquipmentTest, ANewAccountWearsSixPlaceholdersAndOwnsNothing) {
    // Each slot holds an object even when nothing is worn. Placeholders are written to the save
    // record like items but are left out of the owned count.
    EXPECT_EQ(gear->EquippedItems().size(), 6u);
    for (const auto& [slot, item] : gear->EquippedItems()) EXPECT_TRUE(item->IsPlaceholder());
    EXPECT_EQ(gear->CountOwnedItems(), 0);
    auto record = gear->CreateEquipmentSaveData();
    EXPECT_EQ(record->equippedEquipments.size(), 6u);
    EXPECT_EQ(record->enhancementData.size(), 6u);
}

TEST_F(EquipmentTest, AddingStacksByOneCopyAndRemovingTakesCopies) {
    auto first = Item(R::Rare, S::Armor, 1);
    gear->AddToInventory(first, false);
    auto twin = Item(R::Rare, S::Armor, 1);
    twin->quantity = 3;  // its own count is not read
    gear->AddToInventory(twin, false);
    ASSERT_EQ(gear->Inventory().size(), 1u);
    // One unit is added per call: 1 + 1 = 2, not 1 + 3 = 4.
    EXPECT_EQ(first->quantity, 2);
    auto locked = Item(R::Rare, S::Armor, 1);
    locked->SetLocked(true);
    gear->AddToInventory(locked, false);
    EXPECT_EQ(gear->Inventory().size(), 2u);
    EXPECT_TRUE(gear->RemoveFromInventory(first, 1, true, false));
    EXPECT_EQ(first->quantity, 1);
    // Asking for more than is left still succeeds: one unit remains, two are requested, and the
    // entry goes. Only the locked entry is left, so the next removal finds nothing to take and
    // returns false.
    EXPECT_TRUE(gear->RemoveFromInventory(first, 2, true, false));
    EXPECT_EQ(gear->Inventory().size(), 1u);
    EXPECT_FALSE(gear->RemoveFromInventory(first, 1, true, false));
}

// The fault: the worn copy used to be the stack's own object, so taking it off or applying a
// preset put the whole stack's count back.
TEST_F(EquipmentTest, EquippingFromAStackWearsACopyOfItsOwn) {
    auto stack = Item(R::Rare, S::Weapon, 1);
    // The first pass adds the stack object itself, so this pointer stays the inventory's entry and
    // the two later items merge into it.
    for (int i = 0; i < 3; ++i) gear->AddToInventory(i == 0 ? stack : Item(R::Rare, S::Weapon, 1), false);
    ASSERT_EQ(stack->quantity, 3);
    ASSERT_TRUE(gear->EquipItem(stack));
    auto worn = gear->GetEquippedItem(S::Weapon);
    EXPECT_NE(worn, stack);
    EXPECT_NE(worn->equipmentId, stack->equipmentId);
    EXPECT_EQ(worn->quantity, 1);
    EXPECT_EQ(stack->quantity, 2);
    EXPECT_EQ(gear->CountOwnedItems(), 3);

    // Dismantle the rest of the stack, then re-apply the loadout and take the item off by wearing
    // another: one item remains, never three.
    auto preset = gear->CapturePresetData();
    // The whole remaining stack of 2 goes, which leaves 3 - 2 = 1 item, the worn one.
    EXPECT_TRUE(gear->DismantleEquipments({stack}));
    EXPECT_EQ(gear->CountOwnedItems(), 1);
    // The preset's weapon is now only on the player, with no copy in the inventory. It still
    // counts as applied, and the total must stay 1.
    auto applied = Await(gear->ApplyPresetDataAsync(preset));
    EXPECT_TRUE(applied.success);
    EXPECT_EQ(applied.appliedCount, 1);
    EXPECT_EQ(gear->CountOwnedItems(), 1);
    auto better = Item(R::Epic, S::Weapon, 1);
    gear->AddToInventory(better, false);
    gear->EquipItem(better);
    EXPECT_EQ(gear->CountOwnedItems(), 2);
    ASSERT_EQ(gear->Inventory().size(), 1u);
    // The Rare weapon that was taken off comes back as one unit, so the two owned items are the
    // worn Epic and this one.
    EXPECT_EQ(gear->Inventory()[0]->quantity, 1);
}

TEST_F(EquipmentTest, EquippingOverARealItemReturnsItIntoItsStack) {
    auto worn = Item(R::Common, S::Boots, 1);
    gear->AddToInventory(worn, false);
    gear->EquipItem(worn);
    EXPECT_TRUE(gear->Inventory().empty());  // the placeholder is dropped
    auto stack = Item(R::Common, S::Boots, 1);
    // The worn boots are outside the inventory, so this item opens a new entry instead of joining
    // them.
    gear->AddToInventory(stack, false);
    gear->AddToInventory(Item(R::Common, S::Boots, 1), false);
    auto other = Item(R::Rare, S::Boots, 1);
    gear->AddToInventory(other, false);
    gear->EquipItem(other);
    // Two units were in the stack and the boots taken off make the third. With the Rare pair now
    // worn, the total is 4.
    EXPECT_EQ(stack->quantity, 3);
    EXPECT_EQ(gear->CountOwnedItems(), 4);
}

// The fault: unlocking the worn item's card merged it into a matching stack while it stayed worn.
TEST_F(EquipmentTest, OnlyInventoryEntriesAreSplitOrMerged) {
    auto item = Item(R::Rare, S::Helmet, 1);
    gear->AddToInventory(item, false);
    gear->EquipItem(item);
    gear->AddToInventory(Item(R::Rare, S::Helmet, 1), false);
    auto worn = gear->GetEquippedItem(S::Helmet);
    EXPECT_EQ(gear->TryMergeIntoStack(worn), worn);
    // The count is raised by hand so that a split would have a unit to take. Getting the same
    // object back shows that being worn is what prevents it. The count is reset before the total
    // is checked.
    worn->quantity = 2;
    EXPECT_EQ(gear->SplitFromStack(worn), worn);
    worn->quantity = 1;
    EXPECT_EQ(gear->CountOwnedItems(), 2);

    auto stack = gear->Inventory()[0];
    gear->AddToInventory(Item(R::Rare, S::Helmet, 1), false);
    auto single = gear->SplitFromStack(stack);
    EXPECT_NE(single, stack);
    single->SetLocked(true);
    // While locked, the single matches no stack and is handed back unchanged. Once unlocked it is
    // absorbed and the stack is returned, so callers must go on with the returned pointer.
    EXPECT_EQ(gear->TryMergeIntoStack(single), single);
    single->SetLocked(false);
    EXPECT_EQ(gear->TryMergeIntoStack(single), stack);
    EXPECT_EQ(stack->quantity, 2);
    EXPECT_EQ(gear->CountOwnedItems(), 3);
}

TEST_F(EquipmentTest, TheDocumentRoundTripsAndOlderFormsLoad) {
    // The empty middle line has to survive saving, or the third line would move up; index 2 is
    // checked for that after loading.
    auto epic = Item(R::Epic, S::Shield, 1, {{B::MarineAttack, 12}, {B::None, 0}, {B::AlienAttack, 3}});
    epic->equipmentEffect = EquipmentEffectInstance{1, EEquipmentEffectType::CurrentPartBonusStatAdd};
    epic->accumulatedRefineCost = 40;
    gear->AddToInventory(epic, false);
    gear->EnhancementData().SetEnhancementLevel(S::Shield, 2);
    const std::string text = engine::WriteJsonText(*gear->CreateEquipmentSaveData());

    // An older save: a worn copy written as the very stack it came from, legacy lines, an effect
    // of unresolved id, a level beyond the top.
    auto record = engine::ReadJsonText<EquipmentSaveDataType>(text);
    EquipmentItemSaveData legacy;
    legacy.equipmentId = "stack";
    legacy.rarity = 4;
    legacy.equipmentType = 3;
    legacy.tier = 1;
    legacy.secondaryBonusType = 13;
    legacy.secondaryBonusValue = 7;
    legacy.effectType = 12;
    legacy.quantity = 2;
    // The record already holds an entry for each of the six slots, so this is a second one for
    // slot 3. The checks below expect the later entry to be the one worn.
    record.equippedEquipments.push_back(EquippedEquipmentSaveData{3, legacy});
    record.inventoryEquipments.push_back(legacy);
    record.enhancementData.push_back(EquipmentEnhancementSaveData{5, 150});
    record.equippedEquipments.push_back(EquippedEquipmentSaveData{9, legacy});  // no such slot
    // Loading replaces what the manager holds: the Epic shield added earlier must not appear
    // twice.
    gear->ApplySaveRecord(record);

    auto loaded = gear->Inventory()[0];
    EXPECT_EQ(loaded->equipmentId, epic->equipmentId);
    ASSERT_EQ(loaded->bonusOptions.size(), 3u);
    EXPECT_EQ(loaded->GetOptionStat(2), B::AlienAttack);
    EXPECT_EQ(loaded->accumulatedRefineCost, 40);
    EXPECT_EQ(gear->GetEnhancementLevel(S::Shield), 2);
    EXPECT_EQ(gear->GetEnhancementLevel(S::Boots), 100);
    auto worn = gear->GetEquippedItem(S::Weapon);
    // The saved count of 2 is cut to 1 and the shared id is replaced, so the worn copy and the
    // inventory stack are separate items.
    EXPECT_EQ(worn->quantity, 1);
    EXPECT_NE(worn->equipmentId, "stack");
    EXPECT_EQ(worn->GetOptionStat(0), B::HumanAttack);
    EXPECT_EQ(worn->equipmentEffect->id, 1);   // resolved from its type
    EXPECT_EQ(worn->bonusOptions.size(), 3u);  // a Legendary's missing line rolled
    // One shield, one worn weapon and a stack of two make 4; the entry for slot 9 adds nothing.
    EXPECT_EQ(gear->CountOwnedItems(), 4);
    EXPECT_EQ(gear->EquippedItems().size(), 6u);
}

// The fault: without a readable bonus slot table every rarity looked line-less, and the load
// stripped every item's lines and effect and saved that.
TEST_F(EquipmentTest, WithoutTheSlotTableALoadRepairsNothing) {
    auto record = std::make_shared<EquipmentSaveDataType>();
    auto epic = Item(R::Epic, S::Armor, 1, {{B::ThorAttack, 9}, {B::AllUnitsAttack, 4}});
    record->inventoryEquipments.push_back(EquipmentManager::ConvertEquipmentToSaveData(epic.get()));
    // The tables are emptied only after the item has been made and converted, so the load alone
    // runs without them.
    gear->LoadRefinementSystemDataFromTexts({});
    gear->ApplySaveRecord(*record);
    ASSERT_EQ(gear->Inventory().size(), 1u);
    EXPECT_EQ(gear->Inventory()[0]->bonusOptions.size(), 2u);
    // Compared with the source item instead of a fixed answer, so the check holds whether or not
    // that item was given an effect.
    EXPECT_TRUE(gear->Inventory()[0]->equipmentEffect.has_value() == epic->equipmentEffect.has_value());
}

TEST(EquipmentTables, AServerTableThatDoesNotReadFallsBackToThePackedCopy) {
    auto packed = [] { return std::string(R"({"datas":[]})"); };
    EXPECT_EQ(EquipmentManager::ReadableOrPacked(R"({"datas":[{"tier":1}]})", packed),
              R"({"datas":[{"tier":1}]})");
    // This text breaks off inside a row, so it cannot be parsed and the packed text is returned,
    // as it is for empty text. Readable text above comes back unchanged.
    EXPECT_EQ(EquipmentManager::ReadableOrPacked(R"({"datas":[{"tier":)", packed), packed());
    EXPECT_EQ(EquipmentManager::ReadableOrPacked("", packed), packed());
}

TEST_F(EquipmentTest, APresetSkipsWhatIsGoneAndFindsAStackByItsKind) {
    auto weapon = Item(R::Epic, S::Weapon, 1, {{B::MarineAttack, 5}});
    auto boots = Item(R::Rare, S::Boots, 1);
    gear->AddToInventory(weapon, false);
    gear->AddToInventory(boots, false);
    gear->EquipItem(weapon);
    gear->EquipItem(boots);
    auto preset = gear->CapturePresetData();
    // Placeholders are not captured: six slots are filled, but only the two real items are stored.
    ASSERT_EQ(preset->equippedEquipments.size(), 2u);
    EXPECT_TRUE(preset->equippedEquipments[0].equipment->iconPath.empty());

    // Wear placeholders again, lose the weapon, and own two other copies of the boots' kind.
    gear->ApplyPresetDataAsync(std::make_shared<EquipmentPresetData>()).Forget();
    // The task was started without being awaited, so these frames let it finish before the
    // inventory is read.
    Frames(2);
    gear->DismantleEquipments(gear->Inventory());
    // These boots have other ids than the pair in the preset, so they can only be matched by kind.
    // One unit is worn and one stays behind, which keeps the total at 2.
    gear->AddToInventory(Item(R::Rare, S::Boots, 1), false);
    gear->AddToInventory(Item(R::Rare, S::Boots, 1), false);
    auto result = Await(gear->ApplyPresetDataAsync(preset));
    EXPECT_EQ(result.appliedCount, 1);
    EXPECT_EQ(result.skippedCount, 1);
    ASSERT_EQ(result.skippedItemNames.size(), 1u);
    EXPECT_EQ(result.skippedItemNames[0], "Weapon 장비");
    EXPECT_FALSE(gear->GetEquippedItem(S::Boots)->IsPlaceholder());
    EXPECT_EQ(gear->CountOwnedItems(), 2);
    // Copying a null preset gives a result that counts as empty.
    EXPECT_TRUE(EquipmentManager::IsPresetDataEmpty(gear->DeepCopyPresetData(nullptr).get()));
}

}  // namespace
}  // namespace cb::testing
