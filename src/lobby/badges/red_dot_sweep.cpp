// The sweep over every feature's badges: at the badge manager's start-up and each time the lobby
// becomes active, so the tree shows the player's state after loading.
#include "lobby/badges/red_dot_manager.h"

namespace cb {

// The order shows, since checks set inner nodes directly; the features not yet part of the game
// add their checks in their places as they come.
void RedDotManager::CheckInitialStates() {
    CheckDailyQuestRewardAvailability();
    CheckGuideQuestCompletion();
    CheckHeroUpgradeAvailability();
    CheckUnitUpgradeAvailability();
    CheckChipSynthesizeAvailability();
    CheckChipEquipAvailability();
    CheckMembershipRewardAvailability();
    CheckTreasureBoxAvailability();
    CheckDungeonChallengeAvailability();
    CheckSupplyStaminaAvailable();
    CheckEquipmentEnhancementAvailability();
    CheckEquipmentUpgradeAvailability();
    CheckEquipmentPromotionAvailability();
    CheckEnemyBookRewardAvailability();
    CheckSkinAvailability();
    CheckHeroSkinSkillEquipAvailability();
    CheckProfileIconFirstUnlock();
    CheckProfileFrameFirstUnlock();
    CheckProfileIconTabFirstUnlock();
    CheckProfileFrameTabFirstUnlock();
    CheckUnitSkinAvailability();
    CheckUnitSkinSkillEquipAvailability();
    CheckBunkerSkinSkillEquipAvailability();
    CheckPatrolRewardAvailability();
    CheckBunkerUpgradeAvailability();
    CheckBunkerSkinAvailability();
    CheckBunkerSkillUpgradeAvailability();
    CheckNewbieTrainingRewardAvailability();
    CheckMinionGachaAvailability();
    CheckMinionUpgradeAvailability();
    CheckRelicPityAvailability();
    CheckRelicGachaTicketAvailability();
    CheckUnitUpgradeRelicAvailability();
    CheckContentsContinueRewardAvailability();
}

}  // namespace cb
