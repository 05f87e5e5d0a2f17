/*
 * Registers the tutorial popups of both editions as screens; their behaviour is inherited.
 */
#include "events/lucky_roll/lucky_roll_tutorial_popup.h"

#include "engine/ui/button.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(EventLuckyRollTutorialPopup);
REGISTER_SCREEN(EventLuckyRoll2TutorialPopup);

}  // namespace cb
