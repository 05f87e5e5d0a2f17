/*
 * Runs the ranking popup: it wires the buttons on opening, starts on the member tab with the info
 * panel hidden, and loads both rankings with a single request. The reply is handed to the two
 * panels, which do their own drawing, so switching tabs only toggles what is visible and fetches
 * nothing. Closed undoes the wiring and the event subscription made in Opened.
 */
#include "modes/guild/raid/ui/guild_raid_ranking_popup.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/raid/ui/guild_raid_ranking_panels.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildRaidRankingPopup, "_memberTabButton", "_guildTabButton", "_memberTabText",
                "_guildTabText", "_tabIndicatorImage", "_memberPanel", "_guildPanel", "_closeButton",
                "_infoButton", "_infoPanel", "_infoPanelCloseButton", "_infoPanelBackground");

void GuildRaidRankingPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GuildRaidRankingPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    GuildUtils::BindButton(_memberTabButton, [this] { SelectTab(true); });
    GuildUtils::BindButton(_guildTabButton, [this] { SelectTab(false); });
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_infoButton, [this] { ShowInfo(true); });
    GuildUtils::BindButton(_infoPanelCloseButton, [this] { ShowInfo(false); });
    GuildUtils::BindButton(_infoPanelBackground, [this] { ShowInfo(false); });
    SelectTab(true);
    ShowInfo(false);
    EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildRaidRankingPopup::OnGuildLeft);
    // Started last and not waited for, so the tabs and the close button already work while the
    // request is under way.
    LoadAsync().Forget();
}

void GuildRaidRankingPopup::Closed(const UIParams& params) {
    // Names the same event, object and method as the subscription in Opened, so the pair has to be
    // changed together.
    EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildRaidRankingPopup::OnGuildLeft);
    // The list holds pointers to the button references, hence the double dereference; a button
    // missing from the layout is skipped.
    for (const auto* button : {&_memberTabButton, &_guildTabButton, &_closeButton, &_infoButton,
                               &_infoPanelCloseButton, &_infoPanelBackground})
        if (*button) (*button)->onClick.Clear();
    UIBase::Closed(params);
}

engine::Task<> GuildRaidRankingPopup::LoadAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    // The popup can be destroyed during the request, so its fields are touched only after this
    // reference has been tested.
    engine::Ref<GuildRaidRankingPopup> self(this);
    auto reply = co_await guild->GetRaidRankingAsync();
    if (!self || !reply || reply->hasError || !reply->data) co_return;
    // Passes a pointer into the reply, or null when that part is absent. It holds only while this
    // coroutine keeps the reply, so the panels must copy what they want to keep.
    if (_memberPanel) _memberPanel->Bind(reply->data->clan ? &*reply->data->clan : nullptr);
    if (_guildPanel) _guildPanel->Bind(reply->data->server ? &*reply->data->server : nullptr);
}

void GuildRaidRankingPopup::SelectTab(bool members) {
    if (_memberTabText) _memberTabText->color = members ? TabActivated : TabInactivated;
    if (_guildTabText) _guildTabText->color = members ? TabInactivated : TabActivated;
    if (_memberPanel) _memberPanel->GetNode()->SetActive(members);
    if (_guildPanel) _guildPanel->GetNode()->SetActive(!members);
    if (_tabIndicatorImage) {
        engine::Node* indicator = _tabIndicatorImage->GetNode();
        // Mirrors the indicator for the guild tab by a horizontal scale of -1. The value is set
        // outright, not negated, so choosing the same tab twice leaves it unchanged; the vertical
        // scale is kept.
        indicator->SetLocalScale({members ? 1.0f : -1.0f, indicator->LocalScale().y});
    }
}

void GuildRaidRankingPopup::ShowInfo(bool shown) {
    if (_infoPanel) _infoPanel->SetActive(shown);
}

void GuildRaidRankingPopup::OnGuildLeft(const GuildLeftMessage&) { Close(); }

void GuildRaidRankingPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildRaidRankingPopup>();
}

}  // namespace cb
