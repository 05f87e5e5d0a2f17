/*
 * Fills one quest row and answers its claim button. Setup takes the quest's table row and
 * progress, keeps what a later click needs, and derives the texts, the button's lock, the claimed
 * badge and the red dot. A click goes to the quest service, and when the claim is granted the
 * reward popup shows amounts copied before the claim. The red dot follows the button's
 * interactable state, so it is refreshed after the lock is set.
 */
#include "events/kit/event_quest_popup.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

// ---------------------------------------------------------------- a row

void EventQuestItemUI::Awake() {
    if (_claimButton) _claimButton->OnClick(this, &EventQuestItemUI::OnClickClaim);
}

void EventQuestItemUI::OnDestroy() {
    // Drops the connection made in Awake, so the button's signal cannot call a destroyed row.
    if (_claimButton) _claimButton->onClick.DisconnectOwner(this);
}

void EventQuestItemUI::Setup(QuestSource quests, const EventQuestPopupSettings& settings,
                             ECurrencyType rewardCurrency, const EventQuestRow& data,
                             const std::optional<EventQuestProgress>& progress) {
    // The service is kept as a function and asked for again at each click, so the row holds no
    // pointer to it that could go stale.
    _quests = std::move(quests);
    // Just the address is kept: the settings must outlive the row, since OnClickClaim reads them
    // later.
    _settings = &settings;
    _questId = data.eventquestID;
    if (_titleText) _titleText->SetText(UIText::Get(data.questName));
    const int32_t current = progress ? progress->current : 0;
    // The need in the progress wins over the table's, which serves just while there is no
    // progress.
    const int32_t stored = progress ? progress->required : data.requiredValue;
    // With the setting on, a need of 0 becomes 1, so an uncounted quest reads 0/1 and stays
    // locked.
    const int32_t required = settings.requiresAtLeastOne ? std::max(1, stored) : stored;
    // The count stops at the goal, as the full bar does: a quest done twice over reads 3/3.
    if (_progressText)
        _progressText->SetText(engine::Compose("{0}/{1}", std::min(current, required), required));
    _xpAmount = std::max(0, data.passExp);
    _rewardAmount = std::max(0, data.rewardAmount);
    _xpCurrency = ECurrencyType::LuckyRollXP;
    _rewardCurrency = rewardCurrency;
    const bool claimed = progress && progress->claimed;
    // A claimed quest keeps its full count, so the count alone would unlock it again.
    const bool locked = claimed || current < required;
    if (_claimButton) _claimButton->SetInteractable(!locked);
    if (_claimedBadge) _claimedBadge->SetActive(claimed);
    // A quest that gives no tickets or no pass experience shows no cell of nothing.
    SetupOrHide(_rewardItemDisplay.Get(), _rewardCurrency, _rewardAmount);
    SetupOrHide(_rewardXPDisplay.Get(), _xpCurrency, _xpAmount);
    if (_buttonText) {
        _buttonText->SetText(UIText::Get(!locked ? Accepable : claimed ? settings.claimedKey : NotYet));
        _buttonText->color = locked ? textInActive : textActive;
    }
    if (_claimButton) {
        // Setup may run again on the same row; the badge component found the first time is reused.
        if (!_redDot)
            _redDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_claimButton->GetNode()));
        const std::string node = engine::Compose(settings.nodeFormat, _questId);
        if (_redDot) _redDot->SetNodeID(node);
        if (auto dots = Managers::Find<RedDotManager>())
            dots->AddNode(node, settings.nodeName, settings.parentNode);
    }
    RefreshRedDot();
}

namespace {

// Only shows: the quest service granted the claim already.
void ShowClaimedRewards(const RewardClaimPopupUI::Rewards& rewards, const EventQuestPopupSettings& settings) {
    if (rewards.empty()) return;
    auto ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    std::string description = settings.rewardDescription ? settings.rewardDescription : "";
    if (!settings.rewardDescription) {
        description = UIText::Get(settings.rewardDescriptionKey);
        // An empty text or the key itself coming back counts as no translation, and the fallback
        // line is shown.
        if (description.empty() || description == settings.rewardDescriptionKey)
            description = settings.rewardDescriptionFallback;
    }
    popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("reward_obtained"), description, nullptr);
}

}  // namespace

void EventQuestItemUI::OnClickClaim() {
    EventQuests* quests = _quests ? _quests() : nullptr;
    if (!quests || !_settings) return;
    // A claim rebuilds the list, and this row with it: what the popup shows is taken first.
    RewardClaimPopupUI::Rewards rewards;
    if (_rewardAmount > 0) rewards[_rewardCurrency] = _rewardAmount;
    // Adds instead of assigning: if the tickets were paid in the XP currency too, 5 and 20 would
    // read as 25, not 20.
    if (_xpAmount > 0) rewards[_xpCurrency] += _xpAmount;
    // The claim can destroy this row, so the reference is tested before the row is touched again.
    // The settings are bound to a local for the same reason, as reading _settings after the claim
    // would go through the row.
    engine::Ref<EventQuestItemUI> self(this);
    const EventQuestPopupSettings& settings = *_settings;
    if (quests->ClaimQuest(_questId)) ShowClaimedRewards(rewards, settings);
    if (self) self->RefreshRedDot();
}

void EventQuestItemUI::RefreshRedDot() {
    // Before Setup has given the badge a node id there is nothing to switch.
    if (!_redDot || _redDot->NodeID().empty()) return;
    if (auto dots = Managers::Find<RedDotManager>())
        dots->SetRedDotActive(_redDot->NodeID(), _claimButton && _claimButton->IsInteractable());
}

// ---------------------------------------------------------------- the popup

std::string EventQuestPopup::TitleText() const {
    return UIText::GetOr(Settings().titleKey, Settings().titleFallback);
}

int32_t EventQuestPopup::GetQuestPriority(const std::optional<EventQuestProgress>& progress) {
    return EventQuests::QuestPriority(progress);
}

engine::Component* EventQuestPopup::SetupRow(engine::Node& node, const ShownQuest& quest) {
    auto* row = node.GetComponent<EventQuestItemUI>();
    // The row calls back into this popup for its service, so the popup must still exist when a row
    // is clicked.
    if (row) row->Setup([this] { return Quests(); }, Settings(), RewardCurrency(), quest.row, quest.progress);
    return row;
}

}  // namespace cb
