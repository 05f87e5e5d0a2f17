// The animated change of a number on a text: it counts to the new value while the text jumps and
// flashes green when the value rises or red when it falls. A new change on the same text replaces
// the running one, from the text's resting colour and scale, not from the flash.
#pragma once
#include <cstdint>

namespace engine {
class UiText;
}

namespace cb {

class TMPTextChangeExtensions {
public:
    static constexpr float kCountDuration = 0.6f;
    static constexpr float kPunchScale = 0.2f;
    static constexpr float kPunchDuration = 0.3f;
    static constexpr int kPunchVibrato = 5;
    static constexpr float kPunchElasticity = 0.5f;
    static constexpr float kTintDuration = 0.4f;
    static constexpr float kTintBackDuration = 0.2f;

    static void PlayHeroPowerChangeAnimation(engine::UiText* text, float previousValue, float currentValue);
    static void PlayHeroPowerChangeAnimation(engine::UiText* text, int64_t previousValue,
                                             int64_t currentValue);
    static bool IsAnimating(const engine::UiText* text);
};

}  // namespace cb
