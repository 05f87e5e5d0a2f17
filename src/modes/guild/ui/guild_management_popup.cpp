/*
 * Shows the player's guild for management and sends changes to its name, notice, intro, flag and
 * join type, as far as the player's role allows. The view is always filled from the guild
 * manager's cache, and a guild update redraws all of it. A text goes through edit mode, a check on
 * exit and a request, and falls back to the stored text if any step fails. The join type toggle
 * only records a wish, which is sent before the player edits a text, opens the join requests,
 * leaves or closes by button.
 */
#include "modes/guild/ui/guild_management_popup.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_create_popup.h"
#include "modes/guild/ui/guild_icon.h"
#include "modes/guild/ui/guild_icon_choice_popup.h"
#include "modes/guild/ui/guild_join_request_management_popup.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {

REGISTER_SCREEN(GuildManagementPopup);

namespace {

// The pointer belongs to the manager's cache and may be null. Callers here fetch it anew each time
// and do not hold it across a co_await.
const Guild* MyGuild() {
    auto guild = Managers::Find<GuildManager>();
    return guild ? guild->CachedMyGuild() : nullptr;
}

// Without a guild this answers FREE, so the toggle then shows as on.
EGuildJoinType CachedJoinType() {
    const Guild* mine = MyGuild();
    return mine ? mine->JoinType : EGuildJoinType::FREE;
}

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// For widgets, whose node has to be asked for. Refs to plain nodes go through the overload above
// by way of `.Get()`.
template <class T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
    if (widget) SetShown(widget->GetNode(), shown);
}

}  // namespace

void GuildManagementPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// ---------------------------------------------------------------- opening and closing

void GuildManagementPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Has to come before ApplyGuildToView, which reads _isLeader to decide whether the flag can be
    // clicked.
    RefreshRole();
    ApplyGuildToView();
    BindControls(true);
    WireEvents(true);
    auto guild = Managers::Find<GuildManager>();
    // The list is loaded ahead only for players who may manage requests, and the popup does not
    // wait for it.
    if (guild && guild->CanManageJoinRequests()) PrewarmJoinRequestsAsync().Forget();
}

// A pending join type is not sent from here; DoCloseFlowAsync sends it before hiding the popup.
void GuildManagementPopup::Closed(const UIParams& params) {
    BindControls(false);
    WireEvents(false);
    UIBase::Closed(params);
}

// One list serves both directions: with `bind` false each button gets a null action and the inputs
// and toggle are only cleared. A control added here is therefore also released in Closed.
void GuildManagementPopup::BindControls(bool bind) {
    auto button = [bind](const engine::Ref<engine::Button>& target, std::function<void()> action) {
        GuildUtils::BindButton(target, bind ? std::move(action) : nullptr);
    };
    button(_guildUidCopyButton, [this] { OnUidCopyClicked(); });
    button(_nameEditButton, [this] { DoEditEnterAsync(Field::Name).Forget(); });
    button(_noticeEditButton, [this] { DoEditEnterAsync(Field::Notice).Forget(); });
    button(_introEditButton, [this] { DoEditEnterAsync(Field::Intro).Forget(); });
    button(_joinRequestManagementButton, [this] { DoOpenJoinRequestManagementAsync().Forget(); });
    button(_leaveButton, [this] { DoLeaveFlowAsync().Forget(); });
    button(_closeButton, [this] { DoCloseFlowAsync().Forget(); });
    button(_backgroundButton, [this] { DoCloseFlowAsync().Forget(); });
    for (Field field : {Field::Name, Field::Notice, Field::Intro}) {
        engine::Ref<engine::TextInput>& input = Input(field);
        if (!input) continue;
        // Cleared before connecting, so binding twice does not make one edit end call the handler
        // twice.
        input->onEndEdit.Clear();
        input->onValueChanged.Clear();
        if (bind) input->onEndEdit.Connect(this, [this, field](const std::string&) { OnEndEdit(field); });
    }
    if (_freeJoinToggle) {
        _freeJoinToggle->onValueChanged.Clear();
        if (bind)
            _freeJoinToggle->onValueChanged.Connect(this, [this](bool on) { OnFreeJoinToggleChanged(on); });
    }
}

