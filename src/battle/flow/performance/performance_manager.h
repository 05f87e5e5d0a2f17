// Watches the frame rate while a stage is played: when at least half of the frames of a 2-second
// window run below 35 per second, it lowers the effect quality from High to Medium once, stores
// that on the device and says so in a toast.
#pragma once
#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"

namespace cb {

class EffectManager;

class PerformanceManager : public BaseManager {
public:
    static constexpr std::string_view EFFECT_QUALITY_KEY = "EffectQuality";
    static constexpr float LOW_FPS_THRESHOLD = 35.0f;
    static constexpr float MONITORING_DURATION = 2.0f;
    static constexpr float LOW_FPS_RATIO_THRESHOLD = 0.5f;
    static constexpr float kShortestFrame = 0.001f;
    static constexpr std::string_view kToastKey = "toast_framedrop";
    static constexpr std::string_view kToastFallback = "프레임 드랍이 감지되어 이펙트 품질이 조정되었습니다.";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    bool IsMonitoringActive() const { return _isMonitoringActive; }
    bool HasTriggeredThisSession() const { return _hasTriggeredThisSession; }
    // One measured frame of the given real length; the frame step calls it.
    void MonitorFrameRate(float unscaledDelta);

private:
    void Update() override;
    void HandleStageStarted(const StageEventData& data);
    void HandleStageCompleted(const StageEventData& data) { StopMonitoring(); }
    void HandleGameOver(const GameOverEventData& data) { StopMonitoring(); }
    void StartMonitoring();
    void StopMonitoring();
    void ResetMonitoring();
    void EvaluateFrameDropCondition();
    void OnFrameDropDetected();
    void ApplyMediumEffectQuality();
    void ShowFrameDropToast();

    int _frameCount = 0;
    float _lowFpsFrameCount = 0;
    float _monitoringElapsedTime = 0;
    bool _isMonitoringActive = false;
    bool _hasTriggeredThisSession = false;
    engine::Ref<EffectManager> _effectManager;
};

}  // namespace cb
