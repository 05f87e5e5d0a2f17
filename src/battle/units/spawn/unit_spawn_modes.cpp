// The placements of the modes: the duel's rounds and the opponent's half, the units of equipped
// unit-skin skills, the Ark deck, the race tower's race units, the minions' anchor and the minions
// rented from a guild member.
#include "battle/flow/battle_types.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "battle/units/unit_links.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/values/stable_sort.h"
#include "meta/minions/minion_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "server/services/guild_records.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// Marks a slot with no unit, both in the saved line-ups and in the opponent's turret list. It has
// to be tested before the number is used as a unit type.
constexpr int32_t kEmptyLineUpSlot = 9999;
enum Level { kInfo = 0, kWarning = 1, kError = 2 };

std::string TypeName(EUnitType type) { return std::string(engine::EnumName(type)); }

// An Ark line-up entry is placed when it names a unit for a slot that exists and is unlocked.
bool ArkSlotTakesUnit(const BattleLineUp::Slot& entry, const std::optional<std::vector<int32_t>>& unlocked) {
    // A missing list of unlocked slots counts as nothing unlocked, so every entry is then refused
    // rather than let through.
    const bool open =
        unlocked && std::find(unlocked->begin(), unlocked->end(), entry.slotIndex) != unlocked->end();
    return entry.slotIndex >= 0 && entry.slotIndex < UnitSpawnManager::SLOT_COUNT && open &&
           entry.unitType != kEmptyLineUpSlot;
}

}  // namespace

// The duel's round: the player's hero and the units of that round's row of the line-up.
engine::Task<> UnitSpawnManager::SpawnVanguardRoundUnitsAsync(int32_t round) {
    // Stored before the first wait because SpawnOpponentServerLoadoutAsync reads it to choose the
    // opponent's row; both sides must work from the same round.
    _vanguardCurrentRound = round;
    ClearVanguardRoundUnits();
    // From round 2 on the hero is destroyed and made anew, while in round 1 a hero already
    // standing is kept. The next line creates one only when the centre slot reads empty.
    if (round >= 2 && _unitSlots[CENTER_SLOT_INDEX]) DestroyUnit(_unitSlots[CENTER_SLOT_INDEX]);
    if (!_unitSlots[CENTER_SLOT_INDEX]) co_await SpawnInitialMarineAsync();
    if (round >= 2) ApplySeasonCardsToUnit(_unitSlots[CENTER_SLOT_INDEX].Get());
    const std::optional<BattleLineUp> save = BattleModes::Of(GameModeType::Vanguard).LineUp();
    // The hero is dealt with before this test, so a missing or empty line-up still leaves the
    // round with its hero.
    if (!save || save->slots.empty()) co_return;
    // Rounds count from 1 and each owns one row of the line-up. With 5 columns, for example, round
    // 1 takes the indices 0 to 4 and round 2 takes 5 to 9.
    const int32_t first = VANGUARD_DEPLOY_COLUMNS * round - VANGUARD_DEPLOY_COLUMNS;
    const int32_t last = VANGUARD_DEPLOY_COLUMNS * round - 1;
    std::vector<BattleLineUp::Slot> entries;
    for (const BattleLineUp::Slot& entry : save->slots)
        if (entry.unitType != kEmptyLineUpSlot && entry.slotIndex >= first && entry.slotIndex <= last)
            entries.push_back(entry);
    // The line-up may be saved in any order, and the field slots below are dealt out in sequence,
    // so the sort decides who stands where. Entries with the same index keep their saved order.
    engine::StableSortBy(entries, [](const BattleLineUp::Slot& e) { return e.slotIndex; });
    size_t placed = 0;
    for (const BattleLineUp::Slot& entry : entries) {
        // Counts only units that were really created: a failed creation uses up no field slot and
        // the next entry takes it. Entries beyond the available slots are dropped.
        if (placed >= VANGUARD_ROUND_UNIT_SLOTS.size()) break;
        const int slot = VANGUARD_ROUND_UNIT_SLOTS[placed];
        engine::Ref<UnitController> unit =
            co_await CreateUnitAsync(static_cast<EUnitType>(entry.unitType), slot, std::nullopt, false);
        if (!unit) continue;
        // The slot is filled before the spawned event goes out, so whoever looks the unit up in
        // response finds it in place.
        _unitSlots[static_cast<size_t>(slot)] = unit;
        AttachToMarine(unit.Get(), CenterMarine());
        PlayUnitSpawnEffect(unit.Get());
        SendUnitSpawnedEvent(unit.Get());
        if (round >= 2) ApplySeasonCardsToUnit(unit.Get());
        ++placed;
    }
}

