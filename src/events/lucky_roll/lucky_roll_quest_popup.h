// The LuckyRoll quests: one row a condition, the lowest tier not yet claimed, rows ready to claim
// first. Each tier is claimed on its own; the popup only shows what the quest service holds and
// grants.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_quests.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
class LuckyRollManager;
class RedDotComponent;

class LuckyRollQuestItemUI : public engine::Component {
public:
    static constexpr const char* Accepable = "card_select_claim";
    static constexpr const char* NotYet = "nothave";
    static constexpr const char* Accepted = "LuckyRoll_nothave";
    static constexpr const char* kNodeFormat = "Lobby.Event.LuckyRoll.Missions.{0}";
    static constexpr const char* kParentNode = "Lobby.Event.LuckyRoll.Missions";

    engine::Ref<engine::UiText> _titleText, _progressText;
    engine::Ref<ItemDisplayComponent> _rewardItemDisplay, _rewardXPDisplay;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _claimedBadge;
    engine::Ref<engine::UiText> _buttonText;
    engine::Color textActive{1, 1, 1, 1};
    engine::Color textInActive{0.40392157f, 0.40392157f, 0.40392157f, 1};
    FIELDS(_titleText, _progressText, _rewardItemDisplay, _rewardXPDisplay, _claimButton, _claimedBadge,
           _buttonText, textActive, textInActive)

    void Setup(LuckyRollManager* manager, const EventQuestRow& data,
               const std::optional<EventQuestProgress>& progress);
    int32_t QuestId() const { return _questId; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClickClaim();
    void RefreshRedDot();

    int32_t _questId = 0;
    engine::Ref<LuckyRollManager> _manager;
    engine::Ref<RedDotComponent> _redDot;
    int32_t _xpAmount = 0;
    int32_t _rewardAmount = 0;
    ECurrencyType _xpCurrency = ECurrencyType::LuckyRollXP;
    ECurrencyType _rewardCurrency = ECurrencyType::LuckyRollReward;
};

class LuckyRollQuestPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::TemplateRef _itemTemplate;
    FIELDS(_titleText, _closeButton, _backgroundCloseButton, _contentRoot, _scrollRect, _itemTemplate)

    const std::vector<engine::Ref<LuckyRollQuestItemUI>>& Items() const { return _items; }
    // 0 ready to claim, 1 under way, 2 claimed.
    static int32_t GetQuestPriority(const std::optional<EventQuestProgress>& progress);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnClose();
    void BuildList();
    void ClearList();
    void Subscribe();
    void Unsubscribe();
    void OnQuestProgressChanged(int32_t, const EventQuestProgress&) { BuildList(); }
    void OnQuestClaimed(int32_t) { BuildList(); }

    std::vector<engine::Ref<LuckyRollQuestItemUI>> _items;
    engine::Ref<LuckyRollManager> _manager;
};

class LuckyRoll2QuestPopup : public LuckyRollQuestPopup {};

}  // namespace cb
