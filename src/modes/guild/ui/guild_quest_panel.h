// The day's guild missions, claimable ones first, and the guild's shared track of tier boxes.
// All mission state is the guild quest module's: the panel draws it, asks it to claim, and follows
// its events while it is active.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "player/currency/currency_type.h"

namespace engine {
class Node;
class Slider;
}  // namespace engine

namespace cb {

class GuildQuestModule;
class GuildQuestProgressNode;
class GuildQuestRewardPanel;
class GuildQuestSlot;
struct ClanQuestClaimedMessage;
struct ClanQuestDataData;
struct ClanQuestExpChangedMessage;
struct ClanQuestProgressChangedMessage;
struct ClanQuestProgressTierClaimedMessage;
struct ClanQuestStatusRefreshedMessage;

// Does nothing until Activate is called; being enabled is not enough. Disabling or destroying it
// deactivates it, and it then needs another Activate.
class GuildQuestPanel : public engine::Component {
public:
    // Sorts behind the three real keys, so an unknown mission lands at the end.
    static constexpr int32_t kUnknownSortKey = 2147483647;
    static constexpr const char* RouteUnsupportedKey = "guild_quest_route_unsupported";
    static constexpr const char* RewardTitleKey = "daily_quest_reward";

    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::Node> _progressNodeContent;
    // Name of the template made for each tier; it must carry a GuildQuestProgressNode, and an
    // empty name leaves the track without boxes.
    std::string _nodeTemplate = "GuildQuestProgressNode";
    engine::Ref<engine::Node> _slotContent;
    // The same for missions, with a GuildQuestSlot.
    std::string _slotTemplate = "GuildQuestSlot";
    // Optional: without it, a click on a box that cannot be claimed shows nothing.
    engine::Ref<GuildQuestRewardPanel> _rewardPanel;
    FIELDS(_progressSlider, _progressNodeContent, _nodeTemplate, _slotContent, _slotTemplate, _rewardPanel)

    void Activate();
    void Deactivate();
    bool IsActive() const { return _isActive; }

    // 0 claimable, 1 in progress, 2 claimed; the largest int without a module or row.
    static int32_t GetSortKey(const GuildQuestModule* quests, const ClanQuestDataData* row);
    // In order of creation, which can differ from the order on screen once ResortSlots has run.
    // Entries can be null.
    const std::vector<engine::Ref<GuildQuestSlot>>& Slots() const { return _spawnedSlots; }

private:
    void OnDisable() override;
    void OnDestroy() override;
    // Can return null, so the result is checked before use.
    GuildQuestModule* Quests();
    void WireEvents(bool subscribe);
    void Render();
    void RenderNodes();
    void RenderSlots();
    void ClearNodes();
    void ClearSlots();
    void UpdateProgressBar();
    void RefreshSlot(int32_t questId);
    void RefreshAllSlots();
    void ResortSlots();
    void OnSlotAction(const ClanQuestDataData* row, bool isClaim);
    void RouteToContent(const ClanQuestDataData& row);
    // May resume after the panel was closed, and then leaves the UI alone.
    engine::Task<> ClaimQuestAsync(int32_t questId);
    void OnProgressNodeClicked(GuildQuestProgressNode* node);
    engine::Task<> ClaimTierAsync(int32_t tierIndex);
    void ShowRewardPreview(GuildQuestProgressNode* node);
    // Static because it uses no panel state, only the amounts it is given.
    static void ShowRewardPopup(ECurrencyType type1, int32_t amount1, ECurrencyType type2, int32_t amount2);

    void OnProgressChanged(const ClanQuestProgressChangedMessage& message);
    void OnQuestClaimed(const ClanQuestClaimedMessage& message);
    void OnExpChanged(const ClanQuestExpChangedMessage&);
    void OnTierClaimed(const ClanQuestProgressTierClaimedMessage&);
    void OnStatusRefreshed(const ClanQuestStatusRefreshedMessage&);

    // Not owned; found on demand by Quests() and reset by Activate.
    GuildQuestModule* _questCache = nullptr;
    // Cleared together with their scene nodes on each full render and on Deactivate.
    std::vector<engine::Ref<GuildQuestSlot>> _spawnedSlots;
    std::vector<engine::Ref<GuildQuestProgressNode>> _spawnedNodes;
    // Guards against repeated activation and makes late events and claim answers harmless to a
    // closed panel.
    bool _isActive = false;
};

}  // namespace cb
