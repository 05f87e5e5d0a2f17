// One card cell of the Ark screens: a slot of a deck tier or an inventory entry. It shows what its
// owner gives it (the card, whether it is locked, equipped, owned and usable now, and why not) and
// hands taps back.
#pragma once
#include <functional>
#include <string>

#include "engine/math/color.h"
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

struct CardDataSO;

class ArkCardSlotUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _cardIconImage;
    engine::Ref<engine::UiText> _cardNameText, _cardDescriptionText, _cardRankText;
    engine::Ref<engine::Node> _spawnCardIcon;
    engine::Ref<engine::Node> _lockOverlay, _equippedOverlay, _notOwnedOverlay, _unavailableOverlay,
        _nextEquipOverlay;
    engine::Ref<engine::UiText> _unavailableText;
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Node> _normalCardVisual, _chainCardVisual, _combineCardVisual, _upgradeCardVisual;
    FIELDS(_cardIconImage, _cardNameText, _cardDescriptionText, _cardRankText, _spawnCardIcon, _lockOverlay,
           _equippedOverlay, _notOwnedOverlay, _unavailableOverlay, _nextEquipOverlay, _unavailableText,
           _button, _normalCardVisual, _chainCardVisual, _combineCardVisual, _upgradeCardVisual)

    static constexpr engine::Color _promotionCardColor{0.882f, 0.718f, 1, 1};
    static constexpr engine::Color _normalComboCardColor{0.624f, 0.98f, 1, 1};
    static constexpr engine::Color _chainCardColor{0.686f, 0.882f, 1, 1};

    using ClickAction = std::function<void(ArkCardSlotUI*)>;
    void Init(const CardDataSO* cardData, bool isLocked, bool isEquipped, bool isOwned, ClickAction onClick,
              int32_t slotIndex, bool isAvailable, const std::string& unavailableReason);
    void SetForceUnavailable(bool isForced, const std::string& reason);
    void SetNextEquipHighlight(bool show);

    const CardDataSO* CardData = nullptr;
    bool IsLocked = false;
    bool IsEquipped = false;
    bool IsOwned = false;
    int32_t SlotIndex = -1;
    bool IsAvailable = true;

private:
    void Awake() override;
    void UpdateUI(const std::string& reason);
    void ShowCardIcon();

    ClickAction _onClickAction;
    std::string _unavailableReason;
    bool _forceUnavailable = false;
};

}  // namespace cb
