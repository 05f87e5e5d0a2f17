// The enemy book's places in the badge tree: the filters, the pages of a filter, one node per
// enemy. A reward waiting to be claimed lights its enemy's node, and the page and filter above it.
#pragma once
#include <string>

#include "battle/enemies/enemy_types.h"

namespace engine {
class Node;
}

namespace cb {

struct EnemyBookBadges {
    static constexpr const char* kRoot = "Lobby.Headquarter.EnemyBook";
    static std::string KindNode(EEnemyType kind);
    static std::string PageNode(EEnemyType kind, int page);
    static std::string EnemyNode(EEnemyType kind, int32_t enemyId);
    // Shows the badge while its node is lit, from now on.
    static void Bind(engine::Node* badge, const std::string& node);
    static void AddEnemyNode(EEnemyType kind, int32_t enemyId, const std::string& displayName);
    // Works out the book's badges afresh.
    static void Refresh();
};

}  // namespace cb
