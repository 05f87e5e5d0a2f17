// One player of the duel list, also the two cards of the match's versus intro: name in its pass
// colour, tier badge and name, attack, chip count, medals, profile icon and frame. Filled for the
// intro, it hides the challenge button, the win points and the double-point badge.
#pragma once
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

    void BindIntro(const VanguardDuelOpponent& player);
};

}  // namespace cb
