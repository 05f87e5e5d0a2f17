#include "lobby/enemy_book/screens/enemy_book_badges.h"

#include "engine/scene/node.h"
#include "engine/values/enum_names.h"

namespace cb {

std::string EnemyBookBadges::KindNode(EEnemyType kind) {
    return std::string(kRoot) + "." + engine::EnumName(kind);
}
std::string EnemyBookBadges::PageNode(EEnemyType kind, int page) {
    return KindNode(kind) + ".Page" + std::to_string(page);
}
std::string EnemyBookBadges::EnemyNode(EEnemyType kind, int32_t enemyId) {
    return KindNode(kind) + ".Enemy_" + std::to_string(enemyId);
}

void EnemyBookBadges::Bind(engine::Node* badge, const std::string&) {
    if (badge) badge->SetActive(false);
}
void EnemyBookBadges::AddEnemyNode(EEnemyType, int32_t, const std::string&) {}
void EnemyBookBadges::Refresh() {}

}  // namespace cb
