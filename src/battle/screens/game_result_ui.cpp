/*
 * Takes a finished battle from its result record to a filled and revealed screen, and then out to
 * the lobby. Opened stops time, stores the record, settles the mode and the outcome, and starts
 * ShowSequenceAsync without waiting for it. That sequence waits for the network, has the rewards
 * granted where this screen pays them, reads a horde score once, and then fills texts, buttons and
 * lists before the reveal starts. The steps share _resultData, _gameModeType and _isCleared, so
 * these must be set before the sequence begins. Closed ends the animations and gives the battle's
 * time scale back.
 */
#include "battle/screens/game_result_ui.h"

#include <cmath>

#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/mode/battle_modes.h"
#include "battle/screens/elite_start_notification_ui.h"
#include "battle/screens/game_ui.h"
#include "battle/screens/level_ui.h"
#include "battle/screens/screen_links.h"
#include "battle/screens/screen_text.h"
#include "battle/units/screens/marine_guide_ui.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "player/profile/player_data_manager.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/boss_notification_ui.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(GameResultUI, "_resultPanel", "_backgroundCanvasGroup", "_resultTitleText", "_stageNameText",
                "_baseHealthText", "_resultPanelCanvasGroup", "_successOverlay", "_failureOverlay",
                "_itemScrollContent", "_unitStatsScrollContent", "_continueButton", "_doubleRewardButton",
                "_doubleRewardButtonText", "_raceTowerNextStageButton", "_vipBanner", "_vipBannerButton");

namespace {

constexpr engine::Color kCyan{0, 1, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kYellow{1, 0.921569f, 0.0156863f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
// Health is a percentage here, so 100 is an untouched bunker.
constexpr float kFullHealth = 100;
// The bound itself is not yellow: 50 shows red, 50.5 yellow, and 100 or more green.
constexpr float kYellowAbove = 50;
constexpr int32_t kVipBannerTutorialBlock = 2;

}  // namespace

// ---------------------------------------------------------------- rules

bool GameResultUI::IsHordeStage(int32_t stageId) { return GameStatisticsManager::IsHordeDungeon(stageId); }

// True makes ShowSequenceAsync skip both ApplyStageRewards and SendClearDataToServerAsync. A new
// mode that pays out in its own flow has to be added here, or its stage rewards would be granted
// on this screen as well.
bool GameResultUI::SettlesOwnRewards(GameModeType mode) {
    return mode == GameModeType::PunchKing || mode == GameModeType::RaceTower ||
           mode == GameModeType::GuildRaid;
}

// Without a scene manager the field keeps the mode it already had, which is Standard on a new
// screen.
GameModeType GameResultUI::ReadMode() const {
    auto scenes = Managers::Find<SceneManager>();
    return scenes ? scenes->CurrentGameMode : _gameModeType;
}

// ---------------------------------------------------------------- creation and opening

void GameResultUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = true;
    _rewardedAdManager = Managers::Find<RewardedAdManager>();
    _gameModeType = ReadMode();
    if (_continueButton) _continueButton->OnClick(this, &GameResultUI::OnContinueButtonClicked);
    if (_doubleRewardButton) _doubleRewardButton->OnClick(this, &GameResultUI::OnDoubleRewardButtonClicked);
    if (_raceTowerNextStageButton) {
        _raceTowerNextStageButton->OnClick(this, &GameResultUI::OnRaceTowerNextStageButtonClicked);
        // Hidden until PrepareButtons knows whether there is a next floor to go to.
        _raceTowerNextStageButton->GetNode()->SetActive(false);
    }
    if (_gameModeType == GameModeType::Lucky && _doubleRewardButton)
        _doubleRewardButton->GetNode()->SetActive(false);
    // Panel, background and overlays start out of sight, because ShowSequenceAsync may wait a long
    // time for the network and the rewards before there is anything to show.
    if (_resultPanel) _resultPanel->SetActive(false);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_successOverlay) _successOverlay->SetActive(false);
    if (_failureOverlay) _failureOverlay->SetActive(false);
    _hasUsedDoubleReward = _isProcessingDoubleReward = false;
    _specialBoxPayload = {};
}

