// Saved kinds whose features register no record yet, for the tests of how such a document is kept
// whole. Features keep registering their kinds as they are built, so the tests ask for them
// instead of naming one: the kinds the load restores and no feature has registered, the last
// declared first (their features tend to come last).
#pragma once
#include <vector>

#include "engine/values/enum_names.h"
#include "player/save/save_kinds.h"

namespace cb::testing {

inline std::vector<ESaveDataType> KindsNoFeatureRegisters() {
    std::vector<ESaveDataType> kinds;
    const std::vector<ESaveDataType> declared = engine::EnumValues<ESaveDataType>();
    for (auto kind = declared.rbegin(); kind != declared.rend(); ++kind)
        if (!HasRegisteredRecord(*kind) && IsTypedLoadKind(*kind) &&
            GetDataTypeFromSaveKey(GetSaveKey(*kind)) == *kind)
            kinds.push_back(*kind);
    return kinds;
}

}  // namespace cb::testing
