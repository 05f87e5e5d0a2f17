// One round's row of the lineup editor: three cells left to right with their lock marks, the head
// of the round's first snake, and the buttons for the round's resistances and season cards.
#pragma once
#include <functional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiImage;
}  // namespace engine

namespace cb {

class VanguardLineupRow : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> _slots;
    std::vector<engine::Ref<engine::Node>> _lockImgs;
    engine::Ref<engine::UiImage> _enemyIcon;
    engine::Ref<engine::Button> _enemyButton, _cardInfoButton;
    FIELDS(_slots, _lockImgs, _enemyIcon, _enemyButton, _cardInfoButton)

    std::function<void()> OnEnemyClicked;
    std::function<void()> OnCardInfoClicked;

    const std::vector<engine::Ref<engine::RectTransform>>& Slots() const { return _slots; }
    engine::UiImage* EnemyIcon() const { return _enemyIcon.Get(); }
    // Shows or hides one cell's lock mark; an index out of the row does nothing.
    void SetSlotLocked(int index, bool locked);

private:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cb
