// The newbie packages: the beginner's offers and whether the player bought them all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class NewbiePackageManager : public BaseManager {
public:
    bool IsAllPackagesPurchased() const {
        UNBUILT("newbie packages");
        return true;
    }
    // No newbie product is unlocked, or every unlocked one is bought and all its days claimed.
    bool IsAllPackagesCompleted() const {
        UNBUILT("newbie packages");
        return true;
    }
    // The store product ids of every package it sells.
    std::vector<std::string> GetAllProductIds() const {
        UNBUILT("newbie packages");
        return {};
    }
    bool IsPurchased(const std::string& /*productId*/) const {
        UNBUILT("newbie packages");
        return false;
    }
    // The days whose rewards can be claimed now; none for a package not bought.
    std::vector<int32_t> GetClaimableDays(const std::string& /*productId*/) const {
        UNBUILT("newbie packages");
        return {};
    }
    // The grant of a paid order of the package.
    void PurchasePackage(const std::string& /*productId*/) { UNBUILT("newbie packages"); }
};

}  // namespace cb
