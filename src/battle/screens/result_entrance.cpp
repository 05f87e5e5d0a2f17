/*
 * Builds entrances from scale and alpha tweens that run on unscaled time. Hide sets the starting
 * state, no size and no alpha, and the later tweens bring both back to 1. The emblem and the texts
 * share one sequence with fixed offsets, while a list is stepped by a task that waits between its
 * nodes.
 */
#include "battle/screens/result_entrance.h"

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_tweens.h"

namespace cb::ResultEntrance {

namespace {

constexpr float kEmblemGrow = 0.25f, kEmblemSettle = 0.15f, kEmblemPeak = 1.2f;
constexpr float kTextGrow = 0.3f, kTextFade = 0.2f;

}  // namespace

void Hide(engine::Node* node) {
    if (!node) return;
    node->SetLocalScale(0);
    UiTweens::GroupOf(node)->alpha = 0;
}

engine::Tween* GrowIn(engine::Node* node, float seconds) {
    return engine::Tweens::ScaleTo(node, {1, 1}, seconds)->SetEase(engine::Ease::OutBack)->SetUnscaled(true);
}

void PlayEmblemAndTexts(const engine::Object* owner, engine::Node* emblem,
                        std::initializer_list<engine::UiText*> texts, std::span<const TextTimes> times) {
    engine::Sequence* sequence = engine::Tweens::MakeSequence(owner);
    sequence->SetUnscaled(true);
    float peak = 0;
    if (emblem) {
        sequence->Insert(0, engine::Tweens::ScaleTo(emblem, {kEmblemPeak, kEmblemPeak}, kEmblemGrow)
                                ->SetEase(engine::Ease::OutBack));
        sequence->Insert(kEmblemGrow, engine::Tweens::ScaleTo(emblem, {1, 1}, kEmblemSettle));
        // The texts count from here: one with scaleAt 0.1 starts at 0.25 + 0.1 = 0.35 s, or at 0.1
        // s without an emblem.
        peak = kEmblemGrow;
    }
    size_t at = 0;
    for (engine::UiText* text : texts) {
        if (at >= times.size()) break;
        // The index moves on before the null test, so the texts after a missing one keep their own
        // times.
        const TextTimes& when = times[at++];
        if (!text) continue;
        engine::Node* node = text->GetNode();
        sequence->Insert(peak + when.scaleAt,
                         engine::Tweens::ScaleTo(node, {1, 1}, kTextGrow)->SetEase(engine::Ease::OutBack));
        sequence->Insert(peak + when.fadeAt, UiTweens::GroupAlpha(UiTweens::GroupOf(node), 1, kTextFade));
    }
}

engine::Task<bool> RevealInTurn(std::vector<engine::Ref<engine::Node>> nodes, float seconds, int stepMs,
                                engine::CancelToken token) {
    // All are hidden before the first grows, so that no later entry stands visible while it waits
    // its turn.
    for (const auto& node : nodes) Hide(node.Get());
    for (const auto& node : nodes) {
        if (!node) continue;
        GrowIn(node.Get(), seconds);
        UiTweens::GroupAlpha(UiTweens::GroupOf(node.Get()), 1, seconds)->SetUnscaled(true);
        // The wait follows the last node too: three nodes at 100 ms end the task after 300 ms,
        // whether or not the last tween is done.
        if (!co_await engine::Quietly(engine::RealDelayMs(stepMs, token))) co_return false;
    }
    co_return true;
}

}  // namespace cb::ResultEntrance
