// What the result screen tells the game server (a cleared stage as a clear record, a horde run as a
// score), the guild quest refresh after a battle, and the race tower's way on to the next floor,
// by button or after a five-second countdown.
#include <cmath>

#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/screens/game_result_ui.h"
#include "battle/screens/screen_links.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/tasks/waits.h"
#include "engine/ui/ui_text.h"
#include "engine/values/numeric.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "server/services/stage_records.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr int kSecondMs = 1000;

// The fields that both reports carry.
struct ReportProfile {
    int32_t border = 0, icon = 0, weapon = 0, body = 0, atk = 0, passType = 0;
};

// Without a player or membership manager the fields it would fill stay 0, and the report still
// goes out.
ReportProfile ReadProfile() {
    ReportProfile profile;
    if (auto player = Managers::Find<PlayerDataManager>()) {
        profile.border = player->EquippedFrameIndex;
        profile.icon = player->EquippedIconIndex;
    }
    profile.weapon = ScreenLinks::EquippedWeaponSkinID();
    profile.body = ScreenLinks::EquippedHeroSkinID();
    profile.atk = engine::RoundToInt<int32_t>(ScreenLinks::BaseAttackPower());
    if (auto membership = Managers::Find<MembershipManager>())
        profile.passType = membership->GetAppliedPassType();
    return profile;
}

// The reports outlive the screen: each copies what it sends before its first wait.
engine::Task<> SendNormalStageResultAsync(StageClearData data) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    // The caller does not wait for this task, so nobody else could handle a failed send. It ends
    // here, without a retry.
    try {
        co_await server->SendStageClearDataAsync(std::move(data));
    } catch (const std::exception&) {
    }
}

engine::Task<> SendInfinityStageResultAsync(InfinityStageResultData data) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    try {
        auto reply = co_await server->SendInfinityStageResultAsync(std::move(data));
        // The week counts as played only after a reply without an error. An empty reply or an
        // exception leaves it unmarked.
        if (reply && !reply->hasError) BattleModes::Of(GameModeType::Horde).MarkPlayedThisWeek();
    } catch (const std::exception&) {
    }
}

}  // namespace

void GameResultUI::SendClearDataToServerAsync() {
    // The horde score further down is read through a lookup that is not tested again, so the
    // statistics manager has to be checked here.
    if (!Managers::Find<ServerManager>() || !Managers::Find<GameStatisticsManager>() || !_resultData) return;
    const GameResultData& result = *_resultData;
    const ReportProfile profile = ReadProfile();
    if (!IsHordeStage(result.StageID)) {
        if (!ScreenLinks::HasCardService()) return;
        StageClearData data;
        data.profile_border = profile.border;
        data.profile_icon = profile.icon;
        data.stage_id = result.StageID;
        data.equip_weapon = profile.weapon;
        data.equip_body = profile.body;
        data.atk = profile.atk;
        data.applied_pass_type = profile.passType;
        data.user_level = 0;
        for (const auto& [unit, stats] : result.UnitStats) {
            const int32_t chosen = ScreenLinks::GetUnitSelectionCount(unit);
            // Units that were never chosen are left out: counts of 3, 0 and 1 send two entries.
            if (chosen > 0) data.units_info.push_back({static_cast<int32_t>(unit), chosen});
        }
        SendNormalStageResultAsync(std::move(data)).Forget();
        return;
    }
    // A horde stage that is not playable today sends no score.
    if (!BattleModes::Of(GameModeType::Horde).IsStagePlayableToday(result.StageID)) return;
    InfinityStageResultData data;
    data.profile_border = profile.border;
    data.profile_icon = profile.icon;
    data.applied_pass_type = profile.passType;
    data.equip_weapon = profile.weapon;
    data.equip_body = profile.body;
    data.atk = profile.atk;
    data.score = Managers::Find<GameStatisticsManager>()->CalculateHordeDungeonScore();
    SendInfinityStageResultAsync(data).Forget();
}

void GameResultUI::SyncGuildQuestAfterBattle() {
    BattleModes::Of(GameModeType::GuildRaid).RefreshQuestStatus();
}

// ---------------------------------------------------------------- the race tower

void GameResultUI::OnRaceTowerNextStageButtonClicked() { RaceTowerGoNextStage(); }