void UnitSpawnManager::ClearVanguardRoundUnits() {
    // Slot 2 is not touched; SpawnVanguardRoundUnitsAsync decides by the round what becomes of the
    // centre slot.
    for (int slot : {0, 1, 3, 4}) DestroyUnit(_unitSlots[static_cast<size_t>(slot)]);
}

void UnitSpawnManager::ApplySeasonCardsToUnit(UnitController* unit) {
    // Does nothing for a null unit or without a card service, which lets callers pass the result
    // of a spawn unchecked.
    if (unit && UnitLinks::HasCardService()) UnitLinks::ApplyVanguardSeasonCardsToUnit(unit);
}

engine::Task<> UnitSpawnManager::SpawnOpponentLoadoutAsync(engine::Vec2 fieldOffset) {
    std::optional<std::vector<int32_t>> turretSlots =
        BattleModes::Of(GameModeType::Vanguard).OpponentTurretSlots();
    // Without a list the opponent gets no hero either, since the hero is made in the next call. An
    // empty list still brings the hero alone.
    if (!turretSlots) co_return;
    co_await SpawnOpponentServerLoadoutAsync(std::move(*turretSlots), fieldOffset);
}

// The list is taken by value so that the coroutine owns it across its waits, whatever becomes of
// the caller's copy.
engine::Task<> UnitSpawnManager::SpawnOpponentServerLoadoutAsync(std::vector<int32_t> turretSlots,
                                                                 engine::Vec2 offset) {
    // The hero comes first because SpawnOpponentUnitAsync attaches the other units to whoever
    // stands in the opponent's centre slot.
    co_await SpawnOpponentUnitAsync(EUnitType::Marine, CENTER_SLOT_INDEX, offset);
    const int32_t rowEnd = _vanguardCurrentRound * VANGUARD_DEPLOY_COLUMNS;
    size_t placed = 0;
    // The round must be at least 1. With 5 columns, round 2 walks the indices 5 to 9, and a list
    // of only 7 entries ends the walk after index 6.
    for (int32_t i = rowEnd - VANGUARD_DEPLOY_COLUMNS;
         i < rowEnd && i < static_cast<int32_t>(turretSlots.size()); ++i) {
        const auto type = static_cast<EUnitType>(turretSlots[static_cast<size_t>(i)]);
        // Empty slots and numbers that are no defined unit type are passed over without using up a
        // field slot.
        if (turretSlots[static_cast<size_t>(i)] == kEmptyLineUpSlot || !engine::IsDefined(type)) continue;
        if (placed >= VANGUARD_ROUND_UNIT_SLOTS.size()) break;
        co_await SpawnOpponentUnitAsync(type, VANGUARD_ROUND_UNIT_SLOTS[placed], offset);
        // Moves on whether or not the spawn succeeded, so a unit that could not be created leaves
        // its field slot empty, whereas on the player's side the next entry would take it.
        ++placed;
    }
}

