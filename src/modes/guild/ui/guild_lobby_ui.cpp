/*
 * Runs the guild lobby screen from opening to closing. Opened draws the cached guild, binds the
 * buttons, events and chat panel, then starts the music and a background prewarm; Closed takes the
 * bindings down again. The header and the member stage are fed from the cache at opening and from
 * the message on each guild update. Button handlers either show a screen by name at once or first
 * make sure its data is loaded, with a loading popup during the wait and a toast if it fails. The
 * chat's height, backdrop and panel change together through one method.
 */
#include "modes/guild/ui/guild_lobby_ui.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_chat_panel.h"
#include "modes/guild/ui/guild_lobby_member_wanderer.h"
#include "modes/guild/ui/guild_utils.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildLobbyUI);

namespace {

// The guild's screens that other parts of the guild build open by name.
constexpr const char* kHallScreen = "GuildHallUI";
constexpr const char* kRaidLobbyScreen = "GuildRaidLobbyUI";
constexpr const char* kMissionScreen = "GuildMissionPopup";
constexpr const char* kDiscountScreen = "GuildDiscountPopup";
constexpr const char* kShopScreen = "GuildShopPopup";
constexpr const char* kPersonnelOfficeScreen = "GuildPersonnelOfficeUI";

constexpr int kHeightAxis = 1;

}  // namespace

void GuildLobbyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::UI;
}

void GuildLobbyUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The chat root may have been left inactive, and it has to be active before the panel is wired
    // and sized below.
    if (_guildChatRoot && !_guildChatRoot->GetNode()->ActiveInHierarchy())
        _guildChatRoot->GetNode()->SetActive(true);
    auto guild = Managers::Find<GuildManager>();
    // With no manager or no cached guild this passes null, which clears the header and stops the
    // stage until a GuildUpdated message brings a guild.
    RenderHeader(guild ? guild->CachedMyGuild() : nullptr);
    BeginMemberStage(guild ? guild->CachedMyGuild() : nullptr);
    BindButtons();
    WireGuildEvents(true);
    if (_chatPanel) {
        // The panel only asks for a size change; the lobby decides and calls back through
        // SetExpanded. Both callbacks are in place before BindLifecycle runs.
        _chatPanel->OnExpandRequested = [this] { ExpandChat(); };
        _chatPanel->OnCollapseRequested = [this] { CollapseChat(); };
        _chatPanel->BindLifecycle();
    }
    // The force flag matters here: _isChatExpanded is already false at opening, so without it the
    // early return would skip the sizing and the backdrop would keep whatever state it had.
    ApplyChatExpandedState(false, true);
    AudioUtils::PlayBGM(GuildLobbyBGM, true, 1).Forget();
    // Not awaited, so the lobby opens without waiting for this data.
    if (guild) guild->PrewarmLobbyDataAsync().Forget();
}

void GuildLobbyUI::Closed(const UIParams& params) {
    AudioUtils::PlayBGM(MainLobbyBGM, true, 1).Forget();
    // Only the flag is reset; the layout itself is put right by the forced call in the next
    // Opened.
    _isChatExpanded = false;
    if (_memberWanderer) _memberWanderer->Stop();
    if (_chatPanel) {
        _chatPanel->UnbindLifecycle();
        // These callbacks capture a bare `this`, so they are dropped before the panel can call a
        // screen that has closed.
        _chatPanel->OnExpandRequested = nullptr;
        _chatPanel->OnCollapseRequested = nullptr;
    }
    UnbindButtons();
    WireGuildEvents(false);
    UIBase::Closed(params);
}

// Covers a screen destroyed without going through Closed, so that the event manager is not left
// with handlers bound to it.
void GuildLobbyUI::OnDestroy() { WireGuildEvents(false); }

// Each Subscribe needs an Unsubscribe with the same event, object and method; add new events to
// both branches.
void GuildLobbyUI::WireGuildEvents(bool subscribe) {
    if (subscribe) {
        EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildLobbyUI::OnGuildLeft);
        EventManager::Subscribe(GameEventType::GuildUpdated, this, &GuildLobbyUI::OnGuildUpdated);
    } else {
        EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildLobbyUI::OnGuildLeft);
        EventManager::Unsubscribe(GameEventType::GuildUpdated, this, &GuildLobbyUI::OnGuildUpdated);
    }
}

