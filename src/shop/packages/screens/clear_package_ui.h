// The stage-clear packages' pager: one cell per package to show, side by side in a masked
// viewport, with a slide between them. Forced to one package, or to the last one on sale, or (its
// default) every package on sale and the next one to unlock.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace engine {
class Button;
class RectTransform;
class Tween;
}  // namespace engine

namespace cb {

class ClearPackageItem;
class ClearPackageManager;

class ClearPackageUI : public engine::Component {
public:
    engine::Ref<engine::Button> _prevButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::RectTransform> _viewportMask;
    engine::Ref<engine::RectTransform> _itemsContainer;
    std::string _itemTemplate = "ClearPackageItem";
    float _slideAnimationDuration = 0.5f;
    engine::Ease _slideEaseType = engine::Ease::OutCubic;
    float _itemSpacingPercent = 0.05f;
    bool _popupOnlyHighestPurchasable = false;
    FIELDS(_prevButton, _nextButton, _viewportMask, _itemsContainer, _itemTemplate, _slideAnimationDuration,
           _slideEaseType, _itemSpacingPercent, _popupOnlyHighestPurchasable)

    void SetForcedSingleProduct(const std::string& productId);
    void SetPopupOnlyHighestPurchasable(bool only);
    static bool IsAllPackagesPurchased();
    // The packages its mode shows, in the table's order.
    std::vector<std::string> GetDisplayProductIds() const;
    int32_t CurrentIndex() const { return _currentIndex; }
    size_t CellCount() const { return _packageItems.size(); }

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void CreatePackageItems();
    void DestroyCells();
    void MeasureLayout();
    void PlaceCells();
    void PositionItemsImmediate();
    void UpdateButtonStates();
    void OnNextClicked();
    void OnPrevClicked();
    void SlideTo(int32_t index);
    void OnPackagesChanged() { CreatePackageItems(); }
    void OnPackagePurchased(std::string) { CreatePackageItems(); }

    std::optional<std::string> _forcedSingleProductId;
    engine::Ref<ClearPackageManager> _packageManager;
    std::vector<engine::Ref<ClearPackageItem>> _packageItems;
    int32_t _currentIndex = 0;
    bool _isAnimating = false;
    float _viewportWidth = 0;
    float _itemWidth = 0;
    float _itemSpacing = 0;
    bool _measured = false;
};

}  // namespace cb
