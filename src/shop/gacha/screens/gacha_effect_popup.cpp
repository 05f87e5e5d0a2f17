/*
 * Runs the draw reveal as cancellable coroutines over the popup's shared state. Opened stores the
 * box type and passes the chips to Initialize, which picks the best one and starts
 * ShowGachaEffectAsync; RevealAsync then alternates between waiting for a tap and playing a step,
 * and FinishAsync leads on to ShowResults. Advance and Skip are the button side: both complete the
 * pending wait, while Skip also shows the results itself and cancels the token. A second, timed
 * form climbs by the clock with its own token and skip flag, but shares the effects, the zoom and
 * ShowResults. Music volume and time scale reach beyond the popup, so OnDestroy undoes both.
 */
#include "shop/gacha/screens/gacha_effect_popup.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "meta/chips/chip.h"
#include "services/audio/audio_utils.h"
#include "shop/gacha/screens/gacha_result_popup.h"
#include "shop/gacha/screens/gacha_ui.h"
#include "shop/screens/shop_main_ui.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"

namespace cb {

REGISTER_SCREEN(GachaEffectPopup);

namespace {

using R = EChipRarityType;

// Indexed by rarity value, so the order must match the ladder. The first entry is null because the
// lowest rung is silent, and ActivateRarityEffect looks up entries only from index 1.
constexpr const char* kRaritySounds[] = {nullptr,
                                         "gacha_effect_uncommon",
                                         "gacha_effect_rare",
                                         "gacha_effect_epic",
                                         "gacha_effect_legendary",
                                         "gacha_effect_mythic",
                                         "gacha_effect_transcend"};
constexpr const char* kMusicGroup = "Music";
constexpr const char* kMusicVolumeKey = "BGMVolume";
// A slow motion scale at or above this counts as normal speed, and the finish then leaves the
// clock alone.
constexpr float kSlowMotionCeiling = 0.999f;
constexpr int kRungs = 7;
constexpr std::string_view kBoxSpritePrefix = "Sprites/UI/Gacha/box_";  // the ladder, Common to Transcend

// Full volume stands in both when there are no settings and when the key has never been stored.
float StoredMusicVolume() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    return settings ? settings->GetFloat(kMusicVolumeKey, 1) : 1;
}

}  // namespace

// ---------------------------------------------------------------- creation and opening

// No closing hook: hiding destroys the popup, and its destruction does the unwinding. Nor does its
// closing tell the listeners of closed popups: the result popup above it closes with it.
void GachaEffectPopup::OnCreate() {
    UIBase::OnCreate();
    closed = nullptr;
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &GachaEffectPopup::OnCloseButtonCliked);
    // Without an assigned target the parent's rectangle is zoomed; if that is missing too,
    // ZoomNode falls back to the popup's own node.
    if (!zoomTarget && GetNode()->Parent())
        if (auto* rect = GetNode()->Parent()->GetComponent<engine::RectTransform>())
            zoomTarget = engine::Ref(rect);
    HideAllEffects();
    // The rungs are the enum values 0 to 6 in order. StepAsync, InitializeAnimation and the timed
    // form take their rarities from this table, so it has to be filled before any reveal starts.
    for (int i = 0; i < kRungs; ++i) _ordered[i] = static_cast<R>(i);
}

void GachaEffectPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The type must be stored before Initialize runs, because the reveal it starts reads
    // _currentGachaType to choose between climbing and jumping.
    if (const EGachaType* type = params.Get<EGachaType>(0)) _currentGachaType = *type;
    if (const Chips* chips = params.Get<Chips>(1)) Initialize(*chips);
    // The sprite name is the prefix plus the enum's own name, so renaming a box type changes which
    // picture is looked up.
    if (boxImage) boxImage->SetSprite(std::string(kBoxSpritePrefix) + engine::EnumName(_currentGachaType));
    if (_guideText) _guideText->GetNode()->SetActive(_currentGachaType != EGachaType::Rare);
    FadeOutMusic();
    AudioUtils::RequestPlaySFX("gacha_start");
    SetBottomTab(false);
}

