// The chip service on the packed tables: the chip record's comparisons, equipping under the
// same-effect rule, synthesis, refinement, the saved document and the effect lists.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <set>

#include "battle/enemies/attacker_chips.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/game_event_type.h"
#include "core/text/localization_library.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/records/record_json.h"
#include "engine/values/invariant_text.h"
#include "meta/chips/chip_tables.h"
#include "meta/chips/chips_fixture.h"
#include "meta/chips/ui/chip_gacha_detail_popup.h"
#include "meta/chips/ui/chip_option_change_preview_popup.h"
#include "meta/chips/ui/chip_refinement_popup.h"
#include "meta/equipment/equipment_save_data.h"
#include "support/missing_table.h"

namespace cb::testing {
namespace {

// Common rows: Weapon "Attack +", Weapon "Attack +%", two Helmet rows; Rare and Epic Helmet rows.
constexpr int32_t kAttackFlat = 50303;
constexpr int32_t kAttackPercent = 50304;
constexpr int32_t kRareHelmetA = 52101;
constexpr int32_t kRareHelmetB = 52102;
constexpr int32_t kRareHelmetC = 52103;
constexpr int32_t kLegendaryWeapon = 54301;

Chip Made(EChipEffectType type, std::vector<EUnitType> units, float value, EChipRarityType rarity) {
    return Chip(1, rarity, EquipmentType::Weapon, std::move(units), type, value, 0, "");
}

TEST(ChipRecord, ComparesEffectsTargetsAndValues) {
    using U = EUnitType;
    using R = EChipRarityType;
    const auto T = EChipEffectType::AttackPowerPercent;
    struct Case {
        Chip a, b;
        bool sameEffect, stacks, equal, aBetter;
    } cases[] = {
        {Made(T, {U::Marine, U::Turret}, 10, R::Rare), Made(T, {U::Turret, U::Marine}, 10, R::Rare), true,
         true, true, false},
        {Made(T, {U::Marine}, 10, R::Rare), Made(T, {U::Marine, U::Turret}, 10, R::Rare), false, true, false,
         false},
        {Made(T, {}, 10, R::Rare), Made(T, {}, 10.000001f, R::Rare), true, true, true, false},
        {Made(T, {}, 10, R::Rare), Made(T, {}, 10.1f, R::Rare), true, false, false, false},
        {Made(T, {}, 10, R::Epic), Made(T, {}, 10, R::Rare), true, false, true, true},
        {Made(T, {}, 10, R::Epic), Made(EChipEffectType::AttackPowerFlat, {}, 10, R::Rare), false, false,
         false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.HasSameEffect(&c.b), c.sameEffect);
        EXPECT_EQ(c.a.CanStackWith(&c.b), c.stacks);
        EXPECT_EQ(c.a.IsEqualTo(&c.b), c.equal);
        EXPECT_EQ(c.a.IsBetterThan(&c.b), c.aBetter);
        EXPECT_FALSE(c.b.IsBetterThan(&c.a));
    }
}

TEST(ChipRecord, CloneIsANewChipAndTheLockEventFiresOnChange) {
    auto chip = std::make_shared<Chip>(Made(EChipEffectType::AttackPowerFlat, {}, 5, EChipRarityType::Epic));
    chip->quantity = 7;
    chip->IsNew = true;
    int raised = 0;
    auto owner = engine::Node::Create("owner");
    chip->OnLockStateChanged.Connect(owner, [&](bool) { ++raised; });
    chip->SetLocked(true);
    chip->SetLocked(true);
    EXPECT_EQ(raised, 1);
    ChipPtr clone = chip->Clone();
    EXPECT_NE(clone->chipId, chip->chipId);
    EXPECT_EQ(clone->chipId.size(), 36u);
    EXPECT_EQ(clone->quantity, 7);
    EXPECT_TRUE(clone->isLocked());
    EXPECT_FALSE(clone->IsNew);
    owner->DestroyImmediate();
}

TEST(ChipRecord, UnknownRarityAndSlotShowDefault) {
    EXPECT_EQ(Chip::RarityDisplayName(static_cast<EChipRarityType>(7)), "Default");
    EXPECT_EQ(Chip::SlotTypeDisplayName(static_cast<EquipmentType>(6)), "Default");
    const auto saved = engine::ReadJsonText<ChipItemSaveData>(R"({"chipId":"a","chipEffectDataId":5})");
    EXPECT_EQ(saved.quantity, 1);
}

TEST_F(ChipsTest, TablesHoldEveryRarityAndSlot) {
    for (EChipRarityType rarity : engine::EnumValues<EChipRarityType>())
        for (EquipmentType slot : engine::EnumValues<EquipmentType>())
            EXPECT_TRUE(chips->SelectRandomEffect(rarity, slot))
                << engine::EnumName(rarity) << engine::EnumName(slot);
    for (int32_t id : {50006, 50108, 50209, 50303, 50403, 50503, 53029, 53030, 53134, 53333})
        EXPECT_TRUE(chips->GetChipEffectData(id)) << id;
    ChipPtr chip = chips->CreateChipByID(kLegendaryWeapon, 3);
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->rarity, EChipRarityType::Legendary);
    EXPECT_EQ(chip->quantity, 3);
}

TEST_F(ChipsTest, EquipKeepsTheBetterOfOneEffect) {
    ChipPtr common = Give(kAttackFlat, 2);
    ASSERT_EQ(chips->EquipChip(common, 0), ChipEquipResult::Success);
    // The socket holds its own copy; the stack still shows the unit until the next frame.
    EXPECT_NE(chips->GetEquippedChip(EquipmentType::Weapon, 0), common);
    EXPECT_EQ(common->quantity, 2);
    Frames(1);
    EXPECT_EQ(common->quantity, 1);

    // The same values, any rarity, or a weaker chip of the effect: refused.
    EXPECT_EQ(chips->EquipChip(common, 1), ChipEquipResult::BetterChipExists);
    // A stronger one takes the weaker one's place, which goes back to the inventory.
    ChipPtr better = chips->CreateChipByID(kAttackFlat + 1000, 1);
    chips->AddToInventory(better, false, EChipAcquireSource::None);
    EXPECT_EQ(chips->EquipChip(better, 3), ChipEquipResult::Success);
    Frames(2);
    EXPECT_FALSE(chips->GetEquippedChip(EquipmentType::Weapon, 0));
    EXPECT_EQ(chips->GetEquippedChip(EquipmentType::Weapon, 3)->rarity, EChipRarityType::Uncommon);
    EXPECT_EQ(common->quantity, 2);

    EXPECT_EQ(chips->EquipChip(common, 5), ChipEquipResult::SlotLocked);
    EXPECT_EQ(chips->EquipChip(common, 6), ChipEquipResult::Failed);
    EXPECT_EQ(chips->EquipChip(common, -1), ChipEquipResult::Failed);
}

TEST_F(ChipsTest, SixthSocketCostsGemsOnce) {
    EXPECT_FALSE(Await(chips->UnlockSlotAsync(EquipmentType::Boots, 4)));
    wallet->SetCurrency(ECurrencyType::Gem, 999);
    EXPECT_FALSE(Await(chips->UnlockSlotAsync(EquipmentType::Boots, 5)));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 999);
    wallet->SetCurrency(ECurrencyType::Gem, 1500);
    EXPECT_TRUE(Await(chips->UnlockSlotAsync(EquipmentType::Boots, 5)));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), 500);
    EXPECT_TRUE(chips->IsSlotUnlocked(EquipmentType::Boots, 5));
    EXPECT_FALSE(Await(chips->UnlockSlotAsync(EquipmentType::Boots, 5)));
}

