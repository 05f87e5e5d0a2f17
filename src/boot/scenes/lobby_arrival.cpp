// Every entry to the lobby (after the title, a battle, a change of language): the arrival steps,
// the reopening of the mode screen the player came back from, and the popup sequence that queues
// the lobby's offers and notices one after the other.
#include "boot/scenes/scene_manager.h"

#include <utility>

#include "boot/scenes/scene_names.h"
#include "boot/screens/loading_ui.h"
#include "boot/screens/notice_detail_popup_ui.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "events/return_event/return_event_manager.h"
#include "events/showcase/event_showcase_provider.h"
#include "lobby/lobby_ui_manager.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/patrol/screens/patrol_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/ark/ark_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "server/services/mail_records.h"
#include "services/review/store_review_manager.h"
#include "tutorial/screens/tutorial_blocker_ui.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// The unit upgrade's block waits for a player above this level.
constexpr int32_t kUnitTutorialLevelAbove = 2;

engine::DateTime AlertClockNow() {
    try {
        return ServerTimeManager::GetSafeServerTime();
    } catch (const std::logic_error&) {
        return engine::DateTime::SystemUtcNow();
    }
}

// The dungeon list, then the screen of the dungeon the player came back from.
void ReopenDungeonScreens(int32_t dungeonStageId, int32_t raceTowerRace) {
    ScreenRegistry::ShowIfBuilt("DungeonSelectUI");
    if (stages::IsHordeStage(dungeonStageId)) {
        ScreenRegistry::ShowIfBuilt("HordeDungeonUI");
    } else if (stages::IsLuckyStage(dungeonStageId)) {
        ScreenRegistry::ShowIfBuilt("LobbyDungeonLuckyUI");
    } else if (stages::IsPunchKingStage(dungeonStageId)) {
        ScreenRegistry::ShowIfBuilt("PunchKingLobbyUI");
    } else if (stages::IsRaceTowerStage(dungeonStageId)) {
        if (raceTowerRace != 0)
            ScreenRegistry::ShowIfBuilt("RaceTowerLobbyUI", {raceTowerRace});
        else
            ScreenRegistry::ShowIfBuilt("RaceTowerLobbyUI");
    }
}

}  // namespace

// The lobby's first half second lies under the invisible touch blocker, so that a tap while the
// screens are still being built reaches none of them.
engine::Task<> SceneManager::ShowAndHideBlockerAsync(int32_t delayMs) {
    if (!UIManager::Find()) co_return;
    ++_arrivalBlockers;
    bool canceled = false;
    try {
        if (auto ui = UIManager::Find()) co_await ui->ShowAsync<TutorialBlockerUI>();
        co_await engine::RealDelayMs(delayMs);
    } catch (const engine::TaskCanceled&) {
        canceled = true;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lobby's arrival blocker failed: {}", error.what());
    }
    --_arrivalBlockers;
    // The last arrival's blocker goes; the game ending takes its screens with it.
    if (auto ui = UIManager::Find(); ui && !canceled && _arrivalBlockers == 0) ui->Hide<TutorialBlockerUI>();
}

void SceneManager::ResetBottomTabToLobby() {
    try {
        auto ui = UIManager::Find();
        if (!ui) return;
        if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->ResetToLobbyTab();
    } catch (const std::exception& error) {
        engine::Log::Warn("resetting the bottom tab failed: {}", error.what());
    }
}

// The first-time tutorial is about to take over the lobby.
bool SceneManager::WillTutorialStartInLobby() const {
    auto tutorial = Managers::Find<TutorialManager>();
    if (!tutorial || tutorial->IsCompleted()) return false;
    if (tutorial->IsBlockCompleted(1) && !tutorial->IsBlockCompleted(2)) return true;
    if (tutorial->IsBlockCompleted(2) && !tutorial->IsBlockCompleted(3)) {
        auto player = Managers::Find<PlayerDataManager>();
        return player && player->CurrentLevel > kUnitTutorialLevelAbove;
    }
    if (tutorial->IsBlockCompleted(3) && !tutorial->IsBlockCompleted(4) &&
        tutorial->GetCurrentStep() == ETutorialStep::PatrolGuide) {
        return ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Patrol);
    }
    return false;
}

