/*
 * Labels one tab and keeps its countdown running. Initialize sets the name and writes the first
 * countdown text, and Update rewrites it on the beat until UpdateCountdown reports the end. A
 * click only emits the product id: the tab doesn't select itself, but waits for LimitedPackageUI,
 * which listens to OnTabClicked, to call SetSelected.
 */
#include "shop/packages/screens/limited_package_tab_button.h"

#include <fmt/format.h>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/package_clock.h"

namespace cb {

REGISTER_COMPONENT(LimitedPackageTabButton, "_selectedIndicator", "_backgroundImage");

int32_t LimitedPackageTabButton::PackNumber(const std::string& productId) {
    const size_t underscore = productId.rfind('_');
    // Only a suffix made wholly of digits counts: "pack_12" passes on 12, while "pack", "pack_"
    // and "pack_a3" all give 1.
    if (underscore == std::string::npos || underscore + 1 >= productId.size()) return 1;
    const std::string rest = productId.substr(underscore + 1);
    if (rest.find_first_not_of("0123456789") != std::string::npos) return 1;
    return PackageClock::TrailingNumber(rest, 1);
}

void LimitedPackageTabButton::Initialize(const std::string& productId, int32_t tabIndex) {
    // The id and the manager must be set first: IsReforgePackage reads both, and its true result
    // is what allows _packageManager to be used without a check below.
    _productId = productId;
    _packageManager = Managers::Find<LimitedPackageManager>();
    if (_button) {
        _button->onClick.Clear();
        _button->OnClick(this, &LimitedPackageTabButton::OnClick);
    }
    if (_nameText) {
        std::string name = LocalizationManager::GetLocalizedText("limited_package_name");
        if (IsReforgePackage()) {
            const std::string key = _packageManager->GetReforgeTitleKey(productId);
            name = LocalizationManager::GetLocalizedText(key.empty() ? "bd_package_reforge" : key);
        }
        _nameText->SetText(fmt::format("{} {}", name, PackNumber(productId)));
    }
    _counting = true;
    _beat.Reset();
    // The first text is written at once rather than a beat later; a window already over leaves
    // Update idle.
    _counting = UpdateCountdown();
    SetSelected(false);
}

bool LimitedPackageTabButton::IsReforgePackage() const {
    return _packageManager && _packageManager->IsReforgePackage(_productId);
}

void LimitedPackageTabButton::SetSelected(bool selected) {
    _isSelected = selected;
    if (_selectedIndicator) _selectedIndicator->SetActive(selected);
    if (_backgroundImage) _backgroundImage->SetSprite(selected ? _selectedSprite : _normalSprite);
    if (_countdownText) _countdownText->color = selected ? engine::Color::White() : DeselectedTextColor;
}

void LimitedPackageTabButton::OnClick() {
    OnTabClicked.Emit(_productId);
    PackageCells::PlayClick();
}

void LimitedPackageTabButton::Update() {
    if (_counting && _beat.Tick()) _counting = UpdateCountdown();
}

// Only writes the label; unlike the countdown of LimitedPackageItem, it leaves the package's
// unlock state alone. A missing manager or a missing remaining time counts as ended.
bool LimitedPackageTabButton::UpdateCountdown() {
    if (!_packageManager) return false;
    const auto left = _packageManager->GetRemainingTime(_productId);
    const bool running = left && left->Ticks() > 0;
    if (_countdownText)
        _countdownText->SetText(running ? PackageClock::FormatHours(*left)
                                        : LocalizationManager::GetLocalizedText("expired"));
    return running;
}

void LimitedPackageTabButton::OnDestroy() {
    _counting = false;
    if (_button) _button->onClick.Clear();
    OnTabClicked.Clear();
}

}  // namespace cb