// Only chips the player has just gained count as obtained: swapping chips completed "obtain" quests.
TEST_F(ChipsTest, ObtainedEventOnlyForNewChips) {
    int obtained = 0;
    auto counter = [&] { ++obtained; };
    static std::function<void()> hook;
    hook = counter;
    EventManager::Subscribe(GameEventType::ChipObtainedEpicOrHigher, +[] { hook(); });
    ChipPtr epic = Give(53029, 3);
    EXPECT_EQ(obtained, 3);
    ASSERT_EQ(chips->EquipChip(epic, 0), ChipEquipResult::Success);
    Frames(1);
    ASSERT_TRUE(chips->UnequipChip(EquipmentType::Shield, 0, true));
    Frames(1);
    EXPECT_EQ(Units(EChipRarityType::Epic, EquipmentType::Shield), 3);
    chips->AcceptChipRefine(epic, chips->GetChipEffectData(53030));
    EXPECT_EQ(obtained, 3);
    Give(kRareHelmetA, 4);
    EXPECT_EQ(obtained, 3);
    hook = nullptr;
}

TEST_F(ChipsTest, SynthesisLeavesLockedStacksWholeAndPaysFromTheChosenStacks) {
    // Twelve Rare Helmet chips, one of the stacks locked: two Epic chips, two Rare left unlocked.
    Give(kRareHelmetA, 5);
    Give(kRareHelmetB, 7);
    ChipPtr locked = Give(kRareHelmetC, 4);
    locked->SetLocked(true);
    ASSERT_EQ(chips->SetCompositionAvailableChipsDTO(), 1);
    EXPECT_EQ(chips->GetCompositionAvailableChipsDTO()[0].SynthCount, 2);
    const std::vector<ChipPtr> made = chips->ExecuteSynthesis();
    ASSERT_EQ(made.size(), 2u);
    for (const ChipPtr& chip : made) {
        EXPECT_EQ(chip->rarity, EChipRarityType::Epic);
        EXPECT_EQ(chip->slotType, EquipmentType::Helmet);
        EXPECT_EQ(chip->quantity, 1);
    }
    EXPECT_EQ(locked->quantity, 4);
    EXPECT_EQ(Units(EChipRarityType::Rare, EquipmentType::Helmet), 2 + 4);
    EXPECT_EQ(Units(EChipRarityType::Epic, EquipmentType::Helmet), 2);
    // The list was used up: running it again makes nothing and changes nothing.
    EXPECT_TRUE(chips->ExecuteSynthesis().empty());
    EXPECT_EQ(Units(EChipRarityType::Rare, EquipmentType::Helmet), 6);
}

