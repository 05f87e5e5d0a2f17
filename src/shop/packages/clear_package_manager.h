// The stage-clear packages.
// Only what the store and the lobby's offers ask is declared so far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class ClearPackageManager : public BaseManager {
public:
    // The store product ids of every package it sells.
    std::vector<std::string> GetAllProductIds() const {
        UNBUILT("clear packages");
        return {};
    }
    // A package not bought, whose stage condition is met and whose unlock popup was not shown.
    bool HasNewlyUnlockedPackage() const {
        UNBUILT("clear packages");
        return false;
    }
    void MarkAllNewlyUnlockedPopupsShown() { UNBUILT("clear packages"); }
    // The next higher-tier package to put in front of the player; empty when none.
    std::string GetNextHighTierForcedProductId() const {
        UNBUILT("clear packages");
        return {};
    }
    bool HasNextHighTierForcedPackage() const {
        UNBUILT("clear packages");
        return false;
    }
    void MarkHighTierForcedPopupShown(const std::string& productId) {
        UNBUILT("clear packages");
        (void)productId;
    }
    bool IsPurchased(const std::string& productId) const {
        UNBUILT("clear packages");
        (void)productId;
        return false;
    }
    // The highest cleared normal stage reaches the package's required stage.
    bool IsStageConditionMet(const std::string& productId) const {
        UNBUILT("clear packages");
        (void)productId;
        return false;
    }
    // The grant of a paid order of the package.
    void PurchasePackage(const std::string& productId, bool showRewardPopup) {
        UNBUILT("clear packages");
        (void)productId;
        (void)showRewardPopup;
    }
};

}  // namespace cb
