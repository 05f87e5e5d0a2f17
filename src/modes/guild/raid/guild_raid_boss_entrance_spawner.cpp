/*
 * Clears the stage node and puts one boss's entrance template under it. Awake hides what the scene
 * was laid out with; SpawnEntrance later destroys those children, or an earlier entrance, before
 * it creates the new one. The registry is fetched on first need and kept.
 */
#include "modes/guild/raid/guild_raid_boss_entrance_spawner.h"

#include <vector>

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "modes/guild/raid/guild_raid_assets.h"

namespace cb {

REGISTER_COMPONENT(GuildRaidBossEntranceSpawner);

// The scene is laid out with its entrances asleep: only the one spawned plays.
void GuildRaidBossEntranceSpawner::Awake() {
    for (engine::Node* child : GetNode()->Children()) child->SetActive(false);
}

const GuildBossUIPrefabRegistrySO* GuildRaidBossEntranceSpawner::Registry() {
    // A failed load leaves this null, so the next call tries again.
    if (!_registry)
        if (auto resources = Managers::Find<ResourceManager>())
            _registry =
                resources->LoadResource<GuildBossUIPrefabRegistrySO>(GuildBossUIPrefabRegistrySO::kPath);
    return _registry.get();
}

engine::Animator* GuildRaidBossEntranceSpawner::SpawnEntrance(int32_t bossId) {
    const GuildBossUIPrefabRegistrySO* registry = Registry();
    if (!registry) return nullptr;
    const std::string entrance = registry->GetEntrancePrefab(bossId);
    // Tested before anything is destroyed, so that a boss with no usable template does not empty
    // the stage.
    if (entrance.empty() || !engine::TemplateLibrary::Main().Has(entrance)) return nullptr;
    // A copy, so that destroying children cannot disturb the list being walked.
    const std::vector<engine::Node*> children = GetNode()->Children();
    for (engine::Node* child : children) child->Destroy();
    engine::Node* spawned = engine::TemplateLibrary::Main().Instantiate(entrance, GetNode());
    _spawned = engine::Ref<engine::Node>(spawned);
    return spawned ? spawned->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

}  // namespace cb