// Cancels both forms first, so that their loops stop, and then undoes what outlives the popup.
// Each undo does nothing when there is nothing to undo, so it does not matter that the close
// button may already have restored the music.
void GachaEffectPopup::OnDestroy() {
    _cts->Cancel();
    _timedCts->Cancel();
    StopZoom();
    EndSlowMotion();
    AudioUtils::StopSFX("gacha_loop");
    RestoreMusic();
    // Completes a wait that is still pending, so its task does not stay unanswered.
    if (*_advanceTcs) (*_advanceTcs)->TrySetResult(true);
}

// ---------------------------------------------------------------- effects

int GachaEffectPopup::IndexOf(EChipRarityType rarity) {
    // A value outside 0 to 6 becomes rung 0, which keeps the table lookups below within bounds.
    const int index = static_cast<int>(rarity);
    return index >= 0 && index < kRungs ? index : 0;
}

// The table follows the ladder's order and the result is null for an effect that was not assigned,
// so callers test it.
engine::Node* GachaEffectPopup::EffectOf(EChipRarityType rarity) const {
    const engine::Ref<engine::Node>* effects[] = {&commonVFX,    &uncommonVFX, &rareVFX,     &epicVFX,
                                                  &legendaryVFX, &mythicVFX,   &transcendVFX};
    return effects[IndexOf(rarity)]->Get();
}

engine::Node* GachaEffectPopup::FinishEffectOf(EChipRarityType rarity) const {
    const engine::Ref<engine::Node>* effects[] = {&commonFinishVFX,   &uncommonFinishVFX,  &rareFinishVFX,
                                                  &epicFinishVFX,     &legendaryFinishVFX, &mythicFinishVFX,
                                                  &transcendFinishVFX};
    return effects[IndexOf(rarity)]->Get();
}

void GachaEffectPopup::HideAllEffects() {
    for (int i = 0; i < kRungs; ++i) {
        if (engine::Node* effect = EffectOf(static_cast<R>(i))) effect->SetActive(false);
        if (engine::Node* finish = FinishEffectOf(static_cast<R>(i))) finish->SetActive(false);
    }
}

// Switches to one rarity's effect with its sound, hiding the finish effects as well. The lowest
// rung and any value off the ladder both show the common effect silently.
void GachaEffectPopup::ActivateRarityEffect(EChipRarityType rarity) {
    HideAllEffects();
    const int index = static_cast<int>(rarity);
    const bool laddered = index >= 1 && index < kRungs;
    if (laddered) AudioUtils::RequestPlaySFX(kRaritySounds[index]);
    if (engine::Node* effect = EffectOf(laddered ? rarity : R::Common)) effect->SetActive(true);
}

// Unlike ActivateRarityEffect, this plays no sound and leaves the finish effects as they are.
void GachaEffectPopup::ShowOnlyRarity(EChipRarityType rarity) {
    for (int i = 0; i < kRungs; ++i)
        if (engine::Node* effect = EffectOf(static_cast<R>(i))) effect->SetActive(i == IndexOf(rarity));
}

void GachaEffectPopup::SetBottomTab(bool shown) {
    if (_buttomTab) _buttomTab->SetActive(shown);
}

void GachaEffectPopup::SetSkipButton(bool shown) {
    if (_skipButton) _skipButton->GetNode()->SetActive(shown);
}

// ---------------------------------------------------------------- the reveal

// The best chip is revealed; the chips themselves appear in the result popup.
void GachaEffectPopup::Initialize(Chips chips) {
    // Advance ignores taps until this is set, and ShowResults clears it again.
    _isInitialized = true;
    _chips = std::move(chips);
    std::shared_ptr<Chip> best;
    // Null chips are passed over, and the strict comparison keeps the first of equals: for
    // rarities 2, 4, 4 the second chip is revealed.
    for (const auto& chip : _chips)
        if (chip && (!best || chip->rarity > best->rarity)) best = chip;
    if (!disableGachaLoopSfx) AudioUtils::RequestPlaySFX("gacha_loop");
    ShowGachaEffectAsync(best, nullptr, _currentGachaType).Forget();
}

