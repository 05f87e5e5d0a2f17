// One card in a list of a unit's cards: name, description, rank, icon, kind decoration and lock.
// A press opens the card's detail through the display that made the item.
#pragma once
#include "battle/cards/ui/unit_card_display_data.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class UnitCardItem : public engine::Component {
public:
    engine::Ref<engine::UiText> _cardNameText;
    engine::Ref<engine::UiText> _cardDescriptionText;
    engine::Ref<engine::UiText> _cardRankText;
    engine::Ref<engine::UiImage> _cardIcon;
    engine::Ref<engine::Button> _cardButton;
    engine::Ref<engine::UiImage> _cardBackground;
    engine::Ref<engine::Node> _defaultCardTypeObject;
    engine::Ref<engine::Node> _chainCardTypeObject;
    engine::Ref<engine::Node> _comboCardTypeObject;
    engine::Ref<engine::Node> _promotionCardTypeObject;
    engine::Ref<engine::Node> _lockedOverlay;
    engine::Ref<engine::UiText> _unlockLevelText;
    engine::Ref<engine::UiGroup> _cardCanvasGroup;
    engine::Color _commonCardTextColor{1, 1, 1, 1};
    engine::Color _comboCardTextColor{1, 0.75f, 0.35f, 1};
    engine::Color _promotionCardTextColor{0.8f, 0.6f, 1, 1};
    FIELDS(_cardNameText, _cardDescriptionText, _cardRankText, _cardIcon, _cardButton, _cardBackground,
           _defaultCardTypeObject, _chainCardTypeObject, _comboCardTypeObject, _promotionCardTypeObject,
           _lockedOverlay, _unlockLevelText, _cardCanvasGroup, _commonCardTextColor, _comboCardTextColor,
           _promotionCardTextColor)

    static constexpr float kLockedAlpha = 0.6f;

    // The display must outlive the item (it is the panel that holds the list).
    void Initialize(const UnitCardDisplayData& cardData, ICardDetailDisplay* parentDisplay);
    void UpdateCardTextColor();
    void OnCardClicked();
    const UnitCardDisplayData& CardData() const { return _cardData; }

private:
    void Awake() override;
    void DrawContent();
    void DrawLockState();
    void DrawTypeDecoration();

    UnitCardDisplayData _cardData;
    bool _hasData = false;
    ICardDetailDisplay* _parentDisplay = nullptr;
};

}  // namespace cb
