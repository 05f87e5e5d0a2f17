// The sweep over every feature's badges: at the badge manager's start-up and each time the lobby
// becomes active, so the tree shows the player's state after loading.
#include "lobby/badges/red_dot_manager.h"
#include "ui/badges/feature_badges.h"

namespace cb {

// The order shows, since checks set inner nodes directly; a registered set's nodes are its own. Most
// live events' sets are not part of it: those events run their checks from their pages and buttons.
void RedDotManager::CheckInitialStates() {
    for (const auto& set : FeatureBadgeSets()) set->CheckBeforeSweep();
    CheckDailyQuestRewardAvailability();
    CheckGuideQuestCompletion();
    CheckHeroUpgradeAvailability();
    CheckUnitUpgradeAvailability();
    CheckChipSynthesizeAvailability();
    CheckChipEquipAvailability();
    CheckMembershipRewardAvailability();
    CheckTreasureBoxAvailability();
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
    for (const auto& set : FeatureBadgeSets()) set->CheckAtSweep();
}

}  // namespace cb
