// The sweep over every feature's badges: at the badge manager's start-up and each time the lobby
// becomes active, so the tree shows the player's state after loading.
#include "lobby/badges/red_dot_manager.h"

namespace cb {

// The steps keep the sweep's order; the features not yet part of the game add their checks in
// their places as they come.
void RedDotManager::CheckInitialStates() {
    CheckMembershipRewardAvailability();
    CheckTreasureBoxAvailability();
    CheckDungeonChallengeAvailability();
    CheckEnemyBookRewardAvailability();
    CheckPatrolRewardAvailability();
    CheckBunkerUpgradeAvailability();
    CheckBunkerSkinAvailability();
    CheckBunkerSkillUpgradeAvailability();
    CheckDailyQuestRewardAvailability();
    CheckNewbieTrainingRewardAvailability();
    CheckContentsContinueRewardAvailability();
    CheckEquipmentUpgradeAvailability();
    CheckEquipmentPromotionAvailability();
    CheckChipEquipAvailability();
    CheckChipSynthesizeAvailability();
    CheckGuideQuestCompletion();
    CheckRelicPityAvailability();
    CheckRelicGachaTicketAvailability();
    CheckUnitUpgradeRelicAvailability();
}

}  // namespace cb
