/*
 * Counts all frames and slow frames while a stage runs and judges them in back-to-back windows.
 * StageStarted arms the monitoring, Update feeds it the real frame length, and StageCompleted or
 * GameOver disarms it. A failed window lowers the effect quality and ends the monitoring; a passed
 * one zeroes the counters for the next. The stored quality closes the loop, since a stage that
 * starts below High is not watched.
 */
#include "battle/flow/performance/performance_manager.h"

#include "battle/flow/effects/effect_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {
const ManagerRegistration<PerformanceManager> kPerformanceManagerRow("PerformanceManager");
constexpr int kHighQuality = static_cast<int>(EEffectQuality::High);
}  // namespace

engine::Task<> PerformanceManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this,
                                            &PerformanceManager::HandleStageStarted);
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                            &PerformanceManager::HandleStageCompleted);
    EventManager::Subscribe<GameOverEventData>(GameEventType::GameOver, this,
                                               &PerformanceManager::HandleGameOver);
}

void PerformanceManager::Cleanup() {
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &PerformanceManager::HandleStageStarted);
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this,
                                              &PerformanceManager::HandleStageCompleted);
    EventManager::Unsubscribe<GameOverEventData>(GameEventType::GameOver, this,
                                                 &PerformanceManager::HandleGameOver);
    ResetMonitoring();
    BaseManager::Cleanup();
}

void PerformanceManager::HandleStageStarted(const StageEventData&) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // Without a settings store or a stored value the quality counts as High, so the stage is
    // watched.
    const int quality = settings ? settings->GetInt(EFFECT_QUALITY_KEY, kHighQuality) : kHighQuality;
    if (quality < kHighQuality) {
        _isMonitoringActive = false;
        return;
    }
    StartMonitoring();
}

void PerformanceManager::StartMonitoring() {
    ResetMonitoring();
    // Cleared at each armed start, so the limit is one trigger per stage, not per run of the game.
    _hasTriggeredThisSession = false;
    _isMonitoringActive = true;
}

void PerformanceManager::StopMonitoring() {
    ResetMonitoring();
    _isMonitoringActive = false;
}

// Clears only the window's counters. Both flags stay, so a passed window rolls into the next with
// monitoring still on.
void PerformanceManager::ResetMonitoring() {
    _frameCount = 0;
    _lowFpsFrameCount = 0;
    _monitoringElapsedTime = 0;
}

void PerformanceManager::Update() { MonitorFrameRate(engine::Time::UnscaledDelta()); }

void PerformanceManager::MonitorFrameRate(float unscaledDelta) {
    // Frames under 1 ms add neither to the count nor to the time, which also keeps a zero delta
    // out of the division below.
    if (!_isMonitoringActive || _hasTriggeredThisSession || unscaledDelta < kShortestFrame) return;
    _frameCount += 1;
    _monitoringElapsedTime += unscaledDelta;
    // A 0.030 s frame gives 33.3 per second and is slow; a 0.025 s frame gives 40 and is not.
    if (1.0f / unscaledDelta < LOW_FPS_THRESHOLD) _lowFpsFrameCount += 1;
    if (_monitoringElapsedTime >= MONITORING_DURATION) EvaluateFrameDropCondition();
}

void PerformanceManager::EvaluateFrameDropCondition() {
    // 35 slow frames of 70 give 0.5 and trigger; 34 of 70 give about 0.49 and do not.
    if (_frameCount >= 1 && _lowFpsFrameCount / static_cast<float>(_frameCount) >= LOW_FPS_RATIO_THRESHOLD) {
        OnFrameDropDetected();
        return;
    }
    ResetMonitoring();
}

void PerformanceManager::OnFrameDropDetected() {
    if (_hasTriggeredThisSession) return;
    _isMonitoringActive = false;
    _hasTriggeredThisSession = true;
    ApplyMediumEffectQuality();
    ShowFrameDropToast();
}

void PerformanceManager::ApplyMediumEffectQuality() {
    // HandleStageStarted reads this value at the next stage. Without a store only the running
    // effect manager changes.
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) {
        settings->SetInt(EFFECT_QUALITY_KEY, static_cast<int>(EEffectQuality::Medium));
        settings->Flush();
    }
    if (!_effectManager) _effectManager = GetManager<EffectManager>();
    if (_effectManager) _effectManager->SetEffectQuality(EEffectQuality::Medium);
}

void PerformanceManager::ShowFrameDropToast() {
    std::string text = LocalizationManager::GetLocalizedText(kToastKey);
    // Getting the key itself back counts as a missing translation, like an empty text.
    if (text.empty() || text == kToastKey) text = std::string(kToastFallback);
    ToastManager::ShowToast(text, 2, ToastType::Default);
}

}  // namespace cb