// The HUD goes, and with it the level bar and the field's notices: the boss banner and the elite
// notice wait on game time, which has just stopped, and the drag hint has nothing left to teach.
void GameResultUI::HideBattleOverlays() {
    engine::Ref<UIManager> ui = UIManager::Find();
    if (!ui) return;
    // Each screen is hidden only if it is open; which of them are up depends on how the battle
    // ended.
    if (ui->IsOpened<GameUI>()) ui->Hide<GameUI>();
    if (ui->IsOpened<LevelUI>()) ui->Hide<LevelUI>();
    if (ui->IsOpened<BossNotificationUI>()) ui->Hide<BossNotificationUI>();
    if (ui->IsOpened<EliteStartNotificationUI>()) ui->Hide<EliteStartNotificationUI>();
    if (ui->IsOpened<MarineGuideUI>()) ui->Hide<MarineGuideUI>();
}

void GameResultUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The card pick restores the battle's speed as it closes, so it goes first and time stops after.
    try {
        // A failure while the card pick closes is swallowed, so that time still stops and the
        // result still opens.
        ScreenLinks::HideCardSelection();
    } catch (const std::exception&) {
    }
    // From here until Closed game time stands still, so sounds and animations on this screen have
    // to run on unscaled time.
    engine::Time::SetScale(0);
    HideBattleOverlays();

    // The sender passes either a shared record, which is then held jointly with it, or a plain
    // one, which is copied. With neither, _resultData stays as it was, and while it is null the
    // sequence below does not start.
    if (const auto* shared = params.Get<std::shared_ptr<GameResultData>>(0); shared && *shared)
        _resultData = *shared;
    else if (const auto* record = params.Get<GameResultData>(0))
        _resultData = std::make_shared<GameResultData>(*record);
    // Opened can run again on the same object; the flag keeps a second call from granting the
    // rewards and storing the horde score twice.
    if (_resultData && !_shownOnce) {
        _shownOnce = true;
        _isCleared = _resultData->IsCleared;
        // The record's own raid flag wins over the mode the scene manager reports.
        _gameModeType = _resultData->IsGuildRaid ? GameModeType::GuildRaid : ReadMode();
        // The stored record is read before the sequence starts, so the run is compared with the
        // record as it stood on opening. Only a strictly better health counts: against a stored
        // 80, a clear with 85 is a new record and one with 80 is not. A stage without a stored
        // record gives no new record either.
        _isNewRecord = false;
        if (_isCleared)
            if (auto player = Managers::Find<PlayerDataManager>())
                if (const auto* record = player->GetStageClearRecord(_resultData->StageID))
                    _isNewRecord = _resultData->BaseHealthPercentage > record->baseHealthPercentage;
        // Not awaited, so the quest sync and the sound below do not wait for the network or the
        // rewards.
        ShowSequenceAsync().Forget();
        SyncGuildQuestAfterBattle();
        AudioUtils::PlaySFXUnscaled(_isCleared ? "VictoryResult" : "DefeatResult", 1, 1).Forget();
    }
    ScreenLinks::ResetProjectileTracking();
}

