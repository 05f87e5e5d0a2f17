// The badge checks of the features that are part of the game: the enemy book, the bunker's
// levels, skills and skins, the stage treasure boxes. Each recomputes its
// nodes from its manager and leaves them as they are when the manager is missing.
#include <algorithm>

#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/enemies/enemy_types.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/enemy_book/enemy_book_manager.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_manager.h"
#include "meta/treasure/treasure_box_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

constexpr int32_t kEnemiesPerPage = 9;
constexpr int32_t kEnemyBookPages = 5;
constexpr EEnemyType kBookTypes[] = {EEnemyType::Normal, EEnemyType::Elite, EEnemyType::Boss};

// The enumerator's name is part of the node id, as in "Lobby.Headquarter.EnemyBook.Boss", so
// renaming one also changes the badge it addresses.
std::string EnemyBookId(EEnemyType type) { return "Lobby.Headquarter.EnemyBook." + engine::EnumName(type); }

}  // namespace

// ---- Enemy book

void RedDotManager::CheckEnemyBookRewardAvailability() {
    // One pass over the book sets the enemy nodes and collects the claimable flags by type; the
    // type nodes and then the page nodes are set from that collection.
    auto book = Managers::Find<EnemyBookManager>();
    if (!book) return;
    std::map<EEnemyType, std::vector<std::pair<const EnemyBookDataSO*, bool>>> byType;
    std::map<EEnemyType, bool> marked;
    for (const EnemyBookDataSO& row : book->GetAllEnemyBookData()) {
        const EnemyBookEntry* entry = book->GetEnemyBookEntry(row.enemyID);
        const bool claimable = entry && entry->IsUnlocked && !entry->HasClaimedReward;
        const EEnemyType type = book->GetEnemyType(row.enemyID);
        if (claimable) marked[type] = true;
        // The row's address is read again by CheckPageRedDots, so the rows must outlive this loop.
        byType[type].emplace_back(&row, claimable);
        const std::string enemyId = engine::Compose("{0}.Enemy_{1}", EnemyBookId(type), row.enemyID);
        // Enemy nodes are set only where they already exist; the type and page nodes below are set
        // without asking.
        if (HasNode(enemyId)) SetRedDotActive(enemyId, claimable);
    }
    // A type with nothing to claim has no entry in the map, and operator[] then gives false, which
    // switches its badge off.
    for (EEnemyType type : kBookTypes) SetRedDotActive(EnemyBookId(type), marked[type]);
    for (EEnemyType type : kBookTypes) CheckPageRedDots(type, byType[type], kEnemiesPerPage);
}

void RedDotManager::CheckPageRedDots(EEnemyType type,
                                     std::vector<std::pair<const EnemyBookDataSO*, bool>> list,
                                     int32_t itemsPerPage) {
    // The list is taken by value, so sorting leaves the caller's order alone. The id order decides
    // which page an enemy falls on.
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.first->enemyID < b.first->enemyID; });
    const int32_t count = static_cast<int32_t>(list.size());
    // Rounds up: 20 enemies make (20 + 8) / 9 = 3 pages. An empty list gives 0, which the clamp
    // lifts to 1.
    const int32_t pages = std::clamp((count + itemsPerPage - 1) / itemsPerPage, 1, kEnemyBookPages);
    // Runs over all the page nodes, not just the filled ones, so a page past the end is switched
    // off.
    for (int32_t page = 1; page <= kEnemyBookPages; ++page) {
        bool any = false;
        // Page 3 of 20 enemies starts at position 18 and stops at 19, since the count cuts the
        // range short.
        if (page <= pages)
            for (int32_t i = (page - 1) * itemsPerPage; i < std::min(page * itemsPerPage, count); ++i)
                any = any || list[static_cast<size_t>(i)].second;
        SetRedDotActive(engine::Compose("{0}.Page{1}", EnemyBookId(type), page), any);
    }
}

// ---- Bunker

void RedDotManager::CheckBunkerUpgradeAvailability() {
    auto bunker = Managers::Find<BunkerUpgradeManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    if (!bunker || !gate || !wallet) return;
    const BunkerLevelUPDataSO* next = bunker->GetNextUpgradeData();
    // The row test is part of this condition, so next is read below only when it is not null.
    const bool open = gate->IsContentUnlocked(EContentType::Feature_BunkerUpgrade) &&
                      bunker->CurrentLevel() < bunker->MaxUpgradeLevel() && next;
    SetRedDotActive("Lobby.Headquarter.BunkerUpgrade.Level",
                    open && wallet->CanAfford(next->costType, next->costValue));
}

void RedDotManager::CheckBunkerSkillUpgradeAvailability() {
    auto skills = Managers::Find<BunkerSkillManager>();
    if (!skills) return;
    bool any = false;
    for (EBunkerSkillType skill : skills->GetSkillsOrderedByUnlockLevel()) {
        const bool upgradable = skills->CanUpgradeSkill(skill);
        any = any || upgradable;
        SetRedDotActive("Lobby.Headquarter.BunkerUpgrade.Skill." + engine::EnumName(skill), upgradable);
    }
    // The parent is lit when at least one skill can be upgraded, and goes dark when none can.
    SetRedDotActive("Lobby.Headquarter.BunkerUpgrade.Skill", any);
}

