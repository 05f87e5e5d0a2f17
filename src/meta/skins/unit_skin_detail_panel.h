// The skin tab of a unit's detail popup. Only what the popup calls is declared so far.
#pragma once
#include "core/data/shared_enums.h"
#include "engine/scene/component.h"

namespace cb {

class IUnitDetailParent;

class UnitSkinDetailPanel : public engine::Component {
public:
    IUnitDetailParent* _parent = nullptr;
    // UNBUILT("unit skins"): shows the unit's skins.
    void Open(EUnitType unitType);
};

}  // namespace cb
