// The duel chips without a running game: the pool, the chests' rolls and the choice groups, the
// sockets and their prices, the equip rules of one effect per owner, the cleaning at start, and
// the chests' pity and pending choices. Without a chip manager every chip has the same effect
// unless its target units differ, which is enough for the rules of one effect per owner.
#include <gtest/gtest.h>

#include "engine/app/reset_registry.h"
#include "meta/chips/chip.h"
#include "meta/chips/chips_fixture.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_save_data.h"

namespace cb::testing {
namespace {

using R = EChipRarityType;
constexpr auto General = EVanguardChipKind::General;
constexpr auto Exclusive = EVanguardChipKind::Exclusive;

// An empty target list means the chip fits its own unit only, so most rows can leave it out.
VanguardUnitChipPoolDataSO UnitRow(int32_t id, EUnitType unit, R rarity, std::vector<EUnitType> targets = {},
                                   int32_t weight = 1) {
    VanguardUnitChipPoolDataSO row;
    row.chipId = id;
    row.slotType = unit;
    row.rarityType = rarity;
    row.targetUnits = targets.empty() ? std::vector<EUnitType>{unit} : targets;
    row.poolWeight = weight;
    return row;
}

VanguardEquipmentChipPoolDataSO SlotRow(std::string id, EquipmentType slot, R rarity) {
    VanguardEquipmentChipPoolDataSO row;
    row.chipId = std::move(id);
    row.slotType = slot;
    row.rarityType = rarity;
    return row;
}

// The pool and drop tables are static while the service works on the fixture's own save record.
// Tests therefore prepare a case by rebuilding a table or writing straight into `save`, then ask
// the service, which was given that record's address in SetUp.
class VanguardChips : public ::testing::Test {
protected:
    void SetUp() override {
        // Static tables outlive a test, so they are reset before the pool is built; resetting
        // afterwards would risk wiping the rows just added.
        engine::ResetRegistry::ResetAll();
        // Chip 104 belongs to Archon but also targets Thor, which the equip test relies on. The
        // rows with id 0 and with an empty id are there to be skipped.
        VanguardChipPoolTable::Build(
            {UnitRow(101, EUnitType::Turret, R::Rare), UnitRow(102, EUnitType::Turret, R::Epic),
             UnitRow(103, EUnitType::Archon, R::Epic, {EUnitType::Archon}),
             UnitRow(104, EUnitType::Archon, R::Rare, {EUnitType::Archon, EUnitType::Thor}),
             UnitRow(0, EUnitType::Thor, R::Rare)},
            {SlotRow("201", EquipmentType::Weapon, R::Common), SlotRow("202", EquipmentType::Weapon, R::Rare),
             SlotRow("", EquipmentType::Boots, R::Rare)});
        service = VanguardChipService::Make();
        service->Initialize(&save, nullptr, nullptr, 0, nullptr);
    }
    void TearDown() override { engine::ResetRegistry::ResetAll(); }

    std::shared_ptr<Chip> Worn(EVanguardChipKind kind, EUnitType unit, int socket) {
        return service->GetEquippedChip(kind, static_cast<int32_t>(unit), socket);
    }
    // The result is read at once, with no frame loop, so the equip has to be complete when the
    // call returns. The id must be in the pool, because the entry found is what the chip is made
    // from.
    bool Equip(EVanguardChipKind kind, int32_t owner, int socket, const std::string& id) {
        return service
            ->EquipChipAsync(kind, owner, socket,
                             VanguardChipFactory::ToChip(VanguardChipPoolTable::Get(id), 1))
            .Result();
    }

