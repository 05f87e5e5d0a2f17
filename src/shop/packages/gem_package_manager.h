// The gem packages. Only what the store and the lobby's offers ask is declared so far.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class GemPackageManager : public BaseManager {
public:
    // The store product ids of every package it sells.
    std::vector<std::string> GetAllProductIds() const {
        UNBUILT("gem packages");
        return {};
    }
    // Within the offer's window, with a current package that can be bought.
    bool IsIconActive() const {
        UNBUILT("gem packages");
        return false;
    }
    bool HasPurchasablePackage() const {
        UNBUILT("gem packages");
        return false;
    }
    // The grant of a paid order of the package.
    void HandlePurchaseComplete(const std::string& /*productId*/) { UNBUILT("gem packages"); }
};

}  // namespace cb
