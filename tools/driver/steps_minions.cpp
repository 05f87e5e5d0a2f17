// Steps of the player's minions: equip and level them through the minion manager as the minion
// screens do, read what a minion's saved entry says and the save a relaunch must find, and read
// what the battle's minions did.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/screens/minion_stats_display_component.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_image.h"
#include "engine/values/enum_names.h"
#include "meta/minions/minion_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"

namespace driver {

namespace {

constexpr double kLevelUpSeconds = 10;

cb::MinionManager& Minions() { return RunningService<cb::MinionManager>("minion manager"); }

int32_t MinionIdOf(const std::string& text) {
    const auto id = static_cast<int32_t>(ParseNumber(text));
    if (!Minions().GetMinionData(id)) throw StepFailed(fmt::format("{} is no minion", text));
    return id;
}

// minion equip ID SLOT: owns the minion (unlocked as its fragments would) and puts it in the slot.
void Equip(const StepArgs& args) {
    if (args.size() != 3) throw StepFailed("usage: minion equip ID SLOT");
    const int32_t id = MinionIdOf(args[1]);
    const auto slot = static_cast<int32_t>(ParseNumber(args[2]));
    cb::MinionManager& minions = Minions();
    if (!minions.IsUnlocked(id)) minions.ForceUnlockMinion(id);
    if (!minions.EquipMinion(id, slot)) throw StepFailed(fmt::format("minion {} was not equipped", id));
    auto entry = minions.GetMinionSaveData(id);
    if (!entry || !entry->isEquipped || entry->equipSlot != slot)
        throw StepFailed(fmt::format("minion {} is not in slot {}", id, slot));
}

void Unequip(const StepArgs& args) {
    if (args.size() != 2) throw StepFailed("usage: minion unequip ID");
    Minions().UnequipMinion(MinionIdOf(args[1]));
}

// minion rarity ID RARITY: the minion stands at that rarity (by name, "Mythic"), as a promotion
// into it leaves it, so its higher skill tiers apply in the next battle.
void Rarity(const StepArgs& args) {
    if (args.size() != 3) throw StepFailed("usage: minion rarity ID RARITY");
    const int32_t id = MinionIdOf(args[1]);
    auto rarity = engine::ParseEnum<cb::EMinionRarity>(args[2]);
    if (!rarity) throw StepFailed(fmt::format("{} is no minion rarity", args[2]));
    cb::MinionManager& minions = Minions();
    if (!minions.IsUnlocked(id)) minions.ForceUnlockMinion(id);
    minions.SetMinionRarity(id, *rarity);
    if (minions.GetMinionEffectiveRarity(id) != *rarity)
        throw StepFailed(fmt::format("minion {} did not take the rarity {}", id, args[2]));
}

// minion level ID N: levels the minion up to N, one level-up at a time as the upgrade screen's
// button does; the wallet is first given what each level costs.
void Level(Driver& driver, const StepArgs& args) {
    if (args.size() != 3) throw StepFailed("usage: minion level ID N");
    const int32_t id = MinionIdOf(args[1]);
    const auto wanted = static_cast<int32_t>(ParseNumber(args[2]));
    cb::MinionManager& minions = Minions();
    auto wallet = cb::Managers::Find<cb::CurrencyManager>();
    if (!wallet) throw StepFailed("the wallet is not loaded");
    if (!minions.IsUnlocked(id)) minions.ForceUnlockMinion(id);
    auto entry = minions.GetMinionSaveData(id);
    while (entry && entry->level < wanted) {
        const cb::MinionUpgradeDataSO* row = minions.GetUpgradeData(entry->level + 1);
        if (!row) throw StepFailed(fmt::format("minion level {} has no row", entry->level + 1));
        wallet->SetCurrency(row->currencyType, wallet->GetCurrency(row->currencyType) + row->currencyAmount);
        wallet->SetCurrency(row->fragment, wallet->GetCurrency(row->fragment) + row->fragmentAmount);
        const int32_t before = entry->level;
        engine::Task<bool> levelling = minions.LevelUpAsync(id);
        if (!driver.RunUntil([&] { return levelling.IsDone(); }, kLevelUpSeconds) || !levelling.Result() ||
            entry->level <= before)
            throw StepFailed(fmt::format("minion {} did not rise past level {}", id, before));
    }
}

// minion count N: N battle minions stand in the scene (every one there, not the manager's list).
void Count(const StepArgs& args) {
    if (args.size() != 2) throw StepFailed("usage: minion count N");
    std::vector<cb::BaseMinionController*> found =
        engine::Scenes::Active().FindComponents<cb::BaseMinionController>();
    std::erase_if(found, [](cb::BaseMinionController* minion) { return !minion->IsActive(); });
    const auto wanted = static_cast<size_t>(ParseNumber(args[1]));
    if (found.size() != wanted)
        throw StepFailed(fmt::format("{} minions stand in the battle, not {}", found.size(), wanted));
    // The manager lists this battle's own minions only, not those of a battle before.
    auto minions = cb::Managers::Find<cb::MinionManager>();
    const size_t listed = minions ? minions->GetSpawnedControllers().size() : 0;
    if (minions && listed != wanted)
        throw StepFailed(fmt::format("the critter service lists {} minions, not {}", listed, wanted));
}

// minion damage ID MIN [MAX]: the battle's statistics credit the minion with at least MIN damage
// (and at most MAX).
void Damage(const StepArgs& args) {
    if (args.size() != 3 && args.size() != 4) throw StepFailed("usage: minion damage ID MIN [MAX]");
    auto statistics = cb::Managers::Find<cb::GameStatisticsManager>();
    if (!statistics) throw StepFailed("no battle statistics are running");
    const auto id = static_cast<int32_t>(ParseNumber(args[1]));
    const auto stats = statistics->MinionDamageStatsMap();
    const auto* found = stats.Find(id);
    const double dealt = found && *found ? (*found)->TotalDamage : 0;
    if (dealt < ParseNumber(args[2]))
        throw StepFailed(fmt::format("minion {} dealt {:.0f} damage, short of {}", id, dealt, args[2]));
    if (args.size() == 4 && dealt > ParseNumber(args[3]))
        throw StepFailed(fmt::format("minion {} dealt {:.0f} damage, more than {}", id, dealt, args[3]));
}

// minion attack remember | minion attack above: the player's base attack power, which every
// unit's hit starts from, as remembered, or now above what was remembered.
double& RememberedAttack() {
    static double attack = 0;
    return attack;
}
void Attack(const StepArgs& args) {
    if (args.size() != 2) throw StepFailed("usage: minion attack remember|above");
    cb::DamageCalculationManager& damage = RunningService<cb::DamageCalculationManager>("damage calculator");
    const double attack = damage.BaseAttackPower();
    if (args[1] == "remember") {
        RememberedAttack() = attack;
        return;
    }
    if (args[1] != "above") throw StepFailed("usage: minion attack remember|above");
    if (!(attack > RememberedAttack()))
        throw StepFailed(
            fmt::format("the base attack is {:.1f}, not above {:.1f}", attack, RememberedAttack()));
}

constexpr double kSaveSeconds = 5;

// minion ID unlocked|locked | level N | rarity RARITY RANK | slot N|none
void Expect(Driver&, const StepArgs& args) {
    const auto id = static_cast<int32_t>(ParseNumber(args[0]));
    auto entry = Minions().GetMinionSaveData(id);
    if (!entry) throw StepFailed(fmt::format("critter {} has no saved entry", id));
    const std::string& what = args[1];
    std::string seen;
    bool ok = false;
    if (what == "unlocked" || what == "locked") {
        ok = entry->isUnlocked == (what == "unlocked");
        seen = entry->isUnlocked ? "unlocked" : "locked";
    } else if (what == "level" && args.size() == 3) {
        ok = entry->level == static_cast<int32_t>(ParseNumber(args[2]));
        seen = fmt::format("level {}", entry->level);
    } else if (what == "rarity" && args.size() == 4) {
        ok = engine::EnumName(entry->currentRarity) == args[2] &&
             entry->currentRank == static_cast<int32_t>(ParseNumber(args[3]));
        seen = fmt::format("{} rank {}", engine::EnumName(entry->currentRarity), entry->currentRank);
    } else if (what == "slot" && args.size() == 3) {
        ok = args[2] == "none"
                 ? !entry->isEquipped
                 : entry->isEquipped && entry->equipSlot == static_cast<int32_t>(ParseNumber(args[2]));
        seen = entry->isEquipped ? fmt::format("slot {}", entry->equipSlot) : "slot none";
    } else {
        throw StepFailed(
            "usage: minion ID unlocked|locked | level N | rarity RARITY RANK | slot N|none | minion save");
    }
    if (!ok) throw StepFailed(fmt::format("critter {} is {}", id, seen));
}

// minion save: every pending record goes to the server now, as when the app is paused.
void Save(Driver& driver) {
    cb::SaveDataManager& saves = RunningService<cb::SaveDataManager>("save service");
    auto saving = saves.SaveImmediateAsync();
    if (!driver.RunUntil([&] { return saving.IsDone(); }, kSaveSeconds))
        throw StepFailed("the save did not end");
}

// minion portraits SPRITE...: the minion rows that the popups show (a pause's, a result's) hold
// these portraits, in any order: the rows stand by damage per second, which the battle decides.
void Portraits(Driver& driver, const StepArgs& args) {
    std::vector<cb::MinionStatsDisplayComponent*> rows;
    driver.FindTarget("LayerPopup")->GetComponentsInChildren(rows);
    std::vector<std::string> shown;
    for (const cb::MinionStatsDisplayComponent* row : rows)
        shown.push_back(row->_minionIcon ? row->_minionIcon->sprite.str() : std::string("no portrait"));
    std::vector<std::string> wanted(args.begin() + 1, args.end());
    std::ranges::sort(shown);
    std::ranges::sort(wanted);
    if (shown != wanted)
        throw StepFailed(fmt::format("the minion rows show {}",
                                     shown.empty() ? "nothing" : fmt::format("{}", fmt::join(shown, ", "))));
}

void Minion(Driver& driver, const StepArgs& args) {
    const std::string& action = args[0];
    if (args.size() == 1 && action == "save") return Save(driver);
    if (!action.empty() && std::isdigit(static_cast<unsigned char>(action[0]))) {
        if (args.size() < 2)
            throw StepFailed("usage: minion ID unlocked|locked | level N | rarity RARITY RANK | slot N|none");
        return Expect(driver, args);
    }
    if (action == "equip") return Equip(args);
    if (action == "unequip") return Unequip(args);
    if (action == "level") return Level(driver, args);
    if (action == "rarity") return Rarity(args);
    if (action == "count") return Count(args);
    if (action == "damage") return Damage(args);
    if (action == "attack") return Attack(args);
    if (action == "portraits" && args.size() >= 2) return Portraits(driver, args);
    throw StepFailed(fmt::format("{} is no minion step", action));
}

const StepRegistration kMinion(
    "minion",
    "minion ID unlocked|locked | level N | rarity RARITY RANK | slot N|none | minion save | "
    "minion equip ID SLOT | unequip ID | rarity ID RARITY | level ID N | count N | "
    "damage ID MIN [MAX] | attack remember|above | portraits SPRITE... (the popups' minion rows, any order)",
    1, 4, &Minion);

}  // namespace

}  // namespace driver
