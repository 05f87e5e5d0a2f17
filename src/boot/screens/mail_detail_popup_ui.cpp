/*
 * Fills the popup from one shared mail record, fits the panel to its rewards and runs two server
 * tasks on that record. Opened stores the mail, draws it and starts marking it read; the receive
 * button starts the receipt, or closes the popup when nothing can be received. Both tasks hold the
 * mail by shared pointer, and the receipt holds the popup weakly, so it can finish after the popup
 * has gone. A receipt is registered with PendingGrants before the request, and its id then goes
 * through the request and the grant. Reward cells belong to the popup and are destroyed on redraw,
 * on closing and on destruction.
 */
#include "boot/screens/mail_detail_popup_ui.h"

#include <algorithm>

#include "boot/screens/received_rewards.h"
#include "boot/screens/small_popup_show.h"
#include "boot/settings/mail_rules.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"
#include "player/currency/pending_grants.h"
#include "server/server_manager.h"
#include "server/services/mail_records.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(MailDetailPopupUI);

namespace {
constexpr float kToastSeconds = 0.1f;

void Toast(const std::string& text) { ToastManager::ShowToast(text, kToastSeconds, ToastType::Default); }

// Accepts a null node and returns null, so callers can pass an unset Ref and test just the result.
engine::RectTransform* RectOf(engine::Node* node) {
    return node ? node->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void MailDetailPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &MailDetailPopupUI::OnBackgroundClicked);
    if (_closeButton) _closeButton->OnClick(this, &MailDetailPopupUI::OnBackgroundClicked);
    if (_receiveButton) _receiveButton->OnClick(this, &MailDetailPopupUI::OnReceiveClicked);
    if (_popupContainer) _popupContainer->SetLocalScale(0.0f);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    engine::RectTransform* panel = RectOf(_popupContainer.Get());
    engine::RectTransform* section = RectOf(_rewardSection.Get());
    engine::RectTransform* view = _rewardScroll ? RectOf(_rewardScroll->GetNode()) : nullptr;
    // The heights are taken here, before FitPanelToRewards changes them, and only when all three
    // rects exist. Otherwise _tallestView stays 0 and fitting is skipped.
    if (panel && section && view) {
        _tallestPanel = panel->spec.sizeDelta.y;
        _tallestSection = section->spec.sizeDelta.y;
        _tallestView = view->spec.sizeDelta.y;
    }
}

void MailDetailPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (params.Count() >= 1) {
        if (const auto* update = params.Get<MailListUpdate>(1)) _mailListUpdateCallback = *update;
        // Without a mail nothing is drawn and _mailData is left alone; the event and the animation
        // below still run.
        if (const auto* mail = params.Get<std::shared_ptr<MailData>>(0); mail && *mail)
            SetupMailDetail(*mail);
    }
    // The badge of the settings screen's mail goes out once a mail is opened.
    EventManager::Dispatch(GameEventType::MailChecked);
    SmallPopupShow::Play(this, _showSequence, _backgroundCanvasGroup.Get(), _popupContainer.Get(),
                         _animationDuration);
}

void MailDetailPopupUI::Closed(const UIParams& params) {
    SmallPopupShow::Stop(_showSequence);
    CleanupRewardDisplayComponents();
    UIBase::Closed(params);
}

// Repeats the cleanup of Closed, so a popup destroyed without being closed also stops its sequence
// and drops its cells.
void MailDetailPopupUI::OnDestroy() {
    SmallPopupShow::Stop(_showSequence);
    CleanupRewardDisplayComponents();
}

// _mailData has to be set first, since the two update methods dereference it without a check. The
// read request gets its own shared pointer and does not hold up the drawing.
void MailDetailPopupUI::SetupMailDetail(std::shared_ptr<MailData> mail) {
    _mailData = std::move(mail);
    UpdateMailInfo();
    UpdateRewardSection();
    MarkAsReadAsync(_mailData).Forget();
}

