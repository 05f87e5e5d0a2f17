// The Ark result's show, on real time (the battle's time stands still under it): the background,
// the outcome with its three texts, the panel, the reward cells popping in and counting up to what
// was paid with the double-reward bounce, the unit rows, and last the buttons, which only then
// take taps and may start the automatic countdown. The show's timeline only waits its estimates;
// the outcome, the cells and the rows run beside it and end with the screen.
#include "battle/screens/result_entrance.h"
#include "battle/screens/unit_stats_display_component.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "modes/ark/ui/result/ark_game_result_ui.h"
#include "ui/animation/ui_tweens.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

namespace {

// The title, stage and health texts' moments, from the overlay's peak.
constexpr ResultEntrance::TextTimes kTextTimes[] = {{0.1f, 0.15f}, {0.2f, 0.25f}, {0.3f, 0.35f}};
constexpr float kPanelPause = 0.3f;
constexpr float kCellGrow = 0.3f, kRowGrow = 0.25f, kButtonGrow = 0.2f, kButtonGap = 0.05f;
// The millisecond steps pace the tasks, while the second-based ones below feed the timeline's
// estimates. The two sets describe the same steps (100 ms and 0.1 s a cell, 80 ms and 0.08 s a
// bounce, 75 ms and 0.075 s a row), so a change to one needs the same change to its partner, or
// the next phase starts too early or too late.
constexpr int kCellStepMs = 100, kCountUpPauseMs = 150, kCountUpStepMs = 100;
constexpr int kBouncePauseMs = 200, kBounceStepMs = 80, kRowStepMs = 75;
// The reward phase: the pop-ins, the count-ups and the bounces, each a pause and a step a cell.
constexpr float kCellStep = 0.1f, kCellPause = 0.3f;
constexpr float kCountUpStep = 0.1f, kCountUpPause = 0.75f;
constexpr float kBounceStep = 0.08f, kBouncePause = 0.5f;
constexpr float kRowStep = 0.075f, kRowPause = 0.25f;

using ResultEntrance::GrowIn;

// Takes a snapshot, in child order, of the live children that carry a T. Nodes already marked for
// destruction may still hang under the container after a refill and would otherwise be counted and
// revealed. The result holds Refs, as the reveal keeps it across waits. A null container gives an
// empty list.
template <typename T>
std::vector<engine::Ref<engine::Node>> ChildrenWith(const engine::Ref<engine::Node>& container) {
    std::vector<engine::Ref<engine::Node>> found;
    if (!container) return found;
    for (engine::Node* child : container->Children())
        if (!child->IsDestroyPending() && child->GetComponent<T>()) found.emplace_back(child);
    return found;
}

}  // namespace

// Two cells with two paid kinds and a doubling: 0.1 * 2 + 0.3 = 0.5 s for the pop-ins, 0.1 * 2 +
// 0.75 = 0.95 s for the count-ups and 0.08 * 2 + 0.5 = 0.66 s for the bounces, 2.11 s together.
// With no cells and no doubling the 0.3 s pause remains.
float ArkGameResultUI::RewardPhaseSeconds(int32_t cells, int32_t paidKinds, bool doubled) {
    const float n = static_cast<float>(cells);
    float seconds = kCellStep * n + kCellPause;
    if (cells >= 1 && paidKinds >= 1) seconds += kCountUpStep * n + kCountUpPause;
    if (doubled) seconds += kBounceStep * n + kBouncePause;
    return seconds;
}

// Four rows take 0.075 * 4 + 0.25 = 0.55 s; an empty list still takes the 0.25 s pause.
float ArkGameResultUI::UnitRowPhaseSeconds(int32_t rows) {
    return kRowStep * static_cast<float>(rows) + kRowPause;
}

