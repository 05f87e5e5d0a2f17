// A pass's badge: lit while a reward waits on any track up to the level reached. The badge
// checks of every feature with a pass share it.
#pragma once
#include <string>

namespace cb {

class BattlePassManager;
class RedDotTree;

bool CheckBattlePassHasClaimableRewards(const BattlePassManager& passes, const std::string& passTypeId);
// Leaves the badge as it is while there is no pass manager.
void CheckPassBadge(RedDotTree& tree, const std::string& passTypeId, const std::string& nodeID);

}  // namespace cb
