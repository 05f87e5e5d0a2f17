// The match's end: the two players' cards clash and the animation ends in a win or a loss, before
// the settlement and the result screen. Unscaled time, since the game stands still.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Animator;
class Graphic;
class UiImage;
class UiText;
struct Color;
}  // namespace engine

namespace cb {

struct VanguardDuelOpponent;

class VanguardClashCard : public engine::Component {
public:
    engine::Ref<engine::UiImage> _profileIcon, _profileFrame, _tierBadge;
    engine::Ref<engine::UiText> _nameText, _divisionText, _scoreText;
    std::vector<engine::Ref<engine::Graphic>> _tintTargets;
    FIELDS(_profileIcon, _profileFrame, _tierBadge, _nameText, _divisionText, _scoreText, _tintTargets)

    void Bind(const VanguardDuelOpponent* data, int32_t score);
    void SetTint(const engine::Color& colour);
};

class VanguardMatchEndClashCutscene : public engine::Component {
public:
    static constexpr const char* WinTrigger = "win";
    static constexpr const char* LoseTrigger = "lose";

    engine::Ref<engine::Animator> _animator;
    engine::Ref<VanguardClashCard> _selfCard, _opponentCard;
    float _clashDuration = 2.5f;
    bool _deactivateAtEnd = true;
    FIELDS(_animator, _selfCard, _opponentCard, _clashDuration, _deactivateAtEnd)

    engine::Task<> PlayAsync(VanguardDuelOpponent self, VanguardDuelOpponent opponent, int32_t selfScore,
                             int32_t opponentScore, bool selfWon);

private:
    void Awake() override;
};

}  // namespace cb
