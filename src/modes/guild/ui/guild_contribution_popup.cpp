/*
 * Frames the donation panel with the guild's header and ties both to the time the popup is open.
 * Opened wires the events, activates the panel and fills the header; Closed takes the first two
 * back. Guild updates and level-ups redraw the header alone, since the panel listens for donation
 * changes itself, while leaving the guild or the daily reset hides the popup.
 */
#include "modes/guild/ui/guild_contribution_popup.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_contribution_panel.h"
#include "modes/guild/ui/guild_icon.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildContributionPopup);

void GuildContributionPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_backgroundButton, [this] { Close(); });
}

void GuildContributionPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    WireEvents(true);
    if (_contributionPanel) _contributionPanel->Activate();
    RefreshHeader();
}

void GuildContributionPopup::OnShowWhileOpen(const UIParams& params) {
    // The events are still wired from Opened, so they are not subscribed again. Activate returns
    // at once on a panel that is already active.
    UIBase::OnShowWhileOpen(params);
    if (_contributionPanel) _contributionPanel->Activate();
    RefreshHeader();
}

void GuildContributionPopup::Closed(const UIParams& params) {
    // The events go first, so none of these handlers runs against a popup that is being taken
    // down.
    WireEvents(false);
    if (_contributionPanel) _contributionPanel->Deactivate();
    UIBase::Closed(params);
}

// Both branches have to name the same events and handlers: one added only to the first would stay
// subscribed after closing.
void GuildContributionPopup::WireEvents(bool subscribe) {
    if (subscribe) {
        EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildContributionPopup::OnGuildLeft);
        EventManager::Subscribe(GameEventType::GuildUpdated, this, &GuildContributionPopup::OnGuildUpdated);
        EventManager::Subscribe(GameEventType::GuildLevelUp, this, &GuildContributionPopup::OnGuildLevelUp);
        EventManager::Subscribe(GameEventType::DailyReset, this, &GuildContributionPopup::OnDailyReset);
    } else {
        EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildContributionPopup::OnGuildLeft);
        EventManager::Unsubscribe(GameEventType::GuildUpdated, this, &GuildContributionPopup::OnGuildUpdated);
        EventManager::Unsubscribe(GameEventType::GuildLevelUp, this, &GuildContributionPopup::OnGuildLevelUp);
        EventManager::Unsubscribe(GameEventType::DailyReset, this, &GuildContributionPopup::OnDailyReset);
    }
}

void GuildContributionPopup::RefreshHeader() {
    auto guild = Managers::Find<GuildManager>();
    const Guild* mine = guild ? guild->CachedMyGuild() : nullptr;
    // Without a cached guild the two texts are emptied, while the icon and the slider are not
    // touched.
    if (!mine) {
        if (_levelText) _levelText->SetText("");
        if (_expText) _expText->SetText("");
        return;
    }
    if (_guildIcon) _guildIcon->Bind(mine->IconIndex);
    GuildUtils::BindLevelExp(mine, _levelText, _expText, _expSlider);
}

void GuildContributionPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildContributionPopup>();
}

void GuildContributionPopup::OnGuildLeft(const GuildLeftMessage&) { Close(); }

void GuildContributionPopup::OnGuildUpdated(const GuildUpdatedMessage&) { RefreshHeader(); }

void GuildContributionPopup::OnGuildLevelUp(const GuildLevelUpMessage&) { RefreshHeader(); }

void GuildContributionPopup::OnDailyReset(const TimeEventData&) {
    // The toast tells the player why the popup disappears, which the other closing paths do not
    // do.
    GuildUtils::Toast(DailyResetClosedKey);
    Close();
}

}  // namespace cb
