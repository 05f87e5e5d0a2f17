// What the badge manager listens to, and the pass that every currency change runs. Events of a
// feature manager that does not exist when the subscriptions are made are skipped for the run.
#include <span>

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/enemy_book/enemy_book_data.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/patrol/patrol_records.h"
#include "meta/relics/relic_types.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/treasure/treasure_box_records.h"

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

void RedDotManager::SubscribeToEvents() {
    for (const BareRow& row : FeatureRows()) EventManager::Subscribe(row.key, this, row.handler);
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                            &RedDotManager::OnStageCompletedForRedDot);
    EventManager::Subscribe<TreasureBoxRewardClaimedEventData>(GameEventType::TreasureBoxRewardClaimed, this,
                                                               &RedDotManager::OnTreasureBoxClaimed);
    EventManager::Subscribe<EnemyBookEventData>(GameEventType::EnemyBookFirstKill, this,
                                                &RedDotManager::OnEnemyBookFirstKill);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &RedDotManager::OnCurrencyChanged);
    EventManager::Subscribe<PatrolRewardEventData>(GameEventType::PatrolRewardClaimed, this,
                                                   &RedDotManager::OnPatrolRewardClaimed);
    EventManager::Subscribe<HeroUpgradeEventData>(GameEventType::HeroUpgradeCompleted, this,
                                                  &RedDotManager::OnHeroUpgradeCompleted);
    EventManager::Subscribe<UnitUpgradeCompletedEventData>(GameEventType::UnitUpgradeCompleted, this,
                                                           &RedDotManager::OnUnitUpgradeCompleted);
    if (auto unitSkins = Managers::Find<UnitSkinManager>()) {
        unitSkins->OnSkinUnlocked.Connect(this, &RedDotManager::OnUnitSkinUnlocked);
        unitSkins->OnSkinRankUp.Connect(this, &RedDotManager::OnUnitSkinRankUp);
        unitSkins->OnSkinEquipped.Connect(this, &RedDotManager::OnUnitSkinEquipped);
        unitSkins->OnSkinUnequipped.Connect(this, &RedDotManager::OnUnitSkinUnequipped);
    }
    if (auto minions = Managers::Find<MinionManager>()) {
        minions->OnMinionUnlocked.Connect(this, &RedDotManager::OnMinionUnlocked);
        minions->OnMinionPromoted.Connect(this, &RedDotManager::OnMinionPromoted);
    }
    SubscribeToGuideQuestEvents();
    if (auto bunker = Managers::Find<BunkerUpgradeManager>())
        bunker->OnBunkerUpgradeCompleted.Connect(this, &RedDotManager::CheckBunkerUpgradeAvailability);
    if (auto skins = Managers::Find<BunkerSkinManager>()) {
        skins->OnSkinUnlocked.Connect(this, &RedDotManager::OnBunkerSkinUnlocked);
        skins->OnSkinRankUp.Connect(this, &RedDotManager::OnBunkerSkinRankUp);
    }
    if (auto skills = Managers::Find<BunkerSkillManager>())
        skills->OnSkillUpgradeCompleted.Connect(this, &RedDotManager::OnBunkerSkillUpgradeCompleted);
    SubscribeToQuestEvents();
    SubscribeToChipEvents();
    SubscribeToShopAndModeEvents();
    WireGuildEvents(true);
    for (GameEventType key :
         {GameEventType::RelicAcquired, GameEventType::RelicEnhanced, GameEventType::RelicRankedUp})
        EventManager::Subscribe<RelicEventData>(key, this, &RedDotManager::OnRelicChangedForRedDot);
    if (auto equipment = Managers::Find<EquipmentManager>()) {
        equipment->OnEquipmentEquipped.Connect(this, &RedDotManager::OnEquipmentEquippedForRedDot);
        equipment->OnInventoryChanged.Connect(this, &RedDotManager::OnEquipmentInventoryChanged);
    }
    EventManager::Subscribe<EquipmentEnhanceEventData>(GameEventType::EquipmentEnhancementAvailable, this,
                                                       &RedDotManager::OnEquipmentEnhancementAvailable);
    EventManager::Subscribe<EquipmentEnhanceEventData>(GameEventType::EquipmentEnhancementCompleted, this,
                                                       &RedDotManager::OnEquipmentEnhancementCompleted);
}

