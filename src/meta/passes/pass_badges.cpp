/*
 * Works out whether a pass has something to claim by asking the pass manager level by level, and
 * writes the answer to the badge's node; nothing is cached, so each check starts afresh.
 */
#include "meta/passes/pass_badges.h"

#include <cstdint>

#include "core/managers/managers.h"
#include "meta/passes/battle_pass_manager.h"
#include "ui/badges/red_dot_tree.h"

namespace cb {

namespace {

constexpr int32_t kTrackCount = 3;  // free, second and third track

}  // namespace

// Levels above the one reached are not looked at.
bool CheckBattlePassHasClaimableRewards(const BattlePassManager& passes, const std::string& passTypeId) {
    // A pass without a record has nothing to claim, so CheckPassBadge puts its badge out.
    const BattlePassProgressSaveData* progress = passes.GetBattlePassProgress(passTypeId);
    if (!progress) return false;
    for (int32_t level = 1; level <= progress->currentLevel; ++level)
        for (int32_t track = 0; track < kTrackCount; ++track)
            if (passes.CanClaimReward(passTypeId, level, track)) return true;
    return false;
}

void CheckPassBadge(RedDotTree& tree, const std::string& passTypeId, const std::string& nodeID) {
    auto passes = Managers::Find<BattlePassManager>();
    if (!passes) return;
    tree.SetRedDotActive(nodeID, CheckBattlePassHasClaimableRewards(*passes, passTypeId));
}

}  // namespace cb
