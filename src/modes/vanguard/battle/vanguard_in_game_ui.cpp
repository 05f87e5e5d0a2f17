// The duel HUD's own part: opening and closing, the round clock with its phases, catch-up cards
// and forced decision, the monster counters that decide a round, and the speed button.
#include "modes/vanguard/screens/vanguard_in_game_ui.h"

#include <algorithm>
#include <cmath>

#include "battle/damage/damage_text_manager.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_messages.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/screens/pause_ui.h"
#include "boot/scenes/scene_names.h"
#include "boot/screens/loading_ui.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip_effect_manager.h"
#include "modes/vanguard/battle/vanguard_card_reveal_view.h"
#include "modes/vanguard/battle/vanguard_damage_tracker.h"
#include "modes/vanguard/battle/vanguard_match_end_clash_cutscene.h"
#include "modes/vanguard/battle/vanguard_match_intro_panel.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "modes/vanguard/battle/vanguard_round_result_banner.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_module_service.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardInGameUI);

namespace {

// Indices into _gameSpeedSprites, from the slowest face to the fastest. UpdateGameSpeedFace picks
// one by the speed's value, not by its place in the step list.
constexpr int kSpeedFaces[] = {0, 1, 2, 3};

// A text missing from the layout is skipped, so callers need no check of their own.
void SetText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void VanguardInGameUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::HUD;
}

// _currentRound counts the rounds already finished, so the first round gives 0. From the third
// round on the index stays at 2: a fourth round, with _currentRound at 3, still gives 2.
int32_t VanguardInGameUI::CurrentRoundStageIndex() const { return std::clamp(_currentRound, 0, 2); }

// A win counts as a comeback if the opponent took at least one round: 2-1 is one, 2-0 is not, and
// 1-2 is no win at all.
bool VanguardInGameUI::IsComebackWin(int32_t selfScore, int32_t opponentScore) {
    return opponentScore < selfScore && opponentScore > 0;
}

bool VanguardInGameUI::CoversTheField() const {
    auto shown = [](const engine::Component* part) { return part && part->GetNode()->ActiveSelf(); };
    return shown(_introPanel.Get()) || shown(_matchEndClash.Get()) ||
           (_touchBlocker && _touchBlocker->ActiveSelf()) || (_loadingPanel && _loadingPanel->ActiveSelf());
}

std::vector<float> VanguardInGameUI::GameSpeedValues() const {
    // The triple unlock is asked first, because a player may hold both unlocks and the first match
    // decides the list. Without a membership manager the plain list applies.
    auto membership = Managers::Find<MembershipManager>();
    if (membership && membership->HasTripleSpeedUnlock())
        return {_tripleSpeedSpeedValues.begin(), _tripleSpeedSpeedValues.end()};
    if (membership && membership->HasSpeedUnlock())
        return {_speedUnlockSpeedValues.begin(), _speedUnlockSpeedValues.end()};
    return {_noMembershipSpeedValues.begin(), _noMembershipSpeedValues.end()};
}

// ---- opening and closing ----

VanguardDuelOpponent VanguardInGameUI::BuildSelfRecord() const {
    // Each source is optional. A manager or service that is absent leaves its fields at the
    // record's defaults, so the intro still gets a usable record.
    VanguardDuelOpponent self;
    if (auto player = Managers::Find<PlayerDataManager>()) {
        self.nickName = player->UserNickname;
        self.profileIcon = player->EquippedIconIndex;
        self.profileFrame = player->EquippedFrameIndex;
    }
    if (auto membership = Managers::Find<MembershipManager>())
        self.appliedPassType = membership->GetAppliedPassType();
    const VanguardManager* vanguard = _vanguardManager.Get();
    if (const VanguardRankService* rank = vanguard ? vanguard->RankService() : nullptr) {
        self.tier = static_cast<int32_t>(rank->Tier());
        self.medalCount = VanguardTierMath::GetFilledMedals(rank->Tier(), rank->CurrentPoints());
    }
    // nearbyint follows the current rounding mode, by default to nearest with halves to even: 2.5
    // becomes 2 and 3.5 becomes 4.
    if (const VanguardStatService* stats = vanguard ? vanguard->StatService() : nullptr)
        self.attack = static_cast<int32_t>(std::nearbyint(stats->AttackPower()));
    if (const VanguardSaveData* save = vanguard ? vanguard->SaveData() : nullptr)
        self.chipCount = static_cast<int32_t>(save->vanguardOwnedChips.size());
    return self;
}

