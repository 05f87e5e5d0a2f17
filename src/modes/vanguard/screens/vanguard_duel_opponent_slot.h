// One player of the duel list, also the two cards of the match's versus intro: name in its pass
// colour, tier badge and name, attack, chip count, medals, profile icon and frame, and in the list
// the win points and the challenge button.
#pragma once
#include <functional>
#include <memory>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct VanguardDuelOpponent;

class VanguardDuelOpponentSlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _nameText, _tierNameText, _attackText, _chipCountText, _medalText,
        _winPointText;
    engine::Ref<engine::UiImage> _tierBadge, _profileIcon, _profileFrame;
    engine::Ref<engine::Button> _challengeButton;
    engine::Ref<engine::Node> _doublePointBadge;
    FIELDS(_nameText, _tierNameText, _attackText, _chipCountText, _medalText, _winPointText, _tierBadge,
           _profileIcon, _profileFrame, _challengeButton, _doublePointBadge)

    // One candidate of the duel list, with its win points and its challenge button.
    void Bind(const VanguardDuelOpponent& player);
    // The same for the match's intro: no challenge button, win points or double-point badge.
    void BindIntro(const VanguardDuelOpponent& player);
    std::function<void(const VanguardDuelOpponent&)> OnChallenge;
    const VanguardDuelOpponent* Data() const;

private:
    void Awake() override;
    void OnChallengeClicked();

    std::shared_ptr<VanguardDuelOpponent> _data;
};

}  // namespace cb
