/*
 * Lists guilds and lets a player without one apply, withdraw, join quickly, create a guild or
 * visit a hall. The server list and the search result fill the same rows, each replacing what was
 * there. Applying, quick joining and creating pass the nickname gate first, and then run as tasks
 * that nobody waits for. Success in joining is not handled where the request was sent: the
 * GuildJoined event closes the popup and opens the lobby, whichever way the player got in.
 */
#include "modes/guild/ui/guild_join_popup.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_create_popup.h"
#include "modes/guild/ui/guild_entry_router.h"
#include "modes/guild/ui/guild_hall_ui.h"
#include "modes/guild/ui/guild_join_slot.h"
#include "modes/guild/ui/guild_nickname_gate.h"
#include "modes/guild/ui/guild_search_component.h"
#include "modes/guild/ui/guild_utils.h"
#include "server/server_manager.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildJoinPopup);

namespace {

// Awaits a request under the loading popup that says the guild is loading.
template <class T>
engine::Task<T> Loading(engine::Task<T> request) {
    return GuildUtils::WithLoadingPopup(std::move(request),
                                        LocalizationManager::GetLocalizedText("guild_loading"));
}
}  // namespace

void GuildJoinPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GuildJoinPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    GuildUtils::BindButton(_quickJoinButton, [this] { OnQuickJoinClicked(); });
    GuildUtils::BindButton(_createButton, [this] { OnCreateClicked(); });
    GuildUtils::BindButton(_closeButton, [this] { OnCloseClicked(); });
    if (_searchComponent)
        _searchHandler = _searchComponent->OnSearchResult.Connect(
            this, [this](std::optional<GuildDoc> result) { OnSearchResult(std::move(result)); });
    EventManager::Subscribe(GameEventType::GuildJoined, this, &GuildJoinPopup::OnGuildJoined);
    // Not awaited, so the popup is usable while the list is still on its way.
    RefreshListAsync().Forget();
}

void GuildJoinPopup::Closed(const UIParams& params) {
    GuildUtils::BindButton(_quickJoinButton, nullptr);
    GuildUtils::BindButton(_createButton, nullptr);
    GuildUtils::BindButton(_closeButton, nullptr);
    // Pairs with the connection made in Opened; without it, a reopened popup would answer each
    // search more than once.
    if (_searchComponent) _searchComponent->OnSearchResult.Disconnect(_searchHandler);
    _searchHandler = 0;
    EventManager::Unsubscribe(GameEventType::GuildJoined, this, &GuildJoinPopup::OnGuildJoined);
    UIBase::Closed(params);
}

// ---------------------------------------------------------------- rows

void GuildJoinPopup::ClearSlots() {
    // The references are checked because a row may already be gone; dropping them from the list
    // alone would leave the nodes on screen.
    for (auto& slot : _spawnedSlots)
        if (slot) slot->GetNode()->Destroy();
    _spawnedSlots.clear();
}

void GuildJoinPopup::AddSlot(const GuildDoc& doc) {
    if (!_slotContent || _slotTemplate.empty()) return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_slotTemplate, _slotContent.Get());
    auto* slot = node ? node->GetComponent<GuildJoinSlot>() : nullptr;
    // A template that is missing or lacks the slot component adds no row, and the remaining guilds
    // are still listed.
    if (!slot) return;
    const GuildListEntry entry = GuildConvert::ToListEntry(doc);
    slot->Bind(
        &entry, [this](GuildJoinSlot* row, const GuildListEntry& e) { OnApplyClicked(row, e); },
        [this](GuildJoinSlot* row, const GuildListEntry& e) { OnWithdrawClicked(row, e); },
        [this](const GuildListEntry& e) { OnShowDetail(e); });
    _spawnedSlots.emplace_back(slot);
}

engine::Task<> GuildJoinPopup::RefreshListAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    auto reply = co_await server->ListServerGuildsAsync();
    ApplyServerList(reply);
}

void GuildJoinPopup::ApplyServerList(const ServerReply<GuildListServerResponse>& reply) {
    // Clears before looking at the reply, so a failed request leaves an empty list rather than old
    // rows.
    ClearSlots();
    if (!reply || reply->hasError || !reply->data) return;
    for (const GuildDoc& doc : reply->data->guilds) AddSlot(doc);
}

void GuildJoinPopup::OnSearchResult(std::optional<GuildDoc> result) {
    // A search without a result also clears the rows: an empty result shows no guild instead of
    // the former list.
    ClearSlots();
    if (result) AddSlot(*result);
}

