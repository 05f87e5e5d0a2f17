// One raid quest track in a tab: a row per reward tier, claimable ones first and claimed ones
// last, and the claim of every reached tier of the track in one call.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_tables.h"

namespace engine {
class Node;
}

namespace cb {

class GuildRaidQuestSlot;

class GuildRaidQuestPanel : public engine::Component {
public:
    static constexpr const char* kPersonalTrack = "personal";
    static constexpr const char* kMemberTrack = "member";
    static constexpr const char* kRewardTitleKey = "daily_quest_reward";

    engine::Ref<engine::Node> _slotContent;
    std::string _slotTemplate = "GuildRaidQuestSlot";
    FIELDS(_slotContent, _slotTemplate)

    void Bind(std::string track, const std::vector<GuildRaidRewardTier>* tiers, int64_t damage,
              const std::vector<int32_t>* claimedIds);
    void Resort();
    const std::vector<engine::Ref<GuildRaidQuestSlot>>& Slots() const { return _spawnedSlots; }
    // The ids the next claim sends: every row not claimed whose tier the day's damage reached.
    std::vector<int32_t> ClaimableIds() const;
    void ClaimAll();

private:
    void ClearSlots();
    engine::Task<> ClaimAllAsync();

    std::vector<engine::Ref<GuildRaidQuestSlot>> _spawnedSlots;
    std::string _track;
    int64_t _damage = 0;
    std::set<int32_t> _claimedIds;
};

}  // namespace cb