engine::Task<> GameResultUI::ShowSequenceAsync() {
    // Both variables live outside the try block because the handler needs them: whether the
    // display was already attempted, and the score to show if it was not.
    bool shown = false;
    std::optional<int32_t> hordeScore;
    try {
        // The wait applies only when a server manager exists; otherwise the sequence goes straight
        // on to the rewards.
        if (Managers::Find<ServerManager>() && !NetworkPrompts::HasConnectedNetwork())
            co_await NetworkPrompts::InfinityWaitNetworkConnectFlow();
        if (!SettlesOwnRewards(_gameModeType)) co_await ApplyStageRewards();
        // The screen may have been destroyed during either wait above; its texts and lists must
        // not be touched then.
        if (IsDestroyPending()) co_return;
        // The score of a horde run is read once, before anything is stored: a second read after
        // UpdateStageScore would compare the score with itself.
        if (IsHordeStage(_resultData->StageID) && _gameModeType != GameModeType::PunchKing &&
            _gameModeType != GameModeType::GuildRaid)
            if (auto statistics = Managers::Find<GameStatisticsManager>())
                hordeScore = statistics->CalculateHordeDungeonScore();
        // Marked before it runs: a failure inside the display must not store the horde score or
        // build the lists a second time either.
        shown = true;
        ShowResultAndReveal(hordeScore);
        // A horde run is reported even when lost, since it ends with a score. Other stages are
        // reported only when cleared, so a lost ordinary stage sends nothing from here.
        if (!SettlesOwnRewards(_gameModeType) && (IsHordeStage(_resultData->StageID) || _isCleared))
            SendClearDataToServerAsync();
        HandleRaceTowerAutoResult();
    } catch (const engine::MissingObject&) {
        // Passed on instead of handled, so the fallback display below does not run for this
        // failure.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the result screen's sequence stopped: {}", error.what());
        // The result is shown however the steps before it ended, and only once.
        if (!shown && !IsDestroyPending()) ShowResultAndReveal(hordeScore);
    }
}

void GameResultUI::ShowResultAndReveal(std::optional<int32_t> hordeScore) {
    // The reveal comes last because it brings in the texts, buttons and cells that the four calls
    // before it prepare.
    ShowResultTexts(hordeScore);
    PrepareButtons(hordeScore);
    BuildRewardList();
    BuildDamageList();
    StartReveal();
}

// ---------------------------------------------------------------- texts and buttons

void GameResultUI::ShowResultTexts(std::optional<int32_t> hordeScore) {
    // Computed even when there is no title text to fill, because ResultTitle also stores the horde
    // score. Moving the call inside the check below would lose the score on a layout without a
    // title.
    const std::string title = ResultTitle(hordeScore);
    if (_resultTitleText) _resultTitleText->SetText(title);
    ShowResultStageName();
    if (_baseHealthText) ShowResultLine(hordeScore);
    ShowDefeatHint(hordeScore);
}

// The title: a record, a clear, a failure, or the mode's own. A horde score is stored here, once
// it is known whether it is the stage's best.
std::string GameResultUI::ResultTitle(std::optional<int32_t> hordeScore) {
    const GameResultData& result = *_resultData;
    if (_gameModeType == GameModeType::PunchKing)
        return result.IsPunchKingDailyBest || result.IsPunchKingWeeklyBest
                   ? ScreenText::TableText("new_record")
                   : LocalizationManager::GetLocalizedText("punchking_result_gameover");
    if (_gameModeType == GameModeType::GuildRaid)
        return LocalizationManager::GetLocalizedText("guild_raid_result_title");
    // Every horde run ends with a score, a lost one too: it is stored whatever the title says.
    bool hordeBest = false;
    // The check has to come before the update, or the run would be measured against its own score.
    // The outcome still decides the title: a lost run with the best score is stored, yet reads
    // "challenge_failed".
    if (hordeScore) {
        BattleMode& horde = BattleModes::Of(GameModeType::Horde);
        hordeBest = horde.CheckIfNewScoreRecord(result.StageID, *hordeScore);
        horde.UpdateStageScore(result.StageID, *hordeScore);
    }
    if (!_isCleared) return ScreenText::TableText("challenge_failed");
    if (hordeScore) return ScreenText::TableText(hordeBest ? "new_record" : "challenge_complete");
    return ScreenText::TableText(_isNewRecord ? "new_record" : "challenge_complete");
}

void GameResultUI::ShowResultStageName() {
    if (!_stageNameText) return;
    const GameResultData& result = *_resultData;
    // The tower names its floors itself, and a floor without a name leaves the text empty. For the
    // other modes StageName is a localization key, not the text to display.
    if (_gameModeType == GameModeType::RaceTower) {
        _stageNameText->SetText(
            BattleModes::Of(GameModeType::RaceTower).StageDisplayName(result.StageID).value_or(""));
    } else {
        _stageNameText->SetText(LocalizationManager::GetLocalizedText(result.StageName));
    }
}