engine::Task<> VanguardInGameUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    uiPosition = eUIPosition::HUD;
    _vanguardManager = Managers::Find<VanguardManager>();
    // A raw pointer that may be null. It is used up before OpenMatchAsync is awaited, with no wait
    // in between. Keep it that way, since the match could change during a suspension.
    const VanguardActiveMatch* match = _vanguardManager ? _vanguardManager->CurrentMatch() : nullptr;
    // An opponent passed by the caller takes precedence over the one in the current match. With
    // neither, a default record is shown.
    if (const auto* given = params.Get<VanguardDuelOpponent>(0))
        _opponentData = *given;
    else
        _opponentData = match ? match->opponent : VanguardDuelOpponent{};
    _selfData = BuildSelfRecord();
    _opponentChips = match ? match->opponentChips : std::vector<Chip>{};
    _isDuelMatch = match && match->mode == EVanguardMode::Duel;
    // Paired with End in Closed. It runs before the first wave starts, so the tracker is already
    // open when damage begins.
    VanguardDamageTracker::Begin();
    if (_introPanel) _introPanel->ShowAsCover(_opponentData, _selfData);
    if (_battleHud) {
        _battleHud->alpha = 1;
        // The HUD is visible but takes no touches until the intro is over. OpenMatchAsync turns
        // them on again.
        _battleHud->blocksRaycasts = false;
    }
    SetShown(_touchBlocker, false);
    SetShown(_berserk2Vfx, false);
    SetShown(_loadingPanel, false);
    BindButtons();
    SubscribeEvents();
    _selfScore = _opponentScore = _currentRound = 0;
    _roundSelfWon.clear();
    _roundBusy = false;
    // A resumed match takes up its old score. With one round won by either side, _currentRound
    // becomes 2 and OpenMatchAsync starts round 3. Negative counts are read as 0.
    if (match && match->roundProgress) {
        _selfScore = std::max(match->roundProgress->myRoundWins, 0);
        _opponentScore = std::max(match->roundProgress->oppRoundWins, 0);
        _currentRound = _selfScore + _opponentScore;
        for (bool won : match->roundProgress->progress.roundSelfWon) _roundSelfWon.push_back(won);
    }
    const int steps = static_cast<int>(GameSpeedValues().size());
    // The saved index may stem from a longer step list: a saved 3 with two steps becomes 1. The
    // inner max keeps the upper bound at 0 for an empty list, because std::clamp is undefined if
    // the upper bound is below the lower.
    _speedIndex = std::clamp(GameSpeedConstants::GetSavedSpeedIndex(), 0, std::max(steps - 1, 0));
    UpdateGameSpeedFace();
    // Draws the label and countdown of the opening phase now, because Update does nothing until
    // _battleStarted is set.
    UpdatePhase(0);
    ShowRoundScore();
    co_await OpenMatchAsync();
}