void MailDetailPopupUI::UpdateMailInfo() {
    if (_titleText)
        _titleText->SetText(_mailData->post_title.empty() ? UIText::Get("title_missing")
                                                          : _mailData->post_title);
    if (_contentText)
        _contentText->SetText(_mailData->post_content.empty() ? UIText::GetOr("mail_no_content", kNoContent)
                                                              : _mailData->post_content);
}

// Old cells go first, or a redraw would show rewards twice. The new cells and the section's active
// state must be in place before FitPanelToRewards, which measures them.
void MailDetailPopupUI::UpdateRewardSection() {
    CleanupRewardDisplayComponents();
    const bool hasRewards = MailRules::HasRewards(*_mailData);
    if (_rewardSection) _rewardSection->SetActive(hasRewards);
    if (hasRewards)
        for (const RewardItem& reward : _mailData->reward_items) CreateRewardDisplayComponent(reward);
    FitPanelToRewards();
    UpdateReceiveButton(hasRewards && !_mailData->received);
}

// The rows' view is as tall as this mail's rows, up to the template's two rows and the top of a
// third (which reads as more to drag), and the panel gives up the rest, as it gives up the whole
// section for a mail without rewards: a mail of one row stood 300 of empty panel over its button.
void MailDetailPopupUI::FitPanelToRewards() {
    engine::RectTransform* panel = RectOf(_popupContainer.Get());
    engine::RectTransform* section = RectOf(_rewardSection.Get());
    engine::RectTransform* view = _rewardScroll ? RectOf(_rewardScroll->GetNode()) : nullptr;
    // A recorded view height of 0 means OnCreate took no measurements, so there is nothing to fit
    // against.
    if (!panel || !section || !view || _tallestView <= 0) return;
    // Starts from the case without rewards, where the panel gives up the whole section.
    float spare = _tallestSection;
    if (_rewardSection->ActiveSelf() && _rewardScroll->content) {
        // The cells were only just added, so the layout is rebuilt now; the content's height read
        // below then includes them.
        engine::UiLayout::RebuildNow(_rewardScroll->content->GetNode());
        spare = std::max(0.0f, _tallestView - _rewardScroll->content->Size().y);
    }
    // Worked from the recorded heights rather than the current ones, so repeated calls do not
    // shrink the panel further. With a panel of 900, a section of 400, a view of 300 and content
    // of 120, spare is 180 and the heights become 720, 220 and 120. Content of 500 gives a spare
    // of 0, and the rest is reached by scrolling.
    panel->spec.sizeDelta.y = _tallestPanel - spare;
    section->spec.sizeDelta.y = _tallestSection - spare;
    // Clamped because without rewards spare is the section's height, which may exceed the view's.
    view->spec.sizeDelta.y = std::max(0.0f, _tallestView - spare);
}

void MailDetailPopupUI::CreateRewardDisplayComponent(const RewardItem& reward) {
    if (!_rewardItemsContent) return;
    auto type = engine::ParseEnum<ECurrencyType>(reward.item_id);
    if (!type) return;  // not a currency: no cell
    engine::Node* cell =
        engine::TemplateLibrary::Main().Instantiate(kRewardCellTemplate, _rewardItemsContent.Get());
    if (!cell) return;
    if (auto* display = cell->GetComponentInChildren<ItemDisplayComponent>(true))
        display->SetupItem(*type, reward.item_count, ItemDisplayComponent::LoadCurrencyData(*type));
    // Remembered so that CleanupRewardDisplayComponents can destroy it later.
    _rewardDisplayComponents.emplace_back(cell);
}

void MailDetailPopupUI::CleanupRewardDisplayComponents() { DestroyAll(_rewardDisplayComponents); }

// A mail without rewards turns the button into an enabled "confirm" whatever canReceive says, and
// a tap then closes the popup. With rewards, the caption follows the mail's received flag and
// canReceive decides whether the button responds.
void MailDetailPopupUI::UpdateReceiveButton(bool canReceive) {
    if (!_receiveButton || !_receiveButtonText) return;
    if (!_mailData || !MailRules::HasRewards(*_mailData)) {
        _receiveButtonText->SetText(UIText::Get("confirm"));
        _receiveButton->interactable = true;
        return;
    }
    _receiveButtonText->SetText(UIText::Get(_mailData->received ? "mail_btn_received" : "mail_btn_receive"));
    _receiveButton->interactable = canReceive;
}

