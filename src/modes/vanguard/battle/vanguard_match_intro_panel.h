// The match's versus screen: both players side by side, covering the battle while the loading
// screen lifts, then its animation plays and it fades out. Unscaled time throughout.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Animator;
class UiGroup;
}  // namespace engine

namespace cb {

class VanguardDuelOpponentSlot;
struct VanguardDuelOpponent;

class VanguardMatchIntroPanel : public engine::Component {
public:
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<VanguardDuelOpponentSlot> _opponentCard, _selfCard;
    engine::Ref<engine::Animator> _introAnimator;
    float _holdSeconds = 2.8f;
    float _fadeOutDuration = 0.3f;
    FIELDS(_canvasGroup, _opponentCard, _selfCard, _introAnimator, _holdSeconds, _fadeOutDuration)

    void ShowAsCover(const VanguardDuelOpponent& opponent, const VanguardDuelOpponent& self);
    engine::Task<> PlayAsync(VanguardDuelOpponent opponent, VanguardDuelOpponent self);

private:
    engine::Animator* IntroAnimator();

    engine::Ref<engine::Animator> _introAnimatorCache;
};

}  // namespace cb
