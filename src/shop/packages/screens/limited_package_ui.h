// The body of the limited package popup: one tab per package on offer, the title, the track's
// background, and the item of the selected package. It rebuilds its tabs whenever the packages'
// state changes, and closes the popup when nothing is left on offer.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LimitedPackageItem;
class LimitedPackageManager;
class LimitedPackageTabButton;

class LimitedPackageUI : public engine::Component {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<LimitedPackageItem> _packageItem;
    engine::Ref<engine::Node> _tabButtonContainer;
    std::string _tabButtonTemplate = "LimitedPackageTabButton";
    engine::Ref<engine::UiImage> _backgroundImage;
    FIELDS(_titleText, _packageItem, _tabButtonContainer, _tabButtonTemplate, _backgroundImage)

    static bool HasActivePackages();
    static bool HasNewlyUnlockedPackage();
    void SetInitialProductId(const std::string& productId);
    void RefreshUI();
    void ClearAll() { DestroyTabs(); }
    const std::vector<std::string>& DisplayProductIds() const { return _displayProductIds; }
    int32_t CurrentIndex() const { return _currentIndex; }

private:
    void Awake() override;
    void OnDestroy() override;
    void CreateTabs();
    void DestroyTabs();
    void SelectTab(int32_t index);
    void ShowProduct(int32_t index);
    void OnTabClicked(std::string productId);
    void OnStateChanged() { RefreshUI(); }
    void OnProductEvent(std::string) { RefreshUI(); }
    int32_t IndexOf(const std::string& productId) const;

    engine::Ref<LimitedPackageManager> _packageManager;
    std::vector<engine::Ref<LimitedPackageTabButton>> _tabButtons;
    std::vector<std::string> _displayProductIds;
    int32_t _currentIndex = 0;
};

}  // namespace cb