engine::Task<> GachaEffectPopup::ShowGachaEffectAsync(std::shared_ptr<Chip> chip,
                                                      std::function<void()> onComplete, EGachaType) {
    // With nothing to reveal the caller still gets its completion call, and the running reveal, if
    // there is one, is left untouched.
    if (!chip) {
        if (onComplete) onComplete();
        co_return;
    }
    SetSkipButton(true);
    onEffectComplete = std::move(onComplete);
    _targetRarity = chip->rarity;
    _targetIndex = IndexOf(chip->rarity);
    // Cancels an earlier reveal before making a new source, and takes the token only afterwards; a
    // token from the old source would already be cancelled.
    _cts->Cancel();
    _cts.Renew();
    const engine::CancelToken token = _cts->Token();
    _skipRequested = false;
    if (_tapCatcherButton) _tapCatcherButton->SetInteractable(true);
    if (_skipButton) _skipButton->SetInteractable(true);
    // The handlers are bound on the first reveal only, and later reveals through the same popup
    // reuse them.
    if (!_buttonsBound) {
        if (_tapCatcherButton) _tapCatcherButton->OnClick(this, &GachaEffectPopup::Advance);
        if (_skipButton) _skipButton->OnClick(this, &GachaEffectPopup::Skip);
        _buttonsBound = true;
    }
    co_await RevealAsync(token);
    // Reached after a skip as well as after a full finish, since RevealAsync returns normally in
    // both cases.
    if (onEffectComplete) onEffectComplete();
}

// Gives true when the whole delay passed and false when the token cut it short. Callers take false
// as the signal to stop.
engine::Task<bool> GachaEffectPopup::HoldAsync(float seconds, engine::CancelToken token) {
    co_return co_await engine::Quietly(engine::DelayMs(engine::WholeMilliseconds(seconds), token));
}

engine::Task<> GachaEffectPopup::RevealAsync(engine::CancelToken token) {
    // Read before the climb moves _currentIndex; the same value is then passed to every step of
    // this reveal.
    const bool isFirstStart = _currentIndex == StartIndex();
    // Clears any scale left over from an earlier zoom, so that the finish grows from 1.
    if (engine::Node* zoom = ZoomNode()) zoom->SetLocalScale({1, 1});
    if (!co_await engine::Quietly(engine::NextFrame(token))) co_return;
    if (startHoldDuration > 0 && !co_await HoldAsync(startHoldDuration, token)) co_return;
    while (_currentIndex < _targetIndex && !_skipRequested) {
        // A cancelled wait also comes back as Skip. Either way the loop ends here and the check
        // below the loop returns without a finish.
        if (co_await WaitForDecisionAsync(token) == Decision::Skip || token.IsCancelled()) break;
        // One tap takes this box straight to the top: with the target at rung 4, rungs 1 to 3 are
        // never shown. The index is set to the target so that the finish below still runs.
        if (_currentGachaType == EGachaType::Rare) {
            _currentIndex = _targetIndex;
            StopZoom();
            ActivateRarityEffect(_ordered[_targetIndex]);
            ShowOnlyRarity(_ordered[_targetIndex]);
            break;
        }
        ++_currentIndex;
        co_await StepAsync(_ordered[_currentIndex], isFirstStart, token);
        if (token.IsCancelled()) co_return;
        // This pause follows the one inside StepAsync, so with the default 0.25 seconds about half
        // a second passes before the next tap can count. The catcher is already enabled during
        // this second half, but no wait is pending.
        if (stepHoldDuration > 0 && !_skipRequested && !co_await HoldAsync(stepHoldDuration, token))
            co_return;
    }
    // Skip has already shown the results, and a cancelled reveal must show none, so both leave
    // here.
    if (_skipRequested || token.IsCancelled()) co_return;
    // The loop can also end past the target without running at all, as with a current index of 1
    // and a target of 0. There is then no finish, and the results come at once.
    if (_currentIndex == _targetIndex)
        co_await FinishAsync(token);
    else
        ShowResults();
}

