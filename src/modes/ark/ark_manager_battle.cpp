// The Ark manager while an Ark battle runs: the mode's entry and exit, the stage start, the
// module tick, the revival injection, the auto mode, and the forwards to the modules' effects.
#include <cmath>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "modes/ark/ark_manager.h"
#include "modes/race_tower/screens/race_tower_popups.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// The setting is stored as an integer and only exactly 1 reads as on, so a missing key, which
// reads as 0, means off.
constexpr int kAutoModeOn = 1;
// Lies outside the countdown's values of 5 down to 1, so the first second to be shown always
// differs from it and gets drawn.
constexpr int32_t kNothingShown = -1;

// The shared overlay of the modes that play themselves, when it is open.
RaceTowerFastAutoProgressUI* Overlay() {
    // Null both without a UI manager and while the overlay is closed, so callers must check the
    // result. It never opens the overlay; EnterFastAutoProgress does that.
    auto ui = UIManager::Find();
    return ui ? ui->IsOpened<RaceTowerFastAutoProgressUI>() : nullptr;
}

// Does nothing while the overlay is closed, so the auto flow can call it at any moment. The
// seconds are passed for the countdown state; the other states leave them at 0.
void SetOverlay(EFastAutoDisplayState state, int32_t seconds = 0) {
    if (RaceTowerFastAutoProgressUI* overlay = Overlay()) overlay->SetDisplayState(state, seconds);
}

}  // namespace

// ---- entering and leaving ----

void ArkManager::EnterArkMode() {
    _isArkMode = true;
    // Loaded afresh on each entry, because ExitArkMode clears the cached flag while the stored
    // choice stays.
    arkAutoActiveCached = GetSavedAutoMode();
    _moduleTickTimer = 0;
    _gameStatisticsManager = GetManager<GameStatisticsManager>();
    // One revival injection per entry: CanUseArkRevivalInjection turns true again here and stays
    // so until UseArkRevivalInjection is called.
    _hasUsedArkRevivalInjection = false;
    if (_moduleService) _moduleService->ResetRuntimeState();
    if (arkAutoActiveCached) EnterFastAutoProgress();
}

// Undoes EnterArkMode. The saved auto choice is left alone; only its cached copy is cleared, which
// also makes NotifyManualInput ignore input from here on.
void ArkManager::ExitArkMode() {
    _gameStatisticsManager = {};
    _isArkMode = false;
    arkAutoActiveCached = false;
    _moduleTickTimer = 0;
    if (_moduleService) _moduleService->ResetRuntimeState();
    // Also cancels a waiting auto resume; otherwise a countdown begun in battle could switch fast
    // progress back on after the mode has ended.
    HideAutoOverlayForcefully();
}

engine::Task<> ArkManager::StartArkGame(int32_t stageId) {
    // Entering resets the revival injection, the tick timer and the modules' runtime state, so a
    // start while already in the mode keeps all three as they are.
    if (!_isArkMode) EnterArkMode();
    auto stages = GetManager<StageManager>();
    if (!stages) {
        // Each failed start leaves the mode, even when it was entered before this call, so that
        // IsArkMode does not stay true without a battle.
        ExitArkMode();
        co_return;
    }
    const ArkStageDataSO* data = co_await stages->GetArkStageDataAsync(stageId);
    if (!data) {
        engine::Log::Warn("no Ark stage {}: the battle does not start", stageId);
        ExitArkMode();
        co_return;
    }
    // The battle gets its own shared copy of the row, so its lifetime does not depend on the
    // pointer returned by the lookup.
    co_await stages->StartArkStageAsync(std::make_shared<const ArkStageDataSO>(*data));
}

// Once a second of scaled time, so a paused battle (time scale 0) ticks nothing.
void ArkManager::Update() {
    if (!_isArkMode || !_moduleService) return;
    _moduleTickTimer += engine::Time::Delta();
    if (_moduleTickTimer < ModuleTickInterval) return;
    // Subtracting instead of zeroing keeps the overshoot: a timer at 1.04 goes on from 0.04, so
    // ticks do not drift. At most one tick runs per frame; after a 2.5 second frame the remaining
    // 1.5 gives another tick on the next one.
    _moduleTickTimer -= ModuleTickInterval;
    // Makes up for a statistics manager that was not there yet when the mode was entered.
    if (!_gameStatisticsManager) _gameStatisticsManager = GetManager<GameStatisticsManager>();
    if (_gameStatisticsManager)
        _moduleService->UpdateTimeBasedModules(_gameStatisticsManager->GetGameElapsedTime());
}

