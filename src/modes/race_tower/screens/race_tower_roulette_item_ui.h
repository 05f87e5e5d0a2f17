// One item of a roulette reel: a card's unit on the frame and background of its kind, or the empty
// picture; pressing it asks for the card's details. A reel of them (`SlotMachineItemUI`) scrolls
// inside its window and recycles its items from the bottom to the top.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
class Button;
class Node;
class UiImage;
}  // namespace engine

namespace cb {

struct CardDataSO;

class RaceTowerRouletteItemUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _frameImage;
    engine::Ref<engine::UiImage> _backgroundImage;
    engine::Ref<engine::UiImage> _unitIconImage;
    engine::Ref<engine::Button> _clickButton;
    std::string _defaultFrameSprite;
    std::string _comboFrameSprite;
    std::string _defaultBackground;
    std::string _chainBackground;
    std::string _promotionBackground;
    std::string _emptySprite;
    engine::Ref<engine::Node> _spinningEffect;
    FIELDS(_frameImage, _backgroundImage, _unitIconImage, _clickButton, _defaultFrameSprite,
           _comboFrameSprite, _defaultBackground, _chainBackground, _promotionBackground, _emptySprite,
           _spinningEffect)

    engine::Signal<RaceTowerRouletteItemUI*> OnClicked;

    void SetCardData(const CardDataSO* card);
    void SetEmpty();
    const CardDataSO* GetCardData() const { return _cardData; }
    bool IsEmpty() const { return _isEmpty; }
    void SetInteractable(bool interactable);
    void SetSpinning(bool spinning);

private:
    void Awake() override;
    void OnDestroy() override;

    const CardDataSO* _cardData = nullptr;
    bool _isEmpty = true;
};

// One reel: its window (the node), the scrolling container and its items.
class SlotMachineItemUI : public engine::Component {
public:
    engine::Ref<engine::Node> content;
    std::vector<engine::Ref<RaceTowerRouletteItemUI>> items;
    FIELDS(content, items)
};

}  // namespace cb
