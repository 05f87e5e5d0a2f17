/*
 * Shows an event's quests as a list of rows, and holds a ready-made row with a progress bar and a
 * claim button. Opening finds the owner, builds the rows from the quests to show and connects to
 * the quests' signals. A derived popup chooses which quests are listed and how a row is set up.
 * The bar row knows nothing of the quests object: it claims through a callback given at Setup, and
 * its display is replaced when the list is rebuilt.
 */
#include "events/kit/event_quest_list.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

// ---------------------------------------------------------------- the list

void EventQuestListPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->OnClick(this, &EventQuestListPopup::OnClose);
}

void EventQuestListPopup::OnDestroy() {
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->onClick.DisconnectOwner(this);
    Unsubscribe();
}

void EventQuestListPopup::OnClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void EventQuestListPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Title, rows and connections all rely on the owner, so without it the popup opens unfilled
    // and unconnected.
    if (!FindOwner()) return;
    if (_titleText) _titleText->SetText(TitleText());
    BuildList();
    Subscribe();
}

void EventQuestListPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Unsubscribe();
    ClearList();
}

EventQuestListPopup::ProgressSignal* EventQuestListPopup::ProgressChanged() const {
    EventQuests* quests = Quests();
    // Null while there are no quests; Subscribe and Unsubscribe then skip the signal.
    return quests ? &quests->OnQuestProgressChanged : nullptr;
}

EventQuestListPopup::ClaimSignal* EventQuestListPopup::Claimed() const {
    EventQuests* quests = Quests();
    return quests ? &quests->OnQuestClaimed : nullptr;
}

// Every change rebuilds the whole list, whichever quest it is about.
void EventQuestListPopup::Subscribe() {
    // Old connections go first, so opening twice in a row does not make one change rebuild the
    // list twice.
    Unsubscribe();
    if (ProgressSignal* progress = ProgressChanged())
        progress->Connect(this, &EventQuestListPopup::HandleQuestProgressChanged);
    if (ClaimSignal* claimed = Claimed()) claimed->Connect(this, &EventQuestListPopup::HandleQuestClaimed);
}

void EventQuestListPopup::Unsubscribe() {
    if (ProgressSignal* progress = ProgressChanged()) progress->DisconnectOwner(this);
    if (ClaimSignal* claimed = Claimed()) claimed->DisconnectOwner(this);
}

void EventQuestListPopup::ClearList() {
    for (auto& row : _rows)
        if (row) row->GetNode()->DestroyImmediate();
    _rows.clear();
    // Other children of the content root go too, not just the rows made here, so nothing placed
    // there by hand survives a rebuild.
    if (!_contentRoot) return;
    auto children = _contentRoot->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->DestroyImmediate();
}

void EventQuestListPopup::BuildList() {
    ClearList();
    EventQuests* quests = Quests();
    if (!quests || !_contentRoot || _itemTemplate.Empty()) return;
    for (const ShownQuest& entry : quests->QuestsToShow()) {
        if (!Lists(entry)) continue;
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        engine::Component* row = node ? SetupRow(*node, entry) : nullptr;
        // A row that cannot be set up is removed at once and the remaining quests are still
        // listed.
        if (!row) {
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Quest" + std::to_string(entry.row.eventquestID));
        _rows.emplace_back(row);
    }
    // The scroll position is set anew after each rebuild, not carried over from the old list.
    if (_scrollRect) _scrollRect->SetNormalizedPosition(1, 1);
}

// ---------------------------------------------------------------- a row with its bar

void EventQuestBarItemUI::Awake() {
    if (_claimButton) _claimButton->OnClick(this, &EventQuestBarItemUI::OnClickClaim);
}

void EventQuestBarItemUI::OnDestroy() {
    if (_claimButton) _claimButton->onClick.DisconnectOwner(this);
}

void EventQuestBarItemUI::Setup(Claim claim, const EventQuestRow& quest,
                                const std::optional<EventQuestProgress>& progress,
                                ECurrencyType rewardCurrency, std::string rewardLine) {
    _claim = std::move(claim);
    _questId = quest.eventquestID;
    _requiredValue = quest.requiredValue;
    _rewardCurrency = rewardCurrency;
    _rewardLine = std::move(rewardLine);
    if (_titleText) _titleText->SetText(UIText::Get(quest.questName));
    if (_descText) _descText->SetText("");
    // A quest without progress counts as 0, and its goal comes from the quest's own row. The goal
    // is at least 1, so a required value of 0 reads 0/1 and the bar keeps a range above zero.
    ShowProgress(progress ? progress->current : 0,
                 std::max(1, progress ? progress->required : quest.requiredValue), progress);
    // A negative amount becomes 0, for which OnClickClaim shows no reward popup.
    _rewardAmount = std::max(0, quest.rewardAmount);
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardAmount));
    if (_rewardItemDisplay) _rewardItemDisplay->SetupItem(_rewardCurrency, _rewardAmount);
}

void EventQuestBarItemUI::ShowProgress(int32_t current, int32_t required,
                                       const std::optional<EventQuestProgress>& progress) {
    // The count stops at the goal, as the full bar does: a quest done twice over reads 3/3.
    if (_progressText)
        _progressText->SetText(engine::Compose("{0}/{1}", std::min(current, required), required));
    // The range is set before the value, because the slider may still hold the range of an earlier
    // quest.
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        _progressSlider->maxValue = static_cast<float>(required);
        _progressSlider->SetValue(static_cast<float>(current), false);
    }
    const bool claimed = progress && progress->claimed;
    // The button needs a progress record, an open claim and a reached goal: 3 of 3 shows it, 2 of
    // 3 does not. Once claimed, the badge takes its place.
    if (_claimButton) _claimButton->GetNode()->SetActive(progress && !claimed && current >= required);
    if (_claimedBadge) _claimedBadge->SetActive(claimed);
}

// The claim grants and rebuilds the list, this row with it: what the popup shows is kept first.
void EventQuestBarItemUI::OnClickClaim() {
    if (!_claim) return;
    // The callback is copied too: if the rebuild destroys this row during the call, the member
    // function object goes with it while still running. After the call only locals are used.
    const Claim claim = _claim;
    const int32_t amount = _rewardAmount;
    const ECurrencyType currency = _rewardCurrency;
    const std::string line = _rewardLine;
    // The claim runs whatever the amount is; an amount below 1 only skips the popup.
    if (!claim(_questId) || amount < 1) return;
    auto ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    popup->ShowAlreadyClaimedRewards({{currency, amount}}, UIText::Get("reward_obtained"), line, nullptr);
}

}  // namespace cb
