// One star of the review prompt: filled up to the chosen star, and a tap that counts as an answer.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class InduceReviewPopup;
class StoreReviewManager;

class ReviewStar : public engine::Component {
public:
    engine::Ref<engine::Button> _starButton;
    engine::Ref<engine::Node> _filledImage;
    engine::Ref<engine::Node> _emptyImage;
    FIELDS(_starButton, _filledImage, _emptyImage)

    // Wires the star once; later calls change nothing.
    void InitStar(int index, InduceReviewPopup* popup);
    bool IsFilled() const;
    int Index() const { return _index; }

private:
    void UpdateFill(int selectedIndex);
    void OnTap();

    engine::Ref<InduceReviewPopup> _popup;
    engine::Ref<StoreReviewManager> _storeReviewManager;
    int _index = 0;
    bool _isInit = false;
};

}  // namespace cb