// The badge answers a check's notice by asking for the list again: it gets the list just built,
// while a notice from elsewhere (a lock changed) is answered with a list built anew.
TEST_F(ChipsTest, ACheckAnnouncesTheSynthesisListItBuiltAndOtherNoticesBuildItAnew) {
    Give(kRareHelmetA, 5);
    auto firstCopy = [this] {
        return chips->GetCompositionAvailableChipsDTO().at(0).SourceChips.at(0)->chipId;
    };
    static std::function<void()> hook;
    int answered = -1;
    bool builtAnew = false;  // a copy's id is new at each build
    hook = [&] {
        const std::string before = firstCopy();
        answered = chips->SetCompositionAvailableChipsDTO();
        builtAnew = firstCopy() != before;
    };
    EventManager::Subscribe(GameEventType::ChipSynthesizeAvailable, +[] { hook(); });
    ASSERT_TRUE(chips->CheckCompositionAvailableChips());
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(builtAnew) << "the answer built the list a second time";

    EventManager::Dispatch(GameEventType::ChipSynthesizeAvailable);
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(builtAnew) << "a notice from elsewhere read a list that may be stale";
    hook = nullptr;
}

// After a refinement two stacks can share a row: the locked one must not pay for the other.
TEST_F(ChipsTest, SynthesisNeverTakesALockedStackOfTheSameRow) {
    ChipPtr lockedStack = Give(kRareHelmetA, 3);
    lockedStack->SetLocked(true);
    ChipPtr refined = Give(kRareHelmetB, 5);
    // Refining one unit of a stack makes it a second stack of another row.
    ChipPtr single = Give(kRareHelmetC, 1);
    chips->AcceptChipRefine(single, chips->GetChipEffectData(kRareHelmetA));
    ASSERT_EQ(chips->SetCompositionAvailableChipsDTO(), 1);
    EXPECT_EQ(chips->ExecuteSynthesis().size(), 1u);
    EXPECT_EQ(lockedStack->quantity, 3);
    EXPECT_EQ(Units(EChipRarityType::Rare, EquipmentType::Helmet), 3 + 1);
}

// An entry whose next rarity has no row of its slot type pays nothing.
TEST_F(ChipsTest, SynthesisDrawsBeforeItPays) {
    auto rows = chips->GetEffectDataCache();
    std::map<EChipRarityType, std::vector<ChipEffectData>> kept;
    for (const auto& [rarity, map] : rows)
        for (const auto& [id, row] : map)
            if (!(rarity == EChipRarityType::Epic && row.slotType == EquipmentType::Helmet))
                kept[rarity].push_back(row);
    chips->SetEffectRows(kept);
    Give(kRareHelmetA, 5);
    ASSERT_EQ(chips->SetCompositionAvailableChipsDTO(), 1);
    EXPECT_TRUE(chips->ExecuteSynthesis().empty());
    EXPECT_EQ(Units(EChipRarityType::Rare, EquipmentType::Helmet), 5);
}

