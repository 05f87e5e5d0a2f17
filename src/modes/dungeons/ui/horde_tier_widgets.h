// The horde tiers' small widgets: a tier's emblem that may be tapped, and a tier button of a
// ranking's reward tab that marks the player's own tier and the one selected.
#pragma once
#include <functional>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiImage;
}  // namespace engine

namespace cb {

class HordeTierImage : public engine::Component {
public:
    using OnClick = std::function<void(ETierType)>;

    engine::Ref<engine::UiImage> _tierImage;
    engine::Ref<engine::Button> _imageButton;
    FIELDS(_tierImage, _imageButton)

    // Shows the tier's emblem; a tap calls onClick with the tier when there is one.
    void Initialize(ETierType tier, OnClick onClick);
    ETierType Tier() const { return _tier; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnButtonClick();

    ETierType _tier = ETierType::None;
    OnClick _onClick;
};

class HordeTierSelectButton : public engine::Component {
public:
    using OnSelected = std::function<void(HordeTierSelectButton*)>;

    engine::Ref<HordeTierImage> _tierImage;
    engine::Ref<engine::Node> _myPositionIndicator;
    engine::Ref<engine::Node> _selectedIndicator;
    FIELDS(_tierImage, _myPositionIndicator, _selectedIndicator)

    void Initialize(ETierType tier, bool isMyTier, OnSelected onSelected);
    void SetSelected(bool selected);
    void SetMyPosition(bool isMyTier);
    ETierType Tier() const { return _tier; }

private:
    ETierType _tier = ETierType::None;
    OnSelected _onSelected;
};

}  // namespace cb
