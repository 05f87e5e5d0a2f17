// The battle level and a bar of the normal-enemy kills towards the next one. The level service
// opens it when it builds the battle's level display and closes it on clean-up; it waits for that
// service to be ready before it listens.
#pragma once
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Slider;
class Tween;
class UiText;
}  // namespace engine

namespace cb {

class LevelManager;
struct ExperienceEventData;
struct LevelUpEventData;

class LevelUI : public UIBase {
public:
    static constexpr int kPollMs = 50;

    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::Slider> _experienceSlider;
    float _animationDuration = 0.5f;
    FIELDS(_levelText, _experienceSlider, _animationDuration)

    void Opened(const UIParams& params) override;
    engine::Task<> OpenedAsync(UIParams params) override;
    void Closed(const UIParams& params) override;
    void ForceUpdateUI();

    // Whether two bar values count as the same (relative difference within a millionth).
    static bool Approximately(float a, float b);

private:
    void OnDestroy() override;
    engine::Task<> InitializeWhenReadyAsync();
    void PrepareLevelGlyphs();
    void HandleExperienceGained(const ExperienceEventData& data);
    void HandleLevelUp(const LevelUpEventData& data);
    void KillBarTween();

    engine::Ref<LevelManager> _levelManager;
    engine::Ref<engine::Tween> _experienceBarTween;
    bool _isInitialized = false;
    bool _subscribed = false;
};

}  // namespace cb