void RedDotManager::CheckBunkerSkinAvailability() {
    constexpr std::string_view kSkins = "Lobby.Headquarter.BunkerUpgrade.Skin";
    auto skins = Managers::Find<BunkerSkinManager>();
    // Here a missing manager or a locked feature switches the parent badge off. The nodes of the
    // single skins are not touched on this path.
    if (!skins || !ContentUnlockManager::IsUnlockedNow(EContentType::Feature_BunkerUpgrade)) {
        SetRedDotActive(std::string(kSkins), false);
        return;
    }
    bool any = false;
    for (const BunkerSkinDataSO* skin : skins->GetPickedSkinsFromGroups()) {
        if (!skin) continue;
        const std::string id = std::string(kSkins) + "." + skin->skinId;
        // Skin ids come from data, so a node may not exist yet and is created before its state is
        // set.
        if (!HasNode(id)) CreateNodeHierarchy(id);
        // An owned skin calls for attention when it can rank up, one not yet owned when it can be
        // unlocked.
        const bool on = skins->IsSkinUnlocked(skin->skinId) ? skins->CanRankUpSkin(skin->skinId)
                                                            : skins->CanUnlockSkin(skin->skinId);
        any = any || on;
        SetRedDotActive(id, on);
    }
    SetRedDotActive(std::string(kSkins), any);
}

// ---- Lobby

void RedDotManager::CheckTreasureBoxAvailability() {
    auto boxes = Managers::Find<TreasureBoxManager>();
    auto lobby = Managers::Find<LobbyUIManager>();
    if (!boxes || !lobby || !lobby->GetStageModule()) return;
    const EStageType shown = lobby->GetStageModule()->CurrentStageType();
    // For any other stage type the badge keeps its last state.
    if (shown != EStageType::Normal && shown != EStageType::Elite) return;
    // -1 is the answer for no stage with rewards waiting.
    SetRedDotActive("Lobby.TreasureBox", boxes->GetStageWithAvailableRewards(shown) != -1);
}

// A patrol shows its badge from one hour of rewards on.
void RedDotManager::CheckPatrolRewardAvailability() {
    constexpr double kPatrolBadgeHours = 1.0;
    auto patrol = Managers::Find<PatrolManager>();
    // The null test must stand before the time is read; a missing manager or a locked feature
    // gives false and clears the badge. Exactly 1.0 hours is enough, 0.99 is not.
    SetRedDotActive("Lobby.Patrol", ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Patrol) &&
                                        patrol &&
                                        patrol->GetAccumulatedTime().TotalHours() >= kPatrolBadgeHours);
}

}  // namespace cb

namespace cb {

// The unit tab's relic button: some relic can be unlocked, ranked up or enhanced.
void RedDotManager::CheckUnitUpgradeRelicAvailability() {
    auto relics = Managers::Find<RelicManager>();
    // Until the relics are initialised the badge stays as it was.
    if (!relics || !relics->IsInitialized()) return;
    bool any = false;
    for (const RelicData* row : relics->GetAllRelicData()) {
        const bool owned = relics->IsOwned(row->id);
        // Ownership picks the question: unlocking counts only for relics not owned, rank-up and
        // enhancing only for owned ones. The first hit settles the single badge, so the loop stops
        // there.
        if ((!owned && relics->CanAffordUnlock(row->id)) ||
            (owned && (relics->CanRankUp(row->id) || relics->CanEnhance(row->id)))) {
            any = true;
            break;
        }
    }
    SetRedDotActive("Lobby.Upgrade.Unit.Relic", any);
}

void RedDotManager::CheckRelicPityAvailability() {
    auto relics = Managers::Find<RelicManager>();
    // Without a manager or a service the pointer is null, and the badge is switched off instead of
    // being left alone.
    const RelicGachaService* gacha = relics ? relics->GachaService() : nullptr;
    SetRedDotActive("Lobby.Relic.Pity", gacha && gacha->IsPityClaimable());
}

void RedDotManager::CheckRelicGachaTicketAvailability() {
    constexpr int32_t kTenDraws = 10;
    auto wallet = Managers::Find<CurrencyManager>();
    // A missing wallet counts as no tickets and clears both badges.
    const int32_t tickets = wallet ? wallet->GetCurrency(ECurrencyType::Relic_Gacha_ticket) : 0;
    SetRedDotActive("Lobby.Relic.Single", tickets >= 1);
    // The two badges are independent: 9 tickets light only the single draw, 10 light both.
    SetRedDotActive("Lobby.Relic.Ten", tickets >= kTenDraws);
}

}  // namespace cb

namespace cb {

// The skin-skill slots wait to be seen after the first bunker skin: the mark is 1 from that unlock
// until the player opens the slots.
void RedDotManager::CheckBunkerSkinSkillEquipAvailability() {
    constexpr int kFirstUnlockSeen = 1;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // An unset key reads as 0, so before the first unlock, or without a settings store, the badge
    // is off. Only the exact value 1 lights it.
    const bool waiting =
        settings && settings->GetInt(BunkerSkinManager::kFirstUnlockKey, 0) == kFirstUnlockSeen;
    SetRedDotActive("Lobby.Headquarter.BunkerSkin.SkillEquip", waiting);
}

}  // namespace cb