// Taps are locked for the step's length, and unlocked however it ends.
engine::Task<> GachaEffectPopup::StepAsync(EChipRarityType rarity, bool isFirstStart,
                                           engine::CancelToken token) {
    _clickLocked = true;
    if (_tapCatcherButton) _tapCatcherButton->SetInteractable(false);
    // Drops a zoom still in progress, so it does not go on scaling the node during the step.
    StopZoom();
    if (effectAnimator) effectAnimator->SetTrigger(ANIM_UPGRADE);
    if (!isFirstStart) ActivateRarityEffect(rarity);
    ShowOnlyRarity(rarity);
    if (stepHoldDuration > 0) co_await HoldAsync(stepHoldDuration, token);
    _clickLocked = false;
    // After a skip the catcher stays disabled, as Skip left it.
    if (_tapCatcherButton && !_skipRequested) _tapCatcherButton->SetInteractable(true);
}

// Slow motion begun here ends however the finish ends.
engine::Task<> GachaEffectPopup::FinishAsync(engine::CancelToken token) {
    SetSkipButton(false);
    // Set once the token is cancelled. The later stages test it instead of returning, so that
    // control still reaches EndSlowMotion at the bottom.
    bool ended = false;
    if (finalExtraHold > 0 && !co_await HoldAsync(finalExtraHold, token)) ended = true;
    // Decided once and remembered, so that only a finish that began slow motion ends it.
    const bool slow = !ended && slowMotionOnlyFinish && slowMotionScale < kSlowMotionCeiling;
    if (slow) BeginSlowMotion();
    if (!ended) {
        ZoomIn();
        co_await WaitForZoomAsync(token);
        // Puts an end to a zoom that a skip overtook, before the cancelled token closes the
        // remaining stages.
        if (_skipRequested) StopZoom();
        ended = token.IsCancelled();
    }
    if (!ended) {
        if (effectAnimator) effectAnimator->SetBool(ANIM_FINISH, true);
        if (finishHoldDuration > 0 && !co_await HoldAsync(kFinishHoldSeconds, token)) ended = true;
    }
    if (!ended) {
        ZoomOut();
        co_await WaitForZoomAsync(token);
        ended = token.IsCancelled();
    }
    // The clock returns to normal before the results open, so the result popup does not start in
    // slow motion.
    if (slow) EndSlowMotion();
    if (!ended) ShowResults();
}

engine::Task<> GachaEffectPopup::WaitForZoomAsync(engine::CancelToken token) {
    // StopZoom clears the tween, so killing the zoom also ends this wait, at the next frame at the
    // latest.
    while (_zoomTween && _zoomTween->IsPlaying() && !token.IsCancelled())
        if (!co_await engine::Quietly(engine::NextFrame(token))) co_return;
}

// A tap answers a pending wait; taps outside one are lost.
engine::Task<GachaEffectPopup::Decision> GachaEffectPopup::WaitForDecisionAsync(engine::CancelToken token) {
    // Each wait gets a fresh source unless an unanswered one is still there; a finished one would
    // count as an immediate tap.
    if (!*_advanceTcs || (*_advanceTcs)->IsDone()) _advanceTcs->emplace();
    if (_skipRequested) co_return Decision::Skip;
    engine::Task<bool> answer = (*_advanceTcs)->GetTask();
    while (!answer.IsDone() && !token.IsCancelled())
        if (!co_await engine::Quietly(engine::NextFrame(token))) break;
    // Emptying the source is what makes Advance do nothing between waits, so quick taps are not
    // stored up for later rungs.
    _advanceTcs->reset();
    // The flag is read after the wait because Skip completes the same source as a tap does; only
    // the flag tells the two apart.
    co_return _skipRequested || token.IsCancelled() ? Decision::Skip : Decision::Advance;
}

void GachaEffectPopup::Advance() {
    if (_clickLocked || !_isInitialized) return;
    if (*_advanceTcs) (*_advanceTcs)->TrySetResult(true);
}