TEST_F(ChipsTest, RefiningOneOfAStackSplitsIt) {
    ChipPtr stack = Give(kLegendaryWeapon, 4);
    const ChipEffectData* other = chips->GetChipEffectData(kLegendaryWeapon + 1);
    chips->AcceptChipRefine(stack, other);
    EXPECT_EQ(stack->quantity, 1);
    EXPECT_EQ(stack->chipEffectDataId, other->chipID);
    int32_t oldUnits = 0;
    for (const ChipPtr& chip : chips->ChipInventory())
        if (chip->chipEffectDataId == kLegendaryWeapon) oldUnits += chip->quantity;
    EXPECT_EQ(oldUnits, 3);
    EXPECT_EQ(chips->ChipInventory().size(), 2u);
}

// A chip shown by the claim popup may have merged into a stack: it is acted on through that stack,
// and nothing is done for a chip that no longer exists.
TEST_F(ChipsTest, AShownChipResolvesToItsLiveStack) {
    ChipPtr stack = Give(kRareHelmetA, 2);
    ChipPtr shown = chips->CreateChipByID(kRareHelmetA, 1);
    chips->AddToInventory(shown->Clone(), false, EChipAcquireSource::Synthesis);
    EXPECT_EQ(chips->ResolveLiveStack(shown), stack);
    EXPECT_EQ(stack->quantity, 3);
    chips->RemoveFromInventory(stack.get(), 3, false, true);
    EXPECT_FALSE(chips->ResolveLiveStack(shown));
}

TEST_F(ChipsTest, TheDocumentRoundTrips) {
    ChipPtr stack = Give(kLegendaryWeapon, 2);
    stack->SetLocked(true);
    Give(kRareHelmetA, 1);
    ASSERT_EQ(chips->EquipChip(chips->CreateChipByID(kAttackFlat, 1), 2), ChipEquipResult::Success);
    const std::shared_ptr<ChipSaveDataType> saved = chips->GetChipSaveData();
    EXPECT_EQ(saved->unlockedSlots.size(), 36u);
    const auto text = engine::WriteJsonText(*saved);
    chips->InitializeSlots();
    chips->ApplySaveRecord(engine::ReadJsonText<ChipSaveDataType>(text));
    ASSERT_EQ(chips->ChipInventory().size(), 2u);
    EXPECT_EQ(chips->ChipInventory()[0]->chipId, stack->chipId);
    EXPECT_TRUE(chips->ChipInventory()[0]->isLocked());
    EXPECT_EQ(chips->ChipInventory()[0]->quantity, 2);
    EXPECT_FLOAT_EQ(chips->ChipInventory()[0]->effectValue,
                    chips->GetChipEffectData(kLegendaryWeapon)->effectValue);
    ASSERT_TRUE(chips->GetEquippedChip(EquipmentType::Weapon, 2));
}

// A table or a stored document that does not read must not leave an empty inventory behind, which
// the next save would make permanent: the start-up fails, and the stored document stays.
TEST_F(ChipsTest, AnUnreadTableOrDocumentFailsTheStartUp) {
    MissingTable missing(std::string(ChipTables::EffectFolder(EChipRarityType::Epic)),
                         "tables/chips/NoSuchTable");
    chips->Cleanup();
    auto init = chips->InitializeAsync();
    RunUntilDone(init);
    EXPECT_FALSE(init.Succeeded());
    EXPECT_FALSE(chips->IsInitialized());
    init = {};
    TakeErrors();

    missing.Restore();
    // A record of another kind stands for a document that did not decode.
    auto stored = std::make_shared<EquipmentSaveDataType>();
    RunUntilDone(saves->SaveDataAsync(ESaveDataType::Chips, engine::ShareRecord(stored)));
    chips->Cleanup();
    init = chips->InitializeAsync();
    RunUntilDone(init);
    EXPECT_FALSE(init.Succeeded());
    EXPECT_FALSE(chips->IsInitialized());
    EXPECT_EQ(saves->CachedRecord(ESaveDataType::Chips).As<EquipmentSaveDataType>(), stored);
    init = {};
    TakeErrors();

    // Once the document reads, the start-up tried again goes through.
    RunUntilDone(saves->SaveDataAsync(ESaveDataType::Chips, engine::ShareRecord(chips->GetChipSaveData())));
    chips->Cleanup();
    init = chips->InitializeAsync();
    RunUntilDone(init);
    EXPECT_TRUE(init.Succeeded());
}

