// The chip gacha's draw presentation: it covers the shop while the draw runs, fades the music, and
// climbs a ladder of rarity effects from the box's first step to the best drawn chip, one rarity
// per tap for the Epic box and straight to the top for the Rare box, or jumps there on skip. At the
// top it zooms in under slow motion, plays the finish and hands the chips to the result popup.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/events/event_payloads.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/completion_source.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class RectTransform;
class Tween;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;

class GachaEffectPopup : public UIBase {
public:
    // What a wait for the player gives back. Cancellation is reported as Skip too, so Advance
    // always means a real tap on a live reveal.
    enum class Decision { Advance = 0, Skip = 1 };
    using Chips = std::vector<std::shared_ptr<Chip>>;
    static constexpr const char* ANIM_FINISH = "IsFinished";
    // A trigger fired at each rung, whereas ANIM_FINISH is a flag that stays on until
    // ResetGachaEffect clears it.
    static constexpr const char* ANIM_UPGRADE = "IsUpgrade";
    // Used by the tapped form; the next two constants time the finish of the timed form.
    static constexpr float kFinishHoldSeconds = 0.5f;
    static constexpr float kTimedFinishHoldSeconds = 0.2f;
    static constexpr float kTimedAfterZoomSeconds = 1.0f;

    engine::Ref<engine::Animator> effectAnimator;
    // One looping stage per rung, from lowest to highest. Any of them may be left unassigned, and
    // that rung then simply shows nothing.
    engine::Ref<engine::Node> commonVFX, uncommonVFX, rareVFX, epicVFX, legendaryVFX, mythicVFX, transcendVFX;
    // Of these, only the target rarity's is switched on, and only by Skip.
    engine::Ref<engine::Node> commonFinishVFX, uncommonFinishVFX, rareFinishVFX, epicFinishVFX,
        legendaryFinishVFX, mythicFinishVFX, transcendFinishVFX;
    engine::Ref<engine::UiGroup> canvasGroup;
    engine::Ref<engine::Button> _skipButton;
    engine::Ref<engine::Button> _closeButton;
    // Disabled while a step plays and after a skip, so it takes taps only when the reveal can move
    // on.
    engine::Ref<engine::Button> _tapCatcherButton;
    // Hidden from opening until ShowResults brings it up.
    engine::Ref<engine::Node> _buttomTab;
    engine::Ref<engine::UiText> _guideText;
    engine::Ref<engine::UiImage> boxImage;  // the chest of the box drawn from
    engine::Ref<engine::RectTransform> zoomTarget;
    // Both forms wait this long before the first rung; zero removes the wait from the tapped form.
    float startHoldDuration = 0.3f;
    // Applied twice for each tapped rung: once with taps locked, and once more before the next
    // wait begins.
    float stepHoldDuration = 0.25f;
    // An extra pause on the top rung, before the zoom begins, in both forms.
    float finalExtraHold = 0.6f;
    float finishHoldDuration = 0.3f;  // only switches the fixed finish hold on or off
    float zoomScale = 1.2f;
    float zoomInDuration = 0.35f;
    float zoomOutDuration = 0.45f;
    bool zoomIgnoreTimeScale = false;
    // Multiplies the clock during the finish, so it must stay above zero for a zoom that follows
    // the scaled clock to move at all.
    float slowMotionScale = 0.2f;
    // False turns slow motion off altogether, since the finish is the only place that begins it.
    bool slowMotionOnlyFinish = true;
    float bgmFadeDuration = 0.6f;
    // Prevents only the start of the loop sound; it is still told to stop on closing.
    bool disableGachaLoopSfx = false;
    float fadeInDuration = 0.3f;
    // The whole climb of the timed form, divided among its rungs, without the holds added to it.
    float effectDuration = 5.0f;
    float upgradeHoldDuration = 0.3f;
    FIELDS(effectAnimator, commonVFX, uncommonVFX, rareVFX, epicVFX, legendaryVFX, mythicVFX, transcendVFX,
           commonFinishVFX, uncommonFinishVFX, rareFinishVFX, epicFinishVFX, legendaryFinishVFX,
           mythicFinishVFX, transcendFinishVFX, canvasGroup, _skipButton, _closeButton, _tapCatcherButton,
           _buttomTab, _guideText, boxImage, zoomTarget, startHoldDuration, stepHoldDuration, finalExtraHold,
           finishHoldDuration, zoomScale, zoomInDuration, zoomOutDuration, zoomIgnoreTimeScale,
           slowMotionScale, slowMotionOnlyFinish, bgmFadeDuration, disableGachaLoopSfx, fadeInDuration,
           effectDuration, upgradeHoldDuration)

