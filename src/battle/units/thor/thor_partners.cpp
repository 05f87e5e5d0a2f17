/*
 * Finds the partner unit on the given side anew for each call and passes the request on, so no
 * pointer to a partner is kept between calls. When there is no partner, actions do nothing and
 * questions answer false or zero. Callers for whom a zero would mislead have to ask HasDragoon
 * first.
 */
#include "battle/units/thor/thor_partners.h"

#include "battle/units/archon/archon_controller.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "battle/units/unit_pattern.h"

namespace cb {

namespace {
// The Dragoon calls all go through here, so a destroyed Dragoon counts as absent for each of them.
DragoonController* DragoonOn(bool isOpponent) {
    DragoonController* dragoon = unit_pattern::PartnerOnSide<DragoonController>(isOpponent);
    return dragoon && !dragoon->IsDestroyed() ? dragoon : nullptr;
}
}  // namespace

bool ThorPartners::HasDragoon(bool isOpponent) { return DragoonOn(isOpponent) != nullptr; }

// Thor's lasers have no source enemy: they start at a fixed point of Thor's hand.
void ThorPartners::CreateRefractionLaser(bool isOpponent, engine::Vec2 start, BaseEnemyController* target) {
    // The null last argument is the source enemy, which these lasers lack.
    if (DragoonController* dragoon = DragoonOn(isOpponent))
        dragoon->CreateSingleRefractionLaserFromPosition(start, target, nullptr);
}

int32_t ThorPartners::RefractionLaserCount(bool isOpponent, engine::Vec2 start) {
    DragoonController* dragoon = DragoonOn(isOpponent);
    return dragoon ? dragoon->GetRefractionLaserCountByStartPos(start) : 0;
}

void ThorPartners::RemoveRefractionLasers(bool isOpponent, engine::Vec2 start) {
    if (DragoonController* dragoon = DragoonOn(isOpponent)) dragoon->RemoveRefractionLasersByStartPos(start);
}

float ThorPartners::DragoonChainDelay(bool isOpponent) {
    DragoonController* dragoon = DragoonOn(isOpponent);
    // Zero would read as no wait between hits, which is why UpdateChargingRefraction checks for a
    // Dragoon before it uses the delay.
    return dragoon ? dragoon->ChainDelay() : 0;
}

bool ThorPartners::HasArchon(bool isOpponent) {
    return unit_pattern::PartnerOnSide<ArchonController>(isOpponent) != nullptr;
}

void ThorPartners::ApplyRupture(bool isOpponent, engine::Vec2 position) {
    if (auto* archon = unit_pattern::PartnerOnSide<ArchonController>(isOpponent))
        archon->ApplyRuptureEffect(position);
}

void ThorPartners::CreateMiniStorm(bool isOpponent, engine::Vec2 position) {
    if (auto* templer = unit_pattern::PartnerOnSide<TemplerController>(isOpponent))
        templer->CreateMiniStormAtPosition(position);
}

}  // namespace cb
