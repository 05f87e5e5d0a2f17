// One stage-clear package: its title and rebate label, the benefit, its rewards, the locked or
// bought look, and the button: the store's price, the stage to clear, or bought.
#pragma once
#include <optional>
#include <string>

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

class ClearPackageManager;
class IAPManager;
struct ClearPackageProductData;

class ClearPackageItem : public engine::Component {
public:
    static constexpr int32_t BENEFIT = 700;
    static constexpr int32_t kNormalStageBase = 2000;
    static constexpr float kLockedToastSeconds = 0.1f;

    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiText> _purchaseButtonText;
    engine::Ref<engine::UiImage> _purchaseButtonImage;
    engine::Ref<engine::Node> _lockedOverlay;
    engine::Ref<engine::Node> _purchasedOverlay;
    engine::Ref<engine::UiText> _rebateText;
    engine::Ref<engine::UiText> _benefitText;
    engine::Ref<engine::Node> _rewardsContainer;
    std::string _currencyIconTemplate = PackageCells::kCurrencyCell;
    std::string _chipIconTemplate = PackageCells::kChipCell;
    engine::Color _purchasableColor{0.2f, 0.8f, 0.2f, 1};
    engine::Color _lockedColor{1, 0.2f, 0.2f, 1};
    engine::Color _purchasedColor{0.5f, 0.5f, 0.5f, 1};
    FIELDS(_titleText, _purchaseButton, _purchaseButtonText, _purchaseButtonImage, _lockedOverlay,
           _purchasedOverlay, _rebateText, _benefitText, _rewardsContainer, _currencyIconTemplate,
           _chipIconTemplate, _purchasableColor, _lockedColor, _purchasedColor)

    void Initialize(const std::string& productId, const ClearPackageProductData* productData);
    // The name of the stage-clear packs and the number that ends the id.
    static std::string GetPackageTitle(const std::string& productId);
    // The locked button's text from the translation of "stage_clear_required". One that is no
    // valid format still names the stage, in full; none at all reads "Format Error".
    static std::string FormatStageRequired(const std::optional<std::string>& format, int32_t requiredStageId);
    const std::string& ProductId() const { return _productId; }

private:
    void OnDestroy() override;
    void CreateRewardIcons();
    void UpdateUI();
    void UpdatePurchaseButton();
    std::string StageRequiredText() const;
    void OnPurchaseButtonClicked();
    void OnPackagePurchased(std::string productId);

    std::string _productId;
    const ClearPackageProductData* _productData = nullptr;
    engine::Ref<ClearPackageManager> _packageManager;
    engine::Ref<IAPManager> _iapManager;
    bool _isPurchased = false;
    bool _isStageConditionMet = false;
};

}  // namespace cb
