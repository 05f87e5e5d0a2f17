/*
 * Registers the elite notice with the screen framework.
 */
#include "battle/screens/elite_start_notification_ui.h"

#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(EliteStartNotificationUI);

}  // namespace cb