    void Opened(const UIParams& params) override;
    // Starts the reveal at once, so the box type has to be set beforehand.
    void Initialize(Chips chips);
    engine::Task<> ShowGachaEffectAsync(std::shared_ptr<Chip> chip, std::function<void()> onComplete,
                                        EGachaType gachaType);
    void Advance();
    void Skip();
    void InitializeFailed();
    void ResetGachaEffect();
    void OnCloseButtonCliked();
    void InitializeAnimation();
    // The timed form of the reveal, which climbs on its own.
    void ShowGachaEffect(std::shared_ptr<Chip> chip, std::function<void()> onComplete);
    void OnSkipButtonClicked();
    bool IsInitialized() const { return _isInitialized; }
    int CurrentIndex() const { return _currentIndex; }
    int TargetIndex() const { return _targetIndex; }
    EGachaType CurrentGachaType() const { return _currentGachaType; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    // The Epic box has no lowest rung, so its climb begins at 1.
    int StartIndex() const { return _currentGachaType == EGachaType::Epic ? 1 : 0; }
    static int IndexOf(EChipRarityType rarity);
    engine::Node* EffectOf(EChipRarityType rarity) const;
    engine::Node* FinishEffectOf(EChipRarityType rarity) const;
    void HideAllEffects();
    void ActivateRarityEffect(EChipRarityType rarity);
    void ShowOnlyRarity(EChipRarityType rarity);
    engine::Task<> RevealAsync(engine::CancelToken token);
    engine::Task<> StepAsync(EChipRarityType rarity, bool isFirstStart, engine::CancelToken token);
    engine::Task<> FinishAsync(engine::CancelToken token);
    engine::Task<Decision> WaitForDecisionAsync(engine::CancelToken token);
    engine::Task<bool> HoldAsync(float seconds, engine::CancelToken token);
    engine::Task<> WaitForZoomAsync(engine::CancelToken token);
    engine::Task<> TimedRevealAsync(std::shared_ptr<Chip> chip, engine::CancelToken token);
    void ZoomIn();
    void ZoomOut();
    void StopZoom();
    void BeginSlowMotion();
    void EndSlowMotion();
    void FadeOutMusic();
    void RestoreMusic();
    void ShowResults();
    void SetBottomTab(bool shown);
    void SetSkipButton(bool shown);
    engine::Node* ZoomNode() const;

    EGachaType _currentGachaType = EGachaType::Rare;
    // Everything drawn, nulls included; ShowResults filters it. The timed form replaces it with
    // its one chip.
    Chips _chips;
    bool _isInitialized = false;
    std::array<EChipRarityType, 7> _ordered{};
    int _currentIndex = 0;
    // The rung the climb ends on, with off-ladder rarities already brought to 0; _targetRarity
    // keeps the raw value.
    int _targetIndex = 0;
    EChipRarityType _targetRarity = EChipRarityType::Common;
    engine::Fresh<engine::CancelSource> _cts;
    // Holds a source only while a tap is awaited. Empty means that taps have nothing to answer.
    engine::Fresh<std::optional<engine::CompletionSource<bool>>> _advanceTcs;
    // Belongs to the tapped form and is cleared at the start of each reveal; isSkipped is its
    // counterpart in the timed form.
    bool _skipRequested = false;
    // Makes Advance refuse taps during a step even if it is called by something other than the
    // catcher button.
    bool _clickLocked = false;
    bool _buttonsBound = false;
    engine::Ref<engine::Tween> _zoomTween;
    bool _slowActive = false;
    // The clock as it was before slow motion; valid only while _slowActive is true.
    float _origTimeScale = 1.0f;
    float _origFixedDeltaTime = 0.02f;
    // True from the start of the fade until the volume is restored, which lets Opened run again
    // without starting a second fade.
    bool _audioTakenOver = false;
    // Negative until a fade has recorded the player's volume.
    float _prevMusicVolume = -1;
    float _currentMusicVolume = -1;
    engine::Ref<engine::Tween> _bgmFadeTween;
    std::function<void()> onEffectComplete;
    bool isSkipped = false;
    // Separate from _cts, so starting or cancelling one form does not stop the other.
    engine::Fresh<engine::CancelSource> _timedCts;
    bool _timedRunning = false;
};

}  // namespace cb
