/*
 * Plays a card selection screen's entrance in two stages. A setup call first puts the parts into
 * their starting state, then the screen awaits the Play steps it wants. The steps share the parts
 * and card lists given at construction, and they pass over a missing part or an inactive card.
 * Several steps return while their last tweens are still running, so the end of a task does not
 * mean that the motion has stopped. Cards blocked for touches during setup get them back when
 * their own fade or entrance completes.
 */
#include "battle/cardscreens/card_selection_animation_service.h"

#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_refresh_service.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

namespace {
constexpr float kMainFadeSeconds = 0.2f;
constexpr float kTitlePopSeconds = 0.3f;
constexpr float kTitleOvershoot = 1.2f;
constexpr float kTitleSettleSeconds = 0.2f;
constexpr float kCardStartScale = 0.3f;
constexpr float kCardGrowSeconds = 0.4f;
constexpr float kCardFadeSeconds = 0.3f;
constexpr float kSlotRowFadeSeconds = 0.8f;
constexpr float kEliteFadeSeconds = 0.3f;

// Only the node's own active flag counts, so a null widget and one switched off by the card setup
// are both skipped without costing any stagger time.
bool IsLive(const engine::Ref<CardChoiceUI>& card) { return card && card->GetNode()->ActiveSelf(); }
bool InRange(int i, int first, int last) { return i >= first && i <= last; }
}  // namespace

int CardSelectionAnimationService::StaggerMs() const {
    // With the default delay of 0.1 this gives 0.1 * 700 = 70 ms between two cards.
    return static_cast<int>(_parts.cardAnimationDelay * kStaggerPerDelayUnitMs);
}

// ---- Starting states

void CardSelectionAnimationService::HideTitle() {
    // Takes the main group to alpha 0 along with the title. In this class only
    // PlayMainCanvasGroupFadeIn raises it again, so a screen that runs a setup has to run that
    // step too.
    if (_parts.mainCanvasGroup) _parts.mainCanvasGroup->alpha = 0;
    if (_parts.titleText) _parts.titleText->GetNode()->SetLocalScale(0);
    if (_parts.titleContainer) {
        _parts.titleContainer->SetLocalScale(0);
        UiTweens::GroupOf(_parts.titleContainer.Get())->alpha = 0;
    }
}

// Cards outside the given ranges keep their alpha, and the elite range is hidden only for an elite
// selection. Both ranges include their last index.
void CardSelectionAnimationService::SetupInitialAnimationState(bool isEliteSelection, int normalStart,
                                                               int normalEnd, int eliteStart, int eliteEnd) {
    HideTitle();
    for (size_t i = 0; i < _cards.size(); ++i) {
        const engine::Ref<CardChoiceUI>& card = _cards[i];
        if (!IsLive(card)) continue;
        card->RestoreTransformForAnimation();
        engine::UiGroup* group = UiTweens::GroupOf(card->GetNode());
        int index = static_cast<int>(i);
        if (InRange(index, normalStart, normalEnd) ||
            (isEliteSelection && InRange(index, eliteStart, eliteEnd))) {
            group->alpha = 0;
            // Touches stay off until the OnComplete of PlayCardBacksideEntranceAnimation or
            // FadeCardsIn turns them on, so a hidden card cannot be picked.
            group->blocksRaycasts = false;
        }
        card->UpdateOriginalPosition();
    }
    if (_parts.unitSlotsContainer) {
        UiTweens::GroupOf(_parts.unitSlotsContainer.Get())->alpha = 0;
        // The row is made active at alpha 0, so it takes part in the layout but stays unseen until
        // one of the slot row steps fades it in.
        _parts.unitSlotsContainer->SetActive(true);
    }
}

void CardSelectionAnimationService::SetupInitialAnimationStateForLuckyMode() {
    HideTitle();
    for (const engine::Ref<CardChoiceUI>& card : _luckyCards) {
        if (!IsLive(card)) continue;
        card->RestoreTransformForAnimation();
        // The result is dropped on purpose: the call is there for the group itself, because
        // FadeCardsIn looks for a UiGroup component and does not fade a card without one. Alpha
        // and touches are left as they are here.
        UiTweens::GroupOf(card->GetNode());
        card->UpdateOriginalPosition();
    }
    if (_parts.unitSlotsContainer) _parts.unitSlotsContainer->SetActive(true);
}

