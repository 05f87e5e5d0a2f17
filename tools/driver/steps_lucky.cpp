// Steps of the lucky wheels and the pyramid: the tickets a season has spun so far, none of them a
// jackpot, as a long run of spins would leave them, so that a script reaches the guaranteed reward
// (or a floor's pity) in one series; and the slot of the next draw, so that a script lands where it
// needs whatever the run drew before.
#include <fmt/format.h>

#include <algorithm>

#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_schedule_manager.h"

namespace driver {

namespace {

// lucky burger draw SLOT: the pyramid's next draw lands on that slot of the floor spun.
void ForceBurgerDraw(int32_t slotIndex) {
    auto& manager = RunningService<cb::BurgerPyramidManager>("BurgerPyramid manager");
    cb::BurgerPyramidRouletteService* roulette = manager.RouletteService();
    if (!roulette) throw StepFailed("the pyramid is not running");
    if (slotIndex < 0) throw StepFailed("a slot is 0 or more");
    roulette->ForceNextDrawForTest(slotIndex);
}

// lucky burger spins N: the season's, the climb's and the current floor's spins, and those since the
// last target, all at N, as a run of spins without a floor advance would leave them.
void SetBurgerSpins(int32_t spins) {
    auto& manager = RunningService<cb::BurgerPyramidManager>("BurgerPyramid manager");
    if (!manager.HasSaveData()) throw StepFailed("the BurgerPyramid record is not loaded");
    auto record = manager.GetSaveData();
    const auto floor =
        static_cast<size_t>(std::clamp(record->bpCurrentFloor, 1, cb::BurgerPyramidManager::MaxFloor));
    record->bpFloorSpinCounts[floor - 1] = spins;
    record->bpSeasonTotalSpins = record->bpTotalSpins = record->bpSpinsSinceLastJackpot = spins;
    manager.RequestSave();
}

// lucky burger seen: the rules and the showcase of the running BurgerPyramid season count as seen,
// so that the hub it opens on in its weeks shows no popup over the tabs; nothing while none runs.
void MarkBurgerSeen() {
    auto calendar = cb::Managers::Find<cb::EventScheduleManager>();
    cb::EventScheduleRef schedule =
        calendar ? calendar->GetActiveEventByType(cb::EEventType::BurgerPyramid) : nullptr;
    auto manager = cb::Managers::Find<cb::BurgerPyramidManager>();
    if (!schedule || !manager || !manager->HasSaveData()) return;
    auto record = manager->GetSaveData();
    record->bpTutorialSeenSeason = record->bpShowcaseSeenSeason = schedule->seasonNumber;
    manager->RequestSave();
}

// lucky roll|capsule|minion draw SLOT: the wheel's next draw lands on that slot.
void ForceDraw(const std::string& wheel, int32_t slotIndex) {
    cb::TicketRoulette* roulette = nullptr;
    if (wheel == "roll")
        roulette = RunningService<cb::LuckyRollManager>("LuckyRoll manager").RouletteService();
    if (wheel == "capsule")
        roulette = RunningService<cb::LuckyCapsuleManager>("LuckyCapsule manager").RouletteService();
    if (wheel == "minion")
        roulette = RunningService<cb::LuckyMinionManager>("LuckyMinion manager").RouletteService();
    if (!roulette) throw StepFailed(fmt::format("the {} wheel is not running", wheel));
    bool found = false;
    for (const auto& row : roulette->GetAllSlotData()) found = found || row.slotIndex == slotIndex;
    if (!found) throw StepFailed(fmt::format("the {} wheel has no slot {}", wheel, slotIndex));
    roulette->ForceNextDrawForTest(slotIndex);
}

// The season's count, the guarantee's progress and the count since the last jackpot, all at N.
template <class Manager, class Record>
void SetSpins(const char* event, int32_t spins, int32_t Record::* season, int32_t Record::* progress,
              int32_t Record::* sinceJackpot) {
    Manager& manager = RunningService<Manager>(fmt::format("{} manager", event));
    if (!manager.HasSaveData()) throw StepFailed(fmt::format("the {} record is not loaded", event));
    auto record = manager.GetSaveData();
    (*record).*season = (*record).*progress = (*record).*sinceJackpot = spins;
    manager.RequestSave();
}

constexpr const char* kUsage =
    "usage: lucky roll|capsule|minion|burger spins N | lucky roll|capsule|minion|burger draw SLOT | "
    "lucky burger seen";

// lucky roll|capsule|minion|burger spins N | lucky roll|capsule|minion|burger draw SLOT |
// lucky burger seen
void Lucky(Driver&, const StepArgs& args) {
    if (args.size() == 2 && args[0] == "burger" && args[1] == "seen") return MarkBurgerSeen();
    if (args.size() != 3 || (args[1] != "draw" && args[1] != "spins")) throw StepFailed(kUsage);
    const auto number = static_cast<int32_t>(ParseNumber(args[2]));
    if (args[0] == "burger") return args[1] == "draw" ? ForceBurgerDraw(number) : SetBurgerSpins(number);
    if (args[1] == "draw") return ForceDraw(args[0], number);
    const auto spins = number;
    if (args[0] == "roll")
        return SetSpins<cb::LuckyRollManager>("LuckyRoll", spins, &cb::LuckyRollSaveData::lrSeasonTotalSpins,
                                              &cb::LuckyRollSaveData::lrGuaranteedProgress,
                                              &cb::LuckyRollSaveData::lrSpinsSinceLastJackpot);
    if (args[0] == "capsule")
        return SetSpins<cb::LuckyCapsuleManager>("LuckyCapsule", spins,
                                                 &cb::LuckyCapsuleSaveData::lcSeasonTotalSpins,
                                                 &cb::LuckyCapsuleSaveData::lcGuaranteedProgress,
                                                 &cb::LuckyCapsuleSaveData::lcSpinsSinceLastJackpot);
    if (args[0] == "minion")
        return SetSpins<cb::LuckyMinionManager>("LuckyMinion", spins,
                                                &cb::LuckyMinionSaveData::lmSeasonTotalSpins,
                                                &cb::LuckyMinionSaveData::lmGuaranteedProgress,
                                                &cb::LuckyMinionSaveData::lmSpinsSinceLastJackpot);
    throw StepFailed(fmt::format("{} is no lucky wheel: roll, capsule, minion or burger", args[0]));
}

const StepRegistration kLucky(
    "lucky",
    "lucky roll|capsule|minion|burger spins N (the season's tickets spun, none a jackpot) | "
    "lucky roll|capsule|minion|burger draw SLOT (the next draw's slot) | "
    "lucky burger seen (the pyramid's season popups, when it runs)",
    2, 3, &Lucky);

}  // namespace

}  // namespace driver