// The two branches must stay mirror images: an event missing from the second would still reach the
// popup after it closed.
void GuildManagementPopup::WireEvents(bool subscribe) {
    using E = GameEventType;
    if (subscribe) {
        EventManager::Subscribe(E::GuildUpdated, this, &GuildManagementPopup::OnGuildUpdated);
        EventManager::Subscribe(E::GuildLeft, this, &GuildManagementPopup::OnGuildLeft);
        EventManager::Subscribe(E::GuildLeaderChanged, this, &GuildManagementPopup::OnLeaderChanged);
        EventManager::Subscribe(E::GuildJoinTypeChanged, this, &GuildManagementPopup::OnJoinTypeChanged);
    } else {
        EventManager::Unsubscribe(E::GuildUpdated, this, &GuildManagementPopup::OnGuildUpdated);
        EventManager::Unsubscribe(E::GuildLeft, this, &GuildManagementPopup::OnGuildLeft);
        EventManager::Unsubscribe(E::GuildLeaderChanged, this, &GuildManagementPopup::OnLeaderChanged);
        EventManager::Unsubscribe(E::GuildJoinTypeChanged, this, &GuildManagementPopup::OnJoinTypeChanged);
    }
}

// ---------------------------------------------------------------- role and view

void GuildManagementPopup::RefreshRole() {
    auto guild = Managers::Find<GuildManager>();
    // Three separate rights are asked for: the leader alone gets the name, flag and join type,
    // while notice and intro, and the join requests, each follow their own check.
    _isLeader = guild && guild->IsMyGuildLeader();
    const bool officer = guild && guild->CanEditNoticeOrIntro();
    SetShown(_nameEditButton, _isLeader);
    SetShown(_noticeEditButton, officer);
    SetShown(_introEditButton, officer);
    SetShown(_guildIconChangeIndicator.Get(), _isLeader);
    SetShown(_joinTypeSection.Get(), _isLeader);
    SetShown(_joinRequestManagementButton, guild && guild->CanManageJoinRequests());
}

// Puts the whole view back to the cached guild. This also ends any edit in progress and drops an
// unsent join type, so what the player has typed but not submitted does not outlive a redraw.
void GuildManagementPopup::ApplyGuildToView() {
    const Guild* mine = MyGuild();
    if (_guildUidText) _guildUidText->SetText(mine ? engine::Compose("#{0}", mine->GuildIdx) : std::string());
    for (Field field : {Field::Name, Field::Notice, Field::Intro}) {
        if (engine::Ref<engine::TextInput>& input = Input(field)) {
            input->SetText(StoredText(field), false);
            input->SetInteractable(false);
        }
        EditMode(field) = false;
    }
    // The name is limited by characters while typing; notice and intro are measured in bytes when
    // editing ends.
    if (_nameInput) _nameInput->characterLimit = ClanConstDataParser::GuildNameMaxLen();
    RefreshEditButtons();
    if (_guildIcon) {
        std::function<void(int32_t)> onClick;
        // Only the leader gets a click action; for others the callback stays empty. An index of -1
        // stands for no guild.
        if (_isLeader) onClick = [this](int32_t) { OnGuildIconClicked(); };
        _guildIcon->Bind(mine ? mine->IconIndex : -1, false, std::move(onClick));
    }
    _pendingJoinType.reset();
    if (_freeJoinToggle) _freeJoinToggle->SetIsOn(CachedJoinType() == EGuildJoinType::FREE, false);
}

// An edit button is disabled while its own field is being edited; the other two stay usable.
void GuildManagementPopup::RefreshEditButtons() {
    if (_nameEditButton) _nameEditButton->SetInteractable(!_nameEditMode);
    if (_noticeEditButton) _noticeEditButton->SetInteractable(!_noticeEditMode);
    if (_introEditButton) _introEditButton->SetInteractable(!_introEditMode);
}

// Returns a reference, so callers can assign through it. Any field other than Name and Notice
// resolves to the intro, here and in the two methods below, so a new field must be added to all
// three.
bool& GuildManagementPopup::EditMode(Field field) {
    return field == Field::Name ? _nameEditMode : field == Field::Notice ? _noticeEditMode : _introEditMode;
}

engine::Ref<engine::TextInput>& GuildManagementPopup::Input(Field field) {
    return field == Field::Name ? _nameInput : field == Field::Notice ? _noticeInput : _introInput;
}