// The lists built while the duel was on stay in force only as long as the duel does: the first
// query after the mode ends rebuilds them from the sockets.
TEST_F(ChipsTest, EffectListsRebuildWhenTheModeChanges) {
    auto* scenes = root->CreateManager<SceneManager>(178, false);
    ChipPtr global = Give(kAttackPercent, 1);
    ASSERT_EQ(chips->EquipChip(global, 0), ChipEquipResult::Success);
    ASSERT_EQ(effects->GlobalChipEffects().size(), 1u);
    ASSERT_EQ(effects->GetAppliedEffects(EUnitType::Turret).size(), 1u);

    scenes->CurrentGameMode = GameModeType::Vanguard;
    const std::vector<Chip> none;
    effects->SetVanguardChipContext(&none, &none);
    EXPECT_TRUE(effects->GlobalChipEffects().empty());
    EXPECT_TRUE(effects->GetAppliedEffects(EUnitType::Turret).empty());
    effects->ClearVanguardChipContext();
    EXPECT_TRUE(effects->GlobalChipEffects().empty());

    scenes->CurrentGameMode = GameModeType::Standard;
    ASSERT_EQ(effects->GlobalChipEffects().size(), 1u);
    EXPECT_EQ(effects->GetAppliedEffects(EUnitType::Turret).size(), 1u);
}

TEST_F(ChipsTest, EffectListsFollowTheSockets) {
    ChipPtr global = Give(kAttackPercent, 1);
    ChipPtr hero = Give(kRareHelmetA, 1);  // the hero's extra shot
    ASSERT_EQ(chips->EquipChip(global, 0), ChipEquipResult::Success);
    ASSERT_EQ(chips->EquipChip(hero, 0), ChipEquipResult::Success);
    const float percent = chips->GetChipEffectData(kAttackPercent)->effectValue;
    ASSERT_EQ(effects->GlobalChipEffects().size(), 1u);
    EXPECT_FLOAT_EQ(effects->GetTotalEffectValue(EUnitType::Turret, EChipEffectType::AttackPowerPercent),
                    percent);
    const auto& marine = effects->GetAppliedEffects(EUnitType::Marine);
    ASSERT_EQ(marine.size(), 2u);
    EXPECT_EQ(marine[0].effectType, EChipEffectType::HeroProjectileCountAndDamage);
    EXPECT_FALSE(effects->HasEffect(EUnitType::Turret, EChipEffectType::HeroProjectileCountAndDamage));
    ASSERT_TRUE(chips->UnequipChip(EquipmentType::Weapon, 0, true));
    EXPECT_TRUE(effects->GlobalChipEffects().empty());
}

// A hit on an enemy reads the chips of the attacking unit and of the enemy's side: the elite and
// boss bonus sums, the high-health bonus counts only above its line, the critical share of maximum
// health comes from the side's chips.
TEST_F(ChipsTest, AHitOnAnEnemyReadsTheEquippedChips) {
    constexpr int32_t kEliteBossBonus = 53322, kCriticalMaxHealth = 53308, kHighHealthBonus = 53320;
    for (auto [row, socket] : {std::pair{kEliteBossBonus, 0}, {kCriticalMaxHealth, 1}, {kHighHealthBonus, 2}})
        ASSERT_EQ(chips->EquipChip(Give(row, 1), socket), ChipEquipResult::Success) << row;
    const ChipEffectData* elite = chips->GetChipEffectData(kEliteBossBonus);
    const ChipEffectData* critical = chips->GetChipEffectData(kCriticalMaxHealth);
    const ChipEffectData* high = chips->GetChipEffectData(kHighHealthBonus);
    const auto kind = [](EChipEffectType type) { return static_cast<int32_t>(type); };

    const BattleLinks::ChipSum bonus = BattleLinks::UnitChipEffects(
        kind(EChipEffectType::EliteBossTargetDamageBonus), EUnitType::Turret, false);
    EXPECT_FLOAT_EQ(bonus.value, elite->effectValue);
    EXPECT_EQ(bonus.count, 1);
    const BattleLinks::ChipSum share =
        BattleLinks::GlobalChipEffects(kind(EChipEffectType::CriticalMaxHealthDamage), false);
    EXPECT_FLOAT_EQ(share.value, critical->effectValue);
    EXPECT_FLOAT_EQ(share.sub, critical->subEffectValue);
    const AttackerChips& read = AttackerChips::For(EUnitType::Turret, false);
    EXPECT_FLOAT_EQ(read.eliteBossTargetBonus.value, elite->effectValue);
    EXPECT_FLOAT_EQ(read.criticalMaxHealthDamage.sub, critical->subEffectValue);
    EXPECT_FLOAT_EQ(read.HighHealthBonusBelow(100), high->subEffectValue);
    EXPECT_FLOAT_EQ(read.HighHealthBonusBelow(high->effectValue), 0)
        << "at the line itself the enemy is not above it";
}