void GuildLobbyUI::BindButtons() {
    GuildUtils::BindButton(_hallButton, [this] { OnHallClicked(); });
    GuildUtils::BindButton(_raidButton, [this] { OnRaidClicked(); });
    GuildUtils::BindButton(_missionButton, [this] { OnQuestClicked(); });
    GuildUtils::BindButton(_supplyButton, [this] { OnDiscountClicked(); });
    GuildUtils::BindButton(_shopButton, [this] { OnShopClicked(); });
    GuildUtils::BindButton(_minionCoopButton, [this] { OnMinionCoopClicked(); });
    GuildUtils::BindButton(_chatBackdropButton, [this] { OnChatBackdropClicked(); });
    GuildUtils::BindButton(_closeButton, [this] { OnCloseClicked(); });
}

// Must name the same eight buttons as BindButtons. A button added there and forgotten here would
// keep a handler that captures this screen.
void GuildLobbyUI::UnbindButtons() {
    // The loop walks pointers to the members, so no Ref is copied.
    for (const auto* button : {&_hallButton, &_raidButton, &_missionButton, &_supplyButton, &_shopButton,
                               &_minionCoopButton, &_chatBackdropButton, &_closeButton})
        GuildUtils::BindButton(*button, nullptr);
}

// Accepts null, which means no guild is known: the flag is switched off and the texts are reset.
void GuildLobbyUI::RenderHeader(const Guild* guild) {
    if (!guild) {
        if (_guildNameText) _guildNameText->SetText("");
        if (_guildLevelText) _guildLevelText->SetText("");
        if (_guildIconImage) _guildIconImage->SetEnabled(false);
        return;
    }
    GuildUtils::BindFlag(guild->IconIndex, _guildIconImage);
    if (_guildNameText) _guildNameText->ShowLiteralText(guild->Name);
    // Level 7, for example, is shown as "Lv.7".
    if (_guildLevelText) _guildLevelText->SetText(engine::Compose("Lv.{0}", guild->Level));
}

// ---------------------------------------------------------------- the chat's size

void GuildLobbyUI::ExpandChat() { ApplyChatExpandedState(true, false); }

// The lock is tested only in OnChatBackdropClicked, so a collapse asked for by the panel itself
// goes through even while the chat is locked.
void GuildLobbyUI::CollapseChat() { ApplyChatExpandedState(false, false); }

// Returns early when the state would not change, unless forced. Expanding from the strip sets the
// height from 100 to 2400, turns the backdrop on and tells the panel; collapsing reverses all
// three.
void GuildLobbyUI::ApplyChatExpandedState(bool expanded, bool force) {
    if (!force && expanded == _isChatExpanded) return;
    _isChatExpanded = expanded;
    if (_guildChatRoot)
        _guildChatRoot->SetSizeWithCurrentAnchors(kHeightAxis,
                                                  expanded ? ExpandedChatHeight : CollapsedChatHeight);
    // The backdrop is active only while the chat is tall, so it takes taps only when there is
    // something to fold.
    if (_chatBackdropButton) _chatBackdropButton->GetNode()->SetActive(expanded);
    if (_chatPanel) _chatPanel->SetExpanded(expanded);
}

// A chat locked open stays open when the backdrop is tapped.
void GuildLobbyUI::OnChatBackdropClicked() {
    if (_chatPanel && _chatPanel->IsLocked()) return;
    CollapseChat();
}

// ---------------------------------------------------------------- buttons

void GuildLobbyUI::OnHallClicked() {
    AudioUtils::PlayButtonClick(1);
    OpenHallAsync().Forget();
}

void GuildLobbyUI::OnRaidClicked() {
    AudioUtils::PlayButtonClick(1);
    ScreenRegistry::ShowByName(kRaidLobbyScreen);
}