// ---- auto mode ----

bool ArkManager::GetSavedAutoMode() {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    return store && store->GetInt(AUTO_MODE_PLAYER_PREFS_KEY, 0) == kAutoModeOn;
}

// Writes the choice to the device at once and updates a live manager's cached flag. It neither
// starts nor stops fast progress.
void ArkManager::SetSavedAutoMode(bool enabled) {
    if (engine::KeyValueStore* store = engine::Device::CurrentSettings()) {
        store->SetInt(AUTO_MODE_PLAYER_PREFS_KEY, enabled ? kAutoModeOn : 0);
        store->Flush();
    }
    // Outside the mode the cached flag stays false even when the choice is on; EnterArkMode picks
    // the stored value up later.
    if (auto ark = Managers::Find<ArkManager>()) ark->arkAutoActiveCached = enabled && ark->_isArkMode;
}

void ArkManager::EnterFastAutoProgress() {
    // Drops any waiting resume first, so that no older flow runs on beside the active state. When
    // the flow itself calls this, it cancels its own source.
    CancelAutoResume();
    if (auto ui = UIManager::Find())
        if (auto* overlay = ui->Show<RaceTowerFastAutoProgressUI>())
            overlay->SetDisplayState(EFastAutoDisplayState::AutoActive);
    _isFastAutoProgress = true;
}

void ArkManager::ExitFastAutoProgress() {
    const bool wasOn = _isFastAutoProgress;
    _isFastAutoProgress = false;
    // Must be set before ScheduleAutoResume, since the flow measures its idle time from this
    // moment.
    _lastManualInputUnscaledTime = engine::Time::RealTime();
    // When fast progress was already off, a resume may be waiting; returning here leaves it
    // running with only its idle time restarted.
    if (!wasOn) return;
    SetOverlay(EFastAutoDisplayState::ManualIdle);
    ScheduleAutoResume();
}

void ArkManager::NotifyManualInput() {
    // Without the auto mode there is nothing to suspend, so input must not schedule a resume.
    if (!arkAutoActiveCached) return;
    // While a resume is already waiting this is enough: its next poll sees a short idle time and
    // falls back from the countdown to the idle look.
    _lastManualInputUnscaledTime = engine::Time::RealTime();
    if (_isFastAutoProgress) ExitFastAutoProgress();
}

// The overlay rests in its covering look, hidden.
void ArkManager::HideAutoOverlayForcefully() {
    // Comes before the hiding, so that the flow cannot change the overlay or resume afterwards.
    CancelAutoResume();
    _isFastAutoProgress = false;
    auto ui = UIManager::Find();
    if (!ui) return;
    if (RaceTowerFastAutoProgressUI* overlay = ui->IsOpened<RaceTowerFastAutoProgressUI>()) {
        overlay->SetDisplayState(EFastAutoDisplayState::AutoActive);
        ui->Hide<RaceTowerFastAutoProgressUI>();
    }
}

void ArkManager::CancelAutoResume() {
    if (!_pendingAutoResumeCts) return;
    _pendingAutoResumeCts->Cancel();
    _pendingAutoResumeCts.reset();
}

void ArkManager::ScheduleAutoResume() {
    // Keeps at most one resume flow alive; two would both write to the overlay.
    CancelAutoResume();
    _pendingAutoResumeCts = std::make_unique<engine::CancelSource>();
    // Nobody awaits the flow, so the cancel source kept in the member is the way to stop it from
    // outside.
    AutoResumeFlowAsync(_pendingAutoResumeCts->Token()).Forget();
}

