// Tour samples of the modes' popups that their lobbies fill as they open them: the day's horde buffs,
// a tower floor's details and sweep, an Ark stage and module, each drawn from what the account holds.
#include <optional>

#include "core/data/shared_enums.h"
#include "core/managers/managers.h"
#include "driver/tour_samples.h"
#include "engine/platform/letterbox.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ark_manager.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "modes/dungeons/screens/horde_buff_popup_ui.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_services.h"
#include "modes/race_tower/race_tower_utility.h"
#include "ui/framework/ui_base.h"

namespace driver {

namespace {

// Where a player's finger lifts a buff's tooltip: the canvas's middle.
constexpr engine::Vec2 kTouchPoint{engine::Letterbox::kCanvasSize.x / 2,
                                   engine::Letterbox::kCanvasSize.y / 2};

const std::vector<cb::HordeDailyBuff>* TodaysBuffs() {
    auto horde = cb::Managers::Find<cb::HordeDungeonManager>();
    if (!horde || horde->CurrentDailyBuffs().empty()) return nullptr;
    return &horde->CurrentDailyBuffs();
}

// The horde lobby shows the popup and hands it the day's theme and buffs.
std::optional<cb::UIParams> HordeBuffs() {
    if (!TodaysBuffs()) return std::nullopt;
    return cb::UIParams{};
}

void FillHordeBuffs(cb::UIBase& screen) {
    auto horde = cb::Managers::Find<cb::HordeDungeonManager>();
    auto* popup = dynamic_cast<cb::HordeBuffPopupUI*>(&screen);
    if (!horde || !popup) return;
    popup->ShowBuffPopup(cb::HordeDungeonManager::GetThemeName(horde->CurrentThemeNumber()),
                         horde->CurrentDailyBuffs());
}

// A buff's icon, touched, shows its tooltip where the finger is.
std::optional<cb::UIParams> HordeBuffTooltip() {
    const std::vector<cb::HordeDailyBuff>* buffs = TodaysBuffs();
    if (!buffs) return std::nullopt;
    return cb::UIParams{buffs->front(), kTouchPoint};
}

// The tower a player has climbed furthest, and its highest floor cleared; none before a first clear.
std::optional<std::pair<cb::EUnitRaceType, int32_t>> ClimbedTower() {
    auto tower = cb::Managers::Find<cb::RaceTowerManager>();
    if (!tower) return std::nullopt;
    std::optional<std::pair<cb::EUnitRaceType, int32_t>> best;
    for (cb::EUnitRaceType race : engine::EnumValues<cb::EUnitRaceType>()) {
        if (race == cb::EUnitRaceType::None) continue;
        const int32_t cleared = tower->GetMaxClearedStage(race);
        if (cleared >= 1 && (!best || cleared > best->second)) best = {race, cleared};
    }
    return best;
}

// A floor's cell opens its details with the floor's row.
std::optional<cb::UIParams> TowerFloor() {
    auto tower = cb::Managers::Find<cb::RaceTowerManager>();
    const auto climbed = ClimbedTower();
    if (!tower || !climbed) return std::nullopt;
    const cb::RaceTowerStageDataData* row =
        tower->StageService().GetStageData(cb::RaceTowerUtility::GetStageID(climbed->second));
    if (!row) return std::nullopt;
    return cb::UIParams{row};
}

// The sweep opens on the tower shown, which has a floor cleared to sweep.
std::optional<cb::UIParams> TowerSweep() {
    const auto climbed = ClimbedTower();
    if (!climbed) return std::nullopt;
    return cb::UIParams{climbed->first, std::function<void()>{}};
}

// The Ark lobby opens its stage's details with the stage the player stands at.
std::optional<cb::UIParams> ArkStage() {
    auto ark = cb::Managers::Find<cb::ArkManager>();
    if (!ark || ark->GetCurrentArkStageID() < 1) return std::nullopt;
    return cb::UIParams{static_cast<int>(ark->GetCurrentArkStageID())};
}

// A module's row in the module list opens its details.
std::optional<cb::UIParams> ArkModule() {
    auto ark = cb::Managers::Find<cb::ArkManager>();
    if (!ark) return std::nullopt;
    const std::vector<const cb::ArkModuleDataSO*> modules = ark->GetAllModuleData();
    if (modules.empty() || !modules.front()) return std::nullopt;
    return cb::UIParams{modules.front()};
}

const TourSampleRegistration kHordeBuffs("HordeBuffPopupUI", &HordeBuffs, &FillHordeBuffs);
const TourSampleRegistration kHordeBuffTooltip("HordeBuffTooltipUI", &HordeBuffTooltip);
const TourSampleRegistration kTowerFloor("StageInfoPopup", &TowerFloor);
const TourSampleRegistration kTowerSweep("RaceTowerSweepPopup", &TowerSweep);
const TourSampleRegistration kArkStage("ArkStageInfoPopup", &ArkStage);
const TourSampleRegistration kArkModule("ArkModuleDetailPopup", &ArkModule);

}  // namespace

}  // namespace driver
