// Steps of the bunker's scenarios: its health, the end of the battle, the stage that decides
// whether a lost bunker is rescued, and the bunker's level and skins as the lobby would leave them.
#include <fmt/format.h>

#include "battle/bunker/base_controller.h"
#include "battle/bunker/bunker_skill_controller.h"
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"

namespace driver {

namespace {

cb::BaseController* Bunker() {
    auto bases = cb::Managers::Find<cb::BaseSystemManager>();
    cb::BaseController* bunker = bases ? bases->CurrentBase() : nullptr;
    if (!bunker) throw StepFailed("the battle has no bunker");
    return bunker;
}

// bunker-health MIN MAX [SECONDS]: the bunker's health lies between MIN and MAX, or comes to within
// SECONDS of battle.
void BunkerHealth(Driver& driver, const StepArgs& args) {
    const double least = ParseNumber(args[0]);
    const double most = ParseNumber(args[1]);
    auto within = [&] {
        const double health = Bunker()->CurrentHealth;
        return health >= least && health <= most;
    };
    if (args.size() > 2 ? driver.RunUntil(within, ParseNumber(args[2])) : within()) return;
    cb::BaseController* bunker = Bunker();
    throw StepFailed(fmt::format("the bunker has {} of {} health, not {} to {}", bunker->CurrentHealth,
                                 bunker->MaxHealth(), args[0], args[1]));
}

// battle-over: the stage has ended (cleared or lost).
void BattleOver(Driver&, const StepArgs&) {
    auto stages = cb::Managers::Find<cb::StageManager>();
    if (stages && stages->IsStageActive) throw StepFailed("the stage still runs");
}

// unlock-stage ID: opens a stage for the signed-in player, as clearing the one before it does.
void UnlockStage(Driver&, const StepArgs& args) {
    cb::StageUnlockManager& unlocks = RunningService<cb::StageUnlockManager>("stage unlock service");
    unlocks.UnlockStage(static_cast<int32_t>(ParseNumber(args[0])));
}

// bunker-level N: the bunker's level as bought (the skills of those levels learned), and saved.
void BunkerLevel(Driver& driver, const StepArgs& args) {
    auto upgrades = cb::Managers::Find<cb::BunkerUpgradeManager>();
    auto skills = cb::Managers::Find<cb::BunkerSkillManager>();
    if (!upgrades || !skills) throw StepFailed("the bunker managers are not running");
    upgrades->SetCurrentLevel(static_cast<int32_t>(ParseNumber(args[0])));
    skills->CheckAndUnlockSkills();
    auto saveLevel = upgrades->SaveBunkerUpgradeProgressWithResultAsync();
    auto saveSkills = skills->SaveBunkerSkillProgressAsync();
    driver.RunUntil([&] { return saveLevel.IsDone() && saveSkills.IsDone(); }, 5);
}

// bunker-skin SKIN SLOT: unlocks the skin with its token from the wallet, as its unlock button does,
// and puts its skill into SLOT.
void BunkerSkin(Driver& driver, const StepArgs& args) {
    cb::BunkerSkinManager& skins = RunningService<cb::BunkerSkinManager>("bunker skin manager");
    auto unlock = skins.UnlockSkinAsync(args[0]);
    driver.RunUntil([&] { return unlock.IsDone(); }, 5);
    if (!unlock.IsDone() || !unlock.Result()) throw StepFailed(fmt::format("{} was not unlocked", args[0]));
    auto equip = skins.EquipSkillAsync(args[0], static_cast<int32_t>(ParseNumber(args[1])));
    driver.RunUntil([&] { return equip.IsDone(); }, 5);
    if (!equip.IsDone() || !equip.Result()) throw StepFailed(fmt::format("{} took no slot", args[0]));
}

// bunker-skin-rank-up SKIN CURRENCY: the skin goes up one rank paying CURRENCY (its token or its
// rank-up material), as the rank-up popup's button does.
void BunkerSkinRankUp(Driver& driver, const StepArgs& args) {
    cb::BunkerSkinManager& skins = RunningService<cb::BunkerSkinManager>("bunker skin manager");
    const auto currency = engine::ParseEnum<cb::ECurrencyType>(args[1]);
    if (!currency) throw StepFailed(fmt::format("{} is no currency", args[1]));
    auto rankUp = skins.RankUpSkinAsync(args[0], *currency);
    driver.RunUntil([&] { return rankUp.IsDone(); }, 5);
    if (!rankUp.IsDone() || !rankUp.Result())
        throw StepFailed(fmt::format("{} did not rank up paying {}", args[0], args[1]));
}

// bunker-slot SLOT SKIN|empty: the bunker skin skill slot holds that skin's skill (by the skin's
// key, "bunker_legendary_a", at whatever rank), or nothing.
void BunkerSlot(Driver&, const StepArgs& args) {
    cb::BunkerSkinManager& skins = RunningService<cb::BunkerSkinManager>("bunker skin manager");
    const auto slot = skins.GetEquippedSkill(static_cast<int32_t>(ParseNumber(args[0])));
    const cb::BunkerSkinDataSO* row = slot ? skins.GetSkinData(slot->skinId) : nullptr;
    const std::string held = row ? row->skinId : "empty";
    if (held != args[1]) throw StepFailed(fmt::format("slot {} holds {}", args[0], held));
}

// traps MIN [MAX [SECONDS]]: between MIN and MAX of the bunker's traps still lie on the field, or
// come to within SECONDS of battle.
void Traps(Driver& driver, const StepArgs& args) {
    const auto least = static_cast<size_t>(ParseNumber(args[0]));
    const size_t most = args.size() > 1 ? static_cast<size_t>(ParseNumber(args[1])) : SIZE_MAX;
    auto count = [] {
        cb::BunkerSkillController* skills = Bunker()->SkillController();
        size_t lying = 0;
        if (skills)
            for (const auto& trap : skills->ActiveTraps()) lying += trap ? 1 : 0;
        return lying;
    };
    auto within = [&] { return count() >= least && count() <= most; };
    if (args.size() > 2 ? driver.RunUntil(within, ParseNumber(args[2])) : within()) return;
    throw StepFailed(fmt::format("{} traps lie, not {}{}", count(), args[0],
                                 args.size() > 1 ? " to " + args[1] : " or more"));
}

// barrier-wave SECONDS: the bunker's barrier wave goes off within SECONDS of battle.
void BarrierWave(Driver& driver, const StepArgs& args) {
    cb::BunkerSkillController* skills = Bunker()->SkillController();
    if (!skills) throw StepFailed("the bunker has no skills");
    const float before = skills->WaveCooldownRemaining();
    auto fired = [&] {
        cb::BunkerSkillController* now = Bunker()->SkillController();
        return now && now->WaveCooldownRemaining() > before + 1;
    };
    if (!driver.RunUntil(fired, ParseNumber(args[0]))) throw StepFailed("no barrier wave went off");
}

const StepRegistration kTraps("traps", "traps MIN [MAX [SECONDS]]", 1, 3, &Traps);
const StepRegistration kBarrierWave("barrier-wave", "barrier-wave SECONDS", 1, 1, &BarrierWave);
const StepRegistration kBunkerLevel("bunker-level", "bunker-level N", 1, 1, &BunkerLevel);
const StepRegistration kBunkerSkin("bunker-skin", "bunker-skin SKIN SLOT", 2, 2, &BunkerSkin);
const StepRegistration kBunkerSkinRankUp("bunker-skin-rank-up", "bunker-skin-rank-up SKIN CURRENCY", 2, 2,
                                         &BunkerSkinRankUp);
const StepRegistration kBunkerSlot("bunker-slot", "bunker-slot SLOT SKIN|empty", 2, 2, &BunkerSlot);
const StepRegistration kBunkerHealth("bunker-health", "bunker-health MIN MAX [SECONDS]", 2, 3, &BunkerHealth);
const StepRegistration kBattleOver("battle-over", "battle-over", 0, 0, &BattleOver);
const StepRegistration kUnlockStage("unlock-stage", "unlock-stage ID", 1, 1, &UnlockStage);

}  // namespace

}  // namespace driver
