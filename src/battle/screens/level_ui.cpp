/*
 * Shows the battle level and slides its bar to the current progress. Opening starts a background
 * wait for the level manager; once that is ready the screen subscribes to experience and level-up
 * events, draws itself and prepares the glyphs of later levels. Both events lead to the same full
 * refresh, which reads the manager's state and ignores the event's data. Closing ends the
 * subscriptions, and destruction stops the bar's tween.
 */
#include "battle/screens/level_ui.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <tuple>

#include "battle/flow/level/level_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/render/graphics.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(LevelUI);

void LevelUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Not awaited, so opening returns at once and the display fills in when the manager is ready.
    InitializeWhenReadyAsync().Forget();
}

engine::Task<> LevelUI::OpenedAsync(UIParams params) { co_await UIBase::OpenedAsync(std::move(params)); }

engine::Task<> LevelUI::InitializeWhenReadyAsync() {
    _levelManager = Managers::Find<LevelManager>();
    if (!_levelManager) co_return;
    // Polls on real time, so a paused or sped-up battle does not change the wait. The destroy
    // token ties the wait to this screen's life.
    while (_levelManager && !_levelManager->IsInitialized())
        co_await engine::RealDelayMs(kPollMs, DestroyToken());
    // The manager may have gone away during the wait, so it is tested again.
    if (!_levelManager) co_return;
    // Opening again without a close in between must not subscribe twice, or each event would
    // refresh the display twice.
    if (!_subscribed) {
        _subscribed = true;
        EventManager::Subscribe<ExperienceEventData>(GameEventType::ExperienceGained, this,
                                                     &LevelUI::HandleExperienceGained);
        EventManager::Subscribe<LevelUpEventData>(GameEventType::LevelUp, this, &LevelUI::HandleLevelUp);
    }
    // Draws the present state at once, as the first event may be a long time coming.
    ForceUpdateUI();
    PrepareLevelGlyphs();
    _isInitialized = true;
}

// A level's text first shows as the level is reached, in the battle's busy frames, where each new
// digit was rasterised: the texts of the levels still to come are made as the display is set up,
// at the size the canvas draws the text.
void LevelUI::PrepareLevelGlyphs() {
    const engine::Graphics* graphics = engine::Graphics::Current();
    if (!graphics || !_levelText || !_levelManager || std::getenv("PROBE_NO_LEVEL_GLYPHS")) return;
    // The canvas scale times the text's own scale gives the drawn size; the absolute value covers
    // a mirrored text with a negative scale.
    const float pixelsPerUnit =
        graphics->CanvasFit().scale * std::abs(_levelText->GetNode()->WorldMatrix().Scale().x);
    // Starts one above the current level, whose text ForceUpdateUI has just set. At the maximum
    // level the loop does not run.
    for (int32_t level = std::get<0>(_levelManager->GetLevelInfo()) + 1; level <= LevelManager::MAX_LEVEL;
         ++level)
        _levelText->PrepareGlyphs(LocalizationManager::GetLocalizedTextFormat("battle_level", level),
                                  pixelsPerUnit);
}

// Unsubscribes only what was subscribed, so closing before the manager was ready, or closing
// twice, does no harm.
void LevelUI::Closed(const UIParams& params) {
    if (_isInitialized && _subscribed) {
        _subscribed = false;
        EventManager::Unsubscribe<ExperienceEventData>(GameEventType::ExperienceGained, this,
                                                       &LevelUI::HandleExperienceGained);
        EventManager::Unsubscribe<LevelUpEventData>(GameEventType::LevelUp, this, &LevelUI::HandleLevelUp);
    }
    _isInitialized = false;
    UIBase::Closed(params);
}

void LevelUI::OnDestroy() { KillBarTween(); }

void LevelUI::HandleExperienceGained(const ExperienceEventData&) { ForceUpdateUI(); }
void LevelUI::HandleLevelUp(const LevelUpEventData&) { ForceUpdateUI(); }

bool LevelUI::Approximately(float a, float b) {
    // The tolerance grows with the values: near 0.5 it is 0.0000005. The tiny floor is there for
    // two zeros, whose difference of 0 would otherwise fail the strict comparison with a tolerance
    // of 0.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

void LevelUI::KillBarTween() {
    if (_experienceBarTween) _experienceBarTween->Kill();
    _experienceBarTween = {};
}

// Brings the text and the bar up to date, and can be called at any time: it leaves the display
// alone until the manager is ready, the required kills are at least 1 and both widgets exist. The
// text changes at once while the bar glides.
void LevelUI::ForceUpdateUI() {
    try {
        if (!_levelManager) _levelManager = Managers::Find<LevelManager>();
        if (!_levelManager || !_levelManager->IsInitialized()) return;
        if (_levelManager->RequiredNormalEnemyKills() < 1 || !_levelText || !_experienceSlider) return;
        const auto info = _levelManager->GetLevelInfo();
        _levelText->SetText(LocalizationManager::GetLocalizedTextFormat("battle_level", std::get<0>(info)));
        const float target = std::get<6>(info);
        // Stopped before the comparison, so that a bar already at its target is not carried off by
        // an older tween.
        KillBarTween();
        if (Approximately(target, _experienceSlider->value)) return;
        // The lambdas hold their own reference and test it at each step, because the slider may be
        // destroyed while the tween runs.
        engine::Ref<engine::Slider> slider = _experienceSlider;
        // Starts from the slider's present value, so an interrupted glide goes on without a jump,
        // and a lower target after a level-up makes the bar run back.
        _experienceBarTween = engine::Tweens::To<float>(
                                  this, [slider] { return slider ? slider->value : 0.0f; },
                                  [slider](const float& v) {
                                      if (slider) slider->SetValue(v, false);
                                  },
                                  target, _animationDuration)
                                  ->SetEase(engine::Ease::OutQuad)
                                  ->SetUnscaled(true);
    } catch (const std::exception& error) {
        engine::Log::Warn("LevelUI: {}", error.what());
    }
}

}  // namespace cb
