/*
 * Turns unclaimed enemy rewards into lit nodes of the badge tree. One pass over the book's rows
 * decides which are claimable and sets the enemy nodes; the type nodes and page nodes are then set
 * from what that pass gathered. The whole check is repeated on each request, whether from
 * CheckAll, from the first-kill event while wired, or from the book's screen, so no state is kept
 * between runs.
 */
#include "lobby/enemy_book/enemy_book_reward_badges.h"

#include <algorithm>
#include <map>

#include "battle/enemies/enemy_types.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "lobby/enemy_book/enemy_book_data.h"
#include "lobby/enemy_book/enemy_book_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<EnemyBookRewardBadges> kEnemyBookRewardBadges("EnemyBook");

// The screen pages its grid by ITEMS_PER_PAGE and kMaxPages; these two have to agree with them, or
// a page badge would light for an enemy shown on another page.
constexpr int32_t kEnemiesPerPage = 9;
constexpr int32_t kEnemyBookPages = 5;
constexpr EEnemyType kBookTypes[] = {EEnemyType::Normal, EEnemyType::Elite, EEnemyType::Boss};

// Has to give the same path as EnemyBookBadges::KindNode, because the screen's badges listen to
// nodes by that name.
std::string EnemyBookId(EEnemyType type) { return "Lobby.Headquarter.EnemyBook." + engine::EnumName(type); }

}  // namespace

void EnemyBookRewardBadges::Wire(bool subscribe) {
    WireEvent(subscribe, GameEventType::EnemyBookFirstKill, this,
              &EnemyBookRewardBadges::OnEnemyBookFirstKill);
}

void EnemyBookRewardBadges::CheckEnemyBookRewardAvailability() {
    auto book = Managers::Find<EnemyBookManager>();
    if (!book) return;
    std::map<EEnemyType, std::vector<std::pair<const EnemyBookDataSO*, bool>>> byType;
    std::map<EEnemyType, bool> marked;
    for (const EnemyBookDataSO& row : book->GetAllEnemyBookData()) {
        const EnemyBookEntry* entry = book->GetEnemyBookEntry(row.enemyID);
        const bool claimable = entry && entry->IsUnlocked && !entry->HasClaimedReward;
        const EEnemyType type = book->GetEnemyType(row.enemyID);
        if (claimable) marked[type] = true;
        byType[type].emplace_back(&row, claimable);
        const std::string enemyId = engine::Compose("{0}.Enemy_{1}", EnemyBookId(type), row.enemyID);
        // Enemy nodes are added by the book's screen, so one that does not exist yet is skipped.
        // Its type and page are still marked below.
        if (Tree().HasNode(enemyId)) SetActive(enemyId, claimable);
    }
    // A type with no claimable row gets false from the map's default, which turns off a badge lit
    // earlier.
    for (EEnemyType type : kBookTypes) SetActive(EnemyBookId(type), marked[type]);
    for (EEnemyType type : kBookTypes) CheckPageRedDots(type, byType[type], kEnemiesPerPage);
}

void EnemyBookRewardBadges::CheckPageRedDots(EEnemyType type,
                                             std::vector<std::pair<const EnemyBookDataSO*, bool>> list,
                                             int32_t itemsPerPage) {
    // The grid orders its rows by enemyID too; the same order here puts each enemy on the page
    // where the player will find it.
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.first->enemyID < b.first->enemyID; });
    const int32_t count = static_cast<int32_t>(list.size());
    // Rounds up: 20 rows at 9 to a page give 28 / 9 = 3 pages, the last holding indices 18 and 19.
    // No rows give 0, raised to 1.
    const int32_t pages = std::clamp((count + itemsPerPage - 1) / itemsPerPage, 1, kEnemyBookPages);
    // Runs through every possible page, not just those in use, so that a page beyond the last one
    // is switched off.
    for (int32_t page = 1; page <= kEnemyBookPages; ++page) {
        bool any = false;
        if (page <= pages)
            for (int32_t i = (page - 1) * itemsPerPage; i < std::min(page * itemsPerPage, count); ++i)
                any = any || list[static_cast<size_t>(i)].second;
        SetActive(engine::Compose("{0}.Page{1}", EnemyBookId(type), page), any);
    }
}

}  // namespace cb