// The mail object is the list's own, so the list shows it read the next time it is built.
engine::Task<> MailDetailPopupUI::MarkAsReadAsync(std::shared_ptr<MailData> mail) {
    auto server = Managers::Find<ServerManager>();
    // A mail already read sends no request.
    if (!server || !mail || mail->is_read) co_return;
    try {
        ServerReply<MailData> reply = co_await server->ReadMailAsync(mail->mail_uuid);
        // The flag changes only after the server has accepted, so after a failure the mail stays
        // unread and opening it again repeats the request. The player is not told of the failure.
        if (reply && !reply->hasError) mail->is_read = true;
    } catch (const std::exception& error) {
        engine::Log::Debug("marking a mail read failed: {}", error.what());
    }
}

void MailDetailPopupUI::OnReceiveClicked() {
    AudioUtils::PlayButtonClick();
    if (_mailData && MailRules::IsReceivable(*_mailData)) {
        // Set before the task starts, so a second tap while the server is answering neither sends
        // another request nor closes the popup.
        if (isReceived) return;
        isReceived = true;
        ReceiveMailRewardAsync().Forget();
        return;
    }
    ClosePopup();
}

engine::Task<> MailDetailPopupUI::ReceiveMailRewardAsync() {
    auto server = Managers::Find<ServerManager>();
    // Keeps the record alive across the waits, even if the popup is destroyed or shows another
    // mail.
    std::shared_ptr<MailData> mail = _mailData;
    if (!server || !mail) co_return;
    // Held weakly: the popup may be closed while the server answers, the grant must happen anyway.
    engine::Ref<MailDetailPopupUI> self(this);
    // Copied into the task, so the list can still be updated once the popup is gone.
    MailListUpdate update = _mailListUpdateCallback;
    try {
        // Registered before the request is sent, so a receipt whose answer never arrives still has
        // an entry to ask about again.
        const std::string requestId = PendingGrants::BeginReceiveMail(mail->mail_uuid);
        ServerReply<MailReceiveResponse> reply =
            co_await server->ReceiveMailAsync(mail->mail_uuid, requestId);
        if (!reply || reply->hasError) {
            // A refusal granted nothing; a reply that never came, or a failure, may have: asked again
            // at launch.
            if (PendingGrants::Answered(reply)) PendingGrants::Forget(requestId);
            Toast(UIText::Get("mail_receive_failed"));
            // The player may try again.
            if (self) self->isReceived = false;
            co_return;
        }
        // A reply without data is applied as an empty list of rewards.
        GrantedRewards rewards = GrantedRewards::Apply(
            reply->data ? reply->data->changedItems : std::vector<RewardItem>{}, requestId);
        rewards.Show(UIText::Get("mail_received_title"), UIText::Get("reward_obtained_desc"));
        // Set before the button is updated, because UpdateReceiveButton picks its caption from
        // this flag.
        mail->received = true;
        if (self) self->UpdateReceiveButton(false);
        // Needs both the reply's data and a callback; without either, the list that opened the
        // popup is not refreshed from here.
        if (reply->data && update) update(reply->data->userMailData);
        Toast(UIText::Get("mail_received"));
        co_await engine::DelayMs(kCloseAfterReceiptMs);
        // Checked again after the 1.5 s wait, during which the popup may have been destroyed.
        if (self) self->ClosePopup();
    } catch (const std::exception& error) {
        engine::Log::Warn("receiving a mail failed: {}", error.what());
        Toast(UIText::Get("mail_receive_error"));
    }
}

void MailDetailPopupUI::OnBackgroundClicked() {
    AudioUtils::PlayButtonClick();
    ClosePopup();
}

void MailDetailPopupUI::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<MailDetailPopupUI>();
}

}  // namespace cb