// The line under the title: the damage of the punch king and the guild raid, a horde score, or
// the bunker's health left (a perfect clear in green).
void GameResultUI::ShowResultLine(std::optional<int32_t> hordeScore) {
    const GameResultData& result = *_resultData;
    // An empty visible leaves the node as active or inactive as it was; the horde score relies on
    // that.
    auto show = [this](std::string text, engine::Color color, std::optional<bool> visible) {
        _baseHealthText->SetText(std::move(text));
        _baseHealthText->color = color;
        if (visible) _baseHealthText->GetNode()->SetActive(*visible);
    };
    if (_gameModeType == GameModeType::PunchKing) {
        std::string text = engine::Compose("{0:N0}", result.PunchKingTotalDamage);
        if (result.IsPunchKingDailyBest || result.IsPunchKingWeeklyBest)
            text += " - " + LocalizationManager::GetLocalizedText("PUNCHKING_NEW_RECORD");
        show(text, kCyan, true);
    } else if (_gameModeType == GameModeType::GuildRaid) {
        show(engine::Compose("{0:N0}", result.GuildRaidTotalDamage), kCyan, true);
    } else if (hordeScore) {
        show(LocalizationManager::GetLocalizedTextFormat("score_format", *hordeScore), kCyan, std::nullopt);
    } else {
        const float health = result.BaseHealthPercentage;
        const bool full = health >= kFullHealth;
        // Cut toward zero, as the stage list's clears read: the entry's whole-number format would
        // round 99.7 up to "100%" beside a clear that is not perfect.
        std::string text =
            full ? LocalizationManager::GetLocalizedText("perfect_clear")
                 : LocalizationManager::GetLocalizedTextFormat("remaining_health", std::trunc(health));
        const engine::Color color = full ? kGreen : health > kYellowAbove ? kYellow : kRed;
        // A battle can be lost with the bunker at full health, for example by giving up early. The
        // words "perfect clear" must not stand under a defeat, so the text is emptied, and the
        // whole line is hidden for a stage that was not cleared.
        if (!_isCleared && full) text.clear();
        show(text, color, _isCleared);
    }
}

void GameResultUI::PrepareButtons(std::optional<int32_t> hordeScore) {
    const GameResultData& result = *_resultData;
    // A horde run is recognised by its score. The first tutorial stage makes no offer either,
    // whatever its outcome.
    const bool offersDouble = _gameModeType != GameModeType::GuildRaid &&
                              _gameModeType != GameModeType::PunchKing && !hordeScore &&
                              result.StageID != TUTORIAL_FIRST_STAGE_ID;
    if (_doubleRewardButton) {
        if (offersDouble)
            UpdateDoubleRewardButton();
        else
            _doubleRewardButton->GetNode()->SetActive(false);
    }
    if (!_raceTowerNextStageButton) return;
    bool showNext = false;
    if (_gameModeType == GameModeType::RaceTower) {
        // The tower settles its own rewards, so there is nothing here to double, although the test
        // above lets this mode through.
        if (_doubleRewardButton) _doubleRewardButton->GetNode()->SetActive(false);
        // Three things must hold: the floor was cleared, a next one exists, and the selected race
        // may still be challenged. A NextStageId of 0 or less means no next floor, so clearing the
        // last one leaves only the way to the lobby.
        if (BattleMode& tower = BattleModes::Of(GameModeType::RaceTower); tower.IsPresent())
            showNext = _isCleared && tower.NextStageId(result.StageID) > 0 &&
                       tower.CanChallenge(static_cast<int32_t>(tower.SelectedRaceType()));
    }
    _raceTowerNextStageButton->GetNode()->SetActive(showNext);
}

void GameResultUI::SetupVipBanner() {
    auto membership = Managers::Find<MembershipManager>();
    // A missing membership manager counts as no ad removal, so the banner can still appear. The
    // answer is kept in the field for the rest of the screen.
    _hasAdRemoval = membership && membership->HasAdRemoval();
    const bool show = !_hasAdRemoval && ScreenLinks::IsTutorialBlockCompleted(kVipBannerTutorialBlock) &&
                      _gameModeType != GameModeType::GuildRaid;
    if (_vipBanner) _vipBanner->SetActive(show);
    if (_vipBannerButton) {
        // Cleared first, so that a repeated setup does not open the membership screen twice on one
        // press.
        _vipBannerButton->onClick.Clear();
        _vipBannerButton->OnClick(this, &GameResultUI::OpenMembershipUI);
    }
}