// The intro over the lifted loading screen, then the first round (or the resumed one, paused).
engine::Task<> VanguardInGameUI::OpenMatchAsync() {
    if (auto ui = UIManager::Find()) {
        // The hold is given in seconds and the delay takes milliseconds, so 1.5 waits 1500. The
        // manager is looked up again afterwards, since it may have gone during the wait.
        if (_loadingHoldSeconds > 0)
            co_await engine::RealDelayMs(static_cast<int>(_loadingHoldSeconds * 1000));
        // The intro plays once the loading screen has gone, its bar seen at the end.
        if ((ui = UIManager::Find())) co_await ui->HideAsync<LoadingUI>();
    }
    if (_introPanel) {
        co_await _introPanel->PlayAsync(_opponentData, _selfData);
        _introPanel->GetNode()->SetActive(false);
    }
    if (_battleHud) _battleHud->blocksRaycasts = true;
    const bool resuming = _currentRound > 0;
    // Remembered so that both the failed and the successful path can undo the freeze. A resumed
    // match stands still until its units are back on the field, otherwise the enemies would
    // advance against an empty one.
    const float timeScale = engine::Time::Scale();
    if (resuming) engine::Time::SetScale(0);
    bool started = false;
    try {
        started = co_await StartVanguardWaveAsync(_currentRound + 1);
    } catch (const engine::TaskCanceled&) {
        // Cancellation goes on to the awaiting code and is not taken for a failed start. Handlers
        // are tried in order, so this one must stay ahead of the general one.
        throw;
    } catch (const std::exception& error) {
        // A round that cannot start is a match that cannot be played: the player goes back.
        engine::Log::Warn("the duel's first round did not start: {}", error.what());
        started = false;
    }
    if (!started) {
        engine::Time::SetScale(timeScale);
        // The abort runs detached and this coroutine ends. _battleStarted is still false, so
        // neither the clock nor the monster counters can decide a round meanwhile.
        AbortMatchNoResultAsync().Forget();
        co_return;
    }
    if (resuming) {
        const bool placed = co_await TrySpawnResumedRoundUnitsAsync();
        engine::Time::SetScale(timeScale);
        if (!placed) {
            AbortMatchNoResultAsync().Forget();
            co_return;
        }
    }
    if (_vanguardManager) _vanguardManager->BeginBonusCardSession();
    CoverTextsWithScoreBand(true);
    ResetRoundClock();
    // Must come before the round-start cards are granted, because that coroutine shows them
    // through _cardRevealInstance.
    EnsureCardRevealInstance();
    GrantRoundStartCardsAsync().Forget();
    // Opens the gate for Update and for the decision in RefreshMonsterCounts. Set any earlier, a
    // field whose enemies have not spawned yet would count 0 and be taken for a cleared round.
    _battleStarted = true;
    if (_vanguardManager && _vanguardManager->IsAutoSelectEnabled())
        _vanguardManager->EnterFastAutoProgress();
}

// Laid out by the time the first round starts, the band is read then.
void VanguardInGameUI::CoverTextsWithScoreBand(bool covered) {
    auto texts = Managers::Find<DamageTextManager>();
    if (!texts) return;
    // Uncovering, or a layout without a band, clears the range. Otherwise the range runs from the
    // band's y to y plus its height: 800 with height 100 gives 800 to 900.
    if (!covered || !_scoreBand) return texts->SetCoveredHeights(std::nullopt);
    const engine::Rect band = _scoreBand->WorldRect();
    texts->SetCoveredHeights(DamageTextManager::Heights{band.y, band.y + band.h});
}

// Undoes what opening set up. Unbinding and unsubscribing check their own flags, so closing a
// screen that did not get through its opening does no harm there. The scores are cleared once no
// more events can arrive.
void VanguardInGameUI::Closed(const UIParams& params) {
    if (auto chips = Managers::Find<ChipEffectManager>()) chips->ClearVanguardChipContext();
    VanguardDamageTracker::End();
    CoverTextsWithScoreBand(false);
    UnsubscribeEvents();
    UnbindButtons();
    VanguardStagePlayService::ResetBerserkState();
    SetShown(_loadingPanel, false);
    _battleStarted = false;
    if (_vanguardManager) _vanguardManager->StopFastAutoProgress();
    _selfScore = _opponentScore = _currentRound = 0;
    _roundSelfWon.clear();
    _roundBusy = false;
    UIBase::Closed(params);
}

// ---- buttons and events ----

void VanguardInGameUI::BindButtons() {
    // Without this flag a second opening would connect the handlers twice, and one tap would then
    // change the speed by two steps.
    if (_buttonsBound) return;
    _buttonsBound = true;
    if (_pauseButton) _buttonHooks.push_back(_pauseButton->OnClick(this, &VanguardInGameUI::OnPauseClicked));
    if (_gameSpeedButton)
        _buttonHooks.push_back(_gameSpeedButton->OnClick(this, &VanguardInGameUI::OnGameSpeedClicked));
    if (_cardButton) _buttonHooks.push_back(_cardButton->OnClick(this, &VanguardInGameUI::OnCardClicked));
}

