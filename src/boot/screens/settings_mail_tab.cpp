// The settings screen's mail tab: the list as the server keeps it, rebuilt after every load and
// every receipt, and the receive-all button. Receipts grant what the server says it granted.
#include "boot/screens/mail_detail_popup_ui.h"
#include "boot/screens/mail_item_component.h"
#include "boot/screens/received_rewards.h"
#include "boot/screens/settings_ui.h"
#include "boot/settings/mail_rules.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "player/currency/pending_grants.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "server/services/mail_records.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

namespace {

constexpr std::string_view kTitleSeparator = " - ";

// Uses nothing of the screen, so the receive-all task can still call it after the screen has gone.
void Toast(const std::string& text) {
    ToastManager::ShowToast(text, SettingsUI::kToastSeconds, ToastType::Default);
}

// Moves each record into a shared one and sorts the result by the mail rules. Both the first load
// and later server answers pass through here, so the list has the same order either way. The
// screen's list, the rows and the detail popup then share one record per mail instead of holding
// copies.
std::vector<std::shared_ptr<MailData>> Shared(std::vector<MailData> mails) {
    std::vector<std::shared_ptr<MailData>> shared;
    shared.reserve(mails.size());
    for (MailData& mail : mails) shared.push_back(std::make_shared<MailData>(std::move(mail)));
    MailRules::Sort(shared);
    return shared;
}

}  // namespace

// Loads the list behind the loading popup. An exception, an error reply or a reply without mails
// leaves the loaded list empty, and the tab then shows its empty text.
engine::Task<> SettingsUI::LoadMailListAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    // Taken before the wait, because the screen can be destroyed while the server answers.
    engine::Ref<SettingsUI> self(this);
    ServerLoadingPopupUI::Show(UIText::Get("mail_list_loading"));
    std::vector<std::shared_ptr<MailData>> loaded;
    try {
        ServerReply<MailListResponse> reply = co_await server->GetMailListAsync();
        if (reply && !reply->hasError && reply->data && reply->data->userMailData)
            loaded = Shared(*reply->data->userMailData);
    } catch (const std::exception& error) {
        engine::Log::Warn("the mail list did not load: {}", error.what());
    }
    // Stands after the try block and before the test of self, so the loading popup goes away after
    // a failure and also when the screen is gone.
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    self->_mailList = std::move(loaded);
    self->RefreshMailList();
}

void SettingsUI::RefreshMailList() {
    // The old rows go first; new ones are added under the same content node and would otherwise
    // follow them.
    CleanupMailItems();
    if (_mailList.empty()) {
        if (_mailEmptyText) _mailEmptyText->GetNode()->SetActive(true);
        if (_receiveAllMailButton) _receiveAllMailButton->GetNode()->SetActive(false);
        return;
    }
    if (_mailEmptyText) _mailEmptyText->GetNode()->SetActive(false);
    // The button needs at least one mail that can still be received: with three mails, all
    // received already, the rows are shown and the button is hidden.
    if (_receiveAllMailButton)
        _receiveAllMailButton->GetNode()->SetActive(!MailRules::ReceivableIds(_mailList).empty());
    for (const auto& mail : _mailList) CreateMailItem(mail);
}

void SettingsUI::CreateMailItem(const std::shared_ptr<MailData>& mail) {
    if (!_mailScrollView || !_mailScrollView->content) return;
    engine::Node* item =
        engine::TemplateLibrary::Main().Instantiate(kMailItemTemplate, _mailScrollView->content->GetNode());
    if (!item) return;
    // Recorded before the row is filled, so CleanupMailItems removes it whichever of the two ways
    // below sets it up.
    _mailItemObjects.emplace_back(item);
    if (auto* component = item->GetComponent<MailItemComponent>()) {
        engine::Ref<SettingsUI> self(this);
        component->SetupMailItem(mail,
                                 [self](std::shared_ptr<MailData> opened, std::function<void()> refresh) {
                                     if (self) self->OnMailItemClicked(std::move(opened), std::move(refresh));
                                 });
    } else {
        SetupBasicMailItem(*item, mail);
    }
}

// For a row template without a MailItemComponent: title and days left share the first label found,
// joined by the separator. The press goes to the same handler, with an empty refresh because such
// a row cannot redraw itself.
void SettingsUI::SetupBasicMailItem(engine::Node& item, const std::shared_ptr<MailData>& mail) {
    if (auto* label = item.GetComponentInChildren<engine::UiText>(true))
        label->SetText(mail->post_title + std::string(kTitleSeparator) +
                       UIText::Format("mail_expire_days", {std::to_string(CalculateExpiredDays(*mail))}));
    if (auto* button = item.GetComponentInChildren<engine::Button>(true)) {
        engine::Ref<SettingsUI> self(this);
        // The connection keeps the mail's record alive but only refers to the screen, which is
        // tested before use.
        button->onClick.Connect(this, [self, mail] {
            if (self) self->OnMailItemClicked(mail, {});
        });
    }
}

