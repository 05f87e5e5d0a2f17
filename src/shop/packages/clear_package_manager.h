// The stage-clear packages. Only what the store catalogue asks is declared so far.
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
};

}  // namespace cb