// Ends the tapped reveal from any point. The flag comes first, since it guards against a second
// call and tells the coroutine that the results are already taken care of.
void GachaEffectPopup::Skip() {
    if (_skipRequested) return;
    _skipRequested = true;
    if (_skipButton) _skipButton->SetInteractable(false);
    if (_tapCatcherButton) _tapCatcherButton->SetInteractable(false);
    StopZoom();
    // Restores the clock here, since a skip during the finish should not wait for FinishAsync to
    // resume.
    EndSlowMotion();
    HideAllEffects();
    AudioUtils::RequestPlaySFX("gacha_finish");
    if (engine::Node* finish = FinishEffectOf(_targetRarity)) finish->SetActive(true);
    // Moves the index to the top, so CurrentIndex and TargetIndex agree after a skip.
    _currentIndex = _targetIndex;
    if (effectAnimator) effectAnimator->SetBool(ANIM_FINISH, true);
    // Must come with _skipRequested already set: when the coroutine resumes after the cancel
    // below, it sees the flag and does not show the results a second time.
    ShowResults();
    _cts->Cancel();
    if (*_advanceTcs) (*_advanceTcs)->TrySetResult(true);
}

// ---------------------------------------------------------------- zoom, time and music

engine::Node* GachaEffectPopup::ZoomNode() const { return zoomTarget ? zoomTarget->GetNode() : GetNode(); }

void GachaEffectPopup::ZoomIn() {
    StopZoom();
    // With zoomIgnoreTimeScale off the tween follows the slowed clock: the default 0.35 seconds at
    // a scale of 0.2 last about 1.75 real seconds.
    if (engine::Node* zoom = ZoomNode())
        _zoomTween =
            engine::Ref<engine::Tween>(engine::Tweens::ScaleTo(zoom, {zoomScale, zoomScale}, zoomInDuration)
                                           ->SetEase(engine::Ease::OutCubic)
                                           ->SetUnscaled(zoomIgnoreTimeScale));
}

void GachaEffectPopup::ZoomOut() {
    StopZoom();
    if (engine::Node* zoom = ZoomNode())
        _zoomTween = engine::Ref<engine::Tween>(engine::Tweens::ScaleTo(zoom, {1, 1}, zoomOutDuration)
                                                    ->SetEase(engine::Ease::InOutCubic)
                                                    ->SetUnscaled(zoomIgnoreTimeScale));
}

void GachaEffectPopup::StopZoom() {
    if (_zoomTween) _zoomTween->Kill();
    _zoomTween = {};
}

void GachaEffectPopup::BeginSlowMotion() {
    // A second call while active would record the slowed values as the originals, and the clock
    // could then never return to normal.
    if (_slowActive) return;
    _slowActive = true;
    _origTimeScale = engine::Time::Scale();
    _origFixedDeltaTime = engine::Time::FixedDelta();
    engine::Time::SetScale(slowMotionScale);
    // The fixed step shrinks with the scale, from 0.02 to 0.004 seconds at 0.2, so physics keeps
    // its number of steps per real second.
    engine::Time::SetFixedDelta(_origFixedDeltaTime * slowMotionScale);
}

void GachaEffectPopup::EndSlowMotion() {
    // Skip, FinishAsync and OnDestroy may all come here; only the first call after a beginning
    // writes the saved values back.
    if (!_slowActive) return;
    _slowActive = false;
    engine::Time::SetScale(_origTimeScale);
    engine::Time::SetFixedDelta(_origFixedDeltaTime);
}

// The volume is set back at once on closing, and never saved: the player's setting stays theirs.
void GachaEffectPopup::FadeOutMusic() {
    try {
        // While the audio manager is not ready the flag stays false, so RestoreMusic will not
        // touch a volume that was never changed.
        if (_audioTakenOver || !AudioUtils::IsAudioManagerReady()) return;
        _audioTakenOver = true;
        if (_bgmFadeTween) _bgmFadeTween->Kill();
        _prevMusicVolume = StoredMusicVolume();
        _currentMusicVolume = _prevMusicVolume;
        _bgmFadeTween = engine::Ref<engine::Tween>(engine::Tweens::To<float>(
                                                       this, [this] { return _currentMusicVolume; },
                                                       [this](const float& volume) {
                                                           _currentMusicVolume = volume;
                                                           // The last argument is false in each volume change
                                                           // here, for the fade and for the restoring alike.
                                                           AudioUtils::SetVolume(kMusicGroup, volume, false);
                                                       },
                                                       0.0f, bgmFadeDuration)
                                                       ->SetEase(engine::Ease::OutSine)
                                                       ->SetUnscaled(true));
    } catch (const std::exception&) {
    }
}

