/*
 * Builds a row of package cells and slides their container so that one cell fills the viewport at
 * a time. A mode setter or a manager signal leads to CreatePackageItems, which drops the old
 * cells, picks the ids, measures, places and goes back to the first cell. The arrows change
 * _currentIndex and start a tween on the container, and _isAnimating blocks further presses until
 * it completes. Update watches the viewport's width and places the cells again when layout changes
 * it.
 */
#include "shop/packages/screens/clear_package_ui.h"

#include <cmath>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "shop/packages/clear_package_manager.h"
#include "shop/packages/screens/clear_package_item.h"
#include "shop/packages/screens/package_cells.h"

namespace cb {

REGISTER_COMPONENT(ClearPackageUI);

namespace {
constexpr float kResizeThreshold = 0.1f;
}

bool ClearPackageUI::IsAllPackagesPurchased() {
    auto packages = Managers::Find<ClearPackageManager>();
    return packages && packages->IsAllPackagesPurchased();
}

// Connects handlers but builds no cells; those come from a mode setter or from one of the two
// manager signals.
void ClearPackageUI::Awake() {
    _packageManager = Managers::Find<ClearPackageManager>();
    if (_prevButton) _prevButton->OnClick(this, &ClearPackageUI::OnPrevClicked);
    if (_nextButton) _nextButton->OnClick(this, &ClearPackageUI::OnNextClicked);
    if (_packageManager) {
        _packageManager->OnPackagePurchased.Connect(this, &ClearPackageUI::OnPackagePurchased);
        _packageManager->OnPackageStateChanged.Connect(this, &ClearPackageUI::OnPackagesChanged);
    }
}

void ClearPackageUI::OnDestroy() {
    // The slide's completion handler uses this object, so the tween must end before the object
    // does.
    engine::Tweens::Kill(this);
    if (_prevButton) _prevButton->onClick.Clear();
    if (_nextButton) _nextButton->onClick.Clear();
    if (_packageManager) {
        _packageManager->OnPackagePurchased.DisconnectOwner(this);
        _packageManager->OnPackageStateChanged.DisconnectOwner(this);
    }
    DestroyCells();
}

// An empty id counts as no forced product; with the other mode switched off as well, the pager
// then shows its default list.
void ClearPackageUI::SetForcedSingleProduct(const std::string& productId) {
    _forcedSingleProductId = productId;
    _popupOnlyHighestPurchasable = false;
    CreatePackageItems();
}

void ClearPackageUI::SetPopupOnlyHighestPurchasable(bool only) {
    _forcedSingleProductId.reset();
    _popupOnlyHighestPurchasable = only;
    CreatePackageItems();
}

std::vector<std::string> ClearPackageUI::GetDisplayProductIds() const {
    std::vector<std::string> ids;
    if (!_packageManager) return ids;
    const ClearPackageManager& packages = *_packageManager;
    // A forced id that is unknown or already bought gives an empty list, not a fall back to the
    // other modes.
    if (_forcedSingleProductId && !_forcedSingleProductId->empty()) {
        if (packages.GetProductData(*_forcedSingleProductId) &&
            !packages.IsPurchased(*_forcedSingleProductId))
            ids.push_back(*_forcedSingleProductId);
        return ids;
    }
    if (_popupOnlyHighestPurchasable) {
        const std::vector<std::string> purchasable = packages.GetPurchasablePackages();
        if (!purchasable.empty()) ids.push_back(purchasable.back());
        return ids;
    }
    // The scan goes on past the first locked package, since a later one may have its stage
    // condition met. With A bought, B open, C and D locked and E open, the result is B, C, E.
    bool nextLockedTaken = false;
    for (const std::string& id : packages.GetAllProductIds()) {
        if (packages.IsPurchased(id)) continue;
        if (packages.IsStageConditionMet(id)) {
            ids.push_back(id);
        } else if (!nextLockedTaken) {
            ids.push_back(id);
            nextLockedTaken = true;
        }
    }
    return ids;
}

void ClearPackageUI::DestroyCells() {
    for (auto& item : _packageItems)
        if (item) item->GetNode()->Destroy();
    _packageItems.clear();
}

// Every rebuild starts from nothing and ends on the first cell, so a purchase made on the third
// page returns the player to the first.
void ClearPackageUI::CreatePackageItems() {
    DestroyCells();
    if (_itemTemplate.empty() || !_itemsContainer) return;
    const std::vector<std::string> ids = GetDisplayProductIds();
    if (_viewportMask) _viewportMask->GetNode()->SetActive(!ids.empty());
    // Both arrows are hidden before the check for an empty list, so that neither is left over from
    // the previous set.
    if (_prevButton) _prevButton->GetNode()->SetActive(false);
    if (_nextButton) _nextButton->GetNode()->SetActive(false);
    if (ids.empty()) return;
    MeasureLayout();
    for (const std::string& id : ids) {
        // The manager needs no test here: without one the id list is empty and the method has
        // already returned.
        const ClearPackageProductData* data = _packageManager->GetProductData(id);
        if (!data) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_itemTemplate, _itemsContainer->GetNode());
        auto* item = node ? node->GetComponent<ClearPackageItem>() : nullptr;
        if (!item) continue;
        item->Initialize(id, data);
        // Ids without data or without a usable cell are skipped, so there may be fewer cells than
        // ids; paging therefore counts cells.
        _packageItems.emplace_back(item);
    }
    PlaceCells();
    _currentIndex = 0;
    UpdateButtonStates();
    PositionItemsImmediate();
}

