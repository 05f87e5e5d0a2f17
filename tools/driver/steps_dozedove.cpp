// A step of the golden-Dozedove board: every rare prize but one counts as won in the current rare
// cycle, so that the next golden find draws that one, and a script reaches a win that a weighted
// draw gives only now and then.
#include <fmt/format.h>

#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "events/dozedove/event_dozedove_manager.h"

namespace driver {

namespace {

// dozedove rare CURRENCY: the rare prize of that currency is the only one left to win.
void Dozedove(Driver&, const StepArgs& args) {
    if (args.size() != 2 || args[0] != "rare") throw StepFailed("usage: dozedove rare CURRENCY");
    auto type = engine::ParseEnum<cb::ECurrencyType>(args[1]);
    if (!type) throw StepFailed(fmt::format("{} is no currency", args[1]));
    auto& manager = RunningService<cb::EventDozedoveManager>("Dozedove manager");
    auto record = manager.GetSaveData();
    if (!record) throw StepFailed("the Dozedove record is not loaded");
    const auto& rares = manager.GetRareRewardList();
    bool found = false;
    for (size_t i = 0; i < rares.size() && i < record->rareRewardedList.size(); ++i) {
        const bool wanted = rares[i].currencyType == *type;
        found = found || wanted;
        record->rareRewardedList[i] = !wanted;
    }
    if (!found) throw StepFailed(fmt::format("the board has no rare {}", args[1]));
    manager.LoadFromDozedoveSaveDataAsync(record).Forget();
    manager.SaveDozedoveData().Forget();
}

const StepRegistration kDozedove("dozedove",
                                 "dozedove rare CURRENCY (the only rare prize left to win, so the next "
                                 "golden find draws it)",
                                 2, 2, &Dozedove);

}  // namespace

}  // namespace driver
