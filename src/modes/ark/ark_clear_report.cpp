// The report of an Ark clear to the game server, which keeps the season's standings: the player's
// profile, pass, attack and deck size with the stage. The reply is not read and nothing retries
// beyond the server client's own attempts.
#include <cmath>

#include "core/managers/managers.h"
#include "modes/ark/ark_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "server/services/stage_records.h"
#include "shop/membership/membership_manager.h"

namespace cb {

engine::Task<> ArkManager::SendArkClearDataToServerAsync(int32_t stageId) {
    engine::Ref<ServerManager> server = GetManager<ServerManager>();
    if (!server) co_return;
    auto profile = GetManager<PlayerDataManager>();
    auto membership = GetManager<MembershipManager>();
    ArkStageResultData report;
    report.profile_border = profile ? profile->EquippedFrameIndex : 0;
    report.profile_icon = profile ? profile->EquippedIconIndex : 0;
    report.applied_pass_type = membership ? membership->GetAppliedPassType() : 0;
    report.stage_id = stageId;
    // Halves go to the even neighbour, as the board's other clients round them.
    report.atk = static_cast<int32_t>(std::nearbyint(GetArkBaseAttackPower()));
    report.card_count = GetOwnedCardCount();
    co_await server->SendArkResultAsync(report);
}

}  // namespace cb