// ---------------------------------------------------------------- applying and withdrawing

void GuildJoinPopup::OnApplyClicked(GuildJoinSlot* slot, const GuildListEntry& entry) {
    if (!slot) return;
    engine::Ref<GuildJoinSlot> row(slot);
    // Takes the number out of the entry now, since the gate may run the action later, when the
    // row's entry can no longer be relied on.
    const int32_t guildIdx = entry.GuildIdx;
    GuildNicknameGate::Require([this, row, guildIdx] { ApplyAsync(row, guildIdx).Forget(); });
}

engine::Task<> GuildJoinPopup::ApplyAsync(engine::Ref<GuildJoinSlot> slot, int32_t guildIdx) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    auto reply = co_await Loading(guild->JoinGuildAsync(guildIdx, ""));
    // No reply ends quietly and leaves the row as it was; only an answer with an error shows a
    // toast.
    if (!reply) co_return;
    if (reply->hasError) {
        GuildUtils::ShowErrorToast(reply);
        co_return;
    }
    // Joined at once: the guild manager has announced it, and the join handler takes over.
    if (reply->data && reply->data->pending) {
        GuildUtils::Toast("guild_join_request_sent");
        // The row may have been cleared by a search or a new list during the wait, so its
        // reference is tested before use.
        if (slot) slot->SetRequested(true);
    }
}

void GuildJoinPopup::OnWithdrawClicked(GuildJoinSlot* slot, const GuildListEntry& entry) {
    if (!slot) return;
    WithdrawAsync(engine::Ref<GuildJoinSlot>(slot), entry.GuildIdx).Forget();
}

engine::Task<> GuildJoinPopup::WithdrawAsync(engine::Ref<GuildJoinSlot> slot, int32_t guildIdx) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    auto reply = co_await Loading(guild->CancelJoinRequestAsync(guildIdx));
    // Only an answer without error withdraws: a lost reply leaves the application standing on the
    // server, so the row keeps offering the withdrawal.
    if (!reply) co_return;
    if (reply->hasError) {
        GuildUtils::ShowErrorToast(reply);
        co_return;
    }
    if (slot) slot->SetRequested(false);
}

void GuildJoinPopup::OnQuickJoinClicked() {
    GuildNicknameGate::Require([this] { QuickJoinAsync().Forget(); });
}

engine::Task<> GuildJoinPopup::QuickJoinAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    auto reply = co_await guild->QuickJoinAsync({});
    // Only an error needs handling here, as a successful join arrives through OnGuildJoined.
    if (reply && reply->hasError) GuildUtils::ShowErrorToast(reply);
}

void GuildJoinPopup::OnCreateClicked() {
    // Captures nothing from the popup, so the action still works if the popup has closed by the
    // time the gate lets it run.
    GuildNicknameGate::Require([] {
        if (auto ui = UIManager::Find()) ui->Show<GuildCreatePopup>();
    });
}

void GuildJoinPopup::OnShowDetail(const GuildListEntry& entry) {
    // Guild numbers start above zero here, so an entry with 0 or less sends no request.
    if (entry.GuildIdx <= 0) return;
    ShowHallAsync(entry.GuildIdx).Forget();
}

engine::Task<> GuildJoinPopup::ShowHallAsync(int32_t guildIdx) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    auto reply = co_await GuildUtils::WithLoadingPopup(server->GetGuildByUidAsync(guildIdx));
    // All four conditions must hold before the guild is read. Anything else, including no reply at
    // all, falls through to the error toast, unlike applying, which stays quiet without a reply.
    if (reply && !reply->hasError && reply->data && reply->data->guild) {
        // The guild itself goes along as the parameter, so the hall can show it without a second
        // request.
        if (auto ui = UIManager::Find()) ui->Show<GuildHallUI>({GuildConvert::ToModel(*reply->data->guild)});
        co_return;
    }
    GuildUtils::ShowErrorToast(reply);
}

void GuildJoinPopup::OnCloseClicked() {
    auto ui = UIManager::Find();
    if (!ui) return;
    ui->Hide<GuildJoinPopup>();
    // Closing by hand leaves the guild tab with nothing to show, so the tabs return to the lobby.
    // The join handler skips this because it opens the guild lobby instead.
    if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->ResetToLobbyTab();
}

void GuildJoinPopup::OnGuildJoined(const GuildJoinedMessage&) {
    if (auto ui = UIManager::Find()) ui->Hide<GuildJoinPopup>();
    GuildEntryRouter::OpenLobbyDirect();
}

}  // namespace cb