// Gives an empty string when no guild is cached.
std::string GuildManagementPopup::StoredText(Field field) const {
    const Guild* mine = MyGuild();
    if (!mine) return {};
    return field == Field::Name ? mine->Name : field == Field::Notice ? mine->Notice : mine->Intro;
}

// ---------------------------------------------------------------- editing the texts

bool GuildManagementPopup::IsNameValid(const std::string& name, std::string& reasonKey) {
    return GuildCreatePopup::IsNameValid(name, reasonKey);
}

// An empty result means no problem. Empty text passes too, since ExitEditMode handles it
// separately by restoring the stored text.
std::string GuildManagementPopup::TextProblem(const std::string& text, int32_t maxBytes,
                                              std::string_view invalidKey) {
    if (text.empty() || TextByteValidator::IsWithinBytes(text, maxBytes)) return {};
    return std::string(invalidKey);
}

void GuildManagementPopup::EnterEditMode(Field field) {
    // The mode is set first, so an end-edit event from the input is acted on from here on.
    EditMode(field) = true;
    if (engine::Ref<engine::TextInput>& input = Input(field)) {
        input->SetText("", false);
        input->SetInteractable(true);
        input->Focus();
    }
    RefreshEditButtons();
}

void GuildManagementPopup::RevertInput(Field field) {
    if (engine::Ref<engine::TextInput>& input = Input(field)) input->SetText(StoredText(field), false);
}

// Ends the edit and, with `apply`, checks the text and starts the request. Text that is refused or
// not applied is replaced by the stored one; text that was sent stays visible while the reply is
// awaited.
void GuildManagementPopup::ExitEditMode(Field field, bool apply) {
    engine::Ref<engine::TextInput>& input = Input(field);
    // Copied out first, because RevertInput may overwrite the input further down.
    std::string text = input ? input->text : std::string();
    // Switched off before the input is disabled, so an end-edit event raised by that would be
    // ignored by OnEndEdit.
    EditMode(field) = false;
    if (input) input->SetInteractable(false);
    bool applied = false;
    if (apply && field == Field::Name) {
        // Only the name is trimmed, and the trimmed form is what gets checked and sent. Notice and
        // intro go out as typed.
        text = GuildUtils::TrimWhitespace(text);
        std::string reason;
        if (IsNameValid(text, reason)) {
            applied = true;
            DoApplyNameAsync(text).Forget();
        } else {
            GuildUtils::Toast(reason);
        }
    } else if (apply) {
        const bool notice = field == Field::Notice;
        const std::string reason = TextProblem(
            text, notice ? ClanConstDataParser::NoticeMaxByte() : ClanConstDataParser::IntroMaxByte(),
            notice ? "GUILD_INVALID_NOTICE" : "GUILD_INVALID_INTRO");
        if (!reason.empty()) {
            GuildUtils::Toast(reason);
        } else if (!text.empty()) {
            // An empty notice or intro is not sent: no toast appears and the old text returns.
            applied = true;
            DoApplyTextAsync(field, text).Forget();
        }
    }
    // Covers a refused text, an empty one and a call without `apply`. Failures after sending are
    // reverted by the request methods.
    if (!applied) RevertInput(field);
    RefreshEditButtons();
}

void GuildManagementPopup::OnEndEdit(Field field) {
    // Ignores end-edit events for a field that is not in edit mode.
    if (EditMode(field)) DeferredExitEditModeAsync(field).Forget();
}

engine::Task<> GuildManagementPopup::DeferredExitEditModeAsync(Field field) {
    // Tells after the wait whether the popup still exists; the methods below that touch members
    // after a co_await use the same guard.
    engine::Ref<GuildManagementPopup> self(this);
    co_await engine::NextFrame();
    // The mode is tested again because a redraw during that frame may already have ended the edit,
    // in which case nothing is sent.
    if (self && EditMode(field)) ExitEditMode(field, true);
}

engine::Task<> GuildManagementPopup::DoEditEnterAsync(Field field) {
    if (EditMode(field)) co_return;
    engine::Ref<GuildManagementPopup> self(this);
    // The join type goes first, since a later guild update redraws the popup and would clear the
    // unsent choice.
    co_await FlushPendingJoinTypeAsync();
    if (!self) co_return;
    // Notice and intro open for editing directly. The name costs gems, so it needs a confirmation
    // showing the price.
    if (field != Field::Name) {
        EnterEditMode(field);
        co_return;
    }
    ConfirmPopupUI::ShowConfirmPopup(
        UIText::Format("guild_name_change_confirm",
                       {std::to_string(ClanConstDataParser::NameChangeGemCost())}),
        UIText::Get("confirm"), UIText::Get("cancel"),
        [self] {
            // The popup may be gone by the time the player confirms, hence the test.
            if (self) self->EnterEditMode(Field::Name);
        },
        nullptr);
}

