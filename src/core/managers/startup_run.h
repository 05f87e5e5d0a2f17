// One start-up run of the root: the managers that initialise at launch, in groups of equal
// priority, lowest first; the members of a group side by side, the next group when all are done.
// Essential members get three attempts 2 s apart, then a Retry/Exit popup. Progress goes to the
// title screen as "TitleLoadingMessage:<key>" at 30, 60 and 90 % of the managers, and
// "ManagersInitialized" once every group is done.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/managers/i_base_manager.h"
#include "engine/tasks/task.h"

namespace cb {

class Managers;

struct TitleLoadingThreshold {
    float fraction;
    std::string_view key;
};
inline constexpr std::array<TitleLoadingThreshold, 3> kTitleLoadingThresholds{{
    {0.3f, "title_loading_connecting_server"},
    {0.6f, "title_loading_syncing_data"},
    {0.9f, "title_loading_ready"},
}};

inline constexpr int kInitAttempts = 3;
inline constexpr int kInitRetryDelayMs = 2000;
inline constexpr std::string_view kManagersInitializedMessage = "ManagersInitialized";
// The name the Retry/Exit popup gives the wallet when it cannot be loaded.
inline constexpr std::string_view kCurrencyServerDataName = "CurrencyServerData";

enum class StartupOutcome { Completed, Quit, Maintenance };

// Publishes "TitleLoadingMessage:" + key; nothing for an empty key.
void DispatchTitleLoadingStatus(std::string_view key);
// Asks the engine for an orderly quit.
void QuitApplication();

}  // namespace cb