void VanguardInGameUI::UnbindButtons() {
    if (!_buttonsBound) return;
    _buttonsBound = false;
    for (engine::Button* button : {_pauseButton.Get(), _gameSpeedButton.Get(), _cardButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    _buttonHooks.clear();
}

// Each subscription here needs its twin in UnsubscribeEvents with the same event, payload type and
// handler. The flag keeps a repeated call from registering them twice.
void VanguardInGameUI::SubscribeEvents() {
    if (_eventsSubscribed) return;
    _eventsSubscribed = true;
    EventManager::Subscribe<VanguardRoundDecidedEventData>(GameEventType::VanguardRoundDecided, this,
                                                           &VanguardInGameUI::OnRoundDecidedEvent);
    EventManager::Subscribe<EnemyEventData>(GameEventType::EnemySpawned, this,
                                            &VanguardInGameUI::OnEnemyEvent);
    EventManager::Subscribe<EnemyEventData>(GameEventType::EnemyDied, this, &VanguardInGameUI::OnEnemyEvent);
    EventManager::Subscribe(GameEventType::VanguardOpponentMonsterChanged, this,
                            &VanguardInGameUI::OnMonsterEvent);
    EventManager::Subscribe<std::string>(GameEventType::SceneLoad, this, &VanguardInGameUI::OnSceneLoad);
    // Fills the counters at once instead of waiting for the first spawn or death. During opening
    // _battleStarted is false, so this cannot decide a round.
    RefreshMonsterCounts();
}

void VanguardInGameUI::UnsubscribeEvents() {
    if (!_eventsSubscribed) return;
    _eventsSubscribed = false;
    EventManager::Unsubscribe<VanguardRoundDecidedEventData>(GameEventType::VanguardRoundDecided, this,
                                                             &VanguardInGameUI::OnRoundDecidedEvent);
    EventManager::Unsubscribe<EnemyEventData>(GameEventType::EnemySpawned, this,
                                              &VanguardInGameUI::OnEnemyEvent);
    EventManager::Unsubscribe<EnemyEventData>(GameEventType::EnemyDied, this,
                                              &VanguardInGameUI::OnEnemyEvent);
    EventManager::Unsubscribe(GameEventType::VanguardOpponentMonsterChanged, this,
                              &VanguardInGameUI::OnMonsterEvent);
    EventManager::Unsubscribe<std::string>(GameEventType::SceneLoad, this, &VanguardInGameUI::OnSceneLoad);
}

// Empty fields, the time limit and other senders of this event all end up here. Once _roundBusy is
// set, further decisions are dropped, so a round is not settled twice. The round number passed on
// counts from 1.
void VanguardInGameUI::OnRoundDecidedEvent(const VanguardRoundDecidedEventData& data) {
    if (_roundBusy) return;
    OnRoundDecidedAsync(_currentRound + 1, data.SelfWon).Forget();
}

void VanguardInGameUI::OnEnemyEvent(const EnemyEventData&) { ScheduleMonsterCountRefresh(); }
void VanguardInGameUI::OnMonsterEvent() { ScheduleMonsterCountRefresh(); }

// Loading a scene other than the game scene hides the HUD, which in turn lets Closed release its
// subscriptions.
void VanguardInGameUI::OnSceneLoad(const std::string& sceneName) {
    if (sceneName == scenes::kGame) return;
    if (auto ui = UIManager::Find()) ui->Hide<VanguardInGameUI>();
}

void VanguardInGameUI::OnPauseClicked() { PauseUI::ShowPauseUI(); }

void VanguardInGameUI::OnCardClicked() {
    if (_roundBusy) return;
    ScreenRegistry::ShowByName("VanguardTempCardPopup");
}

void VanguardInGameUI::OnGameSpeedClicked() {
    const std::vector<float> steps = GameSpeedValues();
    if (steps.empty()) return;
    auto membership = Managers::Find<MembershipManager>();
    const bool unlocked = membership && membership->HasSpeedUnlock();
    // Without the speed unlock the steps do not wrap around. With two steps the first tap goes
    // from 0 to 1, and the next opens the membership screen and leaves the speed as it is.
    if (!unlocked && _speedIndex >= static_cast<int>(steps.size()) - 1) {
        AudioUtils::PlayButtonClick(1);
        ScreenRegistry::ShowByName("MembershipUI");
        return;
    }
    // With the unlock the steps run in a circle: of three, 0, 1, 2 and back to 0. The index is
    // stored and flushed at once, so the choice does not wait for a later save.
    _speedIndex = (_speedIndex + 1) % static_cast<int>(steps.size());
    engine::Time::SetScale(steps[static_cast<size_t>(_speedIndex)]);
    if (engine::KeyValueStore* store = engine::Device::CurrentSettings()) {
        store->SetInt(GameSpeedConstants::kSpeedIndexKey, _speedIndex);
        store->Flush();
    }
    UpdateGameSpeedFace();
}

void VanguardInGameUI::UpdateGameSpeedFace() {
    if (!_gameSpeedButtonImage || _gameSpeedSprites.empty()) return;
    const std::vector<float> steps = GameSpeedValues();
    if (steps.empty()) return;
    const float value =
        steps[static_cast<size_t>(std::clamp(_speedIndex, 0, static_cast<int>(steps.size()) - 1))];
    // Tested from the fastest down, so the first bound reached wins: 1 shows face 0, 1.5 face 1, 2
    // face 2 and 3 face 3. Bounds instead of equality also give in-between speeds a face.
    const int face = value >= 2.8f   ? kSpeedFaces[3]
                     : value >= 2    ? kSpeedFaces[2]
                     : value >= 1.5f ? kSpeedFaces[1]
                                     : kSpeedFaces[0];
    if (face < static_cast<int>(_gameSpeedSprites.size()))
        _gameSpeedButtonImage->SetSprite(_gameSpeedSprites[static_cast<size_t>(face)]);
}

// ---- the round clock ----

void VanguardInGameUI::Update() {
    // The clock stands still before the first round and while a round is being settled, so phases,
    // catch-up cards and the time limit count fighting time alone.
    if (!_battleStarted || _roundBusy) return;
    _battleElapsed += engine::Time::Delta();
    UpdatePhase(_battleElapsed);
    CheckCatchupCards();
    CheckForcedDecision();
}

void VanguardInGameUI::ResetRoundClock() {
    _battleElapsed = 0;
    _checkedBonusMarks.clear();
    // Neither -1 nor INT_MIN is a value UpdatePhase would normally meet, so its next call sees a
    // change and rewrites both the label and the timer.
    _lastPhaseState = -1;
    _lastBerserkTimerSeconds = INT_MIN;
    if (_berserkNoticeAnimator) {
        // A trigger still pending from the last round would fire again after the jump to the idle
        // state, so both are cleared first.
        _berserkNoticeAnimator->ResetTrigger(BERSERK_TRIGGER);
        _berserkNoticeAnimator->ResetTrigger(BERSERK2_TRIGGER);
        _berserkNoticeAnimator->Play(BERSERK_IDLE_STATE, 0);
    }
}

void VanguardInGameUI::UpdatePhase(float elapsed) {
    VanguardStagePlayService::SetBerserkState(elapsed >= BERSERK1_AT, elapsed >= BERSERK2_AT);
    int32_t phase = 0;
    if (elapsed >= BERSERK1_AT) {
        // The flag makes the debuff clearing and its analytics entry happen once per round,
        // although this code runs each frame. It is armed again below, when the clock is back
        // under the first mark.
        if (!_berserk1Cleared) {
            _berserk1Cleared = true;
            VanguardStagePlayService::ClearAllEnemyDebuffs();
            VanguardAnalytics::Berserk(CurrentBattleId(), 1, elapsed);
        }
        if (elapsed >= BERSERK2_AT && !_berserk2Logged) {
            _berserk2Logged = true;
            VanguardAnalytics::Berserk(CurrentBattleId(), 2, elapsed);
        }
        phase = elapsed >= BERSERK2_AT ? 2 : 1;
    } else {
        _berserk1Cleared = _berserk2Logged = false;
    }
    // The effect, the notice and the label change just when the phase does. Setting the triggers
    // each frame would keep restarting the notice.
    if (phase != _lastPhaseState) {
        _lastPhaseState = phase;
        SetShown(_berserk2Vfx, phase == 2);
        if (_berserkNoticeAnimator && phase == 1) _berserkNoticeAnimator->SetTrigger(BERSERK_TRIGGER);
        if (_berserkNoticeAnimator && phase == 2) _berserkNoticeAnimator->SetTrigger(BERSERK2_TRIGGER);
        // A reference to the cached member, so the assignment below fills the cache itself. A text
        // is looked up the first time its phase appears and reused in later rounds.
        std::string& label = phase == 0   ? _locEnrageCountdown
                             : phase == 1 ? _locEndgameCountdown
                                          : _locBerserk2;
        if (label.empty())
            label = LocalizationManager::GetLocalizedText(phase == 0   ? "enrage_countdown"
                                                          : phase == 1 ? "endgame_mode_countdown"
                                                                       : "vanguard_berserk2");
        SetText(_phaseLabel, label);
    }
    const float target = phase == 0 ? BERSERK1_AT : phase == 1 ? BERSERK2_AT : BERSERK2_AT + FINALE_DURATION;
    // Rounded up, so the last part of a second still shows 1 and 0 appears when the time is really
    // over. With a target of 60 and 12.3 elapsed the timer reads 48.
    const auto seconds = static_cast<int32_t>(std::ceil(target - elapsed));
    if (seconds != _lastBerserkTimerSeconds) {
        _lastBerserkTimerSeconds = seconds;
        SetText(_berserkTimerText, std::to_string(seconds));
    }
}

void VanguardInGameUI::CheckCatchupCards() {
    VanguardManager* vanguard = _vanguardManager.Get();
    if (!vanguard) return;
    const VanguardModuleService* modules = vanguard->ModuleService();
    const std::vector<float>* moduleMarks = modules ? modules->GetCatchupCardTimes() : nullptr;
    // Marks from the season modules replace the default ones as a whole; an empty list counts as
    // none given.
    const std::vector<float> marks =
        moduleMarks && !moduleMarks->empty()
            ? *moduleMarks
            : std::vector<float>(DEFAULT_BONUS_MARKS.begin(), DEFAULT_BONUS_MARKS.end());
    for (float mark : marks) {
        // Passed marks are tested with >=, so a long frame that jumps over two of them handles
        // both. Exact float keys work because the same stored values come back each frame.
        if (_battleElapsed < mark || _checkedBonusMarks.count(mark)) continue;
        // Noted before the cards are granted, so a mark that yields no card is not tried again on
        // the next frame.
        _checkedBonusMarks.insert(mark);
        const int32_t own = OwnMonsterCount(), opponent = OpponentMonsterCount();
        // More monsters left means being behind. With 7 against 3 the player alone gets a card,
        // with 5 against 5 both sides do. The card is granted even if there is no view to reveal
        // it.
        if (own >= opponent)
            if (const CardDataSO* card = vanguard->GrantCatchupBonusCard(false); card && _cardRevealInstance)
                _cardRevealInstance->Show(card, false);
        if (opponent >= own)
            if (const CardDataSO* card = vanguard->GrantCatchupBonusCard(true); card && _cardRevealInstance)
                _cardRevealInstance->Show(card, true);
    }
}

void VanguardInGameUI::CheckForcedDecision() {
    if (_battleElapsed < FORCE_DECIDE_AT || _roundBusy) return;
    VanguardRoundDecidedEventData data;
    // Fewer monsters left wins, and a tie goes to the player: 4 against 4 gives SelfWon. The
    // result goes out as an event, so it takes the same path as a cleared field.
    data.SelfWon = OwnMonsterCount() <= OpponentMonsterCount();
    EventManager::Dispatch(GameEventType::VanguardRoundDecided, data);
}

// The season modules decide how many cards a round starts with; the opponent gets none.
engine::Task<> VanguardInGameUI::GrantRoundStartCardsAsync() {
    engine::Ref<VanguardManager> vanguard = _vanguardManager;
    if (!vanguard) co_return;
    const VanguardModuleService* modules = vanguard->ModuleService();
    const int32_t count = modules ? modules->GetRoundStartCardCount() : 0;
    // Both references are tested again on each pass, because the screen or the manager may be gone
    // after the wait between two cards.
    engine::Ref<VanguardInGameUI> self(this);
    for (int32_t i = 0; i < count; ++i) {
        if (!self || !vanguard) co_return;
        const CardDataSO* card = vanguard->GrantCatchupBonusCard(false);
        if (!card) continue;
        if (_cardRevealInstance) _cardRevealInstance->Show(card, false);
        // The gap lies between cards, not after the last: three cards wait twice. The token ends
        // the wait when the screen is destroyed.
        if (i + 1 < count) co_await engine::RealDelayMs(ROUND_START_CARD_REVEAL_GAP_MS, DestroyToken());
    }
}

void VanguardInGameUI::EnsureCardRevealInstance() {
    if (_cardRevealInstance || !_cardReveal) return;
    _cardRevealInstance = _cardReveal;
}

// ---- the monster counters ----

int32_t VanguardInGameUI::OwnMonsterCount() const {
    auto enemies = Managers::Find<EnemyManager>();
    return enemies ? enemies->GetAliveEnemyCount(false) : 0;
}

// Counts body parts, not snakes: two snakes with 5 and 3 parts left give 8. Null entries are
// skipped, and no opponent list gives 0.
int32_t VanguardInGameUI::OpponentMonsterCount() const {
    const auto* snakes = VanguardOpponentField::OpponentSnakes();
    if (!snakes) return 0;
    int32_t bodies = 0;
    for (const auto& snake : *snakes)
        if (snake) bodies += snake->RemainingBodyCount();
    return bodies;
}

// Several spawns and deaths in one frame are folded into a single recount on the next, when the
// frame's changes are complete.
void VanguardInGameUI::ScheduleMonsterCountRefresh() {
    if (_monsterCountRefreshScheduled) return;
    _monsterCountRefreshScheduled = true;
    RefreshMonsterCountsNextFrameAsync().Forget();
}

engine::Task<> VanguardInGameUI::RefreshMonsterCountsNextFrameAsync() {
    co_await engine::NextFrame();
    // Cleared before the recount, so an event raised by the recount itself can schedule another
    // one.
    _monsterCountRefreshScheduled = false;
    RefreshMonsterCounts();
}

void VanguardInGameUI::RefreshMonsterCounts() {
    const int32_t own = OwnMonsterCount(), opponent = OpponentMonsterCount();
    if (_remainingMonsterText && own != _lastRemainingMonsterCount) {
        _lastRemainingMonsterCount = own;
        _remainingMonsterText->SetText(std::to_string(own));
    }
    if (_opponentRemainingMonsterText && opponent != _lastOpponentRemainingMonsterCount) {
        _lastOpponentRemainingMonsterCount = opponent;
        _opponentRemainingMonsterText->SetText(std::to_string(opponent));
    }
    // A side with no monsters left ends the round. If both reach 0 in the same recount, SelfWon is
    // true and the player takes it, in line with the tie rule at the time limit.
    if (!_battleStarted || _roundBusy || (own != 0 && opponent != 0)) return;
    VanguardRoundDecidedEventData data;
    data.SelfWon = own == 0;
    EventManager::Dispatch(GameEventType::VanguardRoundDecided, data);
}

void VanguardInGameUI::ShowRoundScore() {
    SetText(_selfRoundText, std::to_string(_selfScore));
    SetText(_opponentRoundText, std::to_string(_opponentScore));
}

}  // namespace cb