// What a hit reads of the chips is kept between hits and asked for once in a hit: each change of
// the lists (a chip equipped, the mode, the duel's sets, the service's clean-up) reaches the next
// read, or within a hit the next read after it, for the attacker and the side that it concerns.
TEST_F(ChipsTest, AHitReadsTheChipsInForceAtItsMoment) {
    constexpr int32_t kEliteBossBonus = 53322;
    auto* scenes = root->CreateManager<SceneManager>(178, false);
    const auto bonus = [](EUnitType unit, bool isOpponent) {
        return AttackerChips::For(unit, isOpponent).eliteBossTargetBonus.value;
    };
    const float equipped = chips->GetChipEffectData(kEliteBossBonus)->effectValue;
    {
        const AttackerChips::HitScope hit;
        EXPECT_FLOAT_EQ(bonus(EUnitType::Turret, false), 0);
        ASSERT_EQ(chips->EquipChip(Give(kEliteBossBonus, 1), 0), ChipEquipResult::Success);
        EXPECT_FLOAT_EQ(bonus(EUnitType::Turret, false), equipped) << "a chip equipped within a hit";
    }

    scenes->CurrentGameMode = GameModeType::Vanguard;
    EXPECT_FLOAT_EQ(bonus(EUnitType::Turret, false), 0) << "the duel begun, its sets not yet given";
    const std::vector<Chip> mine = {
        Made(EChipEffectType::EliteBossTargetDamageBonus, {EUnitType::Turret}, 5, EChipRarityType::Epic)};
    const std::vector<Chip> theirs = {
        Made(EChipEffectType::EliteBossTargetDamageBonus, {EUnitType::Archon}, 7, EChipRarityType::Epic)};
    effects->SetVanguardChipContext(&mine, &theirs);
    EXPECT_FLOAT_EQ(bonus(EUnitType::Turret, false), 5) << "the duel's own set";
    EXPECT_FLOAT_EQ(bonus(EUnitType::Archon, false), 0) << "another attacker";
    EXPECT_FLOAT_EQ(bonus(EUnitType::Archon, true), 7) << "the opponent's set";
    EXPECT_FLOAT_EQ(bonus(EUnitType::Turret, true), 0);
    {
        // Within one line of hits the attackers and sides take turns: each reads its own row.
        const AttackerChips::HitScope hits;
        for (int turn = 0; turn < 2; ++turn) {
            EXPECT_FLOAT_EQ(bonus(EUnitType::Turret, false), 5) << turn;
            EXPECT_FLOAT_EQ(bonus(EUnitType::Turret, true), 0) << turn;
            EXPECT_FLOAT_EQ(bonus(EUnitType::Archon, true), 7) << turn;
            EXPECT_FLOAT_EQ(bonus(EUnitType::Archon, false), 0) << turn;
        }
    }

    scenes->CurrentGameMode = GameModeType::Standard;
    EXPECT_FLOAT_EQ(bonus(EUnitType::Turret, false), equipped) << "the duel over";
    EXPECT_FLOAT_EQ(bonus(EUnitType::Archon, true), equipped) << "no opponent's set: the own answers";

    effects->Cleanup();
    EXPECT_FLOAT_EQ(bonus(EUnitType::Turret, false), 0) << "the service cleaned up";
}

// A hit leaves its procs out when the row its multipliers read strikes none, and only while no list
// has changed since: a proc chip equipped within the hit reaches its procs. A row summed afresh at
// every read (an attacker of no unit) is always read again.
TEST_F(ChipsTest, AHitsProcsFollowTheListsChangedWithinIt) {
    constexpr int32_t kCriticalMaxHealth = 53308;
    const AttackerChips::HitScope hit;
    const AttackerChips& read = AttackerChips::For(EUnitType::Turret, false);
    const uint64_t then = ChipEffectManager::ListChanges();
    EXPECT_FALSE(AttackerChips::ProcsMayStrike(read, then));
    EXPECT_TRUE(AttackerChips::ProcsMayStrike(AttackerChips::For(BaseEnemyController::kMinionAttacker, false),
                                              ChipEffectManager::ListChanges()));
    ASSERT_EQ(chips->EquipChip(Give(kCriticalMaxHealth, 1), 0), ChipEquipResult::Success);
    EXPECT_TRUE(AttackerChips::ProcsMayStrike(read, then));
    EXPECT_TRUE(AttackerChips::For(EUnitType::Turret, false).anyProc);
}

