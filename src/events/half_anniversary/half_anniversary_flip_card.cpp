// One card of the flip board: it turns about its vertical axis, a face shown at each midpoint, the
// reward's face at the last. The scene only rotates in its plane, so the turn is drawn as the width
// a card turned by that angle shows seen face on.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/half_anniversary/half_anniversary_flip_popup.h"
#include "events/half_anniversary/half_anniversary_ui_utils.h"

namespace cb {

REGISTER_COMPONENT(HalfAnniversaryFlipCardComponent, "_flipRoot", "_openVfx");

namespace {
constexpr float kEdgeOn = 90;  // degrees: the card seen edge on, where its face changes
}  // namespace

// Opened runs this again each time the popup opens, so the old listeners are cleared first;
// otherwise one tap would call back once per opening.
void HalfAnniversaryFlipCardComponent::Setup(int32_t slotIndex, std::function<void(int32_t)> onClick) {
    _slotIndex = slotIndex;
    _onClick = std::move(onClick);
    if (!_button) return;
    _button->onClick.Clear();
    _button->onClick.Connect(this, [this] {
        if (_onClick) _onClick(_slotIndex);
    });
}

engine::Node* HalfAnniversaryFlipCardComponent::FlipNode() const {
    return _flipRoot ? _flipRoot.Get() : GetNode();
}

// Leaves the angle where the turn had got to, so SetClosed and SetOpened set it to 0 themselves
// afterwards.
void HalfAnniversaryFlipCardComponent::StopFlipTween() {
    if (_flipTween) _flipTween->Kill(false);
    _flipTween = {};
}

void HalfAnniversaryFlipCardComponent::OnDisable() { StopFlipTween(); }

// Real time, as for the tweens, so a paused or slowed game does not stretch it. The end time
// starts at 0, which reads as not playing.
bool HalfAnniversaryFlipCardComponent::IsOpenVfxPlaying() const {
    return engine::Time::RealTime() < _openVfxEndTime;
}

bool HalfAnniversaryFlipCardComponent::IsOpenedShown() const {
    return _openedRoot && _openedRoot->ActiveSelf();
}

void HalfAnniversaryFlipCardComponent::PlayOpenVfx() {
    if (!_openVfx) return;
    // Off and then on, so that an effect still active from an earlier flip starts over.
    _openVfx->SetActive(false);
    _openVfx->SetActive(true);
    _openVfxEndTime = engine::Time::RealTime() + OpenVfxDuration;
}

// A flip with the default three turns takes 0.9 s and the effect 4 s, so the redraw that follows a
// flip comes while it still plays. Switching it off there unconditionally would cut it short.
void HalfAnniversaryFlipCardComponent::StopOpenVfxUnlessPlaying() {
    if (_openVfx && !IsOpenVfxPlaying()) _openVfx->SetActive(false);
}

void HalfAnniversaryFlipCardComponent::SetRewardContent(ECurrencyType currency, int32_t amount) {
    if (_rewardIcon) {
        const std::optional<Sprite> sprite = HalfAnniversaryUIUtils::LoadCurrencySprite(currency);
        // Without a sprite the icon is hidden, so the picture of an earlier reward cannot stand
        // beside the new amount.
        if (sprite) _rewardIcon->SetSprite(sprite->path);
        _rewardIcon->GetNode()->SetActive(sprite.has_value());
    }
    if (_amountText) _amountText->SetText(engine::Compose("{0:N0}", amount));
}

void HalfAnniversaryFlipCardComponent::ClearRewardContent() {
    if (_rewardIcon) _rewardIcon->GetNode()->SetActive(false);
    if (_amountText) _amountText->SetText("");
}

void HalfAnniversaryFlipCardComponent::ShowFace(bool opened) {
    if (_openedRoot) _openedRoot->SetActive(opened);
    if (_closedRoot) _closedRoot->SetActive(!opened);
}

void HalfAnniversaryFlipCardComponent::SetClosed() {
    // The tween goes first: left running, it would overwrite the angle set below.
    StopFlipTween();
    StopOpenVfxUnlessPlaying();
    ShowFace(false);
    SetTurn(0);
}

void HalfAnniversaryFlipCardComponent::SetOpened(ECurrencyType currency, int32_t amount) {
    StopFlipTween();
    StopOpenVfxUnlessPlaying();
    SetRewardContent(currency, amount);
    ShowFace(true);
    SetTurn(0);
}

void HalfAnniversaryFlipCardComponent::SetTurn(float degrees) {
    _turnDegrees = degrees;
    engine::Node* node = FlipNode();
    const float width = std::cos(degrees * std::numbers::pi_v<float> / 180);
    // 0 degrees gives width 1, 60 gives 0.5. At 90 rounding can leave the cosine just below zero,
    // which would mirror the card, hence the floor at 0. The height keeps its scale.
    node->SetLocalScale({std::max(0.0f, width), node->LocalScale().y});
}

// Half a turn: the angle runs to `degrees` on real time.
engine::Task<> HalfAnniversaryFlipCardComponent::TurnAsync(float degrees, bool easeIn) {
    engine::Ref<HalfAnniversaryFlipCardComponent> self(this);
    auto* tween = engine::Tweens::To<float>(
        FlipNode(), [self] { return self ? self->_turnDegrees : 0.0f; },
        [self](const float& angle) {
            if (self) self->SetTurn(angle);
        },
        degrees, FlipHalfDuration);
    // Speeding up towards the edge and slowing down from it lets the two halves meet at the same
    // speed.
    tween->SetEase(easeIn ? engine::Ease::InQuad : engine::Ease::OutQuad)->SetUnscaled();
    _flipTween = engine::Ref<engine::Tween>(tween);
    co_await tween->AsTask();
}

// With n turns the faces at the midpoints alternate so that the last one is the reward's.
engine::Task<> HalfAnniversaryFlipCardComponent::PlayFlipAsync(ECurrencyType currency, int32_t amount,
                                                               std::function<void()> onReveal) {
    engine::Ref<HalfAnniversaryFlipCardComponent> self(this);
    StopFlipTween();
    if (_button) _button->SetInteractable(false);
    // An opened face shown before the last turn is thus blank and does not give the reward away.
    ClearRewardContent();
    PlayOpenVfx();
    const int32_t turns = std::max(0, _preFlipCount) + 1;
    try {
        for (int32_t i = 0; i < turns; ++i) {
            const bool last = i == turns - 1;
            // The closed face is showing at this point, so the content changes unseen.
            if (last) SetRewardContent(currency, amount);
            co_await TurnAsync(kEdgeOn, true);
            if (!self) co_return;
            // Three turns show opened, closed, opened; two show closed, opened; one shows opened.
            // A negative _preFlipCount counts as 0 and gives one turn.
            ShowFace((i % 2 == 1) != (turns % 2 == 1));
            if (last && onReveal) onReveal();
            co_await TurnAsync(0, false);
            if (!self) co_return;
        }
    } catch (...) {
        // The button is released on failure too, or the card would stay dead to taps.
        if (self && _button) _button->SetInteractable(true);
        throw;
    }
    if (_button) _button->SetInteractable(true);
}

}  // namespace cb