engine::Task<engine::Ref<UnitController>> UnitSpawnManager::SpawnOpponentUnitAsync(EUnitType unitType,
                                                                                   int32_t slotIndex,
                                                                                   engine::Vec2 offset) {
    if (slotIndex < 0 || slotIndex >= SLOT_COUNT) co_return engine::Ref<UnitController>();
    const size_t slot = static_cast<size_t>(slotIndex);
    // An occupied slot keeps its unit, which is returned whatever type was asked for. A second
    // call for the same slot therefore creates nothing.
    if (_opponentUnitSlots[slot]) co_return _opponentUnitSlots[slot];
    const engine::Vec2 position = SLOT_POSITIONS[slot] + offset;
    engine::Ref<UnitController> unit = co_await CreateUnitAsync(unitType, slotIndex, position, true);
    if (!unit) co_return unit;
    _opponentUnitSlots[slot] = unit;
    if (auto* hero = dynamic_cast<MarineController*>(unit.Get())) hero->RefreshMovementBounds();
    if (slotIndex != CENTER_SLOT_INDEX) AttachToMarine(unit.Get(), OpponentCenterMarine());
    PlayUnitSpawnEffect(unit.Get());
    ApplySeasonCardsToUnit(unit.Get());
    co_return unit;
}

engine::Task<> UnitSpawnManager::RespawnOpponentRoundUnitsAsync(engine::Vec2 fieldOffset) {
    // The slots must be emptied first, since SpawnOpponentUnitAsync hands back a unit already
    // standing in a slot instead of making the new round's.
    ClearOpponentRoundUnits();
    co_await SpawnOpponentLoadoutAsync(fieldOffset);
}

// The opponent's five slots are emptied alike at a round change (its hero too, created anew each
// round) and when the match ends.
void UnitSpawnManager::ClearOpponentRoundUnits() {
    for (auto& slot : _opponentUnitSlots) DestroyUnit(slot);
}

void UnitSpawnManager::ClearOpponentUnits() { ClearOpponentRoundUnits(); }

// Empty slots are left out, so a position in the result is not a slot index. The pointers do not
// own the units and should not be kept across a round change.
std::vector<UnitController*> UnitSpawnManager::GetAllOpponentUnits() const {
    std::vector<UnitController*> out;
    for (const auto& slot : _opponentUnitSlots)
        if (UnitController* unit = slot.Get()) out.push_back(unit);
    return out;
}

MarineController* UnitSpawnManager::OpponentCenterMarine() const {
    return dynamic_cast<MarineController*>(_opponentUnitSlots[CENTER_SLOT_INDEX].Get());
}

// Takes the equipped skills one by one and waits for each spawn, so that the test for a free slot
// sees the units placed by the skills before it.
engine::Task<> UnitSpawnManager::UseSkinSkillUnitsAsync() {
    if (BattleModes::IsOn(GameModeType::Ark)) {
        AddBreadcrumb("unit_spawn_skin_skill_skipped_ark_mode", {{"reason", "ark_mode"}}, kInfo);
        co_return;
    }
    auto skins = Managers::Find<UnitSkinManager>();
    if (!skins) {
        AddBreadcrumb("unit_spawn_skin_skill_skipped_no_manager", {{"reason", "unit_skin_manager_null"}},
                      kWarning);
        co_return;
    }
    std::optional<std::vector<EquippedUnitSkinSkill>> skills = skins->GetEquippedSkills();
    // A missing list and an empty one both end here; only the note tells them apart, as "null" or
    // "0".
    if (!skills || skills->empty()) {
        AddBreadcrumb("unit_spawn_skin_skill_skipped_no_equipped_skills",
                      {{"equippedSkillsCount", skills ? "0" : "null"}}, kInfo);
        co_return;
    }
    AddBreadcrumb("unit_spawn_skin_skill_start", {{"equippedSkillsCount", std::to_string(skills->size())}},
                  kInfo);
    for (const EquippedUnitSkinSkill& skill : *skills) {
        const UnitSkinDataSO* skin = skins->GetSkinData(skill.skinId);
        const std::string id = std::to_string(skill.skinId);
        if (!skin) {
            AddBreadcrumb("unit_spawn_skin_skill_missing_data", {{"skinId", id}}, kWarning);
            continue;
        }
        if (skin->skinSkillType == EUnitSkinSkillType::Spawn) {
            if (!HasAvailableSlot()) {
                AddBreadcrumb("unit_spawn_skin_skill_denied_no_slot",
                              {{"skinId", id},
                               {"targetUnitType", TypeName(skin->targetUnit)},
                               {"spawnedUnitCount", std::to_string(SpawnedUnitCount())},
                               {"maxAllowedSlots", std::to_string(GetMaxAllowedDeploySlots())}},
                              kWarning);
                // A full field refuses this skill alone; the loop goes on, and later skills are
                // still looked up and noted.
                continue;
            }
            co_await OnUnitSkinSkillSpawn(*skin, skill);
        }
        // Skills of other types also arrive here and spawn nothing. For a spawning skill this note
        // follows the one on success or failure, and a refused skill never reaches it.
        AddBreadcrumb("unit_spawn_skin_skill_attempt",
                      {{"skinId", id}, {"targetUnitType", TypeName(skin->targetUnit)}}, kInfo);
    }
}