// Reads the cells standing in the container and the amounts already granted, so it gives the right
// wait only after GrantStageRewards and UpdateRewardItemList have run.
float ArkGameResultUI::CalculateItemAnimationDuration() const {
    if (!_itemScrollContent) return 0;
    return RewardPhaseSeconds(
        static_cast<int32_t>(ChildrenWith<ItemDisplayComponent>(_itemScrollContent).size()),
        static_cast<int32_t>(_finalRewardAmounts.size()), _isDoubleRewardTriggered);
}

float ArkGameResultUI::CalculateUnitStatsAnimationDuration() const {
    if (!_unitStatsScrollContent) return 0;
    int32_t rows = 0;
    for (const engine::Node* child : _unitStatsScrollContent->Children())
        if (!child->IsDestroyPending()) ++rows;
    return UnitRowPhaseSeconds(rows);
}

void ArkGameResultUI::KillShowSequence() {
    if (_showSequence) _showSequence->Kill();
    _showSequence = {};
}

void ArkGameResultUI::ShowResultAnimation() {
    // A timeline left from an earlier showing would otherwise go on driving the same alphas as the
    // new one.
    KillShowSequence();
    if (_resultPanel) _resultPanel->SetActive(true);
    SetInitialAnimationState();
    const float d = _animationDuration;
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    // Opened has set the time scale to 0, so a timeline on scaled time would never advance.
    sequence->SetUnscaled(true);
    if (_backgroundCanvasGroup) {
        _backgroundCanvasGroup->alpha = 0;
        sequence->Append(UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), 1, d));
    }
    // With both groups present and the default 0.25 s fade, the outcome starts at 0.25 s, the
    // panel begins to fade in at 0.55 s and the cells start at 0.8 s.
    sequence->AppendCallback(this, [this] { ShowResultOverlayWithTextAnimation(); });
    sequence->AppendInterval(kPanelPause);
    if (_resultPanelCanvasGroup) sequence->Append(UiTweens::GroupAlpha(_resultPanelCanvasGroup.Get(), 1, d));
    sequence->AppendCallback(this, [this] { ShowItemsSequentiallyAsync().Forget(); });
    // Both estimates are worked out now, while the timeline is being built, not when it reaches
    // them. Cells and rows must therefore exist already; any added later would not lengthen the
    // wait.
    sequence->AppendInterval(CalculateItemAnimationDuration());
    sequence->AppendCallback(this, [this] { ShowUnitStatsSequentiallyAsync().Forget(); });
    sequence->AppendInterval(CalculateUnitStatsAnimationDuration());
    sequence->AppendCallback(this, [this] { ShowButtonsAnimation(); });
    _showSequence = sequence;
}

void ArkGameResultUI::SetInitialAnimationState() {
    for (const auto& text : {_resultTitleText, _stageNameText, _baseHealthText})
        if (text) ResultEntrance::Hide(text->GetNode());
    if (_resultPanelCanvasGroup) _resultPanelCanvasGroup->alpha = 0;
    // Both overlays are shrunk to nothing, but only the one matching _isCleared is active.
    // ShowResultOverlayWithTextAnimation picks by the same flag, so the two choices must stay
    // alike.
    if (_successOverlay) {
        _successOverlay->SetLocalScale(0);
        _successOverlay->SetActive(_isCleared);
    }
    if (_failureOverlay) {
        _failureOverlay->SetLocalScale(0);
        _failureOverlay->SetActive(!_isCleared);
    }
    SetButtonsInitialState();
}

// Held for their entrance: drawn as they will stand, untouchable until they have grown in.
void ArkGameResultUI::SetButtonsInitialState() {
    // Both buttons are held, shown or not. ShowButtonsAnimation releases only those whose node is
    // active, so UpdateButtons must have settled that before the show reaches its end.
    for (const auto& button : {_confirmButton, _returnButton}) {
        if (!button) continue;
        button->GetNode()->SetLocalScale(0);
        button->HoldForEntrance(true);
    }
}