// The name is taken by value because the task outlives the caller's string.
engine::Task<> GuildManagementPopup::DoApplyNameAsync(std::string name) {
    const int32_t cost = ClanConstDataParser::NameChangeGemCost();
    auto wallet = Managers::Find<CurrencyManager>();
    auto guild = Managers::Find<GuildManager>();
    // Stops early when the wallet cannot cover the cost. Without a wallet manager this check is
    // skipped and the request still goes out. Nothing has been awaited yet, so the input can be
    // reverted without testing `self`.
    if ((wallet && !wallet->CanAfford(ECurrencyType::Gem, cost, true)) || !guild) {
        RevertInput(Field::Name);
        co_return;
    }
    engine::Ref<GuildManagementPopup> self(this);
    const auto reply = co_await guild->UpdateGuildNameAsync(name);
    // No reply counts as a failure, just like a reply with an error. The toast appears even if the
    // popup is gone; only the input needs it alive.
    if (!reply || reply->hasError) {
        GuildUtils::ShowErrorToast(reply);
        if (self) RevertInput(Field::Name);
        co_return;
    }
    // The server charged the rename; the guild service shows the gems it answered.
    GuildUtils::Toast("guild_name_changed");
}

engine::Task<> GuildManagementPopup::DoApplyTextAsync(Field field, std::string text) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) {
        RevertInput(field);
        co_return;
    }
    engine::Ref<GuildManagementPopup> self(this);
    const bool notice = field == Field::Notice;
    // Each branch keeps its reply to itself and shows its own error; only the outcome is carried
    // out to the shared ending.
    bool failed = false;
    if (notice) {
        const auto reply = co_await guild->UpdateNoticeAsync(text);
        failed = !reply || reply->hasError;
        if (failed) GuildUtils::ShowErrorToast(reply);
    } else {
        const auto reply = co_await guild->UpdateIntroAsync(text);
        failed = !reply || reply->hasError;
        if (failed) GuildUtils::ShowErrorToast(reply);
    }
    if (failed) {
        if (self) RevertInput(field);
        co_return;
    }
    GuildUtils::Toast(notice ? "guild_notice_changed" : "guild_intro_changed");
}

// ---------------------------------------------------------------- the flag

void GuildManagementPopup::OnGuildIconClicked() {
    auto ui = UIManager::Find();
    const Guild* mine = MyGuild();
    // The role is tested again at the click, because the leader may have changed since the action
    // was bound.
    if (!ui || !_isLeader) return;
    engine::Ref<GuildManagementPopup> self(this);
    GuildIconChoicePopup::ConfirmCallback chosen = [self](int32_t index) {
        // Runs when the choice popup confirms, by which time this popup may have been destroyed.
        if (self) self->DoApplyIconAsync(index).Forget();
    };
    ui->Show<GuildIconChoicePopup>({chosen, mine ? mine->IconIndex : -1, EGuildIconChoiceMode::Change});
}

engine::Task<> GuildManagementPopup::DoApplyIconAsync(int32_t iconIndex) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    // The server checks the gems and charges a new flag (keeping the current one is free); the
    // `GuildUpdated` redraw shows it.
    const auto reply = co_await guild->UpdateGuildIconAsync(iconIndex);
    if (!reply || reply->hasError) GuildUtils::ShowErrorToast(reply);
}

// ---------------------------------------------------------------- the join type

void GuildManagementPopup::OnFreeJoinToggleChanged(bool on) {
    // Only a difference from the cached type is kept. If the guild is FREE, switching off records
    // APPROVAL and switching on again clears it, so two flips send nothing.
    const EGuildJoinType wanted = on ? EGuildJoinType::FREE : EGuildJoinType::APPROVAL;
    if (wanted != CachedJoinType())
        _pendingJoinType = wanted;
    else
        _pendingJoinType.reset();
}

