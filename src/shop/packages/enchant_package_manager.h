// The enchant packages.
// Only what the store and the lobby's offers ask is declared so far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class EnchantPackageManager : public BaseManager {
public:
    // The store product ids of every package it sells.
    std::vector<std::string> GetAllProductIds() const {
        UNBUILT("enchant packages");
        return {};
    }
    bool ShouldShowFirstPopup() const {
        UNBUILT("enchant packages");
        return false;
    }
    void MarkFirstPopupShown() { UNBUILT("enchant packages"); }
    // Activated, not bought, and server time inside the offer's window.
    bool IsActive() const {
        UNBUILT("enchant packages");
        return false;
    }
    // The grant of a paid order of the package.
    void PurchasePackage(const std::string& /*productId*/) { UNBUILT("enchant packages"); }
};

}  // namespace cb