void ArkGameResultUI::ShowResultOverlayWithTextAnimation() {
    // The texts and kTextTimes are matched by position: a change in the order of one needs the
    // same in the other.
    ResultEntrance::PlayEmblemAndTexts(this, _isCleared ? _successOverlay.Get() : _failureOverlay.Get(),
                                       {_resultTitleText.Get(), _stageNameText.Get(), _baseHealthText.Get()},
                                       kTextTimes);
}

engine::Task<> ArkGameResultUI::ShowItemsSequentiallyAsync() {
    // Taken once, before the first wait. When a wait comes back false the task returns at once,
    // without reading a member again, since the screen may be gone by then.
    const engine::CancelToken token = DestroyToken();
    if (!co_await ResultEntrance::RevealInTurn(ChildrenWith<ItemDisplayComponent>(_itemScrollContent),
                                               kCellGrow, kCellStepMs, token))
        co_return;
    // The cells of this showing, copied: the close step empties the list.
    const std::vector<engine::Ref<ItemDisplayComponent>> shown = _rewardItemDisplayComponents;
    // Nothing was granted on a defeat or without a stage row, and then the count-up and its
    // opening pause are both left out.
    if (!_finalRewardAmounts.empty()) {
        if (!co_await engine::Quietly(engine::RealDelayMs(kCountUpPauseMs, token))) co_return;
        for (const auto& cell : shown) {
            if (!cell) continue;
            auto paid = _finalRewardAmounts.find(cell->GetCurrencyType());
            // A cell already showing what was paid is passed over without using up a step. With
            // neither bonus nor doubling no cell counts up at all, and the task finishes ahead of
            // the timeline's estimate.
            if (paid == _finalRewardAmounts.end() || paid->second == cell->GetAmount()) continue;
            cell->UpdateAmount(paid->second, true, cell->GetAmount());
            if (!co_await engine::Quietly(engine::RealDelayMs(kCountUpStepMs, token))) co_return;
        }
    }
    if (!_isDoubleRewardTriggered) co_return;
    if (!co_await engine::Quietly(engine::RealDelayMs(kBouncePauseMs, token))) co_return;
    for (const auto& cell : shown) {
        // Checked again for each cell, because a cell can be destroyed during the waits between
        // them.
        if (!cell) continue;
        // Awaited before the step, so the next cell's bounce starts only after this one's task has
        // returned.
        co_await cell->PlayDoubleIconBounceAsync();
        if (!co_await engine::Quietly(engine::RealDelayMs(kBounceStepMs, token))) co_return;
    }
}

engine::Task<> ArkGameResultUI::ShowUnitStatsSequentiallyAsync() {
    co_await ResultEntrance::RevealInTurn(ChildrenWith<UnitStatsDisplayComponent>(_unitStatsScrollContent),
                                          kRowGrow, kRowStepMs, DestroyToken());
}

void ArkGameResultUI::ShowButtonsAnimation() {
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled(true);
    auto grow = [this, sequence](const engine::Ref<engine::Button>& button) {
        sequence->Append(GrowIn(button->GetNode(), kButtonGrow));
        // The button is captured by value because the callback runs long after grow has returned,
        // and it is tested there since the button may have gone in the meantime.
        sequence->AppendCallback(this, [button] {
            if (!button) return;
            button->HoldForEntrance(false);
            button->interactable = true;
        });
    };
    if (_confirmButton && _confirmButton->GetNode()->ActiveSelf()) grow(_confirmButton);
    if (_returnButton && _returnButton->GetNode()->ActiveSelf()) {
        sequence->AppendInterval(kButtonGap);
        grow(_returnButton);
    }
    // The flag is used up here, so one showing starts the saved countdown once. Its callback is
    // appended after the buttons: with both shown it comes at 0.2 + 0.05 + 0.2 = 0.45 s, when the
    // confirm button can already be tapped.
    if (_autoStartCountdownPending) {
        _autoStartCountdownPending = false;
        sequence->AppendCallback(this, [this] { StartAutoCountdownAsync().Forget(); });
    }
}

}  // namespace cb