// Polls on unscaled time: an open popup restarts the idle second; after it the overlay counts five
// seconds down, and then fast progress resumes.
engine::Task<> ArkManager::AutoResumeFlowAsync(engine::CancelToken token) {
    int32_t shown = kNothingShown;
    // Redraws the idle look only when a countdown number is showing, so repeated polls do not set
    // the same state again.
    auto backToIdle = [&shown] {
        if (shown == kNothingShown) return;
        shown = kNothingShown;
        SetOverlay(EFastAutoDisplayState::ManualIdle);
    };
    while (!token.IsCancelled()) {
        auto ui = GetManager<UIManager>();
        if (ui && ui->HasPopupOpen()) {
            _lastManualInputUnscaledTime = engine::Time::RealTime();
            backToIdle();
        } else if (const double idle = engine::Time::RealTime() - _lastManualInputUnscaledTime;
                   idle < ARK_AUTO_RESUME_IDLE_SECONDS) {
            backToIdle();
        } else {
            // The cast drops the fraction: idle 1.0 gives 5, idle 3.4 gives 5 - 2 = 3, and idle
            // 6.0 gives 0, which resumes. Fast progress thus returns about six seconds after the
            // last input.
            const int32_t remaining =
                ARK_AUTO_RESUME_COUNTDOWN_SECONDS - static_cast<int32_t>(idle - ARK_AUTO_RESUME_IDLE_SECONDS);
            if (remaining < 1) {
                if (!token.IsCancelled()) EnterFastAutoProgress();
                // The flow has to end here, as EnterFastAutoProgress has just cancelled and
                // released its source.
                co_return;
            }
            // Polls come about ten times a second, so the overlay is touched only when the whole
            // second changes.
            if (remaining != shown) {
                shown = remaining;
                SetOverlay(EFastAutoDisplayState::Countdown, remaining);
            }
        }
        // A cancelled wait ends the flow quietly at this point, before it reads or draws anything
        // more.
        if (!co_await engine::Quietly(engine::RealDelayMs(AUTO_RESUME_POLL_MILLIS, token))) co_return;
    }
}

// ---- module forwards ----

void ArkManager::AddModule(int32_t moduleId) { _moduleService->AddModule(moduleId); }
bool ArkManager::IsModuleActive(int32_t moduleId) const {
    return _moduleService && _moduleService->IsModuleActive(moduleId);
}
void ArkManager::ToggleModule(int32_t moduleId) { _moduleService->ToggleModule(moduleId); }
bool ArkManager::IsModuleOwned(int32_t moduleId) const {
    return _moduleService && _moduleService->IsModuleOwned(moduleId);
}
std::vector<const ArkModuleDataSO*> ArkManager::GetActiveModulesByType(EModuleType type) const {
    return _moduleService ? _moduleService->GetActiveModulesByType(type)
                          : std::vector<const ArkModuleDataSO*>();
}
std::vector<const ArkModuleDataSO*> ArkManager::GetAllActiveModules() const {
    return _moduleService ? _moduleService->GetAllActiveModules() : std::vector<const ArkModuleDataSO*>();
}
float ArkManager::CalculateModuleEffect(int32_t moduleType, int32_t effectIndex) const {
    // Callers pass the type as a plain integer; it is cast to the enum without a range check here.
    return _moduleService
               ? _moduleService->CalculateModuleEffect(static_cast<EModuleType>(moduleType), effectIndex)
               : 0;
}
float ArkManager::GetModuleEffectValue(int32_t moduleId, int32_t effectIndex) const {
    return _moduleService ? _moduleService->GetModuleEffectValue(moduleId, effectIndex) : 0;
}
ArkModuleService::EModuleStatus ArkManager::GetModuleStatus(int32_t moduleId) const {
    // The ban check is handed in as a callback, so the module service can take bans into account
    // without holding the season's data itself.
    return _moduleService->GetModuleStatus(moduleId, [this](int32_t id) { return IsModuleBanned(id); });
}

// Defines one const forward without parameters per line below. The neutral value is returned
// before the module service exists: 0 adds no bonus and false reports no effect. Methods with
// arguments, or that are not const, are written out by hand.
#define CB_ARK_MODULE_FORWARD(Result, Name, Neutral) \
    Result ArkManager::Name() const { return _moduleService ? _moduleService->Name() : Result(Neutral); }
