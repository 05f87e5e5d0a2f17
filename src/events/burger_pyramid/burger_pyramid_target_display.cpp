/*
 * Decides what a tap on the event's target does: claim it while it is pending, or fall back to the
 * details of the shared target display. It also switches the claimed and highlight effects on and
 * off. The manager holds the pending state, so nothing about the claim is remembered here.
 */
#include "events/burger_pyramid/burger_pyramid_target_display.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "meta/minions/minion_preview_renderer.h"
#include "meta/relics/ui/relic_icon.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(BurgerPyramidTargetDisplayComponent, "_heroSkinRoot", "_heroSkinDisplay", "_unitSkinRoot",
                   "_unitSkinImage", "_minionPreviewRoot", "_minionPreviewRenderer", "_relicIconRoot",
                   "_relicIcon", "_itemDisplay", "_currencyRoot", "_displayButton", "_claimedEffect",
                   "_highlightEffect");

void BurgerPyramidTargetDisplayComponent::Initialize(BurgerPyramidManager* manager) {
    _manager = engine::Ref<BurgerPyramidManager>(manager);
}

void BurgerPyramidTargetDisplayComponent::SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    // Either effect may be left unassigned in a layout; it is then skipped.
    if (node) node->SetActive(shown);
}

// A target waiting on the top floor is claimed by its tap; else the tap shows what it is.
void BurgerPyramidTargetDisplayComponent::OnDisplayClicked() {
    // Looked up on demand, so a tap also works on a display that Initialize has not reached.
    if (!_manager) _manager = Managers::Find<BurgerPyramidManager>();
    if (_manager && _manager->IsTargetPendingClaim()) {
        _manager->ClaimPendingTargetItem();
        // Without this return the details would open on top of the claim.
        return;
    }
    TargetDisplayComponent::OnDisplayClicked();
}

}  // namespace cb