// Both records are taken by value, so they outlive the wait for the spawn even if the skin data or
// the caller's list changes meanwhile.
engine::Task<> UnitSpawnManager::OnUnitSkinSkillSpawn(UnitSkinDataSO skin, EquippedUnitSkinSkill skill) {
    const std::string id = std::to_string(skill.skinId);
    engine::Ref<UnitController> unit = co_await SpawnUnitAsync(skin.targetUnit);
    if (unit)
        AddBreadcrumb("unit_spawn_skin_skill_success",
                      {{"skinId", id},
                       {"spawnedUnitType", TypeName(unit->UnitType())},
                       {"slotIndex", std::to_string(unit->SlotIndex)}},
                      kInfo);
    else
        AddBreadcrumb("unit_spawn_skin_skill_failed",
                      {{"skinId", id}, {"targetUnitType", TypeName(skin.targetUnit)}}, kWarning);
}

// The Ark's saved line-up, or null (noted) when there is none to place.
std::optional<BattleLineUp> UnitSpawnManager::ArkLineUpToSpawn() const {
    std::optional<BattleLineUp> save = BattleModes::Of(GameModeType::Ark).LineUp();
    if (!save) {
        AddBreadcrumb("unit_spawn_ark_failed_no_manager", {{"reason", "ark_manager_or_savedata_null"}},
                      kError);
        return std::nullopt;
    }
    if (save->slots.empty()) {
        AddBreadcrumb("unit_spawn_ark_no_equipped_units", {{"reason", "no_equipped_units"}}, kWarning);
        return std::nullopt;
    }
    // A missing list of unlocked slots is noted as 0, which agrees with ArkSlotTakesUnit: every
    // entry will then be skipped.
    AddBreadcrumb(
        "unit_spawn_ark_start",
        {{"equippedUnitsCount", std::to_string(save->slots.size())},
         {"unlockedSlotsCount", std::to_string(save->unlockedSlots ? save->unlockedSlots->size() : 0)}},
        kInfo);
    return save;
}

engine::Task<> UnitSpawnManager::SpawnArkEquippedUnitsAsync() {
    const std::optional<BattleLineUp> save = ArkLineUpToSpawn();
    if (!save) co_return;
    // Skipped counts the entries turned away by ArkSlotTakesUnit; a failed creation goes into
    // neither number. Of 5 entries with one locked and one failed, the closing note reports 3
    // spawned and 1 skipped.
    int spawned = 0, skipped = 0;
    const std::vector<BattleLineUp::Slot>& entries = save->slots;
    const std::optional<std::vector<int32_t>>& unlocked = save->unlockedSlots;
    for (const BattleLineUp::Slot& entry : entries) {
        if (!ArkSlotTakesUnit(entry, unlocked)) {
            ++skipped;
            continue;
        }
        const std::string slotText = std::to_string(entry.slotIndex);
        const std::string typeText = TypeName(static_cast<EUnitType>(entry.unitType));
        AddBreadcrumb("unit_spawn_ark_attempt", {{"slotIndex", slotText}, {"unitType", typeText}}, kInfo);
        engine::Ref<UnitController> unit = co_await CreateUnitAsync(static_cast<EUnitType>(entry.unitType),
                                                                    entry.slotIndex, std::nullopt, false);
        if (!unit) {
            AddBreadcrumb("unit_spawn_ark_failed", {{"slotIndex", slotText}, {"unitType", typeText}}, kError);
            continue;
        }
        // The index needs no check here because ArkSlotTakesUnit has already limited it to the
        // existing slots.
        _unitSlots[static_cast<size_t>(entry.slotIndex)] = unit;
        if (entry.slotIndex != CENTER_SLOT_INDEX) AttachToMarine(unit.Get(), CenterMarine());
        PlayUnitSpawnEffect(unit.Get());
        SendUnitSpawnedEvent(unit.Get());
        ++spawned;
        AddBreadcrumb(
            "unit_spawn_ark_success",
            {{"slotIndex", slotText}, {"unitType", typeText}, {"unitObjectName", unit->GetNode()->Name()}},
            kInfo);
    }
    AddBreadcrumb("unit_spawn_ark_complete",
                  {{"spawnedCount", std::to_string(spawned)}, {"skippedCount", std::to_string(skipped)}},
                  kInfo);
}

