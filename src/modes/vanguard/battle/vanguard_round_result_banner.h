// The banner after each decided round: "Win" or "Lose", and the winner's score ticking up.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Animator;
class UiText;
}  // namespace engine

namespace cb {

class VanguardRoundResultBanner : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::UiText> _selfScoreText, _opponentScoreText;
    float _scoreChangeDelay = 0.5f;
    float _animationDuration = 1.5f;
    FIELDS(_animator, _selfScoreText, _opponentScoreText, _scoreChangeDelay, _animationDuration)

    // The scores are the totals after the round; done once the banner has hidden itself.
    engine::Task<> ShowRoundResultAsync(int32_t round, bool selfWon, int32_t selfScore,
                                        int32_t opponentScore);

private:
    void Awake() override;
};

}  // namespace cb