void GachaEffectPopup::RestoreMusic() {
    try {
        if (!_audioTakenOver) return;
        if (AudioUtils::IsAudioManagerReady()) {
            // The fade must be killed before the volume is set, or its next update would turn the
            // music down again.
            if (_bgmFadeTween) _bgmFadeTween->Kill();
            // A negative saved volume means none was recorded, and the stored setting is then read
            // afresh.
            AudioUtils::SetVolume(kMusicGroup, _prevMusicVolume >= 0 ? _prevMusicVolume : StoredMusicVolume(),
                                  false);
        }
        _audioTakenOver = false;
    } catch (const std::exception&) {
    }
}

// ---------------------------------------------------------------- results, failure, closing

void GachaEffectPopup::ShowResults() {
    _isInitialized = false;
    SetSkipButton(false);
    if (_guideText) _guideText->GetNode()->SetActive(false);
    Chips shown;
    // Each drawn entry becomes its own card: the quantity of 1 is set on a clone, and the chip in
    // _chips keeps its own. Null entries are dropped.
    for (const auto& chip : _chips)
        if (chip) {
            auto copy = chip->Clone();
            copy->quantity = 1;
            shown.push_back(std::move(copy));
        }
    if (auto ui = UIManager::Find()) {
        // A result popup that is already open is refilled rather than opened again, as happens
        // when drawing again from it.
        if (GachaResultPopup* results = ui->IsOpened<GachaResultPopup>())
            results->DisplayGachaResult(shown).Forget();
        else
            ui->Show<GachaResultPopup>(UIParams{_currentGachaType, shown});
    }
    SetBottomTab(true);
}

void GachaEffectPopup::InitializeFailed() {
    // The popup may be gone by the time the player confirms, so the callback holds a checked
    // reference and tests it before closing.
    engine::Ref<GachaEffectPopup> self(this);
    ConfirmPopupUI::ShowConfirmPopup(
        UIText::Get("server_response_error"), UIText::Get("confirm"), "",
        [self] {
            if (self) self->OnCloseButtonCliked();
        },
        nullptr);
}

void GachaEffectPopup::OnCloseButtonCliked() {
    // Only the timed form is cancelled here; the tapped one is cancelled in OnDestroy, once hiding
    // destroys the popup.
    _timedCts->Cancel();
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    AudioUtils::StopSFX("gacha_loop");
    RestoreMusic();
    HideAllEffects();
    auto ui = UIManager::Find();
    // Sound and music are already settled at this point, so a missing manager costs only the shop
    // refresh and the hiding.
    if (!ui) return;
    if (ShopMainUI* shop = ui->IsOpened<ShopMainUI>())
        if (GachaUI* gacha = shop->GetNode()->GetComponentInChildren<GachaUI>(true)) gacha->UpdateUI();
    ui->Hide<GachaResultPopup>();
    // Comes last because hiding destroys this popup; no member may be used after it.
    ui->Hide<GachaEffectPopup>();
}

// Prepares the popup for another draw without cancelling a running reveal; ShowGachaEffectAsync
// does that when the next one begins. The skip button is made usable but stays hidden until then.
void GachaEffectPopup::ResetGachaEffect() {
    _currentIndex = StartIndex();
    if (_guideText) _guideText->GetNode()->SetActive(_currentGachaType != EGachaType::Rare);
    SetBottomTab(false);
    SetSkipButton(false);
    if (_skipButton) _skipButton->SetInteractable(true);
    HideAllEffects();
    if (effectAnimator) effectAnimator->SetBool(ANIM_FINISH, false);
    isSkipped = false;
    _isInitialized = false;
}