void GameResultUI::OpenMembershipUI() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1);
    ScreenRegistry::ShowByName("MembershipUI");
}

// ---------------------------------------------------------------- leaving

void GameResultUI::OnContinueButtonClicked() {
    // Stopped first, so that the countdown cannot choose its own way out while the player is
    // already leaving.
    CancelRaceTowerAutoCountdown();
    // Leaving by hand also ends the tower's fast progress, which would otherwise still be on after
    // the return to the lobby.
    if (_gameModeType == GameModeType::RaceTower)
        if (BattleMode& tower = BattleModes::Of(GameModeType::RaceTower); tower.IsFastAutoProgress())
            tower.ExitFastAutoProgress();
    // The screen is set to be destroyed when hidden, so its members are read before this point;
    // the steps after it go through the managers alone. Hiding comes before the cleanup so that
    // the screen closes while the battle's managers still exist.
    if (auto ui = UIManager::Find()) ui->Hide<GameResultUI>();
    if (auto* root = Managers::Instance()) root->ForceCleanupGameplayManagers();
    if (auto scenes = Managers::Find<SceneManager>()) scenes->LoadLobbySceneAsync().Forget();
}

void GameResultUI::ShowItemDetailPopup(ECurrencyType type, int amount) {
    if (auto ui = UIManager::Find()) ui->Show<ItemDetailPopupUI>(UIParams{type, amount});
}

void GameResultUI::ShowEquipmentDetailPopup(std::shared_ptr<Equipment> equipment) {
    if (UIManager::Find()) ScreenRegistry::ShowByName("EquipmentResultDetailPopup", UIParams{equipment});
}

void GameResultUI::ShowChipDetailPopup(ChipInventoryItem* cell) {
    // A cell that is already gone is ignored; otherwise the popup gets the chip the cell holds at
    // the moment of the press.
    if (UIManager::Find() && cell)
        ScreenRegistry::ShowByName("ChipDescriptionPopup", UIParams{cell->GetChip()});
}

// ---------------------------------------------------------------- closing

void GameResultUI::Closed(const UIParams& params) {
    CancelRaceTowerAutoCountdown();
    if (_showSequence) _showSequence->Kill();
    _showSequence = {};
    // Stops the tweens of the whole game, not just those of this screen; OnDestroy is narrower and
    // ends only the ones tied to this object.
    engine::Tweens::KillAll();
    UnbindAndForgetCells();
    // Undoes the stop made in Opened.
    GameSpeedConstants::RestoreTimeScale();
    UIBase::Closed(params);
}

void GameResultUI::OnDestroy() {
    // Repeats the cleanup of Closed for a screen that is destroyed without being closed. After a
    // normal close it finds the sequence and the lists empty and does nothing more with them. The
    // time scale is left alone here.
    CancelRaceTowerAutoCountdown();
    if (_showSequence) _showSequence->Kill();
    _showSequence = {};
    UnbindAndForgetCells();
    engine::Tweens::Kill(this);
}

void GameResultUI::UnbindAndForgetCells() {
    // Handlers go before the references: once the lists are cleared, the cells can no longer be
    // reached from here to unbind them. Empty references are skipped, as a cell may have been
    // destroyed earlier.
    for (auto& cell : _rewardItemDisplayComponents)
        if (cell) cell->OnItemClicked.Clear();
    for (auto& cell : _rewardEquipmentInventoryItems)
        if (cell) cell->OnItemClicked.Clear();
    for (auto& cell : _rewardChipInventoryItems)
        if (cell) cell->OnChipClicked.Clear();
    _rewardItemDisplayComponents.clear();
    _rewardEquipmentInventoryItems.clear();
    _rewardChipInventoryItems.clear();
    // Refers to nodes rather than cells, so it has no handlers to unbind, but it must be emptied
    // together with the three lists.
    _rewardDisplayOrder.clear();
}

}  // namespace cb