CB_ARK_MODULE_FORWARD(float, GetNormalEnemyCountReductionPercent, 0)
CB_ARK_MODULE_FORWARD(float, GetEnemyHealthReductionPercent, 0)
CB_ARK_MODULE_FORWARD(int32_t, GetStageStartCardSelectionCount, 0)
CB_ARK_MODULE_FORWARD(bool, HasPreGameOverParalysisModule, false)
CB_ARK_MODULE_FORWARD(bool, HasPreGameOverKnockbackModule, false)
CB_ARK_MODULE_FORWARD(bool, HasPreGameOverRevival, false)
CB_ARK_MODULE_FORWARD(float, GetPreGameOverParalysisDuration, 0)
CB_ARK_MODULE_FORWARD(float, GetPreGameOverKnockbackPercent, 0)
CB_ARK_MODULE_FORWARD(bool, IsPreGameOverParalysisActive, false)
CB_ARK_MODULE_FORWARD(float, GetPeriodicParalysisDuration, 0)
CB_ARK_MODULE_FORWARD(float, GetTimeBasedDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetModuleCountDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetProjectileTypeDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetDebuffedTargetModuleDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetFireTypeDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetElectricTypeDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetIceTypeDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetEnergyTypeDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetAfterRevivalDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetConstantDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetPeriodicDamageBonus, 0)
CB_ARK_MODULE_FORWARD(float, CalculateModuleAttackBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetArkGemRewardBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetStageRewardDoubleChanceRate, 0)
CB_ARK_MODULE_FORWARD(bool, CheckStageRewardDoubleChance, false)
CB_ARK_MODULE_FORWARD(int32_t, GetGachaGoldBonus, 0)
CB_ARK_MODULE_FORWARD(float, GetNormalGachaExtraCardChanceRate, 0)
CB_ARK_MODULE_FORWARD(bool, CheckNormalGachaExtraCardChance, false)
CB_ARK_MODULE_FORWARD(int32_t, GetGachaExtraSlotCount, 0)
CB_ARK_MODULE_FORWARD(int32_t, GetStatUpgradeGoldCostCap, 0)
#undef CB_ARK_MODULE_FORWARD

void ArkManager::CheckResistanceRateCardSelection(float rate) {
    if (_moduleService) _moduleService->CheckResistanceRateCardSelection(rate);
}
void ArkManager::CheckResistanceRateCooldownReset(float rate) {
    if (_moduleService) _moduleService->CheckResistanceRateCooldownReset(rate);
}
bool ArkManager::CheckAndApplyPreGameOverParalysis(float progress) {
    // The && gives false without a service, so the caller sees that no effect was applied.
    return _moduleService && _moduleService->CheckAndApplyPreGameOverParalysis(progress);
}
bool ArkManager::CheckAndApplyPreGameOverKnockback(float progress) {
    return _moduleService && _moduleService->CheckAndApplyPreGameOverKnockback(progress);
}
bool ArkManager::CheckAndApplyPreGameOverRevival(float progress) {
    return _moduleService && _moduleService->CheckAndApplyPreGameOverRevival(progress);
}
bool ArkManager::IsPreGameOverParalysisEffectApplied() const {
    return _moduleService && _moduleService->IsPreGameOverParalysisEffectApplied;
}
bool ArkManager::IsPreGameOverKnockbackEffectApplied() const {
    return _moduleService && _moduleService->IsPreGameOverKnockbackEffectApplied;
}
void ArkManager::SetPreGameOverParalysisEffectApplied(bool applied, float duration) {
    // A duration of zero or less leaves both the flag and the end time untouched.
    if (!_moduleService || duration <= 0) return;
    _moduleService->IsPreGameOverParalysisEffectApplied = applied;
    // The end is a point on the game clock, not a length: set at game time 12 with a duration of
    // 3, it is 15.
    _moduleService->SetPreGameOverParalysisEndTime(static_cast<float>(engine::Time::GameTime()) + duration);
}
void ArkManager::SetPreGameOverKnockbackEffectApplied(bool applied) {
    if (_moduleService) _moduleService->IsPreGameOverKnockbackEffectApplied = applied;
}
bool ArkManager::TryGameOverRevival() { return _moduleService && _moduleService->TryGameOverRevival(); }
float ArkManager::GetLowHealthDamageBonus(float currentHealthPercent) const {
    return _moduleService ? _moduleService->GetLowHealthDamageBonus(currentHealthPercent) : 0;
}
float ArkManager::GetLowResistanceRateDamageBonus(float rate) const {
    return _moduleService ? _moduleService->GetLowResistanceRateDamageBonus(rate) : 0;
}
float ArkManager::GetHighResistanceRateDamageBonus(float rate) const {
    return _moduleService ? _moduleService->GetHighResistanceRateDamageBonus(rate) : 0;
}
float ArkManager::GetUnitDamageBonus(EUnitType unitType) const {
    return _moduleService ? _moduleService->GetUnitDamageBonus(unitType) : 0;
}

}  // namespace cb
