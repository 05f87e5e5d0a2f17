/*
 * Fills one inventory cell from a shared item and keeps its lock mark in step with that item.
 * Initialize drops the old item's listener, takes the new item and redraws; later lock changes
 * arrive through the item's signal, and clicks leave through OnItemClicked with the same shared
 * pointer. The listener id belongs to the item in _equipment, so StopListening has to run before
 * that pointer changes. Badge state lives in RedDotManager under a name built from slot type and
 * item id, so UpdateBadge works without a cell.
 */
#include "meta/equipment/equipment_inventory_item.h"
#include "ui/widgets/special_box_effect.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/star_rating_equipment.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/star_rating_component.h"

namespace cb {

REGISTER_COMPONENT(EquipmentInventoryItem, "_lockIcon", "_doubleRewardOverlay", "_starRating",
                   "_quantityText");

namespace {

// Sets the picture even when nothing loads, so a reused cell keeps nothing of its last item.
void ShowSprite(const engine::Ref<engine::UiImage>& image, const std::string& path) {
    if (!image) return;
    auto sprite = ResourceUtility::LoadSprite(path);
    image->SetSprite(sprite ? sprite->path : std::string());
    image->color = engine::Color::White();
}

}  // namespace

void EquipmentInventoryItem::Awake() {
    if (_itemButton) _itemButton->OnClick(this, &EquipmentInventoryItem::OnClicked);
}

void EquipmentInventoryItem::OnDestroy() { StopListening(); }

void EquipmentInventoryItem::StopListening() {
    // The id means something only to the signal that issued it. Clearing it to 0 afterwards makes
    // a second call, such as OnDestroy after an empty Initialize, do nothing.
    if (_equipment && _lockListener) _equipment->OnLockStateChanged.Disconnect(_lockListener);
    _lockListener = 0;
}

void EquipmentInventoryItem::Initialize(std::shared_ptr<Equipment> equipment, bool showRedDot) {
    GetNode()->SetActive(true);
    StopListening();
    _equipment = std::move(equipment);
    if (!_equipment) {
        // An empty item hides the cell and connects nothing; the SetActive(true) at the top brings
        // it back on the next real item.
        GetNode()->SetActive(false);
        return;
    }
    _lockListener = _equipment->OnLockStateChanged.Connect(this, &EquipmentInventoryItem::OnLockChanged);
    SetSpecialBoxEffect(false);
    if (_tierText)
        _tierText->SetText(
            UIText::Format("equipment_tier", {std::to_string(static_cast<int>(_equipment->tier))}));
    UpdateQuantityDisplay(_equipment->quantity);
    ShowSprite(_itemIcon, _equipment->iconPath);
    ShowSprite(_rarityBackground, _equipment->rarityFramePath);
    StarRatingComponentEquipmentExtensions::SetFromEquipment(_starRating.Get(), _equipment.get());
    // The signal reports changes only, so the present state is pushed through the same handler
    // once.
    OnLockChanged(_equipment->IsLocked());
    SetDoubleRewardDisplay(false);
    if (showRedDot) ShowBadge();
}

namespace {

std::string BadgeNode(const Equipment& equipment) {
    // ShowBadge and UpdateBadge both build the name here, so the component watches the very node
    // that gets lit.
    return engine::Compose("Lobby.Character.Equipment.{0}.Item_{1}", equipment.equipmentType,
                           equipment.equipmentId);
}

}  // namespace

void EquipmentInventoryItem::ShowBadge() {
    if (!_redDotComponent) {
        auto* badge = GetNode()->GetOrAddComponent<RedDotComponent>();
        _redDotComponent = engine::Ref<RedDotComponent>(badge);
    }
    _redDotComponent->SetNodeID(BadgeNode(*_equipment));
    UpdateBadge(*_equipment);
}

void EquipmentInventoryItem::UpdateBadge(const Equipment& item) {
    auto badges = Managers::Find<RedDotManager>();
    if (!badges) return;
    const std::string node = BadgeNode(item);
    if (!badges->HasNode(node)) badges->CreateNodeHierarchy(node);
    // Without an equipment manager the node exists but keeps the state it had.
    if (auto equipment = Managers::Find<EquipmentManager>())
        badges->SetRedDotActive(node, equipment->IsBetterThanEquipped(&item), kBadgeSize);
}

void EquipmentInventoryItem::OnLockChanged(bool locked) {
    if (_lockIcon) _lockIcon->GetNode()->SetActive(locked);
}

void EquipmentInventoryItem::OnClicked() {
    if (_equipment) OnItemClicked.Emit(_equipment);
}

void EquipmentInventoryItem::SetSpecialBoxEffect(bool show) {
    special_box_effect::Show(_specialBoxEffectInstance, _specialBoxEffectPrefab, GetNode(), show);
}

void EquipmentInventoryItem::SetDoubleRewardDisplay(bool show) {
    if (_doubleRewardOverlay) _doubleRewardOverlay->SetActive(show);
}

engine::Task<> EquipmentInventoryItem::PlayDoubleIconBounceAsync() {
    if (_doubleRewardOverlay && !_doubleRewardOverlay->ActiveSelf()) _doubleRewardOverlay->SetActive(true);
    return engine::Task<>::Completed();
}

void EquipmentInventoryItem::UpdateQuantity(int quantity) {
    // Writes into the shared item, so its other holders see the new count; no save is asked for
    // here.
    if (_equipment) _equipment->quantity = quantity;
    UpdateQuantityDisplay(quantity);
}

void EquipmentInventoryItem::UpdateQuantityDisplay(int quantity) {
    if (!_quantityText) return;
    // A count of 1 hides the label and 2 shows "2"; a reused cell needs the switch both ways.
    const bool shown = quantity >= 2;
    _quantityText->GetNode()->SetActive(shown);
    if (shown) _quantityText->SetText(std::to_string(quantity));
}

}  // namespace cb
