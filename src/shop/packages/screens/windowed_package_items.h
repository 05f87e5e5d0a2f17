// The cells of the windowed offers: the package's name, description, badge and store price, what
// it holds, and the buy button, which the manager's own rule enables. The equipment cell shows the
// grade of its best item; the revival cell its two currencies; the gem cell its picture.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/packages/screens/package_cells.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Equipment;
class EquipmentPackageManager;
class GemPackageManager;
class RevivalPackageManager;
struct EquipmentPackageData;
struct GemPackageSO;
struct RevivalPackageData;

// What the equipment and revival cells share of their layout.
class OfferPackageView : public engine::Component {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::UiText> _labelText;
    engine::Ref<engine::UiText> _priceText;
    // Description colours by grade. The equipment cell chooses between the two; the revival cell
    // uses the Epic one throughout.
    engine::Color _epicDescColor{0.984f, 0.776f, 1, 1};
    engine::Color _legendaryDescColor{1, 0.975f, 0.682f, 1};
    engine::Ref<engine::UiImage> _rarityBackground;
    // Matched by position with the sprite lists below; images beyond the end of a list keep their
    // sprite.
    std::vector<engine::Ref<engine::UiImage>> _rarityImages;
    std::vector<std::string> _epicSprites;
    std::vector<std::string> _legendarySprites;
    engine::Ref<engine::UiImage> _mainEquipmentIcon;
    // Holds the item previews in the equipment cell and the first currency in the revival cell.
    // Refresh destroys its children, so nothing permanent belongs under it.
    engine::Ref<engine::Node> _equipmentContainer;
    // The template's root node must carry an EquipmentInventoryItem, or the item is left without
    // its setup, click handler and size.
    std::string _equipmentCellTemplate = "EquipmentInventoryItem";
    engine::Ref<engine::Node> _currencyContainer;
    std::string _currencyCellTemplate = PackageCells::kCurrencyCell;
    engine::Ref<engine::Button> _purchaseButton;
    // Size given to the item previews and to the currency cells in _currencyContainer.
    float _itemSize = 250;
    FIELDS(_titleText, _descriptionText, _labelText, _priceText, _epicDescColor, _legendaryDescColor,
           _rarityBackground, _rarityImages, _epicSprites, _legendarySprites, _mainEquipmentIcon,
           _equipmentContainer, _equipmentCellTemplate, _currencyContainer, _currencyCellTemplate,
           _purchaseButton, _itemSize)

protected:
    void ShowTexts(const std::string& productId, const std::string& nameKey, const std::string& descKey,
                   int32_t labelValue);
    void ApplySprites(const std::vector<std::string>& sprites);
    void ShowMainIcon(const std::string& sprite);
    void WireBuy();
    // A cell may be drawn before the store has its prices; drawing it again on this event picks
    // them up.
    void OnIapInitialized() { Refresh(); }
    void Subscribe();
    void OnDestroy() override;
    void BuyProduct(const std::string& productId);
    // Called at the end of Initialize and again on the store event, so an override must tolerate
    // repeated calls.
    virtual void Refresh() = 0;
    // WireBuy binds the button to this virtual, so a press reaches the derived cell's own
    // purchase.
    virtual void OnPurchaseClicked() = 0;
};

class EquipmentPackageItem : public OfferPackageView {
public:
    void Initialize(const EquipmentPackageData* data, EquipmentPackageManager* manager);
    void Refresh() override;

private:
    void OnPurchaseClicked() override;
    // Opens the detail popup for the clicked preview; a null item opens nothing.
    void OnEquipmentItemClicked(std::shared_ptr<Equipment> equipment);

    // Not owned. Null until Initialize, and Refresh and the buy handler do nothing while it is.
    const EquipmentPackageData* _data = nullptr;
    engine::Ref<EquipmentPackageManager> _packageManager;
};

class RevivalPackageItem : public OfferPackageView {
public:
    void Initialize(const RevivalPackageData* data, RevivalPackageManager* manager);
    void Refresh() override;

private:
    void OnPurchaseClicked() override;

    const RevivalPackageData* _data = nullptr;
    engine::Ref<RevivalPackageManager> _packageManager;
};

// Stands apart from OfferPackageView, with no rarity art, main icon or item list, so a change to
// the shared wiring there must be repeated here.
class GemPackageItem : public engine::Component {
public:
    // The number put into the badge text for every gem package.
    static constexpr int32_t kBenefit = 650;

    engine::Ref<engine::UiImage> _packageImage;
    // Pictures in order of the row's index, which starts at 1, so the first entry belongs to index
    // 1.
    std::vector<std::string> _packageImages;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::UiText> _labelText;
    engine::Ref<engine::UiText> _priceText;
    engine::Ref<engine::Node> _currencyContainer;
    std::string _currencyCellTemplate = PackageCells::kCurrencyCell;
    engine::Ref<engine::Button> _purchaseButton;
    float _itemSize = 250;
    FIELDS(_packageImage, _packageImages, _titleText, _descriptionText, _labelText, _priceText,
           _currencyContainer, _currencyCellTemplate, _purchaseButton, _itemSize)

    void Initialize(const GemPackageSO* data, GemPackageManager* manager);
    // Not virtual, unlike the other cells' Refresh; Initialize and the store event call it
    // directly.
    void Refresh();

private:
    // Removes the store event handler that Initialize added.
    void OnDestroy() override;
    void OnPurchaseClicked();
    void OnIapInitialized() { Refresh(); }

    // Borrowed from the caller of Initialize, which must keep the row alive as long as the cell
    // uses it.
    const GemPackageSO* _data = nullptr;
    engine::Ref<GemPackageManager> _packageManager;
};

}  // namespace cb
