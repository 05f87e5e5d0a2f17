/*
 * Registers the raid's two row assets as the program loads, finds a boss's template names by its
 * id, and passes one animation event on as a signal.
 */
#include "modes/guild/raid/guild_raid_assets.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

namespace {
// The constant exists only so that the lambda runs during static initialisation; the aliases tie
// each kPath to the table's own path, so that a load by kPath can find it.
const bool kRegistered = [] {
    RegisterRowAsset<GuildBossUIPrefabRegistrySO>("guild raid boss registry");
    RegisterRowAsset<GuildRaidEntranceConfigSO>("guild raid entrance settings");
    ResourceManager::RegisterAlias(GuildBossUIPrefabRegistrySO::kPath,
                                   "tables/guild/GuildBossUIPrefabRegistry");
    ResourceManager::RegisterAlias(GuildRaidEntranceConfigSO::kPath, "tables/guild/GuildRaidEntranceConfig");
    return true;
}();
}  // namespace

REGISTER_COMPONENT(GuildRaidAnimationEventRelay);

// The first match wins, so a second entry with the same id is never reached. The pointer leads
// into _entries and goes stale once that vector is changed.
const GuildBossUIPrefabEntry* GuildBossUIPrefabRegistrySO::GetEntry(int32_t bossId) const {
    for (const GuildBossUIPrefabEntry& entry : _entries)
        if (entry._guildBossId == bossId) return &entry;
    return nullptr;
}

std::string GuildBossUIPrefabRegistrySO::GetPrefab(int32_t bossId) const {
    const GuildBossUIPrefabEntry* entry = GetEntry(bossId);
    return entry ? entry->_prefab : std::string();
}

std::string GuildBossUIPrefabRegistrySO::GetEntrancePrefab(int32_t bossId) const {
    const GuildBossUIPrefabEntry* entry = GetEntry(bossId);
    return entry ? entry->_entrancePrefab : std::string();
}

// Without an animator on this same node nothing is connected, and no clip event reaches the
// signal.
void GuildRaidAnimationEventRelay::Awake() {
    if (auto* animator = GetNode()->GetComponent<engine::Animator>())
        animator->onEvent.Connect(this, &GuildRaidAnimationEventRelay::OnAnimationEvent);
}

void GuildRaidAnimationEventRelay::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.name == kLaserFireEvent) OnLaserFireStart();
}

}  // namespace cb