// Callers await this before going on, so the request has been answered before the next step
// starts. A failure shows a toast but does not stop the caller.
engine::Task<> GuildManagementPopup::FlushPendingJoinTypeAsync() {
    if (!_pendingJoinType) co_return;
    const EGuildJoinType wanted = *_pendingJoinType;
    // Cleared before the wait, so a second button pressed meanwhile does not send the same change
    // again.
    _pendingJoinType.reset();
    auto guild = Managers::Find<GuildManager>();
    // The cache may have caught up with the wish since the toggle was flipped; then there is
    // nothing to send.
    if (!guild || wanted == CachedJoinType()) co_return;
    engine::Ref<GuildManagementPopup> self(this);
    const auto reply = co_await guild->UpdateJoinTypeAsync(wanted);
    if (reply && !reply->hasError) co_return;
    GuildUtils::ShowErrorToast(reply);
    // After a failure the toggle goes back to the type the guild still has.
    if (self && _freeJoinToggle) _freeJoinToggle->SetIsOn(CachedJoinType() == EGuildJoinType::FREE, false);
}

void GuildManagementPopup::OnJoinTypeChanged(const GuildJoinTypeChangedMessage& message) {
    // Follows the type carried by the message, not the cache.
    if (_freeJoinToggle) _freeJoinToggle->SetIsOn(message.JoinType == EGuildJoinType::FREE, false);
}

// ---------------------------------------------------------------- review, leave, close

engine::Task<> GuildManagementPopup::PrewarmJoinRequestsAsync() {
    auto guild = Managers::Find<GuildManager>();
    // Skips the request when there is no guild or the list is still fresh.
    if (guild && guild->HasGuild() && !guild->IsJoinRequestsFresh())
        co_await guild->RefreshPendingJoinRequestsAsync();
}

engine::Task<> GuildManagementPopup::DoOpenJoinRequestManagementAsync() {
    co_await FlushPendingJoinTypeAsync();
    if (auto ui = UIManager::Find()) ui->Show<GuildJoinRequestManagementPopup>();
}

engine::Task<> GuildManagementPopup::DoLeaveFlowAsync() {
    engine::Ref<GuildManagementPopup> self(this);
    co_await FlushPendingJoinTypeAsync();
    if (!self) co_return;
    // The question is chosen by role after the flush, so a leader sees a different text from other
    // members.
    ConfirmPopupUI::ShowConfirmPopup(
        UIText::Get(_isLeader ? "guild_leave_confirm_leader" : "guild_leave_confirm"), UIText::Get("confirm"),
        UIText::Get("cancel"),
        [self] {
            if (self) self->DoLeaveAsync().Forget();
        },
        nullptr);
}

engine::Task<> GuildManagementPopup::DoLeaveAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    const auto reply = co_await guild->LeaveGuildAsync();
    // Only failure is handled here. The popup is closed by OnGuildLeft when that event arrives.
    if (!reply || reply->hasError) GuildUtils::ShowErrorToast(reply);
}

engine::Task<> GuildManagementPopup::DoCloseFlowAsync() {
    // Both the close button and the background lead here, so either one sends a changed join type
    // before the popup is hidden.
    co_await FlushPendingJoinTypeAsync();
    if (auto ui = UIManager::Find()) ui->Hide<GuildManagementPopup>();
}

void GuildManagementPopup::OnUidCopyClicked() {
    if (const Guild* mine = MyGuild()) GuildUtils::CopyGuildUidToClipboard(mine->GuildIdx);
}

// ---------------------------------------------------------------- guild events

void GuildManagementPopup::OnGuildUpdated(const GuildUpdatedMessage&) { ApplyGuildToView(); }

void GuildManagementPopup::OnLeaderChanged(const GuildLeaderChangedMessage&) {
    // Role first, then view: a player who has just become leader gets the edit buttons and a
    // clickable flag in the same pass.
    RefreshRole();
    ApplyGuildToView();
}

void GuildManagementPopup::OnGuildLeft(const GuildLeftMessage&) {
    // The guild is gone, so a wish for its join type must not be sent any more.
    _pendingJoinType.reset();
    auto ui = UIManager::Find();
    if (!ui) return;
    ui->Hide<GuildManagementPopup>();
    // The tab bar is sent back to the lobby tab only if it is open.
    if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->ResetToLobbyTab();
}

}  // namespace cb