// Every chip row's text in every language: the same written numbers as the English, a sub-value
// place exactly where the row carries one (the evolution chip's stage is a setting, not shown).
TEST_F(ChipsTest, EveryChipTextShowsItsRowsNumbersAlikeInEveryLanguage) {
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    auto numbers = [](std::string text) {
        for (const char* place : {"{value}", "{subvalue}"})
            for (size_t at; (at = text.find(place)) != std::string::npos;) text.erase(at, std::strlen(place));
        std::vector<std::string> found;
        static const std::regex number(R"(\d+(\.\d+)?)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator();
             ++it)
            found.push_back(it->str());
        std::sort(found.begin(), found.end());
        return found;
    };
    int rows = 0;
    // Row ids are 50000 + 1000 x rarity + 100 x slot + n.
    for (int32_t id = 50000; id < 57000; ++id)
        if (const ChipEffectData* found = chips->GetChipEffectData(id)) {
            const ChipEffectData& row = *found;
            ++rows;
            const std::string* english = texts.Find(row.description, "en");
            ASSERT_TRUE(english) << row.chipID;
            for (std::string_view language : engine::kTextLanguages)
                EXPECT_EQ(numbers(*texts.Find(row.description, language)), numbers(*english))
                    << row.chipID << " " << language;
            if (row.effectType == EChipEffectType::CarrierInterceptorEvolution) continue;
            EXPECT_EQ(english->find("{subvalue}") != std::string::npos, row.subEffectValue != 0)
                << row.chipID << ": " << *english;
        }
    EXPECT_GT(rows, 500);
}

// What a chip's text says is what the chip gives: each row's value and sub-value as the table
// writes them, in every language. A text shows a percentage without decimals, so a percentage row
// with a tenth (an Uncommon critical chip of 1.4 % would read 1 %, like the Common one) fails here.
TEST_F(ChipsTest, EveryChipTextShowsTheValuesItsRowGives) {
    LocalizationManager::EnsureLocalizationInitializedAsync().Forget();
    Frames(1);
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    ASSERT_TRUE(texts.LoadFolder(assets, "text").empty());
    // The text files write a placeholder's braces twice.
    auto written = [](std::string text, float value, float subValue) {
        for (auto [place, shown] : {std::pair{"value", value}, std::pair{"subvalue", subValue}}) {
            const std::string plain = "{" + std::string(place) + "}";
            TextUtility::ReplaceAll(text, "{" + plain + "}", plain);
            if (shown != 0) TextUtility::ReplaceAll(text, plain, engine::ShortestText(shown));
        }
        return text;
    };
    int percentages = 0;
    for (std::string_view language : engine::kTextLanguages) {
        ASSERT_TRUE(LocalizationLibrary::Instance().SelectLocale(language));
        for (int32_t id = 50000; id < 57000; ++id) {
            if (!chips->GetChipEffectData(id)) continue;
            if (ChipPtr chip = chips->CreateChipByID(id, 1)) {
                const std::string* text = texts.Find(chip->description, language);
                ASSERT_TRUE(text) << id << " " << language;
                EXPECT_EQ(chip->GetFormattedEffectText(),
                          written(*text, chip->effectValue, chip->subEffectValue))
                    << id << " " << language;
                if (TextUtility::IsPercentageEffect(chip->effectType)) ++percentages;
            }
        }
    }
    LocalizationLibrary::Instance().SelectLocale("en");
    EXPECT_GT(percentages, 0) << "no percentage row: the case this guards is gone";
}

// A percentage reads whole, so small ones lie one apart: a rarer chip of one effect, or its
// stronger grade, must still read and give more (critical chance 1.4 % and 1.9 % both round to 2).
TEST_F(ChipsTest, ARarerOrStrongerPercentageChipReadsMoreThanTheOneItBeats) {
    LocalizationManager::EnsureLocalizationInitializedAsync().Forget();
    Frames(1);
    // Each percentage effect's rows by rarity: value and text.
    std::map<EChipEffectType, std::map<EChipRarityType, std::map<float, std::string>>> shown;
    for (int32_t id = 50000; id < 57000; ++id) {
        if (!chips->GetChipEffectData(id)) continue;
        ChipPtr chip = chips->CreateChipByID(id, 1);
        ASSERT_TRUE(chip) << id;
        if (!TextUtility::IsPercentageEffect(chip->effectType)) continue;
        auto& grades = shown[chip->effectType][chip->rarity];
        EXPECT_TRUE(grades.emplace(chip->effectValue, chip->GetFormattedEffectText()).second)
            << id << " gives as much as another grade of its effect and rarity";
    }
    ASSERT_FALSE(shown.empty());
    for (const auto& [type, byRarity] : shown) {
        const std::pair<const float, std::string>* below = nullptr;
        for (const auto& [rarity, grades] : byRarity) {
            std::set<std::string> texts;
            for (const auto& grade : grades) texts.insert(grade.second);
            EXPECT_EQ(texts.size(), grades.size())
                << engine::EnumName(type) << " " << engine::EnumName(rarity);
            const auto& weakest = *grades.begin();
            if (below) {
                EXPECT_GT(weakest.first, below->first)
                    << engine::EnumName(type) << " " << engine::EnumName(rarity);
                EXPECT_NE(weakest.second, below->second)
                    << engine::EnumName(type) << " " << engine::EnumName(rarity);
            }
            below = &weakest;
        }
    }
}

