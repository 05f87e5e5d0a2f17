// The guild raid scene's stage for the raid boss's entrance: before the battle starts it plays
// the entrance of the day's boss, from the registry of boss figures.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace cb {

struct GuildBossUIPrefabRegistrySO;

class GuildRaidBossEntranceSpawner : public engine::Component {
public:
    // The entrance's animation player, or null when it has none; null, with nothing changed, when
    // the boss has no entrance template.
    engine::Animator* SpawnEntrance(int32_t bossId);
    engine::Node* Spawned() const { return _spawned.Get(); }
    // Set by tests; otherwise the registry asset is read on first use.
    void SetRegistry(std::shared_ptr<const GuildBossUIPrefabRegistrySO> registry) {
        _registry = std::move(registry);
    }

private:
    void Awake() override;
    const GuildBossUIPrefabRegistrySO* Registry();

    std::shared_ptr<const GuildBossUIPrefabRegistrySO> _registry;
    engine::Ref<engine::Node> _spawned;
};

}  // namespace cb