// Rewards piled up while the player was away: the patrol screen queues itself.
void SceneManager::CheckAndShowPatrolUIIfFull() {
    try {
        auto patrol = Managers::Find<PatrolManager>();
        auto ui = UIManager::Find();
        if (!ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Patrol) || !patrol || !ui) return;
        if (ui->IsOpened<PatrolUI>()) return;
        for (const auto& [currency, amount] : patrol->CalculateAccumulatedRewards())
            if (amount > 0) {
                ui->ShowQueued<PatrolUI>();
                return;
            }
    } catch (const std::exception& error) {
        engine::Log::Warn("checking the patrol's rewards failed: {}", error.what());
    }
}

engine::Task<> SceneManager::CheckUnreadMailAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    try {
        ServerReply<HasUnreadMailResponse> reply = co_await server->HasUnreadMailAsync();
        if (reply && !reply->hasError && reply->data && reply->data->hasUnreadMail)
            EventManager::Dispatch(GameEventType::UnreadMailAvailable);
    } catch (const std::exception& error) {
        engine::Log::Warn("asking for unread mail failed: {}", error.what());
    }
}

engine::Task<> SceneManager::CheckAndOpenLastPlayedStageUIAsync() {
    if (!UIManager::Find()) co_return;
    try {
        co_await engine::NextFrame();
        // The mode lobbies that reopen here are their modes' screens; the ids are consumed so
        // that the next entry starts plain.
        if (LastPlayedGuildRaidStageID != 0) {
            LastPlayedGuildRaidStageID = 0;
            ScreenRegistry::ShowIfBuilt("GuildLobbyUI");
            ScreenRegistry::ShowIfBuilt("GuildRaidLobbyUI");
            if (auto* tabs = UIManager::Find()->IsOpened<BottomTabHUD>())
                tabs->SetBottomTab(EBottomTabType::Guild);
        } else if (LastPlayedArkStageID != 0) {
            LastPlayedArkStageID = 0;
            ScreenRegistry::ShowIfBuilt("ArkLobbyUI");
            // The id is 0 again, so the end of the lobby's load hides the loading screen.
            co_return;
        } else if (LastPlayedDungeonStageID != 0) {
            const int32_t dungeon = std::exchange(LastPlayedDungeonStageID, 0);
            const int32_t race = std::exchange(LastPlayedRaceTowerRaceType, 0);
            ReopenDungeonScreens(dungeon, race);
        } else {
            co_return;
        }
        if (_enableLoadingUI) {
            co_await engine::RealDelayMs(kReopenedScreenSettleMs);
            HideLoadingUI();
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("reopening the last mode screen failed: {}", error.what());
        if (_enableLoadingUI) HideLoadingUI();
    }
}

engine::Task<> SceneManager::ShowLobbyPopupsAsync() {
    ++_lobbyPopupSequences;
    try {
        co_await RunLobbyPopupsAsync();
    } catch (...) {
        --_lobbyPopupSequences;
        throw;
    }
    --_lobbyPopupSequences;
}

engine::Task<> SceneManager::RunLobbyPopupsAsync() {
    try {
        const bool willOpenDungeonUI = stages::IsDungeonStage(LastPlayedDungeonStageID);
        co_await engine::RealDelayMs(kPopupSequenceDelayMs);
        co_await WaitForNewbiePackagePopupClosedAsync();
        // The popups belong to the lobby: once the player has left it (a battle started at once, or
        // while the sequence waited), the rest would open over the battle. What was not shown is
        // looked at again at the next lobby entry.
        if (!LobbyStands()) co_return;
        co_await CheckInduceReviewPopup();
        co_await ShowLevelUpRewardsIfAnyAsync();
        co_await WaitForLevelUpPopupClosedAsync();
        if (!LobbyStands()) co_return;
        ShowInitialPopupsIfFirstLoaded();
        co_await ShowBMPopupsAfterLevelUpAsync(willOpenDungeonUI);
        if (!LobbyStands()) co_return;
        ShowReturnEventAttendancePopupIfEligible(willOpenDungeonUI);
        if (!willOpenDungeonUI) ShowEventShowcaseIfNeeded();
        co_await FetchAndShowAlertsAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("the lobby popup sequence stopped: {}", error.what());
    }
}

void SceneManager::ShowReturnEventAttendancePopupIfEligible(bool willOpenDungeonUI) {
    if (WillTutorialStartInLobby() || willOpenDungeonUI) return;
    auto returning = Managers::Find<ReturnEventManager>();
    auto ui = UIManager::Find();
    if (!returning || !ui || !returning->TryConsumeDailyAttendancePopup()) return;
    if (const ScreenRegistry::Entry* screen = ScreenRegistry::FindByName("ReturnEventAttendanceUI"))
        ui->ShowQueued(screen->type);
}

// Each running event introduces its season once; the popup marks it seen.
void SceneManager::ShowEventShowcaseIfNeeded() {
    auto ui = UIManager::Find();
    Managers* root = Managers::Instance();
    const ScreenRegistry::Entry* screen = ScreenRegistry::FindByName("EventShowcasePopup");
    if (!ui || !root || !screen) return;
    for (IEventShowcaseProvider* provider : root->GetManagers<IEventShowcaseProvider>()) {
        try {
            if (provider->IsShowcaseOffered() && !provider->HasSeenShowcaseForCurrentSeason())
                ui->ShowQueued(screen->type, {provider->ShowcaseRouteType()});
        } catch (const std::exception& error) {
            engine::Log::Warn("an event showcase did not open: {}", error.what());
        }
    }
}

// The newbie package screen belongs to the packages feature.
engine::Task<> SceneManager::WaitForNewbiePackagePopupClosedAsync() { co_return; }

bool SceneManager::LobbyStands() const {
    auto ui = UIManager::Find();
    return ui && CurrentSceneName == scenes::kLobby && !IsLoading && !ui->IsOpened<LoadingUI>();
}

engine::Task<> SceneManager::WaitForLevelUpPopupClosedAsync() {
    while (IsShowingLevelUpPopup) co_await engine::RealDelayMs(kPopupPollMs);
}

engine::Task<> SceneManager::CheckInduceReviewPopup() {
    if (ArkManager::IsArkStageID(LastPlayedArkStageID) || stages::IsDungeonStage(LastPlayedDungeonStageID))
        co_return;
    auto review = Managers::Find<StoreReviewManager>();
    if (!review || !UIManager::Find()) co_return;
    try {
        if (review->ReadyToOpen()) co_await review->OpenReviewPopup();
    } catch (const std::exception& error) {
        engine::Log::Warn("the review prompt failed: {}", error.what());
        IsShowingLevelUpPopup = false;
    }
}

void SceneManager::ShowInitialPopupsIfFirstLoaded() {
    if (_hasShownInitialPopupsOnce) return;
    auto lobby = Managers::Find<LobbyUIManager>();
    if (!lobby || !lobby->ShowInitialPopups()) return;
    IsFirstLoadedLobby = false;
    _hasShownInitialPopupsOnce = true;
}

engine::Task<> SceneManager::FetchAndShowAlertsAsync() {
    const engine::DateTime now = AlertClockNow();
    if (_hasCheckedAlertOnLogin &&
        now - _lastAlertFetchTime < engine::TimeSpan::FromMinutes(ALERT_CACHE_MINUTES))
        co_return;
    // Stamped before the request, so a failed request also waits its ten minutes.
    _lastAlertFetchTime = now;
    _hasCheckedAlertOnLogin = true;
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    ServerReply<AlertListResponse> reply = co_await server->GetAlertListAsync();
    auto ui = UIManager::Find();
    if (!reply || reply->hasError || !reply->data || !ui) co_return;
    // Alerts that come back after the player has left the lobby are asked for again at the next
    // lobby entry instead of opening over the battle.
    if (!LobbyStands()) {
        if (!reply->data->alerts.empty()) _hasCheckedAlertOnLogin = false;
        co_return;
    }
    for (NoticeData& alert : reply->data->alerts)
        ui->ShowQueued<NoticeDetailPopupUI>({std::make_shared<NoticeData>(std::move(alert)), true});
}

}  // namespace cb