TEST_F(ChipsTest, SummingRulesAndDuelSets) {
    EXPECT_FALSE(effects->ShouldSumValue(EChipEffectType::AllDamageRandomRange));
    EXPECT_TRUE(effects->ShouldSumValue(EChipEffectType::AttackPowerPercent));
    std::vector<Chip> mine{*chips->CreateChipByID(kAttackPercent, 1)};
    // Outside the duel mode the duel sets do not survive a rebuild.
    effects->SetVanguardChipContext(&mine, nullptr);
    EXPECT_TRUE(effects->GlobalChipEffects().empty());
    {
        OpponentSetScope outer(effects.Get(), true);
        {
            OpponentSetScope inner(effects.Get(), false);
            EXPECT_FALSE(effects->OpponentFieldActive);
        }
        EXPECT_TRUE(effects->OpponentFieldActive);
    }
    EXPECT_FALSE(effects->OpponentFieldActive);
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// The refine button as the popup runs it, without a screen around it.
class RefinementTest : public ChipsTest {
protected:
    ChipRefinementPopup* Open(const ChipPtr& chip) {
        auto* popup = engine::Node::Create("refine")->AddComponent<ChipRefinementPopup>();
        popup->EnsureCreated();
        popup->opened(UIParams{chip});
        return popup;
    }
};

TEST_F(RefinementTest, PaysOnlyForAnotherEffect) {
    wallet->SetCurrency(ECurrencyType::RefineCurrency, 11);
    ChipPtr stack = Give(kLegendaryWeapon, 2);
    ChipRefinementPopup* popup = Open(stack);
    ASSERT_TRUE(popup->Refine());
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::RefineCurrency), 5);
    EXPECT_NE(stack->chipEffectDataId, kLegendaryWeapon);
    EXPECT_EQ(ChipRefinementPopup::CalculateRefinementCost(EChipRarityType::Mythic), 12);
    EXPECT_EQ(ChipRefinementPopup::CalculateRefinementCost(EChipRarityType::Epic), -1);
    // Too little currency: nothing happens.
    EXPECT_FALSE(popup->Refine());

    // A rarity and slot with no other row: the draw finds nothing and the price stays with the player.
    wallet->SetCurrency(ECurrencyType::RefineCurrency, 20);
    chips->SetEffectRows(
        {{EChipRarityType::Legendary, {*chips->GetChipEffectData(stack->chipEffectDataId)}}});
    const int32_t row = stack->chipEffectDataId;
    EXPECT_FALSE(popup->Refine());
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::RefineCurrency), 20);
    EXPECT_EQ(stack->chipEffectDataId, row);
    popup->GetNode()->DestroyImmediate();
}

}  // namespace
}  // namespace cb::testing

namespace cb::testing {
namespace {

// Content no taller than its view has nothing to scroll: no target, no division by zero.
TEST(ChipGachaDetail, ScrollTargetOnlyWhenTheContentOverflows) {
    EXPECT_FALSE(ChipGachaDetailPopup::ScrollTarget(-300, 800, 800).has_value());
    EXPECT_FALSE(ChipGachaDetailPopup::ScrollTarget(-300, 500, 800).has_value());
    EXPECT_FLOAT_EQ(*ChipGachaDetailPopup::ScrollTarget(0, 1800, 800), 1);
    EXPECT_FLOAT_EQ(*ChipGachaDetailPopup::ScrollTarget(-500, 1800, 800), 0.5f);
    EXPECT_FLOAT_EQ(*ChipGachaDetailPopup::ScrollTarget(-1500, 1800, 800), 0);
    EXPECT_EQ(ChipOptionChangePreviewPopup::RateText(25, 200), "12.5%");
    EXPECT_EQ(ChipOptionChangePreviewPopup::RateText(25, 0), "0.0%");
}

}  // namespace
}  // namespace cb::testing