// ---- Steps

engine::Task<> CardSelectionAnimationService::PlayMainCanvasGroupFadeIn() {
    if (!_parts.mainCanvasGroup) co_return;
    engine::UiGroup* group = _parts.mainCanvasGroup.Get();
    group->alpha = 0;
    co_await UiTweens::GroupAlpha(group, 1, kMainFadeSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUnscaled()
        ->AsTask();
}

engine::Task<> CardSelectionAnimationService::PlayTitleEntranceAnimation() {
    if (!_parts.titleText) co_return;
    co_await engine::RealDelayMs(kTitleDelayMs);
    // The title may have been destroyed during the delay, so it is tested again before its node is
    // used; the same goes for the wait on the pop.
    if (!_parts.titleText) co_return;
    engine::Node* title = _parts.titleText->GetNode();
    engine::Node* container = _parts.titleContainer.Get();
    title->SetLocalScale(0);
    engine::Sequence* pop = engine::Tweens::MakeSequence(title);
    pop->Insert(0, engine::Tweens::ScaleTo(title, {kTitleOvershoot, kTitleOvershoot}, kTitlePopSeconds)
                       ->SetEase(engine::Ease::OutBack));
    if (container) {
        container->SetLocalScale(0);
        engine::UiGroup* group = UiTweens::GroupOf(container);
        group->alpha = 0;
        pop->Insert(0,
                    engine::Tweens::ScaleTo(container, {kTitleOvershoot, kTitleOvershoot}, kTitlePopSeconds)
                        ->SetEase(engine::Ease::OutBack));
        pop->Insert(0, UiTweens::GroupAlpha(group, 1, kTitlePopSeconds)->SetEase(engine::Ease::OutQuad));
    }
    pop->SetUnscaled();
    co_await pop->AsTask();
    if (!_parts.titleText) co_return;
    // The settling from 1.2 back to 1 is not awaited. The task ends after the 100 ms delay and the
    // 0.3 s pop, at about 0.4 s, while the title comes to rest at about 0.6 s.
    engine::Tweens::ScaleTo(title, {1, 1}, kTitleSettleSeconds)
        ->SetEase(engine::Ease::InOutQuad)
        ->SetUnscaled();
    if (container)
        engine::Tweens::ScaleTo(container, {1, 1}, kTitleSettleSeconds)
            ->SetEase(engine::Ease::InOutQuad)
            ->SetUnscaled();
}

engine::Task<> CardSelectionAnimationService::PlayCardBacksideEntranceAnimation(int normalStart,
                                                                                int normalEnd) {
    int stagger = StaggerMs();
    for (int i = normalStart; i <= normalEnd && i < static_cast<int>(_cards.size()); ++i) {
        if (i < 0) continue;
        engine::Ref<CardChoiceUI> card = _cards[static_cast<size_t>(i)];
        if (!IsLive(card)) continue;
        engine::Node* node = card->GetNode();
        engine::UiGroup* group = UiTweens::GroupOf(node);
        // Complete comes before the starting values are set: it jumps a running entrance to its
        // end, which would otherwise overwrite them with full scale and alpha and switch touches
        // on. Kill then removes what is left, so two entrances do not pull at the same node.
        engine::Tweens::Complete(node);
        engine::Tweens::Kill(node);
        node->SetLocalScale(kCardStartScale);
        group->alpha = 0;
        group->blocksRaycasts = false;
        engine::Sequence* entrance = engine::Tweens::MakeSequence(node);
        entrance->Insert(
            0, engine::Tweens::ScaleTo(node, {1, 1}, kCardGrowSeconds)->SetEase(engine::Ease::OutBack));
        entrance->Insert(0, UiTweens::GroupAlpha(group, 1, kCardFadeSeconds)->SetEase(engine::Ease::OutQuad));
        // Touches come back with the end of this tween, also when a later entrance finishes it at once.
        entrance->OnComplete(group, [group] { group->blocksRaycasts = true; });
        entrance->SetUnscaled();
        // The wait follows each live card, the last one included. Three cards at 70 ms start at 0,
        // 70 and 140 ms, and the loop ends at 210 ms.
        co_await engine::RealDelayMs(stagger);
    }
    // In that example the task returns at about 410 ms, while the third card, started at 140 ms,
    // grows until 540 ms and takes touches only then.
    co_await engine::RealDelayMs(kCardEntranceTailMs);
}

engine::Task<> CardSelectionAnimationService::PlayCardFlipAndUnitSlotAnimation(int normalStart,
                                                                               int normalEnd) {
    engine::UiGroup* row =
        _parts.unitSlotsContainer ? UiTweens::GroupOf(_parts.unitSlotsContainer.Get()) : nullptr;
    if (row) row->alpha = 0;
    std::vector<engine::Task<>> flips;
    for (int i = normalStart; i <= normalEnd && i < static_cast<int>(_cards.size()); ++i)
        if (i >= 0 && IsLive(_cards[static_cast<size_t>(i)]))
            flips.push_back(_cards[static_cast<size_t>(i)]->ExecuteAutoFlipAnimation());
    // The row's 0.8 s fade runs beside the flips and is not awaited; the task ends with the last
    // flip, whether or not the row is fully visible.
    if (row) UiTweens::GroupAlpha(row, 1, kSlotRowFadeSeconds)->SetEase(engine::Ease::OutQuad)->SetUnscaled();
    co_await engine::WhenAll(std::move(flips));
}

engine::Task<> CardSelectionAnimationService::PlayRefreshButtonWithDelay(bool isEliteSelection) {
    co_await engine::RealDelayMs(kRefreshDelayMs);
    // Tested after the delay, because the service may go away during it. An elite selection
    // therefore also takes the 300 ms, though no button enters.
    if (isEliteSelection || !_parts.refreshService) co_return;
    co_await _parts.refreshService->PlayRefreshButtonEntranceAnimation();
}

// The list is taken by value so that it lives in the coroutine for as long as the loop waits
// between cards, whatever happens to the caller's list.
engine::Task<> CardSelectionAnimationService::FadeCardsIn(std::vector<engine::Ref<CardChoiceUI>> cards) {
    int stagger = StaggerMs();
    for (const engine::Ref<CardChoiceUI>& card : cards) {
        if (!IsLive(card)) continue;
        if (auto* group = card->GetNode()->GetComponent<engine::UiGroup>()) {
            engine::Tween* fade =
                UiTweens::GroupAlpha(group, 1, kEliteFadeSeconds)->SetEase(engine::Ease::OutQuad);
            fade->OnComplete(group, [group] { group->blocksRaycasts = true; })->SetUnscaled();
        }
        // Each live card takes its stagger, even one without a group to fade. Five cards at 70 ms
        // end the task at 350 ms, while the last fade, started at 280 ms, ends at 580 ms.
        co_await engine::RealDelayMs(stagger);
    }
}

engine::Task<> CardSelectionAnimationService::PlayEliteCardEntranceAnimation(int eliteStart, int eliteEnd) {
    std::vector<engine::Ref<CardChoiceUI>> range;
    // The range is clipped to the widgets that exist at both ends, and null entries are passed
    // along because FadeCardsIn skips them.
    for (int i = std::max(eliteStart, 0); i <= eliteEnd && i < static_cast<int>(_cards.size()); ++i)
        range.push_back(_cards[static_cast<size_t>(i)]);
    co_await FadeCardsIn(std::move(range));
}

engine::Task<> CardSelectionAnimationService::PlayEliteCardEntranceAnimationForLucky() {
    // Passes a copy, so the member list stays filled for the next entrance.
    co_await FadeCardsIn(_luckyCards);
}

engine::Task<> CardSelectionAnimationService::PlayEliteUnitSlotWithDelay() {
    if (!_parts.unitSlotsContainer) co_return;
    co_await engine::RealDelayMs(kEliteSlotRowDelayMs);
    if (!_parts.unitSlotsContainer) co_return;
    engine::UiGroup* row = UiTweens::GroupOf(_parts.unitSlotsContainer.Get());
    co_await UiTweens::GroupAlpha(row, 1, kEliteFadeSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUnscaled()
        ->AsTask();
}

}  // namespace cb
