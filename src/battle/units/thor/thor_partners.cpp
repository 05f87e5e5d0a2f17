#include "battle/units/thor/thor_partners.h"

#include "battle/units/templer/templer_controller.h"
#include "battle/units/unit_pattern.h"

#include "core/managers/unbuilt.h"

namespace cb {

bool ThorPartners::HasDragoon(bool) {
    UNBUILT("Dragoon");
    return false;
}
void ThorPartners::CreateRefractionLaser(bool, engine::Vec2, BaseEnemyController*) { UNBUILT("Dragoon"); }
int32_t ThorPartners::RefractionLaserCount(bool, engine::Vec2) {
    UNBUILT("Dragoon");
    return 0;
}
void ThorPartners::RemoveRefractionLasers(bool, engine::Vec2) { UNBUILT("Dragoon"); }
float ThorPartners::DragoonChainDelay(bool) {
    UNBUILT("Dragoon");
    return 0;
}

bool ThorPartners::HasArchon(bool) {
    UNBUILT("Archon");
    return false;
}
void ThorPartners::ApplyRupture(bool, engine::Vec2) { UNBUILT("Archon"); }

void ThorPartners::CreateMiniStorm(bool isOpponent, engine::Vec2 position) {
    if (auto* templer = unit_pattern::PartnerOnSide<TemplerController>(isOpponent))
        templer->CreateMiniStormAtPosition(position);
}

}  // namespace cb
