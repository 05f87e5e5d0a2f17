// One row of the hero stat list: which stat it shows (by index) and its title.
#pragma once
#include <cstdint>
#include <string>

#include "engine/records/fields.h"

namespace cb {

struct StatInfoDataSO {
    static constexpr std::string_view kTablePath = "ScriptableObjects/StatInfoData";
    int32_t index = 0;      // 0 is never shown
    std::string titleText;  // a text key
    FIELDS(index, titleText)
};

}  // namespace cb
