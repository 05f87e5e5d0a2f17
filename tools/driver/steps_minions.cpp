// Steps of the critter scenarios, reading the real minion manager: what a critter's saved entry
// says (locked or not, level, rarity and rank, slot), and the save that a relaunch must find.
#include <fmt/format.h>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "meta/minions/minion_manager.h"
#include "player/save/save_data_manager.h"

namespace driver {

namespace {

constexpr double kSaveSeconds = 5;

cb::MinionManager& Minions() {
    auto minions = cb::Managers::Find<cb::MinionManager>();
    if (!minions) throw StepFailed("the critters are not running");
    return *minions;
}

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
    auto saves = cb::Managers::Find<cb::SaveDataManager>();
    if (!saves) throw StepFailed("the save service is not running");
    auto saving = saves->SaveImmediateAsync();
    if (!driver.RunUntil([&] { return saving.IsDone(); }, kSaveSeconds))
        throw StepFailed("the save did not end");
}

void MinionStep(Driver& driver, const StepArgs& args) {
    if (args.size() == 1 && args[0] == "save") return Save(driver);
    if (args.size() < 2)
        throw StepFailed("usage: minion ID unlocked|locked | level N | rarity RARITY RANK | slot N|none");
    Expect(driver, args);
}

const StepRegistration kMinion(
    "minion", "minion ID unlocked|locked | level N | rarity RARITY RANK | slot N|none | minion save", 1, 4,
    &MinionStep);

}  // namespace

}  // namespace driver
