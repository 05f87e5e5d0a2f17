// One reward tier of a raid quest track: what it asks, how far the day's damage has come, its
// reward, and the claim that gathers every reached tier of the track.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/guild/guild_tables.h"

namespace engine {
class Button;
class Node;
class Slider;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

class GuildRaidQuestSlot : public engine::Component {
public:
    // How a row stands, in the order the rows are sorted.
    enum class EState { Claimable = 0, InProgress = 1, Claimed = 2 };

    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::UiText> _progressText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<ItemDisplayComponent> _rewardDisplay;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _claimedOverlay;
    engine::Ref<engine::Node> _claimRedDot;
    engine::Ref<engine::Node> _claimButtonDim;
    FIELDS(_descriptionText, _progressText, _progressSlider, _rewardDisplay, _claimButton, _claimedOverlay,
           _claimRedDot, _claimButtonDim)

    void Bind(const GuildRaidRewardTier& tier, int64_t damage, bool isClaimed,
              std::function<void(int32_t)> onClaim, int32_t questNumber, bool isPersonal);
    void SetClaimed(bool claimed);
    void RefreshState();

    int32_t QuestId() const { return _tier.Id; }
    const GuildRaidRewardTier& Tier() const { return _tier; }
    bool IsClaimable() const { return !_claimed && _damage >= _tier.MinDamage; }
    static EState StateOf(int64_t damage, int64_t minDamage, bool claimed);
    // "clan_raid_person_Quest3" for the third personal tier.
    static std::string DescriptionKey(bool isPersonal, int32_t questNumber);

private:
    void OnDisable() override;
    void OnClaimClicked();

    GuildRaidRewardTier _tier;
    int64_t _damage = 0;
    bool _claimed = false;
    std::function<void(int32_t)> _onClaim;
};

}  // namespace cb