void GameResultUI::RaceTowerGoNextStage() {
    // Ends a running countdown first, so that a click during it does not lead to a second move
    // when the time runs out.
    CancelRaceTowerAutoCountdown();
    BattleMode& tower = BattleModes::Of(GameModeType::RaceTower);
    if (tower.IsPresent() && _resultData) {
        // With no floor above 0 to go to, or without a result or the tower mode, control falls
        // through to the continue button's path.
        const int32_t next = tower.NextStageId(_resultData->StageID);
        if (next > 0) {
            const int32_t race = static_cast<int32_t>(tower.SelectedRaceType());
            // From the hiding on, only locals and the tower are used, none of this screen's
            // members. The floor and the race are therefore read beforehand and must stay so.
            if (auto ui = UIManager::Find()) ui->Hide<GameResultUI>();
            if (auto* root = Managers::Instance()) root->ForceCleanupGameplayManagers();
            tower.RequestEnterStage(next, race);
            return;
        }
    }
    OnContinueButtonClicked();
}

void GameResultUI::HandleRaceTowerAutoResult() {
    if (_gameModeType != GameModeType::RaceTower) return;
    BattleMode& tower = BattleModes::Of(GameModeType::RaceTower);
    if (!tower.IsPresent()) return;
    const int32_t race = static_cast<int32_t>(tower.SelectedRaceType());
    if (_isCleared && tower.IsAutoSelectEnabled()) {
        // Going on needs an open challenge, and either a reward to claim or a no-reward warning
        // dismissed for today. With no reward and the warning still standing, goNext is false: the
        // countdown runs all the same, but ends as a press of the continue button.
        const bool goNext = tower.CanChallenge(race) &&
                            (tower.CanClaimReward(race) || tower.IsNoRewardWarnDismissedToday(race));
        StartRaceTowerAutoCountdownAsync(goNext).Forget();
    } else if (!_isCleared && tower.IsFastAutoProgress()) {
        // A lost floor ends the fast run and starts no countdown, so the player chooses what comes
        // next.
        tower.ExitFastAutoProgress();
    }
}

engine::Task<> GameResultUI::StartRaceTowerAutoCountdownAsync(bool goNext) {
    BattleMode& tower = BattleModes::Of(GameModeType::RaceTower);
    if (!tower.IsPresent()) co_return;
    // A fast run shows no countdown: it moves on one frame later, outside the caller's own call.
    if (tower.IsFastAutoProgress()) {
        co_await engine::NextFrame();
        if (goNext)
            RaceTowerGoNextStage();
        else
            OnContinueButtonClicked();
        co_return;
    }
    // Stops an earlier countdown and puts its title back before a new source is made, so that two
    // loops never write to the same title.
    CancelRaceTowerAutoCountdown();
    _raceTowerAutoCts.Get().emplace();
    // The loop keeps its own token because CancelRaceTowerAutoCountdown resets the member that
    // holds the source.
    const engine::CancelToken token = _raceTowerAutoCts.Get()->Token();
    if (!_raceTowerOriginalTitle && _resultTitleText) _raceTowerOriginalTitle = _resultTitleText->text;
    const char* caption = goNext ? KEY_RT_COUNTDOWN_NEXT : KEY_RT_COUNTDOWN_LOBBY;
    const int seconds = static_cast<int>(kAutoSelectSeconds);
    try {
        // With five seconds the title shows 5, 4, 3, 2, 1, and the move comes one second after the
        // 1 appears.
        for (int left = seconds; left >= 1; --left) {
            if (_resultTitleText)
                _resultTitleText->SetText(LocalizationManager::GetLocalizedTextFormat(caption, left));
            co_await engine::RealDelayMs(kSecondMs, token);
        }
    } catch (const engine::TaskCanceled&) {
        // A cancelled countdown must not move on. CancelRaceTowerAutoCountdown restores the title
        // itself, so nothing is left to do here.
        co_return;
    }
    if (goNext)
        RaceTowerGoNextStage();
    else
        OnContinueButtonClicked();
}

void GameResultUI::CancelRaceTowerAutoCountdown() {
    if (_raceTowerAutoCts.Get()) {
        // Cancelled before it is dropped, so that the waiting loop ends through its token. With no
        // countdown running, this part is skipped.
        _raceTowerAutoCts.Get()->Cancel();
        _raceTowerAutoCts.Get().reset();
    }
    // The saved title stays saved, so that a later countdown does not save its own caption.
    if (_raceTowerOriginalTitle && _resultTitleText) _resultTitleText->SetText(*_raceTowerOriginalTitle);
}

}  // namespace cb
