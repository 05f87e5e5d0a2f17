// The cell of one inventory entry: icon, rarity frame, tier, stack size, stars, lock mark and the
// badge of an item stronger than the one worn, plus the reward screens' extras (the special box
// glow, the doubled-reward mark).
#pragma once
#include <memory>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Equipment;
class RedDotComponent;
class StarRatingComponent;

class EquipmentInventoryItem : public engine::Component {
public:
    static constexpr float kBadgeSize = 20;

    engine::Ref<engine::UiImage> _itemIcon, _rarityBackground, _lockIcon;
    engine::Ref<engine::UiText> _tierText, _quantityText;
    engine::Ref<engine::Button> _itemButton;
    engine::Ref<engine::Node> _doubleRewardOverlay;
    engine::Ref<StarRatingComponent> _starRating;
    std::string _specialBoxEffectPrefab;  // a template name; empty for none
    FIELDS(_itemIcon, _rarityBackground, _lockIcon, _tierText, _quantityText, _itemButton,
           _doubleRewardOverlay, _starRating, _specialBoxEffectPrefab)

    engine::Signal<std::shared_ptr<Equipment>> OnItemClicked;

    void Initialize(std::shared_ptr<Equipment> equipment, bool showRedDot);
    const std::shared_ptr<Equipment>& GetEquipment() const { return _equipment; }
    void SetSpecialBoxEffect(bool show);
    void SetDoubleRewardDisplay(bool show);
    // Shows the doubled-reward mark; completes at once.
    engine::Task<> PlayDoubleIconBounceAsync();
    // The item's count becomes `quantity`, and the cell shows it.
    void UpdateQuantity(int quantity);
    // Shows `quantity` as the count and leaves the item alone.
    void UpdateQuantityDisplay(int quantity);
    // The item's badge node, made when missing and lit exactly when the item beats the one worn in
    // its type: what a cell showing the item with its badge sets, for an item no cell shows yet.
    static void UpdateBadge(const Equipment& equipment);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClicked();
    void OnLockChanged(bool locked);
    void StopListening();
    void ShowBadge();

    std::shared_ptr<Equipment> _equipment;
    uint64_t _lockListener = 0;
    engine::Ref<engine::Node> _specialBoxEffectInstance;
    engine::Ref<RedDotComponent> _redDotComponent;
};

}  // namespace cb
