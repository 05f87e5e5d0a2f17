#include "ui/widgets/tmp_text_change_extensions.h"

#include <unordered_map>

#include "engine/app/reset_registry.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_text.h"
#include "engine/values/numeric.h"
#include "ui/animation/ui_tweens.h"

namespace cb {
namespace {

constexpr engine::Color kRiseTint{0.3f, 1, 0.3f, 1};
constexpr engine::Color kFallTint{1, 0.3f, 0.3f, 1};

// The running animation of a text and the look it returns to.
struct Running {
    engine::Ref<engine::UiText> text;
    engine::Ref<engine::Tween> animation;
    engine::Color restColor;
    engine::Vec2 restScale;
};
std::unordered_map<const engine::UiText*, Running> s_activeSequences;
const engine::ResetRegistration kReset("text change animations", [] { s_activeSequences.clear(); });

// The look a text returns to after its change.
struct RestLook {
    engine::Color color;
    engine::Vec2 scale;
};

// Ends the change running on the text, if any, and puts its resting look back; gives that look,
// or the text's own when none runs.
RestLook StopRunningChange(engine::UiText& text) {
    engine::Node* node = text.GetNode();
    RestLook rest{text.color, node->LocalScale()};
    auto found = s_activeSequences.find(&text);
    if (found == s_activeSequences.end()) return rest;
    Running running = found->second;
    s_activeSequences.erase(found);
    if (running.text.Get() != &text) return rest;
    // Killed mid-way, the text would keep the flash and the swollen scale as its look.
    if (running.animation) running.animation->Kill();
    rest = {running.restColor, running.restScale};
    text.color = rest.color;
    node->SetLocalScale(rest.scale);
    return rest;
}

// The count from the old value to the new on the text, with its jump and its flash, green for a
// rise and red for a fall, that fades back to the resting colour; on real time.
engine::Sequence* MakeChangeSequence(engine::UiText& text, float previousValue, float currentValue,
                                     engine::Color restColor) {
    using Change = TMPTextChangeExtensions;
    engine::Ref<engine::UiText> handle(&text);
    auto* count = engine::Tweens::To<float>(
        &text, [previousValue] { return previousValue; },
        [handle](const float& value) {
            if (handle) handle->SetText(std::to_string(engine::RoundToInt<int64_t>(value)));
        },
        currentValue, Change::kCountDuration);
    count->SetEase(engine::Ease::OutCubic);

    engine::Sequence* sequence = engine::Tweens::MakeSequence(&text);
    sequence->Append(count);
    sequence->Join(engine::Tweens::PunchScale(text.GetNode(), {Change::kPunchScale, Change::kPunchScale},
                                              Change::kPunchDuration, Change::kPunchVibrato,
                                              Change::kPunchElasticity));
    sequence->Join(
        UiTweens::Color(&text, currentValue > previousValue ? kRiseTint : kFallTint, Change::kTintDuration)
            ->SetEase(engine::Ease::OutQuad));
    sequence->Insert(
        Change::kTintDuration,
        UiTweens::Color(&text, restColor, Change::kTintBackDuration)->SetEase(engine::Ease::InQuad));
    sequence->SetUnscaled();
    return sequence;
}

}  // namespace

bool TMPTextChangeExtensions::IsAnimating(const engine::UiText* text) {
    auto found = s_activeSequences.find(text);
    return found != s_activeSequences.end() && found->second.text.Get() == text && found->second.animation;
}

void TMPTextChangeExtensions::PlayHeroPowerChangeAnimation(engine::UiText* text, int64_t previousValue,
                                                           int64_t currentValue) {
    PlayHeroPowerChangeAnimation(text, static_cast<float>(previousValue), static_cast<float>(currentValue));
}

void TMPTextChangeExtensions::PlayHeroPowerChangeAnimation(engine::UiText* text, float previousValue,
                                                           float currentValue) {
    if (!text) return;
    const RestLook rest = StopRunningChange(*text);
    engine::Sequence* sequence = MakeChangeSequence(*text, previousValue, currentValue, rest.color);
    engine::Ref<engine::Tween> animation(sequence);
    // A count cut short (its screen closing a tween, a frame that never came) still ends on its
    // value: one left part-way showed a doubled 48 as 93.
    const int64_t shownAtEnd = engine::RoundToInt<int64_t>(currentValue);
    sequence->onKill.Connect(text, [text, shownAtEnd] { text->SetText(std::to_string(shownAtEnd)); });
    sequence->onKill.Connect(text, [text, animation] {
        auto found = s_activeSequences.find(text);
        if (found != s_activeSequences.end() && found->second.animation == animation)
            s_activeSequences.erase(found);
    });
    s_activeSequences[text] = Running{engine::Ref<engine::UiText>(text), animation, rest.color, rest.scale};
}

}  // namespace cb
