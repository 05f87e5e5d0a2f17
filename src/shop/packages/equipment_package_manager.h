// The equipment packages.
// Only what the store catalogue and the lobby's offers ask is declared so far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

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
};

}  // namespace cb
