// The Ark's steps: clears recorded and reported as the stages' results would, without the battles,
// cards and ranks held as draws and rank-ups would leave them, and the modules' chances made to
// come up, so that a script sees what a roll gives only now and then.
#include <fmt/format.h>

#include <algorithm>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ark_manager.h"

namespace driver {
namespace {

cb::ArkManager& RunningArk() {
    auto ark = cb::Managers::Find<cb::ArkManager>();
    if (!ark || !ark->MutableSaveData()) throw StepFailed("the Ark is not running");
    return *ark;
}

// ark clear N: stages 1 to N of the running season cleared, each reported to the server.
void Clear(Driver& driver, cb::ArkManager& ark, const StepArgs& args) {
    const auto last = static_cast<int32_t>(ParseNumber(args[1]));
    for (int32_t stage = 1; stage <= last; ++stage) {
        const int32_t stageId = cb::ArkManager::GetArkStageID(stage);
        ark.RecordStageClear(stageId);
        engine::Task<> report = ark.SendArkClearDataToServerAsync(stageId);
        if (!driver.RunUntil([&] { return report.IsDone(); }, 10))
            throw StepFailed(fmt::format("the clear of Ark stage {} was not reported", stage));
    }
}

// ark card ID [N]: N more of an Ark card owned (1 by default), as a kept draw adds it.
void Card(cb::ArkManager& ark, const StepArgs& args) {
    const auto id = static_cast<int32_t>(ParseNumber(args[1]));
    const auto count = args.size() > 2 ? static_cast<int32_t>(ParseNumber(args[2])) : 1;
    ark.MutableSaveData()->AddCard(id, count);
    ark.Save();
}

// ark module ID: a module owned and switched on, as a kept draw leaves it.
void Module(cb::ArkManager& ark, const StepArgs& args) {
    ark.AddModule(static_cast<int32_t>(ParseNumber(args[1])));
}

// ark rank UNIT N: the unit's Ark rank, as its rank-ups would leave it.
void Rank(cb::ArkManager& ark, const StepArgs& args) {
    if (args.size() < 3) throw StepFailed("ark rank wants a unit and a rank");
    const std::optional<cb::EUnitType> unit = engine::ParseEnum<cb::EUnitType>(args[1]);
    if (!unit) throw StepFailed(fmt::format("no unit '{}'", args[1]));
    const auto rank = static_cast<int32_t>(ParseNumber(args[2]));
    std::vector<cb::ArkUnitRankData>& ranks = ark.MutableSaveData()->unitRanks;
    const auto type = static_cast<int32_t>(*unit);
    auto entry =
        std::find_if(ranks.begin(), ranks.end(), [&](const auto& held) { return held.unitType == type; });
    if (entry == ranks.end()) entry = ranks.insert(ranks.end(), cb::ArkUnitRankData{type, rank, 0});
    entry->rank = rank;
    ark.Save();
    ark.RefreshDeckCompletionAll();
}

// ark owned N: the Ark cards owned, every copy counted, as the ranking counts them.
void Owned(cb::ArkManager& ark, const StepArgs& args) {
    const auto wanted = static_cast<int32_t>(ParseNumber(args[1]));
    if (ark.GetOwnedCardCount() != wanted)
        throw StepFailed(fmt::format("{} Ark cards owned, not {}", ark.GetOwnedCardCount(), wanted));
}

// ark chances hit|random: hit, every chance of the modules comes up (each roll draws 0); random,
// the game's random source draws again.
void Chances(const StepArgs& args) {
    if (args[1] == "hit")
        cb::ArkModuleService::drawPercent = [] { return 0.f; };
    else if (args[1] == "random")
        cb::ArkModuleService::drawPercent = nullptr;
    else
        throw StepFailed("usage: ark chances hit|random");
}

void Ark(Driver& driver, const StepArgs& args) {
    if (args[0] == "chances") return Chances(args);
    cb::ArkManager& ark = RunningArk();
    if (args[0] == "clear") return Clear(driver, ark, args);
    if (args[0] == "card") return Card(ark, args);
    if (args[0] == "rank") return Rank(ark, args);
    if (args[0] == "module") return Module(ark, args);
    if (args[0] == "owned") return Owned(ark, args);
    throw StepFailed(fmt::format("no Ark step '{}'", args[0]));
}

const StepRegistration kArk("ark",
                            "ark clear N (Ark stages 1 to N cleared and reported, without the battles) | "
                            "ark card ID [N] (N more of an Ark card owned, as a kept draw) | ark module ID | "
                            "ark rank UNIT N | ark owned N (the Ark cards owned, every copy counted) | "
                            "ark chances hit|random (every chance of the modules comes up, or the game's "
                            "random source draws)",
                            2, 3, &Ark);

}  // namespace
}  // namespace driver
