/*
 * Registers the popup of notable wins and its row component by name; their behaviour comes
 * entirely from the shared base classes.
 */
#include "events/lucky_capsule/lucky_capsule_reward_info_popup.h"

#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(LuckyCapsuleRewardInfoListPopup, "_backgroundCloseButton", "_emptyImage");
// The row is registered apart from the popup because it is a component, not a screen.
REGISTER_COMPONENT(LuckyCapsuleRewardInfo, "_iconImage", "_frameImage", "_selectCountText",
                   "_itemDisplayComponent");

}  // namespace cb