// Shows the starting rung: index 1 with its sound for the Epic box, index 0 in silence for the
// others.
void GachaEffectPopup::InitializeAnimation() {
    _currentIndex = StartIndex();
    ActivateRarityEffect(_ordered[_currentIndex]);
}

// ---------------------------------------------------------------- the timed form

void GachaEffectPopup::ShowGachaEffect(std::shared_ptr<Chip> chip, std::function<void()> onComplete) {
    if (!chip) {
        if (onComplete) onComplete();
        return;
    }
    onEffectComplete = std::move(onComplete);
    isSkipped = false;
    // Stops an earlier timed run before this one starts, so two climbs do not drive the same
    // effects.
    _timedCts->Cancel();
    _timedCts.Renew();
    TimedRevealAsync(std::move(chip), _timedCts->Token()).Forget();
}

void GachaEffectPopup::OnSkipButtonClicked() {
    // Only sets a flag: TimedRevealAsync polls it each frame between steps, so a skip during one
    // of the fixed holds takes effect when that hold is over.
    isSkipped = true;
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
}

engine::Task<> GachaEffectPopup::TimedRevealAsync(std::shared_ptr<Chip> chip, engine::CancelToken token) {
    _timedRunning = true;
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        // The fade is not awaited and runs alongside the start hold. Its callbacks hold their own
        // reference to the group and test it, as the group may be destroyed first.
        engine::Tweens::To<float>(
            canvasGroup.Get(), [group = canvasGroup] { return group ? group->alpha : 1.0f; },
            [group = canvasGroup](const float& alpha) {
                if (group) group->alpha = alpha;
            },
            1.0f, fadeInDuration);
    }
    co_await HoldAsync(startHoldDuration, token);
    // A rarity off the ladder climbs all of it.
    const int rarityIndex = static_cast<int>(chip->rarity);
    const int lastStep = rarityIndex >= 0 && rarityIndex < kRungs ? rarityIndex : kRungs - 1;
    // The total is shared out over the rungs climbed: for rarity 3 that is 5 / 4 = 1.25 seconds
    // each, with finalExtraHold making the last one 1.85. The upgrade hold comes on top for each
    // rung.
    const float stepSeconds = effectDuration / static_cast<float>(lastStep + 1);
    if (engine::Node* zoom = ZoomNode()) zoom->SetLocalScale({1, 1});
    bool finished = false;
    for (int index = 0; index <= lastStep && !token.IsCancelled(); ++index) {
        if (isSkipped) break;
        if (effectAnimator) effectAnimator->SetTrigger(ANIM_UPGRADE);
        co_await HoldAsync(upgradeHoldDuration, token);
        ActivateRarityEffect(_ordered[index]);
        ShowOnlyRarity(_ordered[index]);
        double waited = 0;
        const double length = stepSeconds + (index == lastStep ? finalExtraHold : 0);
        while (waited < length && !isSkipped && !token.IsCancelled()) {
            if (!co_await engine::Quietly(engine::NextFrame(token))) break;
            waited += engine::Time::Delta();
        }
        if (index == lastStep && !isSkipped) {
            ZoomIn();
            if (effectAnimator) effectAnimator->SetBool(ANIM_FINISH, true);
            finished = true;
            co_await HoldAsync(kTimedFinishHoldSeconds, token);
            ZoomOut();
            co_await HoldAsync(kTimedAfterZoomSeconds, token);
        }
    }
    // A cancelled run shows no results and does not call the completion callback.
    if (token.IsCancelled()) {
        _timedRunning = false;
        co_return;
    }
    if (isSkipped) {
        StopZoom();
        HideAllEffects();
        // A skip before the finish leaves the chip's own effect on show; one that came during the
        // finish leaves all effects hidden.
        if (!finished) ActivateRarityEffect(chip->rarity);
    }
    // ShowResults reads _chips, so the timed form puts its single chip there first.
    _chips = {chip};
    ShowResults();
    if (onEffectComplete) onEffectComplete();
    _timedRunning = false;
}

}  // namespace cb