// A cell is as wide as the viewport and the gap is a share of that width. A viewport of 1000 with
// the default 0.05 gives cells of 1000 and gaps of 50, so a step of 1050.
void ClearPackageUI::MeasureLayout() {
    if (!_viewportMask) return;
    _viewportWidth = _viewportMask->Size().x;
    _itemWidth = _viewportWidth;
    _itemSpacing = _viewportWidth * _itemSpacingPercent;
    _measured = _viewportWidth > 0;
}

void ClearPackageUI::PlaceCells() {
    for (size_t i = 0; i < _packageItems.size(); ++i) {
        if (!_packageItems[i]) continue;
        auto* rect = _packageItems[i]->GetNode()->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // Anchors and pivot sit at the left middle, so x is the distance from the container's left
        // edge to the cell's: with a step of 1050, the cell at index 2 starts at 2100.
        rect->SetAnchors({0, 0.5f}, {0, 0.5f});
        rect->SetPivot({0, 0.5f});
        rect->SetSizeWithCurrentAnchors(0, _itemWidth);
        rect->SetAnchoredPosition({(_itemWidth + _itemSpacing) * static_cast<float>(i), 0});
    }
}

// The viewport's width is known only once laid out: a change of it places the cells anew.
void ClearPackageUI::Update() {
    if (!_viewportMask || _packageItems.empty()) return;
    const float width = _viewportMask->Size().x;
    // Compares with the width last measured and ignores tiny differences, so the cells are not
    // placed again on every frame.
    if (std::abs(width - _viewportWidth) <= kResizeThreshold) return;
    MeasureLayout();
    PlaceCells();
    PositionItemsImmediate();
}

void ClearPackageUI::PositionItemsImmediate() {
    if (!_itemsContainer) return;
    // A slide under way aims at a position worked out from the old width, so it is stopped, and
    // the flag is reset here because the slide may not reach its end.
    engine::Tweens::Kill(this);
    _isAnimating = false;
    // The container moves left by one step per index, so index 2 with a step of 1050 puts it at
    // -2100; its height is kept.
    const engine::Vec2 at = _itemsContainer->AnchoredPosition();
    _itemsContainer->SetAnchoredPosition(
        {-(_itemWidth + _itemSpacing) * static_cast<float>(_currentIndex), at.y});
}

// With no cells, count - 1 is -1 and both arrows stay hidden; with three cells at index 0, just
// the next arrow shows.
void ClearPackageUI::UpdateButtonStates() {
    const int32_t count = static_cast<int32_t>(_packageItems.size());
    if (_prevButton) {
        _prevButton->GetNode()->SetActive(_currentIndex > 0);
        _prevButton->SetInteractable(_currentIndex > 0);
    }
    if (_nextButton) {
        _nextButton->GetNode()->SetActive(_currentIndex < count - 1);
        _nextButton->SetInteractable(_currentIndex < count - 1);
    }
}

void ClearPackageUI::OnNextClicked() {
    const int32_t count = static_cast<int32_t>(_packageItems.size());
    if (_isAnimating || count == 0 || _currentIndex >= count - 1) return;
    PackageCells::PlayClick();
    ++_currentIndex;
    // The arrow that has reached the end disappears at once; the opposite one appears when the
    // slide completes and UpdateButtonStates runs.
    if (_currentIndex == count - 1 && _nextButton) _nextButton->GetNode()->SetActive(false);
    SlideTo(_currentIndex);
}

void ClearPackageUI::OnPrevClicked() {
    if (_isAnimating || _packageItems.empty() || _currentIndex <= 0) return;
    PackageCells::PlayClick();
    --_currentIndex;
    if (_currentIndex == 0 && _prevButton) _prevButton->GetNode()->SetActive(false);
    SlideTo(_currentIndex);
}

// The slide starts from the container's present x. Its getter and setter hold their own reference
// to the container and test it on each call, so they do not depend on this object.
void ClearPackageUI::SlideTo(int32_t index) {
    if (!_itemsContainer) return;
    engine::Tweens::Kill(this);
    _isAnimating = true;
    engine::Ref<engine::RectTransform> container = _itemsContainer;
    const float target = -(_itemWidth + _itemSpacing) * static_cast<float>(index);
    engine::Tweens::To<float>(
        this, [container] { return container ? container->AnchoredPosition().x : 0.f; },
        [container](const float& x) {
            if (container) container->SetAnchoredPosition({x, container->AnchoredPosition().y});
        },
        target, _slideAnimationDuration)
        ->SetEase(_slideEaseType)
        ->SetUnscaled()
        ->OnComplete(this, [this] {
            _isAnimating = false;
            UpdateButtonStates();
        });
}

}  // namespace cb
