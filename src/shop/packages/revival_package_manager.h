// The revival packages.
// Only what the store catalogue and the lobby's offers ask is declared so far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class RevivalPackageManager : public BaseManager {
public:
    // The store product ids of every package it sells.
    std::vector<std::string> GetAllProductIds() const {
        UNBUILT("revival packages");
        return {};
    }
    // Opens the package's window when its conditions hold now.
    void ActivateIfEligible() { UNBUILT("revival packages"); }
    bool IsIconActive() const {
        UNBUILT("revival packages");
        return false;
    }
    bool ShouldShowPopup(bool afterFailure) const {
        UNBUILT("revival packages");
        (void)afterFailure;
        return false;
    }
    void MarkPopupShown() { UNBUILT("revival packages"); }
};

}  // namespace cb
