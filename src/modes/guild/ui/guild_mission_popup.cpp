/*
 * Shows the guild's quests and leads on to the donation popup. The buttons are bound for the life
 * of the screen, while the quest panel and the GuildLeft subscription follow each opening and
 * closing. Leaving the guild closes the popup by the same path as its close buttons.
 */
#include "modes/guild/ui/guild_mission_popup.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/ui/button.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_contribution_popup.h"
#include "modes/guild/ui/guild_quest_panel.h"
#include "modes/guild/ui/guild_utils.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildMissionPopup);

void GuildMissionPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _uiManager = UIManager::Find();
    GuildUtils::BindButton(_closeButton, [this] { OnCloseClicked(); });
    GuildUtils::BindButton(_backGroundCloseButton, [this] { OnCloseClicked(); });
    GuildUtils::BindButton(_openContributionButton, [this] { OnContributionClicked(); });
}

void GuildMissionPopup::OnDestroy() {
    for (const auto* button : {&_closeButton, &_backGroundCloseButton, &_openContributionButton})
        GuildUtils::BindButton(*button, nullptr);
    // Closed unsubscribes as well; this covers a popup destroyed while still open.
    EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildMissionPopup::OnGuildLeft);
}

void GuildMissionPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildMissionPopup::OnGuildLeft);
    if (_questPanel) _questPanel->Activate();
}

void GuildMissionPopup::OnShowWhileOpen(const UIParams& params) {
    UIBase::OnShowWhileOpen(params);
    // Showing the popup again while it is open skips Opened, so the panel is activated from here.
    if (_questPanel) _questPanel->Activate();
}

void GuildMissionPopup::Closed(const UIParams& params) {
    EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildMissionPopup::OnGuildLeft);
    if (_questPanel) _questPanel->Deactivate();
    UIBase::Closed(params);
}

void GuildMissionPopup::OnCloseClicked() {
    if (_uiManager) _uiManager->Hide<GuildMissionPopup>();
}

void GuildMissionPopup::OnGuildLeft(const GuildLeftMessage&) { OnCloseClicked(); }

void GuildMissionPopup::OnContributionClicked() { OpenContributionPopupAsync().Forget(); }

engine::Task<> GuildMissionPopup::OpenContributionPopupAsync() {
    // A local reference is held because the popup may be gone when the reply arrives; nothing
    // after the wait uses a member.
    engine::Ref<UIManager> ui = _uiManager;
    auto guild = Managers::Find<GuildManager>();
    if (!ui || !guild) co_return;
    // Donation data that is still fresh opens the popup with no request and no loading display.
    if (guild->IsDailyDonationFresh()) {
        ui->Show<GuildContributionPopup>();
        co_return;
    }
    const auto reply = co_await GuildUtils::WithLoadingPopup(guild->GetDailyDonationAsync(false));
    // A missing reply and one marked as an error both end in a toast, and the donation popup stays
    // shut.
    if (!reply || reply->hasError) {
        GuildUtils::ShowErrorToast(reply);
        co_return;
    }
    if (ui) ui->Show<GuildContributionPopup>();
}

}  // namespace cb