engine::Task<> UnitSpawnManager::SpawnRaceUnitsAsync(EUnitRaceType race) {
    if (!CenterMarine()) co_await SpawnInitialMarineAsync();
    const std::optional<std::vector<EUnitType>> units =
        BattleModes::Of(GameModeType::RaceTower).UnitsOfRace(race);
    if (!units) co_return;
    std::vector<EUnitType> types;
    // The hero was secured above and has its own slot, so it is taken out of the race's units.
    // This also matters for the count below: a hero and two others make a pair.
    for (EUnitType type : *units)
        if (type != EUnitType::Marine) types.push_back(type);
    // Exactly two units stand at the two mirrored slots; any other number fills the next free
    // slots in list order.
    if (types.size() == 2) {
        co_await SpawnUnitAsync(types[0], RACE_SYMMETRIC_LEFT_SLOT);
        co_await SpawnUnitAsync(types[1], RACE_SYMMETRIC_RIGHT_SLOT);
        co_return;
    }
    for (EUnitType type : types) {
        // An index of -1 means that no slot is free, and the remaining units are left out.
        if (GetNextAvailableSlotIndex() == -1) break;
        co_await SpawnUnitAsync(type);
    }
}

// Without a hero the middle one of the placed units serves as anchor: index 2 of 4, or index 0 of
// a single unit. The result is null when nothing is placed, so callers must allow for that.
engine::Node* UnitSpawnManager::GetAnchorTransformForMinions() const {
    if (MarineController* hero = CenterMarine()) return hero->GetNode();
    std::vector<UnitController*> placed = GetAllSpawnedUnits();
    if (placed.empty()) return nullptr;
    return placed[placed.size() / 2]->GetNode();
}

engine::Task<> UnitSpawnManager::TrySpawnRentalMinionsAsync() {
    // This is no coroutine itself: it passes on the mode's own task, and the caller waits on that
    // directly.
    return BattleModes::Of(GameModeType::GuildRaid)
        .SpawnRentalMinionsAsync(engine::Ref<UnitSpawnManager>(this));
}

void UnitSpawnManager::SpawnRentalMinions(const std::vector<GuildRentalMinionLoadoutEntry>& entries) {
    auto minions = Managers::Find<MinionManager>();
    if (entries.empty() || !minions) return;
    MarineController* hero = CenterMarine();
    engine::Node* anchor = hero ? hero->GetNode() : nullptr;
    // With no hero on the field the minions get a null anchor and their row is centred on the
    // position of the centre slot.
    const engine::Vec2 base = hero ? hero->GetNode()->Position() : SLOT_POSITIONS[CENTER_SLOT_INDEX];
    const float count = static_cast<float>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // Spreads the row evenly about the base: 3 minions stand at -1, 0 and 1 times the spacing,
        // 4 at -1.5, -0.5, 0.5 and 1.5 times.
        const float x = base.x + (static_cast<float>(i) - (count - 1) / 2) * RentalMinionSpacingX;
        minions->SpawnRentalMinion(entries[i], anchor, {x, base.y});
    }
}

}  // namespace cb
