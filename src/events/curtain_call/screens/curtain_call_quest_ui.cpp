#include "events/curtain_call/screens/curtain_call_quest_ui.h"

#include <algorithm>
#include <string>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(CurtaincallQuestUI, "_scrollRect", "_backgroundCloseButton");
REGISTER_COMPONENT(CurtaincallQuestItemUI, "_descText", "_rewardAmountText", "_progressSlider",
                   "_claimedBadge");

namespace {

constexpr const char* kTitleKey = "event_mission_title";

}  // namespace

// ---------------------------------------------------------------- a row

void CurtaincallQuestItemUI::Awake() {
    if (_claimButton) _claimButton->OnClick(this, &CurtaincallQuestItemUI::OnClickClaim);
}

void CurtaincallQuestItemUI::OnDestroy() {
    if (_claimButton) _claimButton->onClick.DisconnectOwner(this);
}

void CurtaincallQuestItemUI::Setup(CurtainCallQuestService* questService, const CurtainCallQuestDataSO& quest,
                                   const std::optional<CurtainCallQuestProgress>& progress) {
    _questService = engine::Ref<CurtainCallQuestService>(questService);
    _questId = quest.eventquestID;
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText(quest.questName));
    if (_descText) _descText->SetText("");
    ShowProgress(progress ? progress->current : 0,
                 std::max(1, progress ? progress->required : quest.requiredValue), progress);
    _rewardAmount = std::max(0, quest.rewardAmount);
    _rewardCurrency = ECurrencyType::CurtainCallCurrency;
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardAmount));
    if (_rewardItemDisplay) _rewardItemDisplay->SetupItem(_rewardCurrency, _rewardAmount);
}

void CurtaincallQuestItemUI::RefreshProgress(const std::optional<CurtainCallQuestProgress>& progress) {
    ShowProgress(progress ? progress->current : 0, std::max(1, progress ? progress->required : 1), progress);
}

// A shared counter above this quest's need shows as it is.
void CurtaincallQuestItemUI::ShowProgress(int32_t current, int32_t required,
                                          const std::optional<CurtainCallQuestProgress>& progress) {
    if (_progressText) _progressText->SetText(std::to_string(current) + "/" + std::to_string(required));
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        _progressSlider->maxValue = static_cast<float>(required);
        _progressSlider->SetValue(static_cast<float>(current), false);
    }
    const bool claimed = progress && progress->claimed;
    if (_claimButton) _claimButton->GetNode()->SetActive(progress && !claimed && current >= required);
    if (_claimedBadge) _claimedBadge->SetActive(claimed);
}

// The claim grants; the popup only shows it. The list is rebuilt on the claim, this row with it.
void CurtaincallQuestItemUI::OnClickClaim() {
    if (!_questService) return;
    const int32_t amount = _rewardAmount;
    const ECurrencyType currency = _rewardCurrency;
    if (!_questService->ClaimQuest(_questId) || amount < 1) return;
    auto ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    RewardClaimPopupUI::Rewards rewards;
    rewards[currency] = amount;
    popup->ShowAlreadyClaimedRewards(rewards, LocalizationManager::GetLocalizedText("reward_obtained"),
                                     LocalizationManager::GetLocalizedText(kTitleKey), nullptr);
}

// ---------------------------------------------------------------- the popup

void CurtaincallQuestUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (engine::Button* button : {_closeButton.Get(), _backgroundCloseButton.Get()})
        if (button) button->OnClick(this, &CurtaincallQuestUI::OnClickClose);
}

void CurtaincallQuestUI::OnDestroy() {
    for (engine::Button* button : {_closeButton.Get(), _backgroundCloseButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    Unsubscribe();
}

void CurtaincallQuestUI::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void CurtaincallQuestUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    auto manager = Managers::Find<CurtainCallManager>();
    _questService = engine::Ref<CurtainCallQuestService>(manager ? manager->QuestService() : nullptr);
    if (!_questService) return;
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText(kTitleKey));
    BuildList();
    Unsubscribe();
    _questService->OnQuestProgressChanged.Connect(this, &CurtaincallQuestUI::HandleQuestProgressChanged);
    _questService->OnQuestClaimed.Connect(this, &CurtaincallQuestUI::HandleQuestClaimed);
}

void CurtaincallQuestUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Unsubscribe();
    ClearList();
}

void CurtaincallQuestUI::Unsubscribe() {
    if (!_questService) return;
    _questService->OnQuestProgressChanged.DisconnectOwner(this);
    _questService->OnQuestClaimed.DisconnectOwner(this);
}

void CurtaincallQuestUI::HandleQuestProgressChanged(int32_t, const CurtainCallQuestProgress&) { BuildList(); }
void CurtaincallQuestUI::HandleQuestClaimed(int32_t) { BuildList(); }

void CurtaincallQuestUI::ClearList() {
    for (auto& item : _items)
        if (item) item->GetNode()->DestroyImmediate();
    _items.clear();
    if (!_contentRoot) return;
    auto children = _contentRoot->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->DestroyImmediate();
}

// Gacha draws count and light the badge, but their quests are not listed here.
void CurtaincallQuestUI::BuildList() {
    ClearList();
    if (!_questService || !_contentRoot || _itemTemplate.Empty()) return;
    for (const ShownQuest& entry : _questService->QuestsToShow()) {
        if (entry.row.condition == EDailyQuestCondition::DrawGacha) continue;
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        auto* item = node ? node->GetComponent<CurtaincallQuestItemUI>() : nullptr;
        if (!item) {
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Quest" + std::to_string(entry.row.eventquestID));
        item->Setup(_questService.Get(), entry.row, entry.progress);
        _items.emplace_back(item);
    }
    if (_scrollRect) _scrollRect->SetNormalizedPosition(1, 1);
}

}  // namespace cb
