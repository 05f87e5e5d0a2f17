// The guild raid's small companions, set up with its art: the boss figures the raid screens show
// and the entrances the raid scene plays, the raid lobby's entrance rules, and the relay of the
// animation event that fires a boss's laser.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
struct AnimationEvent;
}

namespace cb {

// One raid boss: the figure of the raid screens and its entrance, each a template name.
struct GuildBossUIPrefabEntry {
    int32_t _guildBossId = 0;
    std::string _prefab;
    std::string _entrancePrefab;
    FIELDS(_guildBossId, _prefab, _entrancePrefab)

    int32_t GuildBossId() const { return _guildBossId; }
    const std::string& Prefab() const { return _prefab; }
    const std::string& EntrancePrefab() const { return _entrancePrefab; }
};

struct GuildBossUIPrefabRegistrySO {
    static constexpr const char* kPath = "ScriptableObjects/GuildBossUIPrefabRegistry";
    std::vector<GuildBossUIPrefabEntry> _entries;
    FIELDS(_entries)

    const GuildBossUIPrefabEntry* GetEntry(int32_t bossId) const;
    // Empty without an entry.
    std::string GetPrefab(int32_t bossId) const;
    std::string GetEntrancePrefab(int32_t bossId) const;
};

// How many raid battles a day a member has, how many of them are free, and the colours of the
// price of a paid one.
struct GuildRaidEntranceConfigSO {
    static constexpr const char* kPath = "ScriptableObjects/GuildRaidEntranceConfig";
    int32_t _totalAttempts = 2;
    int32_t _freeAttempts = 1;
    engine::Color _costNormalColor{1, 1, 1, 1};
    engine::Color _costInsufficientColor{1, 0, 0, 1};
    FIELDS(_totalAttempts, _freeAttempts, _costNormalColor, _costInsufficientColor)

    int32_t TotalAttempts() const { return _totalAttempts; }
    int32_t FreeAttempts() const { return _freeAttempts; }
    engine::Color CostNormalColor() const { return _costNormalColor; }
    engine::Color CostInsufficientColor() const { return _costInsufficientColor; }
    // Whether the next battle is free with this many attempts left today.
    bool IsFreeWith(int32_t remaining) const { return _totalAttempts - _freeAttempts < remaining; }
};

// Beside an animator: its clip's "OnLaserFireStart" event tells the subscribers.
class GuildRaidAnimationEventRelay : public engine::Component {
public:
    static constexpr const char* kLaserFireEvent = "OnLaserFireStart";

    engine::Signal<> LaserFireStarted;
    void OnLaserFireStart() { LaserFireStarted.Emit(); }

private:
    void Awake() override;
    void OnAnimationEvent(const engine::AnimationEvent& event);
};

}  // namespace cb
