// The sweep over every feature's badges: at the badge manager's start-up and each time the lobby
// becomes active, so the tree shows the player's state after loading.
#include "lobby/badges/red_dot_manager.h"

namespace cb {

// The order shows, since checks set inner nodes directly. The live events' checks are not part of
// it: the events run them themselves.
void RedDotManager::CheckInitialStates() {
    CheckHasAnyBattlePassRewards();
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
    CheckFreeRewardAvailability();
    CheckNewbiePackageRewardAvailability();
    CheckRankingLikeAvailability();
    CheckShopFreeItemAvailability();
    CheckEnemyBookRewardAvailability();
    CheckBattlePassIndividualRewards();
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
    CheckEventDozedoveFreeDrawAvailability();
    CheckArkUpgradeAvailability();
    CheckArkGachaAvailability();
    CheckArkPatrolRewardAvailability();
    CheckArkPassRewardAvailability();
    CheckArkLobbyEntryAvailability();
    CheckLuckyCapsuleAvailability();
    CheckSpecialPriceShopFreeItemAvailability();
    CheckNewbieTrainingRewardAvailability();
    CheckMinionBattlePassRewardAvailability();
    CheckMinionGachaAvailability();
    CheckMinionUpgradeAvailability();
    CheckRelicPityAvailability();
    CheckRelicGachaTicketAvailability();
    CheckUnitUpgradeRelicAvailability();
    CheckContentsContinueRewardAvailability();
    CheckAllVanguardStates();
    CheckGuildAvailability();
}

}  // namespace cb
