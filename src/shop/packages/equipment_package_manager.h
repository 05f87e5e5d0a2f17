// The equipment packages.
// Only what the store and the lobby's offers ask is declared so far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/signals/signal.h"

namespace cb {

// One package on offer, with its products and window.
struct EquipmentPackageData;

class EquipmentPackageManager : public BaseManager {
public:
    // The store product ids of every package it sells.
    std::vector<std::string> GetAllProductIds() const {
        UNBUILT("equipment packages");
        return {};
    }
    // Opens the package's window when its conditions hold now.
    void ActivateIfEligible() { UNBUILT("equipment packages"); }
    bool IsIconActive() const {
        UNBUILT("equipment packages");
        return false;
    }
    bool ShouldShowPopup(bool afterFailure) const {
        UNBUILT("equipment packages");
        (void)afterFailure;
        return false;
    }
    void MarkPopupShown() { UNBUILT("equipment packages"); }
    // The package on offer now, or none; refreshes the window first.
    const EquipmentPackageData* GetCurrentPackage() {
        UNBUILT("equipment packages");
        return nullptr;
    }
    // A current package exists and can be bought.
    bool HasPurchasablePackage() const {
        UNBUILT("equipment packages");
        return false;
    }
    // The grant of a paid order of the package.
    void HandlePurchaseComplete(const std::string& /*productId*/) { UNBUILT("equipment packages"); }

    engine::Signal<const EquipmentPackageData&> OnPackageChanged;
};

}  // namespace cb