    // Declared before the service so that it is destroyed after it, since the service was given
    // its address.
    VanguardSaveData save;
    std::shared_ptr<VanguardChipService> service;
};

TEST_F(VanguardChips, ThePoolSkipsRowsWithoutAnIdAndListsEntriesByRarity) {
    // Eight rows go in, five for units and three for slot types; the two without an id drop out
    // and leave six.
    EXPECT_EQ(VanguardChipPoolTable::All().size(), 6u);
    // These are 101, 104 and 202. Both skipped rows are Rare as well, so a count of five would
    // mean they had slipped in.
    EXPECT_EQ(VanguardChipPoolTable::ByRarity(R::Rare).size(), 3u);
    EXPECT_TRUE(VanguardChipPoolTable::ByRarity(R::Mythic).empty());
    const VanguardChipPoolEntry* turret = VanguardChipPoolTable::Get("101");
    ASSERT_NE(turret, nullptr);
    // The kind follows from the list a row came in: unit rows become Exclusive, slot type rows
    // General.
    EXPECT_EQ(turret->kind, Exclusive);
    EXPECT_EQ(turret->ownerUnit, EUnitType::Turret);
    EXPECT_EQ(VanguardChipPoolTable::Get("202")->kind, General);
    // A row with an empty id was passed in, so this also shows that it cannot be reached by
    // lookup.
    EXPECT_EQ(VanguardChipPoolTable::Get(""), nullptr);
    EXPECT_EQ(VanguardChipPoolTable::Get("999"), nullptr);
}

TEST_F(VanguardChips, RollsFavourUnownedChipsAndRepeatOnlyWhenNoneIsLeft) {
    VanguardChipDropDataSO chest;
    chest.id = "chest";
    chest.rareWeight = 10;
    chest.epicWeight = 10;
    chest.drawCount3Weight = 5;
    chest.drawCount5Weight = 5;
    VanguardChipDropDataSO flat;
    flat.id = "flat";
    VanguardChipDropTable::Build({chest, flat});
    // A fixed seed makes each run repeat the same rolls.
    engine::Random rng(7);
    for (int i = 0; i < 40; ++i) {
        // Only the counts 3 and 5 carry weight in this chest, so 1, 2 and 4 must not come up.
        const int32_t count = VanguardChipDropTable::RollDrawCount("chest", rng);
        EXPECT_TRUE(count == 3 || count == 5) << count;
        EXPECT_EQ(VanguardChipDropTable::RollRarity(flat, rng), R::Rare) << "weights summing to 0 roll Rare";
    }
    // Every Rare chip owned: a Rare roll moves to the Epic chips still unowned.
    const std::set<std::string> rares = {"101", "104", "202"};
    // Rare and Epic weigh the same, so about half of the rolls would pick Rare, where nothing is
    // unowned. Twenty rolls make it practically certain that the move to Epic is exercised. Chip
    // 201 is unowned too, but it is Common, a rarity this chest gives no weight.
    for (int i = 0; i < 20; ++i) {
        const VanguardChipPoolEntry* entry = VanguardChipDropTable::Roll("chest", rng, rares);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->rarity, R::Epic);
    }
    // Everything owned: a repeat of the rolled rarity.
    const std::set<std::string> all = {"101", "102", "103", "104", "201", "202"};
    EXPECT_NE(VanguardChipDropTable::Roll("chest", rng, all), nullptr);
    // An unknown chest has no chip to give, yet its draw count still falls back to something from
    // 1 to 5, so callers must check the rolled entry and not the count.
    EXPECT_EQ(VanguardChipDropTable::Roll("nochest", rng, {}), nullptr);
    const int32_t uniform = VanguardChipDropTable::RollDrawCount("nochest", rng);
    EXPECT_TRUE(uniform >= 1 && uniform <= 5);
}

TEST_F(VanguardChips, ChoiceGroupsPutHigherRaritiesFirstAndIdsInCharacterOrder) {
    // This replaces the pool from SetUp. It comes before the groups because they admit only chips
    // found in the pool.
    VanguardChipPoolTable::Build(
        {UnitRow(21, EUnitType::Turret, R::Epic), UnitRow(113, EUnitType::Turret, R::Epic),
         UnitRow(7, EUnitType::Turret, R::Transcend)},
        {});
    // The second number is the group and the third the chip. Of five rows, 999 fails the pool
    // check and the last has group 0, which leaves three.
    VanguardChipSelectionTable::Build({{1, 1, 21}, {2, 1, 113}, {3, 1, 7}, {4, 1, 999}, {5, 0, 21}});
    const VanguardChipEntries& group = VanguardChipSelectionTable::GetEntries(1);
    ASSERT_EQ(group.size(), 3u) << "a chip outside the pool and a group below 1 are left out";
    // Transcend outranks Epic, so 7 leads. The two Epic ids compare as text: "113" precedes "21"
    // because '1' sorts before '2', the reverse of their numeric order.
    EXPECT_EQ(group[0]->chipId, "7");
    EXPECT_EQ(group[1]->chipId, "113");
    EXPECT_EQ(group[2]->chipId, "21");
    EXPECT_TRUE(VanguardChipSelectionTable::Contains(1, "113"));
    EXPECT_FALSE(VanguardChipSelectionTable::Contains(2, "113"));
}

TEST_F(VanguardChips, SocketsOpenInOrderUpToEachKindsCount) {
    const auto turret = static_cast<int32_t>(EUnitType::Turret);
    // Socket 0 is open although the save lists no unlocked sockets; only further ones need a
    // record.
    EXPECT_TRUE(service->IsChipSlotUnlocked(Exclusive, turret, 0));
    EXPECT_EQ(service->GetChipSlotUnlockCost(Exclusive, turret, 1), 80);
    // A price of -1 means the socket cannot be bought now. Here socket 1 is still closed; once its
    // record is added below, the same question answers 150.
    EXPECT_EQ(service->GetChipSlotUnlockCost(Exclusive, turret, 2), -1);
    EXPECT_EQ(service->GetChipSlotUnlockCost(Exclusive, turret, 4), -1);
    save.vanguardUnlockedExclusiveChipSlots = {VanguardChipService::Encode(turret, 1)};
    EXPECT_EQ(service->GetChipSlotUnlockCost(Exclusive, turret, 2), 150);
    // Codes are owner times ten plus socket, so these are sockets 1 to 6 of slot type 3. The
    // record for socket 6 does not open it: the limit per kind holds whatever the save says.
    save.vanguardUnlockedGeneralChipSlots = {31, 32, 33, 34, 35, 36};
    EXPECT_TRUE(service->IsChipSlotUnlocked(General, 3, 5));
    EXPECT_FALSE(service->IsChipSlotUnlocked(General, 3, 6)) << "a slot type has six sockets";
    // Slot type 4 has no records of its own, so its socket 2 still waits for socket 1; unlocks are
    // not shared between owners.
    EXPECT_EQ(service->GetChipSlotUnlockCost(General, 4, 2), -1);
    // 12 * 10 + 3 = 123. The scheme keeps codes distinct only while a socket number is a single
    // digit.
    EXPECT_EQ(VanguardChipService::Encode(12, 3), 123);
}

TEST_F(VanguardChips, EqualChipsOfAnEffectCannotShareAnOwner) {
    save.vanguardOwnedChips = {{"101", 1}, {"102", 1}};
    const auto turret = static_cast<int32_t>(EUnitType::Turret);
    // Socket 1 is opened first so that the refusal below comes from the shared effect and not from
    // a closed socket.
    save.vanguardUnlockedExclusiveChipSlots = {VanguardChipService::Encode(turret, 1)};
    ASSERT_TRUE(Equip(Exclusive, turret, 0, "101"));
    EXPECT_FALSE(Equip(Exclusive, turret, 1, "102"))
        << "both without effect values: equal, whatever the rarity";
    EXPECT_FALSE(Equip(Exclusive, turret, 1, "201")) << "a slot type's chip does not fit a unit";
}

TEST_F(VanguardChips, ATargetUnitWearsAnotherUnitsChipAndUnequippingNothingFails) {
    save.vanguardOwnedChips = {{"104", 1}};
    // The chip's owner unit is Archon, but Thor is among its target units, and that list decides
    // who may wear it.
    EXPECT_TRUE(Equip(Exclusive, static_cast<int32_t>(EUnitType::Thor), 0, "104"));
    EXPECT_FALSE(service->UnequipChipAsync(Exclusive, static_cast<int32_t>(EUnitType::Thor), 1).Result());
    EXPECT_TRUE(service->UnequipChipAsync(Exclusive, static_cast<int32_t>(EUnitType::Thor), 0).Result());
    // Unequipping removes the record altogether instead of leaving one with an empty id.
    EXPECT_TRUE(save.vanguardEquippedChips.empty());
}

TEST_F(VanguardChips, APityClaimTakesFiftyOffAndPendingChoicesKeepOneRecord) {
    VanguardChipDropDataSO chest;
    chest.id = std::string(VanguardChipGachaService::StandardChestId);
    // This ties the chest to choice group 1, built below with 102 and 103; those are the chips a
    // pity claim may pick.
    chest.pityGroupId = 1;
    VanguardChipDropTable::Build({chest});
    VanguardChipSelectionTable::Build({{1, 1, 102}, {2, 1, 103}});
    auto gacha = VanguardChipGachaService::Make();
    gacha->Initialize(&save, nullptr, nullptr, [] { return 1; });
    constexpr auto Standard = EVanguardChestType::Standard;
    // 57 openings are enough for a claim. The successful one subtracts 50 and leaves 7, so surplus
    // openings carry over; the two refused claims before it must leave the count alone, or the
    // result would not be 7.
    save.vanguardStandardChestCount = 57;
    save.vanguardOwnedChips = {{"103", 1}};
    EXPECT_TRUE(gacha->IsPityClaimable(Standard));
    EXPECT_EQ(gacha->GetPitySelectableEntries(Standard).size(), 1u) << "an owned chip is not offered";
    EXPECT_FALSE(gacha->ClaimPityAsync(Standard, "103").Result()) << "already owned";
    // Chip 101 is in the pool and unowned, so the group is what rules it out.
    EXPECT_FALSE(gacha->ClaimPityAsync(Standard, "101").Result()) << "outside the chest's group";
    EXPECT_TRUE(gacha->ClaimPityAsync(Standard, "102").Result());
    EXPECT_EQ(save.vanguardStandardChestCount, 7);
    EXPECT_FALSE(gacha->IsPityReady(Standard));
    EXPECT_EQ(gacha->GetOpenCost(Standard, ECurrencyType::VanguardStandardKey), 1);
    EXPECT_EQ(gacha->GetOpenCost(Standard, ECurrencyType::VanguardStandardDS), 100) << "the fallback price";
    EXPECT_FALSE(gacha->CanRerollLastResult()) << "nothing opened since the start";
    gacha->SetPendingChipSelectionAsync("VanguardPity", 1, 0, {"101"}).Result();
    // Same source and numbers as the call above, so this overwrites that record instead of adding
    // a second.
    gacha->SetPendingChipSelectionAsync("VanguardPity", 1, 0, {"102", "103"}).Result();
    ASSERT_EQ(save.vanguardPendingChipSelections.size(), 1u);
    EXPECT_EQ(*gacha->GetPendingChipSelection("VanguardPity", 1, 0),
              (std::vector<std::string>{"102", "103"}));
    gacha->ClearPendingChipSelectionAsync("VanguardPity", 1, 0).Result();
    EXPECT_EQ(gacha->GetPendingChipSelection("VanguardPity", 1, 0), nullptr);
}

// With the chip effect rows loaded: three Shield chips of one effect, Rare, Epic and Legendary.
class VanguardChipEffects : public ChipsTest {
protected:
    // The base fixture is constructed before this body runs, so the pool is built on top of its
    // setup. The unit row 53101 serves only as a chip of the wrong kind for a Shield socket.
    VanguardChipEffects() {
        VanguardChipPoolTable::Build({UnitRow(53101, EUnitType::Turret, R::Epic)},
                                     {SlotRow("52001", EquipmentType::Shield, R::Rare),
                                      SlotRow("53001", EquipmentType::Shield, R::Epic),
                                      SlotRow("54001", EquipmentType::Shield, R::Legendary)});
        service = VanguardChipService::Make();
        service->Initialize(&save, nullptr, nullptr, 0, nullptr);
    }
    std::shared_ptr<Chip> Pooled(const std::string& id) {
        return VanguardChipFactory::ToChip(VanguardChipPoolTable::Get(id), 1);
    }
    bool Equip(int socket, const std::string& id) {
        return Await(service->EquipChipAsync(General, kShield, socket, Pooled(id)));
    }
    // An empty socket reads as an empty string, so tests can compare ids without checking for
    // null.
    std::string WornId(int socket) {
        std::shared_ptr<Chip> chip = service->GetEquippedChip(General, kShield, socket);
        return chip ? chip->chipId : "";
    }

