#include "events/lucky_roll/lucky_roll_quest_popup.h"

#include <algorithm>
#include <map>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "lobby/badges/red_dot_component.h"
#include "lobby/badges/red_dot_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(LuckyRollQuestPopup, "_scrollRect", "_backgroundCloseButton");
REGISTER_SCREEN(LuckyRoll2QuestPopup, "_scrollRect", "_backgroundCloseButton");
REGISTER_COMPONENT(LuckyRollQuestItemUI, "_claimedBadge", "_rewardXPDisplay");

namespace {

constexpr const char* kTitleKey = "route_dailyquest";
constexpr const char* kTitleFallback = "이벤트 퀘스트";
constexpr const char* kDescriptionFallback = "LuckyRoll 이벤트";
constexpr const char* kNodeName = "LuckyRollQuestAccpetButton";

}  // namespace

// ---------------------------------------------------------------- a row

void LuckyRollQuestItemUI::Awake() {
    if (_claimButton) _claimButton->OnClick(this, &LuckyRollQuestItemUI::OnClickClaim);
}

void LuckyRollQuestItemUI::OnDestroy() {
    if (_claimButton) _claimButton->onClick.DisconnectOwner(this);
}

void LuckyRollQuestItemUI::Setup(LuckyRollManager* manager, const EventQuestRow& data,
                                 const std::optional<EventQuestProgress>& progress) {
    _manager = engine::Ref<LuckyRollManager>(manager);
    _questId = data.eventquestID;
    if (_titleText) _titleText->SetText(UIText::Get(data.questName));
    const int32_t current = progress ? progress->current : 0;
    const int32_t required = std::max(1, progress ? progress->required : data.requiredValue);
    if (_progressText) _progressText->SetText(engine::Compose("{0}/{1}", current, required));
    _xpAmount = std::max(0, data.passExp);
    _rewardAmount = std::max(0, data.rewardAmount);
    _xpCurrency = ECurrencyType::LuckyRollXP;
    _rewardCurrency = manager && manager->ActiveEventType() == EEventType::LuckyRoll2
                          ? ECurrencyType::LuckyRoll2Currency
                          : ECurrencyType::LuckyRollCurrency;
    const bool claimed = progress && progress->claimed;
    const bool locked = claimed || current < required;
    if (_claimButton) _claimButton->SetInteractable(!locked);
    if (_claimedBadge) _claimedBadge->SetActive(claimed);
    if (_rewardItemDisplay) _rewardItemDisplay->SetupItem(_rewardCurrency, _rewardAmount);
    if (_rewardXPDisplay) _rewardXPDisplay->SetupItem(_xpCurrency, _xpAmount);
    if (_buttonText) {
        _buttonText->SetText(UIText::Get(!locked ? Accepable : claimed ? Accepted : NotYet));
        _buttonText->color = locked ? textInActive : textActive;
    }
    if (_claimButton) {
        if (!_redDot)
            _redDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_claimButton->GetNode()));
        const std::string node = engine::Compose(kNodeFormat, _questId);
        if (_redDot) _redDot->SetNodeID(node);
        if (auto dots = Managers::Find<RedDotManager>()) dots->AddNode(node, kNodeName, kParentNode);
    }
    RefreshRedDot();
}

namespace {

// Only shows: the quest service granted the claim already.
void ShowClaimedRewards(const RewardClaimPopupUI::Rewards& rewards) {
    if (rewards.empty()) return;
    auto ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    std::string description = UIText::Get("lr_quest_reward");
    if (description.empty() || description == "lr_quest_reward")
        description = UIText::GetOr("lr_event_title", kDescriptionFallback);
    popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("reward_obtained"), description, nullptr);
}

}  // namespace

void LuckyRollQuestItemUI::OnClickClaim() {
    if (!_manager) return;
    auto* quests = _manager->QuestService();
    if (!quests) return;
    // A claim rebuilds the list, and this row with it: what the popup shows is taken first.
    RewardClaimPopupUI::Rewards rewards;
    if (_rewardAmount > 0) rewards[_rewardCurrency] = _rewardAmount;
    if (_xpAmount > 0) rewards[_xpCurrency] += _xpAmount;
    engine::Ref<LuckyRollQuestItemUI> self(this);
    if (quests->ClaimQuest(_questId)) ShowClaimedRewards(rewards);
    if (self) self->RefreshRedDot();
}

void LuckyRollQuestItemUI::RefreshRedDot() {
    if (!_redDot || _redDot->NodeID().empty()) return;
    if (auto dots = Managers::Find<RedDotManager>())
        dots->SetRedDotActive(_redDot->NodeID(), _claimButton && _claimButton->IsInteractable());
}

// ---------------------------------------------------------------- the popup

void LuckyRollQuestPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->OnClick(this, &LuckyRollQuestPopup::OnClose);
}

void LuckyRollQuestPopup::OnDestroy() {
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->onClick.DisconnectOwner(this);
    Unsubscribe();
}

void LuckyRollQuestPopup::OnClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void LuckyRollQuestPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<LuckyRollManager>();
    if (!_manager || !_manager->IsInitialized()) return;
    if (_titleText) _titleText->SetText(UIText::GetOr(kTitleKey, kTitleFallback));
    BuildList();
    Subscribe();
}

void LuckyRollQuestPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Unsubscribe();
    ClearList();
}

// Every change rebuilds the whole list, whichever quest it is about.
void LuckyRollQuestPopup::Subscribe() {
    auto* quests = _manager ? _manager->QuestService() : nullptr;
    if (!quests) return;
    Unsubscribe();
    quests->OnQuestProgressChanged.Connect(this, &LuckyRollQuestPopup::OnQuestProgressChanged);
    quests->OnQuestClaimed.Connect(this, &LuckyRollQuestPopup::OnQuestClaimed);
}

void LuckyRollQuestPopup::Unsubscribe() {
    auto* quests = _manager ? _manager->QuestService() : nullptr;
    if (!quests) return;
    quests->OnQuestProgressChanged.DisconnectOwner(this);
    quests->OnQuestClaimed.DisconnectOwner(this);
}

int32_t LuckyRollQuestPopup::GetQuestPriority(const std::optional<EventQuestProgress>& progress) {
    return EventQuests::QuestPriority(progress);
}

void LuckyRollQuestPopup::ClearList() {
    for (auto& item : _items)
        if (item) item->GetNode()->DestroyImmediate();
    _items.clear();
    if (!_contentRoot) return;
    auto children = _contentRoot->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->DestroyImmediate();
}

void LuckyRollQuestPopup::BuildList() {
    ClearList();
    auto* quests = _manager ? _manager->QuestService() : nullptr;
    if (!quests) return;
    const std::vector<ShownQuest> shown = quests->QuestsToShow();
    if (!_contentRoot || _itemTemplate.Empty()) return;
    for (const ShownQuest& entry : shown) {
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        auto* item = node ? node->GetComponent<LuckyRollQuestItemUI>() : nullptr;
        if (!item) {
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Quest" + std::to_string(entry.row.eventquestID));
        item->Setup(_manager.Get(), entry.row, entry.progress);
        _items.emplace_back(item);
    }
    if (_scrollRect) _scrollRect->SetNormalizedPosition(1, 1);
}

}  // namespace cb
