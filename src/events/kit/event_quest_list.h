// The quest popups of the live events: the list shell that every event's popup shares (one row a
// condition from the quest service's list, rebuilt at every change of progress and every claim),
// and the row with a progress bar whose claim button shows only when the quest is ready.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_quests.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

// The parts a quest list's layout may leave out, for the registration of each event's popup.
#define EVENT_QUEST_LIST_OPTIONAL_PARTS "_scrollRect", "_backgroundCloseButton", "_titleText"

class EventQuestListPopup : public UIBase {
public:
    using ProgressSignal = engine::Signal<int32_t, const EventQuestProgress&>;
    using ClaimSignal = engine::Signal<int32_t>;

    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::TemplateRef _itemTemplate;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    FIELDS(_contentRoot, _scrollRect, _itemTemplate, _titleText, _closeButton, _backgroundCloseButton)

    int32_t RowCount() const { return static_cast<int32_t>(_rows.size()); }

protected:
    // Looks the event up; false while it is missing or not ready: the popup then stays empty.
    virtual bool FindOwner() = 0;
    virtual EventQuests* Quests() const = 0;
    virtual std::string TitleText() const = 0;
    // Whether a quest gets a row; all of them by default.
    virtual bool Lists(const ShownQuest&) const { return true; }
    // Sets up the template's copy; none when the copy carries no row of this popup's kind.
    virtual engine::Component* SetupRow(engine::Node& node, const ShownQuest& quest) = 0;
    // What announces a change: the quest service by default.
    virtual ProgressSignal* ProgressChanged() const;
    virtual ClaimSignal* Claimed() const;

    void OnCreate() override;

private:
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnClose();
    void Subscribe();
    void Unsubscribe();
    void HandleQuestProgressChanged(int32_t, const EventQuestProgress&) { BuildList(); }
    void HandleQuestClaimed(int32_t) { BuildList(); }
    void ClearList();
    void BuildList();

    std::vector<engine::Ref<engine::Component>> _rows;
};

// A quest with its bar: the condition's count against the quest's need (a shared count above it
// shows as it is), its reward, and a claim button shown only while the quest waits to be claimed.
class EventQuestBarItemUI : public engine::Component {
public:
    // Claims the quest, granting its reward; whether it was claimed.
    using Claim = std::function<bool(int32_t questId)>;

    engine::Ref<engine::UiText> _titleText, _descText, _progressText, _rewardAmountText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<ItemDisplayComponent> _rewardItemDisplay;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Node> _claimedBadge;
    FIELDS(_titleText, _descText, _progressText, _rewardAmountText, _progressSlider, _rewardItemDisplay,
           _claimButton, _claimedBadge)

    // The claim's popup reads `rewardLine` under "reward_obtained".
    void Setup(Claim claim, const EventQuestRow& quest, const std::optional<EventQuestProgress>& progress,
               ECurrencyType rewardCurrency, std::string rewardLine);
    void ShowProgress(int32_t current, int32_t required, const std::optional<EventQuestProgress>& progress);
    int32_t QuestId() const { return _questId; }
    int32_t RequiredValue() const { return _requiredValue; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClickClaim();

    Claim _claim;
    int32_t _questId = 0;
    int32_t _requiredValue = 1;
    int32_t _rewardAmount = 0;
    ECurrencyType _rewardCurrency = ECurrencyType::None;
    std::string _rewardLine;
};

}  // namespace cb
