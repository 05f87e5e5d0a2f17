/*
 * Fills one mail row from its record and passes presses on to whoever set it up. SetupMailItem
 * stores the mail and the callback, then UpdateUI redraws texts, rewards and mark from that stored
 * record, so a later refresh shows whatever the shared record holds by then. Until a mail is set,
 * drawing and pressing do nothing.
 */
#include "boot/screens/mail_item_component.h"

#include "boot/settings/mail_rules.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"
#include "server/services/mail_records.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(MailItemComponent);

void MailItemComponent::Awake() {
    if (_mailButton) _mailButton->OnClick(this, &MailItemComponent::OnMailClicked);
}

void MailItemComponent::OnDestroy() {
    if (_mailButton) _mailButton->onClick.DisconnectOwner(this);
}

void MailItemComponent::SetupMailItem(std::shared_ptr<MailData> mail, ClickCallback callback) {
    _mailData = std::move(mail);
    _onClickCallback = std::move(callback);
    UpdateUI();
}

void MailItemComponent::UpdateUI() {
    if (!_mailData) return;
    UpdateTexts();
    UpdateRewardDisplay();
    UpdateReceivedIndicator();
}

void MailItemComponent::UpdateTexts() {
    if (_titleText)
        _titleText->SetText(_mailData->post_title.empty() ? UIText::Get("title_missing")
                                                          : _mailData->post_title);
    if (!_expiredText) return;
    const MailExpiry expiry = MailRules::ExpiryOf(_mailData->expired_time, engine::DateTime::SystemUtcNow());
    switch (expiry.kind) {
        case MailExpiry::Kind::DaysLeft:
            _expiredText->SetText(UIText::Format("expires_in_days", {std::to_string(expiry.days)}));
            break;
        case MailExpiry::Kind::Expired:
            _expiredText->SetText(UIText::Get("ui_expired"));
            break;
        case MailExpiry::Kind::NoExpiry:
            _expiredText->SetText(UIText::Get("mail_noexpiry"));
            break;
    }
    // Set after the switch for each kind, so a row drawn red before goes back to normal when its
    // expiry is no longer urgent.
    _expiredText->color = expiry.urgent ? _redTextColor : _normalTextColor;
}

void MailItemComponent::UpdateRewardDisplay() {
    if (!_normalIcon || !_rewardIcon) return;
    _hasReward = MailRules::HasRewards(*_mailData);
    // All cells are hidden first: going from three rewards to one would otherwise leave the second
    // and third showing old items.
    for (auto& cell : _itemSlotList)
        if (cell) cell->GetNode()->SetActive(false);
    if (_hasReward) {
        // With 4 cells and 6 rewards, the first 4 are looked at. Cell i belongs to reward i, so if
        // reward 1 is no currency, cell 1 stays an empty gap and reward 2 still goes to cell 2.
        const size_t shown = std::min(_itemSlotList.size(), _mailData->reward_items.size());
        for (size_t i = 0; i < shown; ++i) {
            const RewardItem& reward = _mailData->reward_items[i];
            auto type = engine::ParseEnum<ECurrencyType>(reward.item_id);
            if (!type || !_itemSlotList[i]) continue;  // not a currency: the cell stays hidden
            _itemSlotList[i]->GetNode()->SetActive(true);
            _itemSlotList[i]->SetupItem(*type, reward.item_count,
                                        ItemDisplayComponent::LoadCurrencyData(*type));
        }
    }
    _rewardIcon->SetActive(_hasReward);
    _normalIcon->SetActive(!_hasReward);
}

// Asks MailRules again instead of reading _hasReward, which UpdateRewardDisplay leaves unset when
// an icon is missing. A mail with rewards that was read but not received shows no mark.
void MailItemComponent::UpdateReceivedIndicator() {
    if (!_receivedIndicator) return;
    _receivedIndicator->SetActive(MailRules::HasRewards(*_mailData) ? _mailData->received
                                                                    : _mailData->is_read);
}

void MailItemComponent::OnMailClicked() {
    if (!_mailData || !_onClickCallback) return;
    // The receiver may keep the refresh longer than this row lives, so it holds a Ref and tests it
    // before redrawing.
    engine::Ref<MailItemComponent> self(this);
    _onClickCallback(_mailData, [self] {
        if (self) self->UpdateUI();
    });
}

}  // namespace cb