int32_t SettingsUI::CalculateExpiredDays(const MailData& mail) {
    return MailRules::ExpiredDays(mail.expired_time, engine::DateTime::SystemUtcNow());
}

void SettingsUI::CleanupMailItems() { DestroyAll(_mailItemObjects); }

// The item's own refresh is not passed on: the list is rebuilt from the server's answer instead.
void SettingsUI::OnMailItemClicked(std::shared_ptr<MailData> mail, std::function<void()>) {
    AudioUtils::PlayButtonClick();
    auto ui = UIManager::Find();
    if (!ui) return;
    engine::Ref<SettingsUI> self(this);
    // The popup calls this with the server's list, perhaps after the screen has gone; the list is
    // then dropped.
    MailDetailPopupUI::MailListUpdate update = [self](std::vector<MailData> mails) {
        if (self) self->UpdateMailListFromServerData(std::move(mails));
    };
    ui->Show<MailDetailPopupUI>({mail, update});
}

// Replaces the whole list instead of merging, so the rows show what the server last sent.
void SettingsUI::UpdateMailListFromServerData(std::vector<MailData> mails) {
    _mailList = Shared(std::move(mails));
    RefreshMailList();
}

void SettingsUI::OnReceiveAllMailClicked() {
    // A press during a running request is ignored before the click sound, so it stays silent.
    if (_isReceivingAllMail) return;
    AudioUtils::PlayButtonClick();
    ReceiveAllMailAsync().Forget();
}

// Asks the server for the rewards of all receivable mails, grants them, announces the change,
// shows them if the screen is still there, and saves. After the wait for the server, members may
// be reached only through self.
engine::Task<> SettingsUI::ReceiveAllMailAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server || _isReceivingAllMail) co_return;
    // Set before the first wait, so a second call made meanwhile is turned away by the check
    // above.
    _isReceivingAllMail = true;
    if (_receiveAllMailButton) _receiveAllMailButton->interactable = false;
    std::vector<std::string> ids = MailRules::ReceivableIds(_mailList);
    if (ids.empty()) {
        Toast(UIText::Get("no_mail_to_receive"));
        ResetReceiveAll();
        co_return;
    }
    // Taken now because the ids are moved into the request below. It counts the mails asked for,
    // not the rewards: 5 mails give "5" in the closing toast, however many items they held.
    const size_t count = ids.size();
    engine::Ref<SettingsUI> self(this);
    try {
        // The request is written down before it is sent, so that a grant whose reply gets lost can
        // be asked for again under the same id. It also has to come before the ids are moved away.
        const std::string requestId = PendingGrants::BeginReceiveAllMail(ids);
        ServerReply<MailReceiveResponse> reply =
            co_await server->ReceiveAllMailAsync(std::move(ids), requestId);
        if (!reply || reply->hasError) {
            // A refusal granted nothing; a reply that never came, or a failure, may have: asked again
            // at launch.
            if (PendingGrants::Answered(reply)) PendingGrants::Forget(requestId);
            Toast(UIText::Get("mail_receive_failed"));
            // The player may try again: mails the lost reply received are found received then.
            if (self) self->ResetReceiveAll();
            co_return;
        }
        // The server has marked the mails received: the rewards are granted and saved even when
        // the screen has gone meanwhile; only the showing needs it.
        GrantedRewards rewards = GrantedRewards::Apply(
            reply->data ? reply->data->changedItems : std::vector<RewardItem>{}, requestId);
        // Nothing waits to be received any more: the unread mail's badge goes out, as opening a
        // mail puts it out.
        EventManager::Dispatch(GameEventType::MailChecked);
        if (self) {
            rewards.Show(UIText::Get("mail_received_title"), UIText::Get("reward_obtained_desc"));
            if (reply->data) self->UpdateMailListFromServerData(reply->data->userMailData);
        }
        // Saving follows the grant, so the new items are part of what is saved, and the success
        // toast waits until the save has finished.
        if (auto save = Managers::Find<SaveDataManager>()) co_await save->SaveImmediateAsync();
        Toast(UIText::Format("mail_received_count", {std::to_string(count)}));
    } catch (const std::exception& error) {
        engine::Log::Warn("receiving all mail failed: {}", error.what());
        Toast(UIText::Get("mail_receive_error"));
    }
}

// Flag and button go back together: with the flag still set presses would be ignored, and with the
// button still off there would be none.
void SettingsUI::ResetReceiveAll() {
    _isReceivingAllMail = false;
    if (_receiveAllMailButton) _receiveAllMailButton->interactable = true;
}

}  // namespace cb