    static constexpr int32_t kShield = static_cast<int32_t>(EquipmentType::Shield);
    VanguardSaveData save;
    std::shared_ptr<VanguardChipService> service;
};

TEST_F(VanguardChipEffects, ABetterChipReplacesAWorseOneOfItsEffectAndAWorseOneIsRefused) {
    // Two copies of the Rare chip are needed to tell a moved chip from a second one being put on.
    save.vanguardOwnedChips = {{"52001", 2}, {"53001", 1}, {"54001", 1}};
    save.vanguardUnlockedGeneralChipSlots = {VanguardChipService::Encode(kShield, 1)};
    ASSERT_TRUE(Equip(0, "52001"));
    std::vector<std::shared_ptr<Chip>> bag = service->GetBag(General);
    ASSERT_EQ(bag.size(), 3u);
    EXPECT_EQ(bag[0]->quantity, 1) << "one of two copies is worn";
    ASSERT_TRUE(Equip(1, "52001"));
    EXPECT_EQ(WornId(0), "") << "the worn copy moved; the second stays in the bag";
    // The Epic chip goes into socket 0 while the Rare one sits in socket 1: the replaced chip is
    // found by effect across the owner's sockets, not by the socket being filled.
    ASSERT_TRUE(Equip(0, "53001"));
    EXPECT_EQ(WornId(1), "") << "the Epic chip removed the Rare one of its effect";
    EXPECT_FALSE(Equip(1, "52001")) << "a worse chip of the effect is refused";
    // The answer is the socket of the chip sharing the effect, here the Epic one in socket 0, not
    // a yes or no.
    EXPECT_EQ(service->GetSameEffectEquippedChipSlot(General, kShield, Pooled("54001").get()), 0);
    ASSERT_TRUE(Equip(1, "54001"));
    EXPECT_EQ(WornId(0), "");
    EXPECT_EQ(WornId(1), "54001");
    EXPECT_FALSE(Equip(2, "53001")) << "socket 2 is not bought";
    EXPECT_FALSE(Await(service->EquipChipAsync(General, kShield, 0, Pooled("53101"))))
        << "a unit's chip does not fit a slot type";
}

TEST_F(VanguardChipEffects, TheCleaningKeepsTheBetterOfTwoChipsOfAnEffectAndDropsUnknownOnes) {
    // Written straight into the save, because equipping would never let two chips of one effect
    // stand side by side. The third id is not in the pool.
    save.vanguardEquippedChips = {{0, VanguardChipService::Encode(kShield, 0), "52001"},
                                  {0, VanguardChipService::Encode(kShield, 1), "53001"},
                                  {0, VanguardChipService::Encode(kShield, 2), "777"}};
    service->SanitizeEquippedChips();
    ASSERT_EQ(save.vanguardEquippedChips.size(), 1u);
    EXPECT_EQ(save.vanguardEquippedChips[0].chipId, "53001");
    // The surviving record keeps its own socket, 1, and does not inherit socket 0 from the Rare
    // chip it displaced.
    EXPECT_EQ(save.vanguardEquippedChips[0].slotIndex, VanguardChipService::Encode(kShield, 1))
        << "the better record takes the kept one's place";
}

// No drop rows for the chest: the opening rolls nothing and the key comes back.
TEST_F(VanguardChipEffects, AnOpeningThatRollsNothingGivesItsPriceBack) {
    engine::Ref<VanguardManager> vanguard(root->CreateManager<VanguardManager>(342, false));
    Await(vanguard->InitializeAsync());
    // Emptied after InitializeAsync, so the table stays empty whatever initialisation loads.
    VanguardChipDropTable::Build({});
    vanguard->AddSeasonCurrency(ECurrencyType::VanguardStandardKey, 1);
    ASSERT_TRUE(vanguard->ChipGacha());
    EXPECT_FALSE(Await(vanguard->ChipGacha()->OpenChestSetAsync(EVanguardChestType::Standard,
                                                                ECurrencyType::VanguardStandardKey)));
    EXPECT_EQ(vanguard->GetSeasonCurrency(ECurrencyType::VanguardStandardKey), 1);
    EXPECT_EQ(vanguard->SaveData()->vanguardStandardChestCount, 0) << "nothing opened, nothing counted";
}

// Eight Rare chips and a chest of four: a reroll draws chips not held, never fewer than the result
// it replaces, and hands the replaced ones back; only a paid opening counts, a key leaves the price.
TEST_F(VanguardChipEffects, ARerollReplacesTheLastResultWithUnheldChipsAndAKeyLeavesThePrice) {
    engine::Ref<VanguardManager> vanguard(root->CreateManager<VanguardManager>(342, false));
    Await(vanguard->InitializeAsync());
    std::vector<VanguardEquipmentChipPoolDataSO> rows;
    // Eight is the smallest number that works: four for the first opening and four unheld ones
    // left for the reroll.
    for (int i = 1; i <= 8; ++i) rows.push_back(SlotRow(std::to_string(i), EquipmentType::Weapon, R::Rare));
    VanguardChipPoolTable::Build({}, rows);
    VanguardChipDropDataSO chest;
    chest.id = std::string(VanguardChipGachaService::StandardChestId);
    // With one rarity and one draw count weighted, each opening yields exactly four Rare chips.
    // Which ones is left to chance, so the checks compare sets and never name an id.
    chest.rareWeight = 1;
    chest.drawCount4Weight = 1;
    VanguardChipDropTable::Build({chest});
    constexpr auto Standard = EVanguardChestType::Standard;
    constexpr auto Stones = ECurrencyType::VanguardStandardDS;
    VanguardChipGachaService* gacha = vanguard->ChipGacha();
    ASSERT_TRUE(gacha);
    vanguard->AddSeasonCurrency(Stones, 1000);
    vanguard->AddSeasonCurrency(ECurrencyType::VanguardStandardKey, 1);
    // Read before the opening, since the opening itself raises it.
    const int32_t price = gacha->GetOpenCost(Standard, Stones);

    auto opened = Await(gacha->OpenChestSetAsync(Standard, Stones));
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->size(), 4u);
    EXPECT_EQ(vanguard->GetSeasonCurrency(Stones), 1000 - price);
    EXPECT_GT(gacha->GetOpenCost(Standard, Stones), price) << "a paid opening raises the price";
    std::set<std::string> first;
    // Ids are copied out for comparison after the reroll. A set also folds duplicates, so a size
    // of four proves the chips differ.
    for (const VanguardChipPoolEntry* entry : *opened) first.insert(entry->chipId);
    EXPECT_EQ(first.size(), 4u) << "one set holds distinct chips";

