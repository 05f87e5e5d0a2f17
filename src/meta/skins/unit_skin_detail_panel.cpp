/*
 * Hands the opening of a unit's skin tab to UNBUILT.
 */
#include "meta/skins/unit_skin_detail_panel.h"

#include "core/managers/unbuilt.h"

namespace cb {

void UnitSkinDetailPanel::Open(EUnitType) { UNBUILT("unit skins"); }

}  // namespace cb
