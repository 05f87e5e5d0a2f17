// The limited-time packages.
// Only what the store and the lobby's offers ask is declared so far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"
#include "engine/signals/signal.h"

namespace cb {

class LimitedPackageManager : public BaseManager {
public:
    // The store product ids of every package it sells.
    std::vector<std::string> GetAllProductIds() const {
        UNBUILT("limited packages");
        return {};
    }
    // A package unlocked, not bought, not expired, whose unlock popup was not shown yet; reforge
    // packages count only when asked for.
    bool HasNewlyUnlockedPackage(bool includeReforge) const {
        UNBUILT("limited packages");
        (void)includeReforge;
        return false;
    }
    bool HasNewlyUnlockedReforgePackage() const {
        UNBUILT("limited packages");
        return false;
    }
    bool HasNewlyUnlockedLuckyDungeonReforgePackage() const {
        UNBUILT("limited packages");
        return false;
    }
    // The offer put off for a clear offer or the clear guide; kept in the package record.
    bool IsDeferredPopup() const {
        UNBUILT("limited packages");
        return false;
    }
    // Saves the package record without waiting.
    void SetDeferredPopup(bool deferred) {
        UNBUILT("limited packages");
        (void)deferred;
    }
    // The product ids whose offer should show now.
    std::vector<std::string> GetActiveProductIds() {
        UNBUILT("limited packages");
        return {};
    }
    // The grant of a paid order of the package.
    void PurchasePackage(const std::string& productId, bool showRewardPopup) {
        UNBUILT("limited packages");
        (void)productId;
        (void)showRewardPopup;
    }

    engine::Signal<> OnPackageStateChanged;
};

}  // namespace cb
