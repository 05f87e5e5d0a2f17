/*
 * Keeps the tabs, the background and the package item in step with the manager's list of active
 * packages. Awake copies that list and subscribes; a purchase, a state change or an expiry leads
 * to RefreshUI, which copies it anew and rebuilds the tabs. _displayProductIds and _currentIndex
 * are the shared state. SelectTab changes the look and ShowProduct changes the item, so a change
 * of selection needs both.
 */
#include "shop/packages/screens/limited_package_ui.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/screens/limited_package_item.h"
#include "shop/packages/screens/limited_package_popup.h"
#include "shop/packages/screens/limited_package_tab_button.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(LimitedPackageUI, "_backgroundImage");

bool LimitedPackageUI::HasActivePackages() {
    auto packages = Managers::Find<LimitedPackageManager>();
    return packages && !packages->GetActiveProductIds().empty();
}

bool LimitedPackageUI::HasNewlyUnlockedPackage() {
    auto packages = Managers::Find<LimitedPackageManager>();
    return packages && packages->HasNewlyUnlockedPackage(true);
}

// The tabs list every package on offer, the reforge offers that an active promotion hides too.
void LimitedPackageUI::Awake() {
    _packageManager = Managers::Find<LimitedPackageManager>();
    if (!_packageManager) return;
    _displayProductIds = _packageManager->GetActiveProductIds();
    // The item hears of a purchase before the tabs move it to another product, so that the
    // purchase of its own product closes the popup.
    if (_packageItem && !_displayProductIds.empty())
        if (const LimitedPackageProductData* first =
                _packageManager->GetProductData(_displayProductIds.front()))
            _packageItem->Initialize(_displayProductIds.front(), first);
    // Connected even when the list is empty, so that a later event can still build the tabs.
    _packageManager->OnPackagePurchased.Connect(this, &LimitedPackageUI::OnProductEvent);
    _packageManager->OnPackageStateChanged.Connect(this, &LimitedPackageUI::OnStateChanged);
    _packageManager->OnPackageExpired.Connect(this, &LimitedPackageUI::OnProductEvent);
    if (_displayProductIds.empty()) return;
    CreateTabs();
    // The item was given the first product above, so only the look is set here.
    SelectTab(0);
}

void LimitedPackageUI::OnDestroy() {
    if (_packageManager) {
        _packageManager->OnPackagePurchased.DisconnectOwner(this);
        _packageManager->OnPackageStateChanged.DisconnectOwner(this);
        _packageManager->OnPackageExpired.DisconnectOwner(this);
    }
    DestroyTabs();
}

// A second hide in one purchase (the item's and this one's) finds the popup closed and does nothing.
void LimitedPackageUI::RefreshUI() {
    if (!_packageManager) return;
    _displayProductIds = _packageManager->GetActiveProductIds();
    // With nothing on offer the old tabs stay in place and only the popup is closed.
    if (_displayProductIds.empty()) {
        if (auto ui = UIManager::Find(); ui && ui->IsOpened<LimitedPackagePopup>())
            ui->Hide<LimitedPackagePopup>();
        return;
    }
    DestroyTabs();
    CreateTabs();
    // The position is kept, not the product. With B selected in A, B, C, the loss of A leaves
    // index 1, which is now C. With C selected, index 2 no longer fits the two that remain and
    // falls back to 0.
    if (_currentIndex >= static_cast<int32_t>(_displayProductIds.size())) _currentIndex = 0;
    ShowProduct(_currentIndex);
    SelectTab(_currentIndex);
}

void LimitedPackageUI::CreateTabs() {
    if (!_tabButtonContainer) return;
    for (size_t i = 0; i < _displayProductIds.size(); ++i) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_tabButtonTemplate, _tabButtonContainer.Get());
        auto* tab = node ? node->GetComponent<LimitedPackageTabButton>() : nullptr;
        if (!tab) continue;
        node->SetName("Tab" + std::to_string(i + 1));
        tab->Initialize(_displayProductIds[i], static_cast<int32_t>(i));
        tab->OnTabClicked.Connect(this, &LimitedPackageUI::OnTabClicked);
        _tabButtons.emplace_back(tab);
    }
}

void LimitedPackageUI::DestroyTabs() {
    for (auto& tab : _tabButtons)
        if (tab) {
            // Disconnected before Destroy, so that a tab on its way out can't call back into this
            // component.
            tab->OnTabClicked.DisconnectOwner(this);
            tab->GetNode()->Destroy();
        }
    _tabButtons.clear();
}

void LimitedPackageUI::SelectTab(int32_t index) {
    _currentIndex = index;
    for (size_t i = 0; i < _tabButtons.size(); ++i)
        if (_tabButtons[i]) _tabButtons[i]->SetSelected(static_cast<int32_t>(i) == index);
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText("limited_package_title"));
    if (!_backgroundImage || !_packageManager) return;
    // A missing config or an empty sprite leaves the background as it was; an index outside the
    // list takes the sprite of the Normal track.
    const ReforgePackageConfigSO* config = _packageManager->GetReforgeConfig();
    if (!config) return;
    const bool inList = index >= 0 && index < static_cast<int32_t>(_displayProductIds.size());
    const EReforgeTrack track =
        inList ? _packageManager->GetReforgeTrack(_displayProductIds[static_cast<size_t>(index)])
               : EReforgeTrack::Normal;
    const std::string& sprite = config->GetBgSprite(track);
    if (!sprite.empty()) _backgroundImage->SetSprite(sprite);
}

void LimitedPackageUI::ShowProduct(int32_t index) {
    if (!_packageItem || !_packageManager || index < 0 ||
        index >= static_cast<int32_t>(_displayProductIds.size()))
        return;
    const std::string& id = _displayProductIds[static_cast<size_t>(index)];
    // Without product data for the id, the item goes on showing what it had.
    if (const LimitedPackageProductData* product = _packageManager->GetProductData(id)) {
        // An empty id means the item has had no product yet. Initialize then also finds the
        // managers and connects the button and the signals, which UpdateProduct doesn't do.
        if (_packageItem->ProductId().empty())
            _packageItem->Initialize(id, product);
        else
            _packageItem->UpdateProduct(id, product);
    }
}

int32_t LimitedPackageUI::IndexOf(const std::string& productId) const {
    for (size_t i = 0; i < _displayProductIds.size(); ++i)
        if (_displayProductIds[i] == productId) return static_cast<int32_t>(i);
    return -1;
}

void LimitedPackageUI::OnTabClicked(std::string productId) {
    // The id is looked up in the list as it stands at the click. A click on the selected tab stops
    // here, so its icons aren't rebuilt and its countdown isn't restarted.
    const int32_t index = IndexOf(productId);
    if (index < 0 || index == _currentIndex) return;
    SelectTab(index);
    ShowProduct(index);
}

void LimitedPackageUI::SetInitialProductId(const std::string& productId) {
    if (productId.empty() || !_packageManager) return;
    // An id that isn't listed leaves the selection as it was, as does a call before Awake has
    // found the manager. Unlike a click, a call for the product already selected shows it anew.
    const int32_t index = IndexOf(productId);
    if (index < 0) return;
    SelectTab(index);
    ShowProduct(index);
}

}  // namespace cb
