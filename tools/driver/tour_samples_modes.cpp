// Tour samples of the modes' popups that their lobbies fill as they open them: the day's horde buffs,
// a tower floor's details and sweep, an Ark stage and module, a Vanguard slot's chips, a skin box's
// choice, each drawn from what the account holds.
#include <optional>

#include "core/data/shared_enums.h"
#include "core/managers/managers.h"
#include "driver/tour_samples.h"
#include "engine/platform/letterbox.h"
#include "engine/values/enum_names.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/schedule/event_type.h"
#include "modes/ark/ark_manager.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "modes/dungeons/screens/horde_buff_popup_ui.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_services.h"
#include "modes/race_tower/race_tower_utility.h"
#include "shop/selection/screens/skin_selection_popup.h"
#include "shop/shop_manager.h"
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

// The Vanguard unit setup opens a slot's chips with the slot's type; the season's chips by default.
std::optional<cb::UIParams> VanguardChips() { return cb::UIParams{cb::EquipmentType::Weapon}; }

// The first skin box that the shop can choose from, as an event shop's selection box names one.
constexpr int32_t kMostSelectionBoxIds = 100;

std::optional<int32_t> SelectionBox() {
    auto shop = cb::Managers::Find<cb::ShopManager>();
    if (!shop) return std::nullopt;
    cb::SelectionBoxDataSO box;
    for (int32_t id = 1; id <= kMostSelectionBoxIds; ++id)
        if (shop->TryGetSkinSelectionBox(id, box)) return id;
    return std::nullopt;
}

std::optional<cb::UIParams> SkinChoice() {
    if (!SelectionBox()) return std::nullopt;
    return cb::UIParams{};
}

// The box's cell shows the popup and waits for the player's choice, which the tour's close cancels.
void FillSkinChoice(cb::UIBase& screen) {
    auto* popup = dynamic_cast<cb::SkinSelectionPopup*>(&screen);
    if (const std::optional<int32_t> box = SelectionBox(); popup && box)
        popup->ShowAndGetSelectionAsync(*box, std::nullopt).Forget();
}

// A live event's popups open from its page, which stands only while the event runs for the player.
std::optional<cb::UIParams> WhileBurgerPyramidRuns() {
    auto calendar = cb::Managers::Find<cb::EventScheduleManager>();
    if (!calendar || !calendar->GetActiveUnlockedEventByType(cb::EEventType::BurgerPyramid))
        return std::nullopt;
    return cb::UIParams{};
}

// The exchange opens on the tab of the mode or event that opens it: the punch king's lobby opens
// its own for every player who reaches the mode.
cb::UIParams PunchKingExchange() { return cb::UIParams{cb::EEventType::PunchKing}; }

// A season's rank rewards come up once the season has settled, which the account has not seen yet.
std::optional<cb::UIParams> NoSettledSeason() { return std::nullopt; }

const TourSampleRegistration kHordeBuffs("HordeBuffPopupUI", &HordeBuffs, &FillHordeBuffs);
const TourSampleRegistration kHordeBuffTooltip("HordeBuffTooltipUI", &HordeBuffTooltip);
const TourSampleRegistration kTowerFloor("StageInfoPopup", &TowerFloor);
const TourSampleRegistration kTowerSweep("RaceTowerSweepPopup", &TowerSweep);
const TourSampleRegistration kArkStage("ArkStageInfoPopup", &ArkStage);
const TourSampleRegistration kArkModule("ArkModuleDetailPopup", &ArkModule);
const TourSampleRegistration kVanguardChips("VanguardChipDetailPopup", &VanguardChips);
const TourSampleRegistration kSkinChoice("SkinSelectionPopup", &SkinChoice, &FillSkinChoice);
const TourSampleRegistration kExchange("EventShopPopup", &PunchKingExchange);
const TourSampleRegistration kBurgerQuests("BurgerPyramidQuestPopup", &WhileBurgerPyramidRuns);
const TourSampleRegistration kHordeRankRewards("HordeRankRewardPopupUI", &NoSettledSeason);
const TourSampleRegistration kPunchKingRankRewards("PunchKingRankRewardPopupUI", &NoSettledSeason);

}  // namespace

}  // namespace driver
