#include "lobby/enemy_book/screens/enemy_book_badges.h"

#include "core/managers/managers.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/enum_names.h"
#include "lobby/badges/red_dot_manager.h"
#include "lobby/enemy_book/enemy_book_reward_badges.h"

namespace cb {

namespace {

// Sits on a badge image and shows it while its node of the badge tree is lit. The badge is
// hidden most of the time, so it listens to the tree rather than waiting for frames.
class EnemyBookBadgeLight : public engine::Component {
public:
    void Follow(const std::string& node) {
        auto dots = Managers::Find<RedDotManager>();
        // As a badge widget registers: its place in the tree is made when missing.
        if (dots && !dots->HasNode(node)) dots->CreateNodeHierarchy(node);
        if (node != _node || dots.Get() != _dots.Get()) {
            if (auto* old = _dots.Get()) old->OnRedDotStateChanged.DisconnectOwner(this);
            _node = node;
            _dots = engine::Ref<RedDotManager>(dots.Get());
            if (dots) dots->OnRedDotStateChanged.Connect(this, &EnemyBookBadgeLight::OnChanged);
        }
        GetNode()->SetActive(dots && dots->IsRedDotActive(_node));
    }

private:
    void OnChanged(const std::string& node, bool lit) {
        if (node == _node) GetNode()->SetActive(lit);
    }
    void OnDestroy() override {
        if (auto* dots = _dots.Get()) dots->OnRedDotStateChanged.DisconnectOwner(this);
    }

    std::string _node;
    engine::Ref<RedDotManager> _dots;
};

}  // namespace

std::string EnemyBookBadges::KindNode(EEnemyType kind) {
    return std::string(kRoot) + "." + engine::EnumName(kind);
}
std::string EnemyBookBadges::PageNode(EEnemyType kind, int page) {
    return KindNode(kind) + ".Page" + std::to_string(page);
}
std::string EnemyBookBadges::EnemyNode(EEnemyType kind, int32_t enemyId) {
    return KindNode(kind) + ".Enemy_" + std::to_string(enemyId);
}

void EnemyBookBadges::Bind(engine::Node* badge, const std::string& node) {
    if (!badge) return;
    auto* light = badge->GetOrAddComponent<EnemyBookBadgeLight>();
    light->Follow(node);
}

void EnemyBookBadges::AddEnemyNode(EEnemyType kind, int32_t enemyId, const std::string& displayName) {
    auto dots = Managers::Find<RedDotManager>();
    std::string node = EnemyNode(kind, enemyId);
    if (!dots || dots->HasNode(node)) return;
    if (!dots->HasNode(KindNode(kind))) dots->CreateNodeHierarchy(KindNode(kind));
    dots->AddNode(node, displayName, KindNode(kind));
}

void EnemyBookBadges::Refresh() {
    if (auto* dots = FeatureBadges::Find<EnemyBookRewardBadges>()) dots->CheckEnemyBookRewardAvailability();
}

}  // namespace cb
