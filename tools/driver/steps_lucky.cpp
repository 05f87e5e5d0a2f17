// Steps of the lucky wheels: the tickets a season has spun so far, none of them a jackpot, as a
// long run of spins would leave them, so that a script reaches the guaranteed reward in one series;
// and the slot of the next draw, so that a script lands where it needs whatever the run drew before.
#include <fmt/format.h>

#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_roll/lucky_roll_manager.h"

namespace driver {

namespace {

// lucky roll|capsule draw SLOT: the wheel's next draw lands on that slot.
void ForceDraw(const std::string& wheel, int32_t slotIndex) {
    cb::TicketRoulette* roulette = nullptr;
    if (wheel == "roll")
        roulette = RunningService<cb::LuckyRollManager>("LuckyRoll manager").RouletteService();
    if (wheel == "capsule")
        roulette = RunningService<cb::LuckyCapsuleManager>("LuckyCapsule manager").RouletteService();
    if (!roulette) throw StepFailed(fmt::format("the {} wheel is not running", wheel));
    bool found = false;
    for (const auto& row : roulette->GetAllSlotData()) found = found || row.slotIndex == slotIndex;
    if (!found) throw StepFailed(fmt::format("the {} wheel has no slot {}", wheel, slotIndex));
    roulette->ForceNextDrawForTest(slotIndex);
}

// lucky roll|capsule spins N | lucky roll|capsule draw SLOT
void Lucky(Driver&, const StepArgs& args) {
    if (args[1] == "draw") return ForceDraw(args[0], static_cast<int32_t>(ParseNumber(args[2])));
    if (args[1] != "spins")
        throw StepFailed("usage: lucky roll|capsule spins N | lucky roll|capsule draw SLOT");
    const auto spins = static_cast<int32_t>(ParseNumber(args[2]));
    if (args[0] == "roll") {
        cb::LuckyRollManager& roll = RunningService<cb::LuckyRollManager>("LuckyRoll manager");
        if (!roll.HasSaveData()) throw StepFailed("the LuckyRoll record is not loaded");
        auto record = roll.GetSaveData();
        record->lrSeasonTotalSpins = record->lrGuaranteedProgress = record->lrSpinsSinceLastJackpot = spins;
        roll.RequestSave();
        return;
    }
    if (args[0] == "capsule") {
        cb::LuckyCapsuleManager& capsule = RunningService<cb::LuckyCapsuleManager>("LuckyCapsule manager");
        if (!capsule.HasSaveData()) throw StepFailed("the LuckyCapsule record is not loaded");
        auto record = capsule.GetSaveData();
        record->lcSeasonTotalSpins = record->lcGuaranteedProgress = record->lcSpinsSinceLastJackpot = spins;
        capsule.RequestSave();
        return;
    }
    throw StepFailed(fmt::format("{} is no lucky wheel: roll or capsule", args[0]));
}

const StepRegistration kLucky("lucky",
                              "lucky roll|capsule spins N (the season's tickets spun, none a jackpot) | "
                              "lucky roll|capsule draw SLOT (the next draw's slot)",
                              3, 3, &Lucky);

}  // namespace

}  // namespace driver