void RedDotManager::UnsubscribeFromEvents() {
    for (const BareRow& row : FeatureRows()) EventManager::Unsubscribe(row.key, this, row.handler);
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this,
                                              &RedDotManager::OnStageCompletedForRedDot);
    EventManager::Unsubscribe<TreasureBoxRewardClaimedEventData>(GameEventType::TreasureBoxRewardClaimed,
                                                                 this, &RedDotManager::OnTreasureBoxClaimed);
    EventManager::Unsubscribe<EnemyBookEventData>(GameEventType::EnemyBookFirstKill, this,
                                                  &RedDotManager::OnEnemyBookFirstKill);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &RedDotManager::OnCurrencyChanged);
    EventManager::Unsubscribe<PatrolRewardEventData>(GameEventType::PatrolRewardClaimed, this,
                                                     &RedDotManager::OnPatrolRewardClaimed);
    EventManager::Unsubscribe<HeroUpgradeEventData>(GameEventType::HeroUpgradeCompleted, this,
                                                    &RedDotManager::OnHeroUpgradeCompleted);
    EventManager::Unsubscribe<UnitUpgradeCompletedEventData>(GameEventType::UnitUpgradeCompleted, this,
                                                             &RedDotManager::OnUnitUpgradeCompleted);
    for (GameEventType key :
         {GameEventType::RelicAcquired, GameEventType::RelicEnhanced, GameEventType::RelicRankedUp})
        EventManager::Unsubscribe<RelicEventData>(key, this, &RedDotManager::OnRelicChangedForRedDot);
    EventManager::Unsubscribe<EquipmentEnhanceEventData>(GameEventType::EquipmentEnhancementAvailable, this,
                                                         &RedDotManager::OnEquipmentEnhancementAvailable);
    EventManager::Unsubscribe<EquipmentEnhanceEventData>(GameEventType::EquipmentEnhancementCompleted, this,
                                                         &RedDotManager::OnEquipmentEnhancementCompleted);
    UnsubscribeFromQuestEvents();
    UnsubscribeFromChipEvents();
    UnsubscribeFromShopAndModeEvents();
    WireGuildEvents(false);
    UnsubscribeFromGuideQuestEvents();
    // The feature managers' own signals: the manager outlives its clean-up, so it leaves them too.
    if (auto unitSkins = Managers::Find<UnitSkinManager>()) {
        unitSkins->OnSkinUnlocked.DisconnectOwner(this);
        unitSkins->OnSkinRankUp.DisconnectOwner(this);
        unitSkins->OnSkinEquipped.DisconnectOwner(this);
        unitSkins->OnSkinUnequipped.DisconnectOwner(this);
    }
    if (auto minions = Managers::Find<MinionManager>()) {
        minions->OnMinionUnlocked.DisconnectOwner(this);
        minions->OnMinionPromoted.DisconnectOwner(this);
    }
    if (auto bunker = Managers::Find<BunkerUpgradeManager>())
        bunker->OnBunkerUpgradeCompleted.DisconnectOwner(this);
    if (auto skins = Managers::Find<BunkerSkinManager>()) {
        skins->OnSkinUnlocked.DisconnectOwner(this);
        skins->OnSkinRankUp.DisconnectOwner(this);
    }
    if (auto skills = Managers::Find<BunkerSkillManager>())
        skills->OnSkillUpgradeCompleted.DisconnectOwner(this);
    if (auto equipment = Managers::Find<EquipmentManager>()) {
        equipment->OnEquipmentEquipped.DisconnectOwner(this);
        equipment->OnInventoryChanged.DisconnectOwner(this);
    }
}

// Only the idle patrol's claim changes what waits; a fast patrol leaves it as it was.
void RedDotManager::OnPatrolRewardClaimed(const PatrolRewardEventData& data) {
    if (data.PatrolType == EPatrolType::Normal) CheckPatrolRewardAvailability();
}

void RedDotManager::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    if (data.CurrencyType == ECurrencyType::LuckyDungeonEntrance) _needsDungeonCheck = true;
    if (_currencyCheckPauseDepth >= 1) {
        _hasPendingCurrencyCheck = true;
        return;
    }
    RunAllCurrencyRelatedChecks();
}

// In the order in which the checks have always run.
void RedDotManager::RunAllCurrencyRelatedChecks() {
    CheckHeroUpgradeAvailability();
    CheckUnitUpgradeAvailability();
    CheckSkinAvailability();
    CheckUnitSkinAvailability();
    CheckEquipmentEnhancementAvailability();
    CheckEquipmentPromotionAvailability();
    CheckShopFreeItemAvailability();
    CheckBunkerUpgradeAvailability();
    CheckBunkerSkillUpgradeAvailability();
    CheckMinionGachaAvailability();
    CheckMinionUpgradeAvailability();
    CheckRelicGachaTicketAvailability();
    CheckVanguardShopAvailability();
    CheckVanguardFortressAvailability();
    CheckVanguardDuelAvailability();
    if (_needsDungeonCheck) {
        _needsDungeonCheck = false;
        CheckDungeonChallengeAvailability();
    }
}

}  // namespace cb
