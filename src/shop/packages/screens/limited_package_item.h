// The selected limited package: its rewards (the last one wears the discount badge of a reforge
// offer), the benefit, the countdown that ends the window on time, and the buy button with the
// store's price.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "shop/packages/screens/package_cells.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class IAPManager;
class LimitedPackageManager;
struct LimitedPackageProductData;

class LimitedPackageItem : public engine::Component {
public:
    static constexpr int32_t BENEFIT = 700;

    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiText> _purchaseButtonText;
    engine::Ref<engine::UiText> _countdownText;
    engine::Ref<engine::UiText> _benefitText;
    engine::Ref<engine::Node> _rewardsContainer;
    std::string _currencyIconTemplate = PackageCells::kCurrencyCell;
    std::string _chipIconTemplate = PackageCells::kChipCell;
    FIELDS(_purchaseButton, _purchaseButtonText, _countdownText, _benefitText, _rewardsContainer,
           _currencyIconTemplate, _chipIconTemplate)

    void Initialize(const std::string& productId, const LimitedPackageProductData* productData);
    void UpdateProduct(const std::string& productId, const LimitedPackageProductData* productData);
    const std::string& ProductId() const { return _productId; }

private:
    void Update() override;
    void OnDestroy() override;
    void BuildRewardIcons();
    void AddDiscountBadge(engine::Node* lastIcon);
    void UpdateTexts();
    void StartCountdown();
    bool UpdateCountdown();
    void OnBuy();
    void OnPackagePurchased(std::string productId);
    void OnStateChanged() { UpdateTexts(); }
    void Unsubscribe();

    std::string _productId;
    const LimitedPackageProductData* _productData = nullptr;
    engine::Ref<LimitedPackageManager> _packageManager;
    engine::Ref<IAPManager> _iapManager;
    bool _counting = false;
    bool _subscribed = false;
    SecondBeat _beat;
};

}  // namespace cb
