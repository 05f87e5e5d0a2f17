/*
 * Plays the reveal of a granted card and keeps a side's row of life pictures. Show replaces the
 * card node and starts AnimateAsync with a fresh cancel token; the animation fades in, holds,
 * flies off and ends in HideAndClean, unless it is cancelled. The life view starts full on each
 * enable in the Vanguard mode and then follows the round-decided event until it is disabled.
 */
#include "modes/vanguard/battle/vanguard_card_reveal_view.h"

#include <algorithm>

#include "battle/cards/ui/unit_card_display_data.h"
#include "battle/cards/ui/unit_card_item.h"
#include "battle/enemies/snake/snake_messages.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"

namespace cb {

REGISTER_COMPONENT(VanguardCardRevealView, "_canvasGroup");
REGISTER_COMPONENT(VanguardLifeView);

namespace {

// Runs from 0 to 1 but overshoots on the way: at x = 0.5 it gives about 1.088, so a card growing
// from scale 0.8 is at about 1.018 by then and settles back to 1.
float EaseOutBack(float x) {
    const float t = x - 1;
    return 1 + 2.70158f * t * t * t + 1.70158f * t * t;
}

// The clamp catches a last frame that runs over, such as 0.21 of 0.2 seconds; a duration of 0
// counts as finished instead of dividing by zero.
float Progress(float t, float duration) { return duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f; }

}  // namespace

void VanguardCardRevealView::Awake() { GetNode()->SetActive(false); }
void VanguardCardRevealView::OnDisable() { CancelAnimation(); }
void VanguardCardRevealView::OnDestroy() { CancelAnimation(); }

void VanguardCardRevealView::CancelAnimation() {
    _cts.Get().Cancel();
    // A cancelled source stays cancelled, so the next animation needs a new one for its token.
    _cts.Get() = engine::CancelSource();
}

void VanguardCardRevealView::SetAlpha(float alpha) {
    if (_canvasGroup) _canvasGroup->alpha = alpha;
}

void VanguardCardRevealView::Show(const CardDataSO* card, bool toOpponent) {
    // Checked before anything is cancelled, so a call that can't show a card leaves the one in
    // flight alone.
    if (!card || _cardTemplate.empty() || !_cardAnchor) return;
    // The old animation must stop before _currentCard changes, or it would go on to move and
    // finally destroy the new card.
    CancelAnimation();
    if (_currentCard) _currentCard->Destroy();
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_cardTemplate, _cardAnchor.Get());
    if (!node) return;
    if (auto* item = node->GetComponent<UnitCardItem>())
        item->Initialize(UnitCardDisplayData::CreateFromCardData(card, true, 0), nullptr);
    _currentCard = engine::Ref<engine::Node>(node);
    GetNode()->SetActive(true);
    // Alpha and scale get their starting values here, before the animation runs, so the card
    // doesn't flash up at full size.
    SetAlpha(0);
    _cardAnchor->SetLocalScale({START_SCALE, START_SCALE});
    if (auto* rect = node->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    AnimateAsync(toOpponent, _cts.Get().Token()).Forget();
}

engine::Task<> VanguardCardRevealView::AnimateAsync(bool toOpponent, engine::CancelToken token) {
    try {
        for (float t = 0; t < _fadeInDuration;) {
            t += engine::Time::UnscaledDelta();
            const float k = Progress(t, _fadeInDuration);
            const float scale = START_SCALE + (1 - START_SCALE) * EaseOutBack(k);
            if (_cardAnchor) _cardAnchor->SetLocalScale({scale, scale});
            SetAlpha(k);
            co_await engine::NextFrame(token);
        }
        // Sets the exact end values, which also covers a fade-in duration of 0, where the loop
        // never runs.
        if (_cardAnchor) _cardAnchor->SetLocalScale({1, 1});
        SetAlpha(1);
        if (_holdSeconds > 0) co_await engine::RealDelay(_holdSeconds, token);
        auto* rect = _currentCard ? _currentCard->GetComponent<engine::RectTransform>() : nullptr;
        const engine::Vec2 start = rect ? rect->AnchoredPosition() : engine::Vec2{};
        // The opponent's half is drawn in the screen's upper half.
        const engine::Vec2 end = start + engine::Vec2{0, toOpponent ? _moveDistance : -_moveDistance};
        for (float t = 0; t < _fadeOutDuration;) {
            t += engine::Time::UnscaledDelta();
            const float k = Progress(t, _fadeOutDuration);
            // The cube makes the card leave slowly while the fade is linear: halfway through, it
            // has moved 0.125 of the way, 50 of 400 units, and alpha is already 0.5.
            if (rect) rect->SetAnchoredPosition(start + (end - start) * (k * k * k));
            SetAlpha(1 - k);
            co_await engine::NextFrame(token);
        }
        SetAlpha(0);
    } catch (const engine::TaskCanceled&) {
        co_return;  // replaced by the next card, which is already shown
    } catch (const std::exception&) {
    }
    // Reached after a full run and after exceptions other than cancellation, so a failed animation
    // doesn't leave its card on screen.
    HideAndClean();
}

void VanguardCardRevealView::HideAndClean() {
    if (_currentCard) _currentCard->Destroy();
    // Emptying the reference is what makes IsShowing answer false.
    _currentCard = {};
    GetNode()->SetActive(false);
}

// ---- the lives ----

void VanguardLifeView::OnEnable() {
    _isOpponentSide = GetNode()->GetComponentInParent<VanguardOpponentField>(true) != nullptr;
    auto scenes = Managers::Find<SceneManager>();
    // In other modes the pictures are hidden and nothing is subscribed; _subscribed stays false,
    // so OnDisable has nothing to undo.
    if (!scenes || scenes->CurrentGameMode != GameModeType::Vanguard) {
        for (const auto& image : _lifeImages)
            if (image) image->SetActive(false);
        return;
    }
    _lostCount = 0;
    Apply();
    EventManager::Subscribe<VanguardRoundDecidedEventData>(GameEventType::VanguardRoundDecided, this,
                                                           &VanguardLifeView::OnRoundDecided);
    _subscribed = true;
}

void VanguardLifeView::OnDisable() {
    if (!_subscribed) return;
    _subscribed = false;
    EventManager::Unsubscribe<VanguardRoundDecidedEventData>(GameEventType::VanguardRoundDecided, this,
                                                             &VanguardLifeView::OnRoundDecided);
}

void VanguardLifeView::OnRoundDecided(const VanguardRoundDecidedEventData& data) {
    // SelfWon is told from the player's side, so the opponent's row loses a life when it is true
    // and the player's row when it is false.
    const bool lost = _isOpponentSide ? data.SelfWon : !data.SelfWon;
    if (!lost) return;
    ++_lostCount;
    Apply();
}

void VanguardLifeView::Apply() {
    // Signed, so more losses than pictures give a negative number and hide them all instead of
    // wrapping around. With 3 pictures and 1 loss, 2 are shown: indices 0 and 1.
    const auto shown = static_cast<int32_t>(_lifeImages.size()) - _lostCount;
    for (size_t i = 0; i < _lifeImages.size(); ++i)
        if (_lifeImages[i]) _lifeImages[i]->SetActive(static_cast<int32_t>(i) < shown);
}

}  // namespace cb
