// What the badge manager listens to, and the pass that every currency change runs. Events of a
// feature manager that does not exist when the subscriptions are made are skipped for the run.
#include <span>
#include <utility>

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/enemy_book/enemy_book_data.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/patrol/patrol_records.h"
#include "meta/relics/relic_types.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/treasure/treasure_box_records.h"
#include "ui/badges/feature_badges.h"

namespace cb {

// The keys without payload of the features that are part of the game, in the wiring's order.
std::span<const RedDotManager::BareRow> RedDotManager::FeatureRows() {
    using E = GameEventType;
    static constexpr BareRow kRows[] = {
        {E::PatrolRewardAvailable, &RedDotManager::CheckPatrolRewardAvailability},
        {E::UnreadMailAvailable, &RedDotManager::OnUnreadMailAvailable},
        {E::MailChecked, &RedDotManager::OnMailChecked},
        {E::TreasureBoxAvailable, &RedDotManager::OnTreasureBoxAvailable},
        {E::MembershipRewardAvailable, &RedDotManager::OnMembershipRewardAvailable},
        {E::ValueMembershipUnlocked, &RedDotManager::OnValueMembershipUnlocked},
        {E::MembershipRewardClaimed, &RedDotManager::OnMembershipRewardClaimed},
        {E::MembershipActivated, &RedDotManager::OnMembershipActivated},
        {E::MembershipExpired, &RedDotManager::OnMembershipExpired},
        {E::SupplyStaminaAvailable, &RedDotManager::OnSupplyStaminaAvailable},
        {E::SkinUnlocked, &RedDotManager::OnSkinUnlocked},
        {E::SkinEquipped, &RedDotManager::OnSkinEquipped},
        {E::SkinRankUp, &RedDotManager::OnSkinRankUp},
    };
    return kRows;
}

void RedDotManager::WireEvents(bool subscribe) {
    for (const BareRow& row : FeatureRows()) WireEvent(subscribe, row.key, this, row.handler);
    WireProgressEvents(subscribe);
    // The feature managers' own signals: the manager outlives its clean-up, so it leaves them too.
    WireFeatureSignals(subscribe);
    WireGuideQuestEvents(subscribe);
    WireQuestEvents(subscribe);
    WireChipEvents(subscribe);
    for (const auto& set : FeatureBadgeSets()) set->Wire(subscribe);
}

// The keys with a payload: progress in stages, boxes, the enemy book, currencies, patrols,
// upgrades, relics and equipment.
void RedDotManager::WireProgressEvents(bool subscribe) {
    using E = GameEventType;
    WireEvent(subscribe, E::StageCompleted, this, &RedDotManager::OnStageCompletedForRedDot);
    WireEvent(subscribe, E::TreasureBoxRewardClaimed, this, &RedDotManager::OnTreasureBoxClaimed);
    WireEvent(subscribe, E::EnemyBookFirstKill, this, &RedDotManager::OnEnemyBookFirstKill);
    WireEvent(subscribe, E::CurrencyChanged, this, &RedDotManager::OnCurrencyChanged);
    WireEvent(subscribe, E::PatrolRewardClaimed, this, &RedDotManager::OnPatrolRewardClaimed);
    WireEvent(subscribe, E::HeroUpgradeCompleted, this, &RedDotManager::OnHeroUpgradeCompleted);
    WireEvent(subscribe, E::UnitUpgradeCompleted, this, &RedDotManager::OnUnitUpgradeCompleted);
    for (E key : {E::RelicAcquired, E::RelicEnhanced, E::RelicRankedUp})
        WireEvent(subscribe, key, this, &RedDotManager::OnRelicChangedForRedDot);
    WireEvent(subscribe, E::EquipmentEnhancementAvailable, this,
              &RedDotManager::OnEquipmentEnhancementAvailable);
    WireEvent(subscribe, E::EquipmentEnhancementCompleted, this,
              &RedDotManager::OnEquipmentEnhancementCompleted);
}

void RedDotManager::WireFeatureSignals(bool subscribe) {
    if (auto unitSkins = Managers::Find<UnitSkinManager>()) {
        WireSignal(subscribe, unitSkins->OnSkinUnlocked, this, &RedDotManager::OnUnitSkinUnlocked);
        WireSignal(subscribe, unitSkins->OnSkinRankUp, this, &RedDotManager::OnUnitSkinRankUp);
        WireSignal(subscribe, unitSkins->OnSkinEquipped, this, &RedDotManager::OnUnitSkinEquipped);
        WireSignal(subscribe, unitSkins->OnSkinUnequipped, this, &RedDotManager::OnUnitSkinUnequipped);
    }
    if (auto minions = Managers::Find<MinionManager>()) {
        WireSignal(subscribe, minions->OnMinionUnlocked, this, &RedDotManager::OnMinionUnlocked);
        WireSignal(subscribe, minions->OnMinionPromoted, this, &RedDotManager::OnMinionPromoted);
    }
    if (auto bunker = Managers::Find<BunkerUpgradeManager>())
        WireSignal(subscribe, bunker->OnBunkerUpgradeCompleted, this,
                   &RedDotManager::CheckBunkerUpgradeAvailability);
    if (auto skins = Managers::Find<BunkerSkinManager>()) {
        WireSignal(subscribe, skins->OnSkinUnlocked, this, &RedDotManager::OnBunkerSkinUnlocked);
        WireSignal(subscribe, skins->OnSkinRankUp, this, &RedDotManager::OnBunkerSkinRankUp);
    }
    if (auto skills = Managers::Find<BunkerSkillManager>())
        WireSignal(subscribe, skills->OnSkillUpgradeCompleted, this,
                   &RedDotManager::OnBunkerSkillUpgradeCompleted);
    if (auto equipment = Managers::Find<EquipmentManager>()) {
        WireSignal(subscribe, equipment->OnEquipmentEquipped, this,
                   &RedDotManager::OnEquipmentEquippedForRedDot);
        WireSignal(subscribe, equipment->OnInventoryChanged, this,
                   &RedDotManager::OnEquipmentInventoryChanged);
    }
}

// Only the idle patrol's claim changes what waits; a fast patrol leaves it as it was.
void RedDotManager::OnPatrolRewardClaimed(const PatrolRewardEventData& data) {
    if (data.PatrolType == EPatrolType::Normal) CheckPatrolRewardAvailability();
}

void RedDotManager::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    _walletChanges.Add(data.CurrencyType);
    if (_currencyCheckPauseDepth >= 1) {
        _hasPendingCurrencyCheck = true;
        return;
    }
    RunAllCurrencyRelatedChecks();
}

// In the order in which the checks have always run; the registered sets after, on their own nodes.
void RedDotManager::RunAllCurrencyRelatedChecks() {
    // Taken before the checks run: one of them may change the wallet again.
    const WalletChanges changed = std::exchange(_walletChanges, {});
    CheckHeroUpgradeAvailability();
    CheckUnitUpgradeAvailability();
    CheckSkinAvailability();
    CheckUnitSkinAvailability();
    CheckEquipmentEnhancementAvailability();
    CheckEquipmentPromotionAvailability();
    CheckBunkerUpgradeAvailability();
    CheckBunkerSkillUpgradeAvailability();
    CheckMinionGachaAvailability();
    CheckMinionUpgradeAvailability();
    CheckRelicGachaTicketAvailability();
    for (const auto& set : FeatureBadgeSets()) set->CheckAfterWalletChange(changed);
}

}  // namespace cb
