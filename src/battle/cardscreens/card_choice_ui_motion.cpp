// The card widget's motion: the turn, the shake, the select punch, the inactive shrink, and putting
// everything back between offers.
#include <cmath>

#include "battle/cardscreens/card_choice_ui.h"
#include "engine/log/log.h"
#include "engine/math/angles.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"

namespace cb {

namespace {
// The time of one TurnTo, whatever the angle: going edge-on takes 0.2 s, and a turn back to
// face-on another 0.2 s.
constexpr float kTurnSeconds = 0.2f;
constexpr float kPunchSeconds = 0.4f;
constexpr int kPunchVibrato = 5;
constexpr float kPunchElasticity = 0.5f;
const engine::Vec2 kPunch{0.1f, 0.1f};

constexpr float kShakeDegrees = 5;
constexpr float kShakeStepSeconds = 0.2f;
constexpr float kShakeRestSeconds = 1.5f;

constexpr float kSelectSeconds = 0.3f;
constexpr int kSelectVibrato = 8;
constexpr float kInactiveScale = 0.8f;
constexpr float kInactiveSeconds = 0.3f;
// Compared with a squared length, so it stands for a distance of 0.00001.
constexpr float kPositionTolerance = 1e-10f;

}  // namespace

// ---- Resting transform

void CardChoiceUI::ApplyScaleGuard() {
    // A recorded scale of zero on both axes would make every later restore leave the widget
    // invisible, so it is replaced by full size. A zero on one axis alone is kept.
    if (_originalScale.x == 0 && _originalScale.y == 0) _originalScale = {1, 1};
}

// Only stops the sequences where they stand. The shake flag and the card's pose are left to the
// caller, which has to reset them.
void CardChoiceUI::KillSequences() {
    if (_animationSequence) _animationSequence->Kill();
    if (_shakeSequence) _shakeSequence->Kill();
}

void CardChoiceUI::ReturnToRest() {
    engine::Node* node = GetNode();
    // The tweens go first, or one still running would overwrite the scale and place restored
    // below. This covers tweens on the widget itself; those on `_cardTransform` are the caller's
    // to stop.
    engine::Tweens::Kill(node);
    ApplyScaleGuard();
    if (!_rectTransform) return;
    RestorePosition();
    node->SetLocalScale(_originalScale);
    node->SetLocalRotation(0);
}

void CardChoiceUI::ResetCardVisual(bool scale, bool rotation) {
    if (!_cardTransform) return;
    if (scale) {
        // The turn is drawn as a narrowed width, so angle and scale must be reset together; a
        // stale angle would make the next turn start from the wrong width.
        _flipAngle = 0;
        _cardTransform->SetLocalScale(_cardOriginalScale);
    }
    if (rotation) _cardTransform->SetLocalRotation(_cardOriginalRotation);
}

// The turn about the upright axis, drawn flat: the card narrows to an edge and widens again. It
// follows the card's height, so a scale punch during the turn still shows on both axes.
void CardChoiceUI::SetCardFlipAngle(float degrees) {
    _flipAngle = degrees;
    if (!_cardTransform) return;
    engine::Vec2 scale = _cardTransform->LocalScale();
    // The height tells how far a punch has scaled the card. With a resting scale of (1, 1), a
    // height of 1.1 and a turn of 60 degrees, the width becomes 1 * 1.1 * 0.5 = 0.55. A resting
    // height of zero counts as no punch, which avoids dividing by it.
    float upright = _cardOriginalScale.y != 0 ? scale.y / _cardOriginalScale.y : 1;
    scale.x = _cardOriginalScale.x * upright * std::cos(engine::RadiansOf(degrees));
    _cardTransform->SetLocalScale(scale);
}

void CardChoiceUI::RestorePosition() {
    engine::Vec2 gap = _originalPosition;
    // A recorded place at the origin counts as not recorded yet: the widget stays where it is and
    // that place is taken as its rest. Any other recorded place is put back.
    if (gap.x * gap.x + gap.y * gap.y < kPositionTolerance)
        _originalPosition = CardPlace::Get(GetNode());
    else
        CardPlace::Set(GetNode(), _originalPosition);
}

void CardChoiceUI::UpdateOriginalPosition() {
    if (_rectTransform) _originalPosition = CardPlace::Get(GetNode());
}

void CardChoiceUI::RestoreTransformForAnimation() {
    // May be called before the rectangle has been looked up, so it is fetched here on demand.
    // Scale and rotation are restored; position and running tweens are not touched.
    if (!_rectTransform) _rectTransform = GetNode()->GetComponent<engine::RectTransform>();
    if (!_rectTransform) return;
    ApplyScaleGuard();
    GetNode()->SetLocalScale(_originalScale);
    ResetCardVisual(true, true);
}

// ---- Turning over

engine::Task<> CardChoiceUI::PlayFlipAsync(bool punchAfter) {
    if (!_cardTransform) co_return;
    co_await PlayTurnAsync(engine::Ref<engine::Tween>(TurnEdgeOn([this] { RevealContent(); })));
    // The card part may have gone during the wait, so it is checked again. The tweens below are
    // not awaited: the task ends as they start, and they are not part of `_animationSequence`, so
    // only stopping or completing the card's own tweens reaches them.
    if (!punchAfter || !_cardTransform) co_return;
    TurnTo(0)->SetEase(engine::Ease::OutQuad)->SetUnscaled();
    PunchCard()->SetUnscaled();
}

// Animates `_flipAngle` rather than the scale, each step drawn by SetCardFlipAngle. The card part
// is the tween's target, so completing or killing that node's tweens includes this one.
engine::Tween* CardChoiceUI::TurnTo(float degrees) {
    return engine::Tweens::To<float>(
        _cardTransform.Get(), [this] { return _flipAngle; }, [this](const float& a) { SetCardFlipAngle(a); },
        degrees, kTurnSeconds);
}

engine::Sequence* CardChoiceUI::TurnEdgeOn(std::function<void()> face) {
    engine::Node* card = _cardTransform.Get();
    // The old sequence is dropped before the card's remaining tweens, such as a punch, are brought
    // to their end values, so the new turn does not compete with them for the scale.
    if (_animationSequence) _animationSequence->Kill();
    engine::Tweens::Complete(card);
    engine::Sequence* turn = engine::Tweens::MakeSequence(card);
    turn->Append(TurnTo(kEdgeOnDegrees)->SetEase(engine::Ease::InQuad));
    // Runs when the card is edge-on and has no visible width, so the swap is not seen.
    // `_isFlipped` is read at that moment, not when the turn was begun.
    turn->AppendCallback(this, [this, face = std::move(face)] {
        if (_isFlipped)
            face();
        else
            ShowCardBack(false);
    });
    return turn;
}

engine::Tween* CardChoiceUI::PunchCard() {
    return engine::Tweens::PunchScale(_cardTransform.Get(), kPunch, kPunchSeconds, kPunchVibrato,
                                      kPunchElasticity);
}

engine::Task<> CardChoiceUI::PlayTurnAsync(engine::Ref<engine::Tween> turn) {
    turn->SetUnscaled();
    // Kept before the wait begins, so that a newer turn or KillSequences can stop this one while
    // it is awaited.
    _animationSequence = turn;
    try {
        co_await turn->AsTask();
    } catch (...) {
        // A wait that ends in an exception must not leave the card stuck edge-on; the exception
        // still reaches the caller.
        ResetCardVisual(true, true);
        throw;
    }
    ResetCardVisual(true, true);
}

// ---- Shake

void CardChoiceUI::StartShakeAnimation() {
    if (_isShakeAnimationActive || !_cardTransform) return;
    _isShakeAnimationActive = true;
    if (_shakeSequence) _shakeSequence->Kill();
    engine::Node* card = _cardTransform.Get();
    // Owned by the widget, not the card visual, so that finishing the card's tweens for a turn
    // leaves the endless shake alone; the reveal stops it.
    engine::Sequence* shake = engine::Tweens::MakeSequence(this);
    // One round swings to 5 degrees, to -5 and back to 0 in 0.2 s each, then rests 1.5 s: 2.1 s in
    // all. It ends upright, so the restart shows no jump.
    shake->Append(engine::Tweens::RotateTo(card, engine::RadiansOf(kShakeDegrees), kShakeStepSeconds)
                      ->SetEase(engine::Ease::InOutSine));
    shake->Append(engine::Tweens::RotateTo(card, engine::RadiansOf(-kShakeDegrees), kShakeStepSeconds)
                      ->SetEase(engine::Ease::InOutSine));
    shake->Append(engine::Tweens::RotateTo(card, 0, kShakeStepSeconds)->SetEase(engine::Ease::InOutSine));
    shake->AppendInterval(kShakeRestSeconds);
    shake->SetLoops(-1, engine::LoopType::Restart)->SetUnscaled();
    _shakeSequence = shake;
}

void CardChoiceUI::StopShakeAnimation() {
    // The flag decides whether there is anything to stop, so it has to be cleared after this call,
    // not before it.
    if (!_isShakeAnimationActive) return;
    _isShakeAnimationActive = false;
    if (_shakeSequence) _shakeSequence->Kill();
    _shakeSequence = {};
    // Rotation only: resetting the scale as well would snap a turn in progress back to face-on.
    ResetCardVisual(false, true);
}

// ---- Small motions

void CardChoiceUI::PlaySelectAnimation() {
    if (!_rectTransform) return;
    ApplyScaleGuard();
    // Punches the whole widget, not the card part, so it does not disturb the width that a turn is
    // drawing.
    engine::Tweens::PunchScale(GetNode(), kPunch, kSelectSeconds, kSelectVibrato, kPunchElasticity)
        ->SetEase(engine::Ease::OutElastic)
        ->SetUnscaled();
}

void CardChoiceUI::SetInactiveVisualState() {
    if (!_cardTransform) return;
    ApplyScaleGuard();
    StopShakeAnimation();
    // The target is taken from the resting scale, not the current one, so repeated calls do not
    // shrink the card further: a resting 1 always goes to 0.8.
    engine::Tweens::ScaleTo(_cardTransform.Get(), _cardOriginalScale * kInactiveScale, kInactiveSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUnscaled();
}

void CardChoiceUI::PlayUnselectedCardAnimation() {
    if (!_rectTransform) return;
    ApplyScaleGuard();
    if (_animationSequence) _animationSequence->Kill();
    engine::Sequence* away = engine::Tweens::MakeSequence(GetNode());
    away->Append(engine::Tweens::ScaleTo(GetNode(), {0, 0}, _hideDuration)->SetEase(engine::Ease::InQuad));
    away->SetUnscaled();
    // Held as the running sequence so that the resets between offers can stop it; ReturnToRest
    // then gives the widget its size back.
    _animationSequence = away;
}

// ---- Between offers

void CardChoiceUI::ResetToInitialState() {
    // The widget's tweens are completed before the sequences are killed, and the shake is stopped
    // before its flag is cleared below. An exception is logged and ends the reset at that step,
    // leaving the later ones undone.
    try {
        engine::Node* node = GetNode();
        engine::Tweens::Complete(node);
        KillSequences();
        StopShakeAnimation();
        ReturnToRest();
        // ReturnToRest stopped only the widget's own tweens; a turn, punch or shrink on the card
        // part would otherwise go on changing the scale reset next.
        if (_cardTransform) engine::Tweens::Kill(_cardTransform.Get());
        ResetCardVisual(true, true);
        _isFlipped = _isRevealed = _isAdButtonActive = _isShakeAnimationActive = _autoFlip = false;
        _isSelected = _isHordeMode = false;
        _hiddenCardData = nullptr;
        _cardIndex = -1;
        ShowCardBack(false);
        HideAdButton();
        CreateInitialLook(false, true);
        if (_canvasGroup) {
            _canvasGroup->alpha = 1;
            _canvasGroup->blocksRaycasts = true;
        }
    } catch (const std::exception& e) {
        engine::Log::Warn("CardChoiceUI reset: {}", e.what());
    }
}

// Settles the motion but keeps the offer: the card's data, its face-down state and its marks are
// not changed here.
void CardChoiceUI::ForceCompleteAnimations() {
    try {
        engine::Node* node = GetNode();
        engine::Tweens::Complete(node);
        KillSequences();
        ReturnToRest();
        // KillSequences does not clear this flag, and while it is set StartShakeAnimation refuses
        // to start.
        _isShakeAnimationActive = false;
        ResetCardVisual(true, true);
    } catch (const std::exception& e) {
        engine::Log::Warn("CardChoiceUI force complete: {}", e.what());
    }
}

void CardChoiceUI::ForceShowImmediate() {
    if (!_cardTransform) return;
    engine::Node* card = _cardTransform.Get();
    // Finite tweens jump to their end first; the kill below then removes whatever still targets
    // the card.
    engine::Tweens::Complete(card);
    if (_animationSequence) _animationSequence->Kill();
    engine::Tweens::Kill(card);
    ApplyScaleGuard();
    card->SetLocalScale(_originalScale);
    engine::Vec2 recorded = _originalPosition;
    if (recorded.x * recorded.x + recorded.y * recorded.y < kPositionTolerance)
        _originalPosition = CardPlace::Get(card);
    else
        CardPlace::Set(card, _originalPosition);
    ResetCardVisual(true, true);
}

}  // namespace cb
