// The three windowed offers' popups.
#pragma once
#include "shop/packages/equipment_package_manager.h"
#include "shop/packages/gem_package_manager.h"
#include "shop/packages/revival_package_manager.h"
#include "shop/packages/screens/windowed_package_items.h"
#include "shop/packages/screens/windowed_package_popup.h"

namespace cb {

class EquipmentPackagePopup
    : public WindowedPackagePopup<EquipmentPackageManager, EquipmentPackageItem, EquipmentPackageData> {
public:
    EquipmentPackagePopup() : WindowedPackagePopup({.activatesOnOpen = true, .closesAtZero = false}) {}
};

class RevivalPackagePopup
    : public WindowedPackagePopup<RevivalPackageManager, RevivalPackageItem, RevivalPackageData> {
public:
    RevivalPackagePopup() : WindowedPackagePopup({.activatesOnOpen = true, .closesAtZero = false}) {}
};

// Closes with the end of its window, and sounds its close twice, as its close button always did.
class GemPackagePopup : public WindowedPackagePopup<GemPackageManager, GemPackageItem, GemPackageSO> {
public:
    GemPackagePopup() : WindowedPackagePopup({.activatesOnOpen = false, .closesAtZero = true}) {}

private:
    void OnCloseClicked() override {
        PackageCells::PlayClick();
        ClosePopup();
        PackageCells::PlayClick();
    }
};

}  // namespace cb
