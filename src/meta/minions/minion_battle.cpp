// The minion manager's battle side: the permanent bonuses that every hit reads, a battle minion's
// lookups, and the spawning of the equipped and the rented minions. The Ark and duel modes switch
// minions off (the passive attack only in the duel mode: the Ark takes its attack elsewhere).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "engine/scene/node.h"
#include "engine/values/numeric.h"
#include "meta/minions/minion_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/guild/guild_manager.h"

namespace cb {

namespace {

// Passed to the damage calculation for the loadout, of whose result only baseDamage is read.
constexpr float kLoadoutCriticalMultiplier = 1.5f;

}  // namespace

// While this holds, the damage bonus and the attack coefficient answer 0 and SpawnMinion creates
// nothing. The cooldown, range and skill lookups do not ask it and go on answering from the
// tables.
bool MinionManager::IsMinionModeOff() const {
    return ArkManager::IsArkModeOn() || VanguardStagePlayService::IsVanguardMode();
}

// A step is found by three keys: the rarity the minion starts with, from its table row, and the
// rarity and rank it has now, from its entry. Two minions at the same current rarity and rank can
// therefore have different steps. Null when the minion or the step has no row, which callers must
// check.
const MinionGradeDataSO* MinionManager::CurrentStep(const MinionSaveData& entry) const {
    const MinionDataSO* row = GetMinionData(entry.minionId);
    if (!row) return nullptr;
    return _tables.Grade(row->minionRarity, entry.currentRarity, entry.currentRank);
}

// ---------------------------------------------------------------- bonuses

int32_t MinionManager::GetTotalPassiveAtk() const {
    // Each unlocked minion counts, equipped or not. Two unlocked minions whose level rows give 10
    // and 25 make 35; a level without a row adds nothing.
    if (VanguardStagePlayService::IsVanguardMode() || !_saveData) return 0;
    int32_t sum = 0;
    for (const auto& entry : _saveData->minions) {
        if (!entry->isUnlocked) continue;
        if (const MinionUpgradeDataSO* level = GetUpgradeData(entry->level)) sum += level->atkInc;
    }
    return sum;
}

// Adds up the percentages of all unlocked minions, equipped or not: steps of 5 and 7.5 give 12.5.
// They are summed, not multiplied together.
float MinionManager::GetTotalUnitDamageBonusPercent() const {
    if (IsMinionModeOff() || !_saveData) return 0;
    float sum = 0;
    for (const auto& entry : _saveData->minions) {
        if (!entry->isUnlocked) continue;
        if (const MinionGradeDataSO* step = CurrentStep(*entry)) sum += step->eliteBossDmgBonus;
    }
    return sum;
}

// The share comes from the minion's current step, so a promotion changes it and a level-up does
// not. Whether the minion is unlocked is not asked here. No entry or no step gives 0.
float MinionManager::GetMinionAtkCoefficient(int32_t minionId) const {
    if (IsMinionModeOff()) return 0;
    auto entry = GetMinionSaveData(minionId);
    if (!entry) return 0;
    const MinionGradeDataSO* step = CurrentStep(*entry);
    return step ? static_cast<float>(step->atkInheritance) : 0;
}

// The id only has to exist: the bonus itself comes from the level row, which is the same for all
// minions.
float MinionManager::GetLevelAtkBonus(int32_t minionId, int32_t level) const {
    if (!GetMinionData(minionId)) return 0;
    const MinionUpgradeDataSO* row = GetUpgradeData(level);
    return row ? static_cast<float>(row->atkInc) : 0;
}

// The cooldown is arg3 of the strongest base attack the minion's current rarity allows, so a
// promotion can change it. A missing row or a value of 0 or less falls back to DefaultCooldown, so
// the caller never gets a zero or negative time from the table.
float MinionManager::GetMinionAttackCooldown(int32_t minionId) const {
    const MinionDataSO* row = GetMinionData(minionId);
    if (!row) return DefaultCooldown;
    const MinionSkillDataSO* base = GetBaseAttackData(row->skillType, GetMinionEffectiveRarity(minionId));
    return base && base->arg3 > 0 ? base->arg3 : DefaultCooldown;
}

float MinionManager::GetMinionAttackRange(int32_t minionId) const {
    const MinionDataSO* row = GetMinionData(minionId);
    return row && row->range > 0 ? row->range : DefaultRange;
}

// A minion without an entry counts as Uncommon, which still gives the skill lookups a rarity limit
// to work with.
EMinionRarity MinionManager::GetMinionEffectiveRarity(int32_t minionId) const {
    auto entry = GetMinionSaveData(minionId);
    return entry ? entry->currentRarity : EMinionRarity::Uncommon;
}

// Fills the caller's vector, so a caller that asks often can reuse one buffer. Its old contents
// are dropped first, and the returned reference is that same vector.
std::vector<const MinionSkillDataSO*>& MinionManager::GetUnlockedSkillData(
    EMinionSkillType skillType, EMinionRarity maxRarity,
    std::vector<const MinionSkillDataSO*>& result) const {
    result.clear();
    for (const MinionSkillDataSO* row : _tables.SkillsOfType(skillType))
        if (static_cast<int32_t>(row->skillRarity) <= static_cast<int32_t>(maxRarity)) result.push_back(row);
    return result;
}

std::vector<const MinionSkillDataSO*> MinionManager::GetUnlockedSkillData(EMinionSkillType skillType,
                                                                          EMinionRarity maxRarity) const {
    std::vector<const MinionSkillDataSO*> result;
    GetUnlockedSkillData(skillType, maxRarity, result);
    return result;
}

// Picks the base attack with the highest rarity that does not exceed maxRarity. With rows of
// rarity 1, 3 and 5 and a limit of 4, the row of 3 wins. On equal rarity the earlier row stays, as
// only a strictly higher one replaces it. Null when no row qualifies.
const MinionSkillDataSO* MinionManager::GetBaseAttackData(EMinionSkillType skillType,
                                                          EMinionRarity maxRarity) const {
    const MinionSkillDataSO* best = nullptr;
    for (const MinionSkillDataSO* row : _tables.SkillsOfType(skillType)) {
        if (!row->isBaseAttack || static_cast<int32_t>(row->skillRarity) > static_cast<int32_t>(maxRarity))
            continue;
        if (!best || row->skillRarity > best->skillRarity) best = row;
    }
    return best;
}

// ---------------------------------------------------------------- spawning

void MinionManager::SpawnEquippedMinions(engine::Node* hero) {
    // Leaving here keeps the earlier list; GetSpawnedControllers passes over entries whose node is
    // gone.
    if (IsMinionModeOff()) return;
    // Each battle starts its own list: the minions of an earlier one went with its scene.
    _spawnedControllers.clear();
    for (const auto& entry : GetEquippedMinions()) SpawnMinion(entry->minionId, hero, entry->equipSlot);
}

// Spawns one minion beside the hero, sets it up and lists it. Null when the modes switch minions
// off, the id has no row or the prefab cannot be made. The caller need not own the minion, as a
// temporary entry stands in for a missing one.
engine::Node* MinionManager::SpawnMinion(int32_t minionId, engine::Node* hero, int32_t slot) {
    if (IsMinionModeOff()) return nullptr;
    const MinionDataSO* row = GetMinionData(minionId);
    if (!row) return nullptr;
    // Slot 0 stands on the negative side and any other slot on the positive one. With a hero at x
    // = 3 and SlotOffsetX of 1, slot 0 lands at 2 and slot 1 at 4; without a hero the same offsets
    // count from the origin.
    const float offset = slot == 0 ? -SlotOffsetX : SlotOffsetX;
    const engine::Vec2 at = hero ? hero->Position() + engine::Vec2{offset, 0} : engine::Vec2{offset, 0};
    engine::Node* node = PrefabLibrary::Instantiate(row->prefabPath, at.x, at.y, true);
    if (!node) return nullptr;
    node->SetName(fmt::format("Minion_{}_Slot{}", minionId, slot));
    auto* controller = node->GetComponent<BaseMinionController>();
    if (!controller) return node;  // an object without a minion: spawned, not set up, not listed
    std::shared_ptr<MinionSaveData> entry = _saveData ? _saveData->GetMinionData(minionId) : nullptr;
    if (!entry) {
        entry = std::make_shared<MinionSaveData>();  // a temporary entry, not stored
        entry->minionId = minionId;
    }
    controller->Initialize(row, std::move(entry), hero, {offset, 0});
    // References to nodes that are gone are dropped before each addition, so repeated spawning
    // does not let the list grow with dead entries.
    std::erase_if(_spawnedControllers, [](const engine::Ref<engine::Node>& spawned) { return !spawned; });
    _spawnedControllers.push_back(engine::Ref<engine::Node>(node));
    if (auto statistics = Managers::Find<GameStatisticsManager>()) statistics->RegisterMinionSpawn(minionId);
    return node;
}

const std::vector<int32_t>& MinionManager::GetMinionIdsByRace(EUnitRaceType race) const {
    return _tables.MinionsOfRace(race);
}

// Adds to the current list without clearing it. Only equipped minions of the race are spawned,
// each through SpawnMinion, so the mode check there applies here as well.
void MinionManager::SpawnMinionsForRace(EUnitRaceType race, engine::Node* hero) {
    const std::vector<int32_t>& ids = GetMinionIdsByRace(race);
    if (ids.empty()) return;
    for (const auto& entry : GetEquippedMinions())
        if (std::find(ids.begin(), ids.end(), entry->minionId) != ids.end())
            SpawnMinion(entry->minionId, hero, entry->equipSlot);
}

// Spawns a borrowed minion at the given position, not at a slot offset. Its node is not put into
// _spawnedControllers, so GetSpawnedControllers does not return it and the caller has to keep the
// result. A prefab without a controller is destroyed here, whereas SpawnMinion returns it.
engine::Node* MinionManager::SpawnRentalMinion(const GuildRentalMinionLoadoutEntry& entry, engine::Node* hero,
                                               engine::Vec2 position) {
    const MinionDataSO* row = GetMinionData(entry.minion_id);
    if (!row) return nullptr;
    engine::Node* node = PrefabLibrary::Instantiate(row->prefabPath, position.x, position.y, true);
    if (!node) return nullptr;
    node->SetName(fmt::format("RentalMinion_{}", entry.minion_id));
    auto* controller = node->GetComponent<BaseMinionController>();
    if (!controller) {
        node->Destroy();
        return nullptr;
    }
    // The lender's minion as the lender has it, kept only by this battle.
    auto lent = std::make_shared<MinionSaveData>();
    lent->minionId = entry.minion_id;
    lent->isUnlocked = true;
    lent->level = entry.level;
    lent->currentRank = entry.rank;
    lent->currentRarity = static_cast<EMinionRarity>(entry.rarity);
    // The override with the lender's rarity and attack is handed over before Initialize, so the
    // set-up already runs on a controller marked as a rental.
    controller->PrepareAsRental(MinionStatOverride(lent->currentRarity, static_cast<float>(entry.attack)));
    controller->Initialize(row, lent, hero, {});
    // Registered under the controller's own key, not the plain minion id that SpawnMinion uses.
    if (auto statistics = Managers::Find<GameStatisticsManager>())
        statistics->RegisterMinionSpawn(controller->MinionStatKey());
    return node;
}

// Describes the equipped minions in the form SpawnRentalMinion takes, with the attack worked out
// now and stored as one number. The borrower's side then needs none of the lender's bonuses.
std::vector<GuildRentalMinionLoadoutEntry> MinionManager::GetEquippedMinionLoadout() const {
    std::vector<GuildRentalMinionLoadoutEntry> loadout;
    auto damage = Managers::Find<DamageCalculationManager>();
    for (const auto& entry : GetEquippedMinions()) {
        // Without the damage manager the base stays 0, and the minion is still listed with an
        // attack of 0.
        float base = 0;
        if (damage)
            base = damage
                       ->CalculateMinionDamage(entry->minionId, {0, 0}, 0, kLoadoutCriticalMultiplier,
                                               std::nullopt)
                       .baseDamage;
        // The guild bonus is a fraction: a base of 1000 with 0.2 gives 1200.
        float attack = base * (1 + DamageCalculationManager::GetGuildFinalAttackBonus());
        // NaN would pass the test for negative values, so finiteness is tested as well. Both must
        // come before the conversion to an integer; large finite values are capped by the cast.
        if (!std::isfinite(attack) || attack < 0) attack = 0;
        loadout.push_back({entry->minionId, entry->level, entry->currentRank,
                           static_cast<int32_t>(entry->currentRarity),
                           engine::SaturatingCast<int64_t>(attack)});
    }
    return loadout;
}

// Returns a copy holding only live nodes, so a caller can walk it while minions spawn or go. The
// member list itself is left as it is.
std::vector<engine::Ref<engine::Node>> MinionManager::GetSpawnedControllers() const {
    std::vector<engine::Ref<engine::Node>> live;
    for (const auto& spawned : _spawnedControllers)
        if (spawned) live.push_back(spawned);
    return live;
}

// Spawns without the mode check, the statistics and the list of spawned minions. The centre marine
// serves as hero when there is one, and then position is ignored; otherwise the slot offset is
// applied to position.
engine::Node* MinionManager::SpawnMinionForTest(int32_t minionId, engine::Vec2 position, int32_t slot) {
    const MinionDataSO* row = GetMinionData(minionId);
    if (!row) return nullptr;
    const float offset = slot == 0 ? -SlotOffsetX : SlotOffsetX;
    engine::Node* hero = nullptr;
    if (auto spawns = Managers::Find<UnitSpawnManager>())
        if (MarineController* marine = spawns->CenterMarine()) hero = marine->GetNode();
    const engine::Vec2 at =
        hero ? hero->Position() + engine::Vec2{offset, 0} : position + engine::Vec2{offset, 0};
    engine::Node* node = PrefabLibrary::Instantiate(row->prefabPath, at.x, at.y, true);
    if (!node) return nullptr;
    node->SetName(fmt::format("Minion_{}_Test", minionId));
    if (auto* controller = node->GetComponent<BaseMinionController>()) {
        std::shared_ptr<MinionSaveData> entry = _saveData ? _saveData->GetMinionData(minionId) : nullptr;
        if (!entry) {
            entry = std::make_shared<MinionSaveData>();
            entry->minionId = minionId;
        }
        controller->Initialize(row, std::move(entry), hero, {offset, 0});
    }
    return node;
}

}  // namespace cb