    // A fresh roll would now give two chips, so four in the reroll can only come from the size of
    // the result it replaces. The table has to be rebuilt because it was handed a copy of the row.
    chest.drawCount4Weight = 0;
    chest.drawCount2Weight = 1;
    VanguardChipDropTable::Build({chest});
    ASSERT_TRUE(gacha->CanRerollLastResult());
    auto rerolled = Await(gacha->RerollLastResultAsync());
    ASSERT_TRUE(rerolled);
    EXPECT_EQ(rerolled->size(), 4u) << "never fewer than the result it replaces";
    for (const VanguardChipPoolEntry* entry : *rerolled) {
        EXPECT_FALSE(first.contains(entry->chipId)) << entry->chipId;
        EXPECT_TRUE(gacha->IsChipOwned(entry->chipId));
    }
    for (const std::string& id : first) EXPECT_FALSE(gacha->IsChipOwned(id)) << id;
    // A reference to the live record, so the checks after the next opening see its updated counts.
    const VanguardSaveData& record = *vanguard->SaveData();
    // Four and not eight: the first set was handed back when the second was granted.
    EXPECT_EQ(record.vanguardOwnedChips.size(), 4u);
    EXPECT_EQ(record.vanguardNewChipIds.size(), 4u) << "the replaced chips lose their marks";
    EXPECT_FALSE(gacha->CanRerollLastResult()) << "one reroll without modules";
    EXPECT_EQ(record.vanguardStandardChestCount, 1) << "a reroll is no opening";

    // Taken after the opening paid in stones, so the comparison below isolates what the key does.
    const int32_t raised = gacha->GetOpenCost(Standard, Stones);
    ASSERT_TRUE(Await(gacha->OpenChestSetAsync(Standard, ECurrencyType::VanguardStandardKey)));
    EXPECT_EQ(vanguard->GetSeasonCurrency(ECurrencyType::VanguardStandardKey), 0);
    EXPECT_EQ(gacha->GetOpenCost(Standard, Stones), raised) << "a key leaves the price";
    // A key leaves the price alone but still counts as an opening, unlike the reroll above.
    EXPECT_EQ(record.vanguardStandardChestCount, 2);
    EXPECT_TRUE(gacha->CanRerollLastResult()) << "a new result may be rerolled again";
}

}  // namespace
}  // namespace cb::testing
