// What the badge manager listens to, and the pass that every currency change runs. Events of a
// feature manager that does not exist when the subscriptions are made are skipped for the run.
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

namespace {
constexpr GameEventType kSkinEvents[] = {GameEventType::SkinUnlocked, GameEventType::SkinEquipped,
                                         GameEventType::SkinRankUp};
constexpr GameEventType kEnhancementEvents[] = {GameEventType::EquipmentEnhancementAvailable,
                                                GameEventType::EquipmentEnhancementCompleted};
}  // namespace

void RedDotManager::SubscribeToEvents() {
    EventManager::Subscribe(GameEventType::PatrolRewardAvailable, this,
                            &RedDotManager::CheckPatrolRewardAvailability);
    EventManager::Subscribe(GameEventType::UnreadMailAvailable, this, &RedDotManager::OnUnreadMailAvailable);
    EventManager::Subscribe(GameEventType::MailChecked, this, &RedDotManager::OnMailChecked);
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                            &RedDotManager::OnStageCompleted);
    EventManager::Subscribe(GameEventType::TreasureBoxAvailable, this, &RedDotManager::OnTreasureBoxChanged);
    EventManager::Subscribe<TreasureBoxRewardClaimedEventData>(GameEventType::TreasureBoxRewardClaimed, this,
                                                               &RedDotManager::OnTreasureBoxClaimed);
    EventManager::Subscribe(GameEventType::MembershipRewardAvailable, this,
                            &RedDotManager::OnMembershipRewardAvailable);
    EventManager::Subscribe(GameEventType::ValueMembershipUnlocked, this,
                            &RedDotManager::OnMembershipRewardAvailable);
    EventManager::Subscribe(GameEventType::MembershipRewardClaimed, this,
                            &RedDotManager::OnMembershipChanged);
    EventManager::Subscribe(GameEventType::MembershipActivated, this, &RedDotManager::OnMembershipChanged);
    EventManager::Subscribe(GameEventType::MembershipExpired, this, &RedDotManager::OnMembershipChanged);
    EventManager::Subscribe<EnemyBookEventData>(GameEventType::EnemyBookFirstKill, this,
                                                &RedDotManager::OnEnemyBookFirstKill);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &RedDotManager::OnCurrencyChanged);
    EventManager::Subscribe<PatrolRewardEventData>(GameEventType::PatrolRewardClaimed, this,
                                                   &RedDotManager::OnPatrolRewardClaimed);
    EventManager::Subscribe(GameEventType::SupplyStaminaAvailable, this,
                            &RedDotManager::OnSupplyStaminaAvailable);
    for (GameEventType key : kSkinEvents)
        EventManager::Subscribe(key, this, &RedDotManager::OnSkinChangedForRedDot);
    EventManager::Subscribe<HeroUpgradeEventData>(GameEventType::HeroUpgradeCompleted, this,
                                                  &RedDotManager::OnHeroUpgradeCompleted);
    EventManager::Subscribe<UnitUpgradeCompletedEventData>(GameEventType::UnitUpgradeCompleted, this,
                                                           &RedDotManager::OnUnitUpgradeCompleted);
    if (auto unitSkins = Managers::Find<UnitSkinManager>()) {
        unitSkins->OnSkinUnlocked.Connect(this, &RedDotManager::OnUnitSkinChanged);
        unitSkins->OnSkinRankUp.Connect(this, &RedDotManager::OnUnitSkinRankUp);
        unitSkins->OnSkinEquipped.Connect(this, &RedDotManager::OnUnitSkinChanged);
        unitSkins->OnSkinUnequipped.Connect(this, &RedDotManager::OnUnitSkinUnequipped);
    }
    if (auto minions = Managers::Find<MinionManager>()) {
        minions->OnMinionUnlocked.Connect(this, &RedDotManager::OnMinionChangedForRedDot);
        minions->OnMinionPromoted.Connect(this, &RedDotManager::OnMinionChangedForRedDot);
    }
    SubscribeToGuideQuestEvents();
    if (auto bunker = Managers::Find<BunkerUpgradeManager>())
        bunker->OnBunkerUpgradeCompleted.Connect(this, &RedDotManager::CheckBunkerUpgradeAvailability);
    if (auto skins = Managers::Find<BunkerSkinManager>()) {
        skins->OnSkinUnlocked.Connect(this, &RedDotManager::OnBunkerSkinChanged);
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
        equipment->OnEquipmentEquipped.Connect(this, &RedDotManager::OnEquipmentChangedForRedDot);
        equipment->OnInventoryChanged.Connect(this, &RedDotManager::OnEquipmentChangedForRedDot);
    }
    for (GameEventType key : kEnhancementEvents)
        EventManager::Subscribe<EquipmentEnhanceEventData>(key, this, &RedDotManager::OnEquipmentEnhancement);
}