void GuildLobbyUI::OnQuestClicked() {
    AudioUtils::PlayButtonClick(1);
    OpenMissionAsync().Forget();
}

void GuildLobbyUI::OnDiscountClicked() {
    AudioUtils::PlayButtonClick(1);
    OpenDiscount();
}

void GuildLobbyUI::OnShopClicked() {
    AudioUtils::PlayButtonClick(1);
    ScreenRegistry::ShowByName(kShopScreen);
}

void GuildLobbyUI::OnMinionCoopClicked() {
    AudioUtils::PlayButtonClick(1);
    ScreenRegistry::ShowByName(kPersonnelOfficeScreen);
}

void GuildLobbyUI::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<GuildLobbyUI>();
    GuildUtils::ReturnToMainLobby();
}

engine::Task<> GuildLobbyUI::OpenHallAsync() {
    // A fresh cache skips the loading popup. After a refresh its result is not looked at; what
    // counts is whether a guild is now cached.
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    if (!guild->IsMyGuildCacheFresh()) co_await GuildUtils::WithLoadingPopup(guild->RefreshMyGuildAsync());
    // Tested again because the manager may have gone away during the wait.
    if (!guild) co_return;
    if (guild->CachedMyGuild())
        ScreenRegistry::ShowByName(kHallScreen);
    else
        GuildUtils::Toast(LoadFailedKey);
}

engine::Task<> GuildLobbyUI::OpenMissionAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild || !guild->Quest()) co_return;
    // The module is held in its own Ref so that the code after the wait does not go through the
    // manager again.
    engine::Ref<GuildQuestModule> quest = guild->Quest();
    if (!quest->IsCacheFresh()) {
        const bool loaded = co_await GuildUtils::WithLoadingPopup(quest->EnsureFreshAsync(false));
        if (!loaded) {
            GuildUtils::Toast(LoadFailedKey);
            co_return;
        }
    }
    ScreenRegistry::ShowByName(kMissionScreen);
}

void GuildLobbyUI::OpenDiscount() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild || !guild->Discount()) return;
    // With today's offer cached the popup opens at once and the refresh runs behind it; otherwise
    // the cold path loads first and opens only on success.
    if (guild->Discount()->CachedToday()) {
        ScreenRegistry::ShowByName(kDiscountScreen);
        guild->Discount()->RefreshTodayAsync(false).Forget();
        return;
    }
    OpenDiscountColdAsync().Forget();
}

engine::Task<> GuildLobbyUI::OpenDiscountColdAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild || !guild->Discount()) co_return;
    engine::Ref<GuildDiscountModule> discount = guild->Discount();
    const bool loaded = co_await GuildUtils::WithLoadingPopup(discount->RefreshTodayAsync(false));
    if (loaded)
        ScreenRegistry::ShowByName(kDiscountScreen);
    else
        GuildUtils::Toast(DiscountLoadFailedKey);
}

// ---------------------------------------------------------------- guild events

void GuildLobbyUI::OnGuildLeft(const GuildLeftMessage& message) {
    if (auto ui = UIManager::Find()) ui->Hide<GuildLobbyUI>();
    GuildUtils::ReturnToMainLobby();
    // Comes after the return to the main lobby. A member who left by choice gets no toast.
    if (message.Kicked) GuildUtils::Toast("guild_kicked");
}

void GuildLobbyUI::OnGuildUpdated(const GuildUpdatedMessage& message) {
    // Draws from the message, not the cache. The pointer is good only for this call, so neither
    // method may keep it.
    RenderHeader(&message.Guild);
    BeginMemberStage(&message.Guild);
}

void GuildLobbyUI::BeginMemberStage(const Guild* guild) {
    // The stage is optional. Begin also receives the player's own gamer id, which lets it tell the
    // player from the other members.
    if (!_memberWanderer) return;
    if (guild)
        _memberWanderer->Begin(guild->Members, ServerManager::CurrentGamerIdOrEmpty());
    else
        _memberWanderer->Stop();
}

}  // namespace cb
