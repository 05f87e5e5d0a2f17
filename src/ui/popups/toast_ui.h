// The screen of one toast: it slides in, holds, and fades out by itself, on real time so that it
// plays while the game is paused. A new request reaching an open toast restarts it with the new
// text; the old request's remaining steps then end without effect. It never takes touches. Over a
// small popup it stands above the popup's title, and rises there when the popup opens as it holds.
#pragma once
#include <optional>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"
#include "ui/popups/toast_data.h"
#include "ui/popups/toast_place.h"

namespace engine {
class Node;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ToastUI : public UIBase {
public:
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::UiImage> _backgroundImage;
    engine::Ref<engine::UiText> _messageText;
    engine::Ref<engine::UiImage> _iconImage;
    engine::Ref<engine::Node> _iconContainer;
    float fadeInDuration = 0.1f;
    float fadeOutDuration = 0.2f;
    float fastFadeOutDuration = 0.2f;
    float slideUpDistance = 50;
    engine::Color defaultColor = engine::Color::White();
    FIELDS(_canvasGroup, _backgroundImage, _messageText, _iconImage, _iconContainer, fadeInDuration,
           fadeOutDuration, fastFadeOutDuration, slideUpDistance, defaultColor)

    // The fast exit (HideCurrentToast, ClearAllToasts), not awaited.
    void ForceClose();
    // A replacement: everything completes at once and the screen is hidden without an exit.
    void ForceCloseImmediate();

    const ToastData& CurrentData() const { return _currentToastData; }
    // How long the text stands in full between its entrance and its exit.
    float HoldSeconds() const;
    bool IsAnimating() const { return _isAnimating; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;

    void SetupToast(const ToastData& data);
    void FitWidthToMessage();
    void StandClearOfTitlesAndPower();
    std::optional<float> HeightClearOfTitlesAndPower(float from, float reachBelow = 0);
    engine::Task<> RiseClearOfNewTitlesAsync(uint64_t run);
    float TwoEvenLinesWidth(float line, float besides, float widest) const;
    void KillAnimations(bool complete);
    engine::Task<> ShowToastAsync(uint64_t run);
    engine::Ref<engine::Sequence> MakeEntrance();
    engine::Task<> HideToastAsync(bool fast, uint64_t run);
    engine::Task<> PlayCombatPowerSequenceAsync(uint64_t run);
    engine::Vec2 PlaceCombatPowerToast();
    // Plays one beat of a toast: false when the toast was replaced or closed meanwhile.
    engine::Task<bool> PlayBeatAsync(engine::Ref<engine::Sequence> beat, uint64_t run);
    engine::Ref<engine::Sequence> MakePowerEntrance(engine::Vec2 rest);
    engine::Ref<engine::Sequence> MakeIconPop();
    engine::Ref<engine::Sequence> MakePowerCount(int start, int end, engine::Color tint);
    bool Current(uint64_t run) const;

    ToastData _currentToastData;
    engine::Ref<engine::Sequence> _animationSequence;
    bool _isAnimating = false;
    bool _isForceClosing = false;
    // The template's height above the middle, the pill's size as last fitted, and whether the toast
    // stands higher to clear a popup's title.
    float _restHeight = 0;
    engine::Vec2 _pillSize;
    bool _lifted = false;
    PlacesToClear _placesToClear;
    // Each set-up starts a new run; steps of an older run find themselves replaced and stop.
    uint64_t _run = 0;
};

}  // namespace cb
