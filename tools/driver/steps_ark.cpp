// The Ark's steps: clears recorded and reported as the stages' results would, without the battles.
#include <fmt/format.h>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "modes/ark/ark_manager.h"

namespace driver {
namespace {

// ark clear N: stages 1 to N of the running season cleared, each reported to the server.
void Ark(Driver& driver, const StepArgs& args) {
    if (args[0] != "clear") throw StepFailed(fmt::format("no Ark step '{}'", args[0]));
    auto ark = cb::Managers::Find<cb::ArkManager>();
    if (!ark) throw StepFailed("the Ark is not running");
    const auto last = static_cast<int32_t>(ParseNumber(args[1]));
    for (int32_t stage = 1; stage <= last; ++stage) {
        const int32_t stageId = cb::ArkManager::GetArkStageID(stage);
        ark->RecordStageClear(stageId);
        engine::Task<> report = ark->SendArkClearDataToServerAsync(stageId);
        if (!driver.RunUntil([&] { return report.IsDone(); }, 10))
            throw StepFailed(fmt::format("the clear of Ark stage {} was not reported", stage));
    }
}

const StepRegistration kArk("ark",
                            "ark clear N (Ark stages 1 to N cleared and reported, without the battles)", 2, 2,
                            &Ark);

}  // namespace
}  // namespace driver