void RedDotManager::UnsubscribeFromEvents() {
    EventManager::Unsubscribe(GameEventType::PatrolRewardAvailable, this,
                              &RedDotManager::CheckPatrolRewardAvailability);
    EventManager::Unsubscribe(GameEventType::UnreadMailAvailable, this,
                              &RedDotManager::OnUnreadMailAvailable);
    EventManager::Unsubscribe(GameEventType::MailChecked, this, &RedDotManager::OnMailChecked);
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this,
                                              &RedDotManager::OnStageCompleted);
    EventManager::Unsubscribe(GameEventType::TreasureBoxAvailable, this,
                              &RedDotManager::OnTreasureBoxChanged);
    EventManager::Unsubscribe<TreasureBoxRewardClaimedEventData>(GameEventType::TreasureBoxRewardClaimed,
                                                                 this, &RedDotManager::OnTreasureBoxClaimed);
    EventManager::Unsubscribe(GameEventType::MembershipRewardAvailable, this,
                              &RedDotManager::OnMembershipRewardAvailable);
    EventManager::Unsubscribe(GameEventType::ValueMembershipUnlocked, this,
                              &RedDotManager::OnMembershipRewardAvailable);
    EventManager::Unsubscribe(GameEventType::MembershipRewardClaimed, this,
                              &RedDotManager::OnMembershipChanged);
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this, &RedDotManager::OnMembershipChanged);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this, &RedDotManager::OnMembershipChanged);
    EventManager::Unsubscribe<EnemyBookEventData>(GameEventType::EnemyBookFirstKill, this,
                                                  &RedDotManager::OnEnemyBookFirstKill);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &RedDotManager::OnCurrencyChanged);
    EventManager::Unsubscribe<PatrolRewardEventData>(GameEventType::PatrolRewardClaimed, this,
                                                     &RedDotManager::OnPatrolRewardClaimed);
    EventManager::Unsubscribe(GameEventType::SupplyStaminaAvailable, this,
                              &RedDotManager::OnSupplyStaminaAvailable);
    for (GameEventType key : kSkinEvents)
        EventManager::Unsubscribe(key, this, &RedDotManager::OnSkinChangedForRedDot);
    EventManager::Unsubscribe<HeroUpgradeEventData>(GameEventType::HeroUpgradeCompleted, this,
                                                    &RedDotManager::OnHeroUpgradeCompleted);
    EventManager::Unsubscribe<UnitUpgradeCompletedEventData>(GameEventType::UnitUpgradeCompleted, this,
                                                             &RedDotManager::OnUnitUpgradeCompleted);
    for (GameEventType key :
         {GameEventType::RelicAcquired, GameEventType::RelicEnhanced, GameEventType::RelicRankedUp})
        EventManager::Unsubscribe<RelicEventData>(key, this, &RedDotManager::OnRelicChangedForRedDot);
    for (GameEventType key : kEnhancementEvents)
        EventManager::Unsubscribe<EquipmentEnhanceEventData>(key, this,
                                                             &RedDotManager::OnEquipmentEnhancement);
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
