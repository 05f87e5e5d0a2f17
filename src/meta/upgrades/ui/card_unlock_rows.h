// The two card rows of the upgrade screens: the one the unit detail panel lists the cards of a
// unit's levels with ("unlocks [name] at Lv.N", greyed while locked), and the one the hero stat
// panel lists the cards that the hero's rank has opened ("in battle [name] unlocked"). A tap on
// the name opens the card's detail.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ICardDetailDisplay;
struct CardDataSO;

class CardUnlockItem : public engine::Component {
public:
    engine::Ref<engine::UiText> _unlockPrefixText, _cardNameText, _unlockLevelText;
    engine::Ref<engine::Button> _cardNameButton;
    engine::Ref<engine::Node> _lockedOverlay;
    FIELDS(_unlockPrefixText, _cardNameText, _unlockLevelText, _cardNameButton, _lockedOverlay)

    void Initialize(const CardDataSO* cardData, bool isUnlocked, ICardDetailDisplay* parentDisplay);
    void UpdateDisplay();
    void UpdateUnlockState();

private:
    void Awake() override;
    void OnDestroy() override;
    void OnCardNameClicked();

    const CardDataSO* _cardData = nullptr;
    bool _isUnlocked = false;
    ICardDetailDisplay* _parentDisplay = nullptr;  // the panel that made the row and outlives it
};

class CardUnlockStatItem : public engine::Component {
public:
    engine::Ref<engine::UiText> _prefixText, _cardNameText, _suffixText;
    engine::Ref<engine::Button> _cardNameButton;
    FIELDS(_prefixText, _cardNameText, _suffixText, _cardNameButton)

    void SetData(const CardDataSO* cardData);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnCardNameClicked();

    const CardDataSO* _cardData = nullptr;
};

}  // namespace cb
