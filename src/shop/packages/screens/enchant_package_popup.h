// The enchant package's popup and cell: the primary product's rewards by group (unit kits,
// equipment kits, and gold, stamina and marine kits), its label and price, and a countdown to the
// end of its window. Closing the popup keeps the offers quiet for the rest of the server day.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/currency/currency_type.h"
#include "shop/packages/screens/package_cells.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class EnchantPackageManager;
struct EnchantPackageProduct;

class EnchantPackageItem : public engine::Component {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _descriptionText;
    engine::Ref<engine::UiText> _labelText;
    engine::Ref<engine::UiText> _priceText;
    engine::Ref<engine::Node> _marineGoldStaminaContent;
    engine::Ref<engine::Node> _unitKitContent;
    engine::Ref<engine::Node> _equipContent;
    std::string _rewardSlotTemplate = PackageCells::kCurrencyCell;
    engine::Ref<engine::Button> _purchaseButton;
    FIELDS(_titleText, _descriptionText, _labelText, _priceText, _marineGoldStaminaContent, _unitKitContent,
           _equipContent, _rewardSlotTemplate, _purchaseButton)

    void Initialize(const EnchantPackageProduct* product, EnchantPackageManager* manager);
    void Refresh();
    // The group a reward is shown in; none for a reward that shows no cell.
    engine::Node* GetGroupContainer(ECurrencyType type) const;

private:
    void OnDestroy() override;
    void OnIapInitialized() { Refresh(); }
    void OnPurchaseClicked();

    const EnchantPackageProduct* _product = nullptr;
    engine::Ref<EnchantPackageManager> _packageManager;
};

class EnchantPackagePopup : public UIBase {
public:
    engine::Ref<engine::Node> _itemContainer;
    std::string _itemTemplate = "EnchantPackageItem";
    engine::Ref<engine::UiText> _timerText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Node> _emptyRoot;
    FIELDS(_itemContainer, _itemTemplate, _timerText, _closeButton, _emptyRoot)

    void ClosePopup();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Update() override;
    void OnCloseClicked();
    void BuildItem();
    void WriteTimer();

    engine::Ref<EnchantPackageManager> _packageManager;
    bool _counting = false;
    SecondBeat _beat;
};

}  // namespace cb
