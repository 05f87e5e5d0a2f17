/*
 * Registers the step widget with the component registry, naming two of its fields; there is no
 * logic here.
 */
#include "events/revoruze_dazer/infinity_progress_reward_item_ui.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(InfinityProgressRewardItemUI, "_rarityBackground", "_progressSlider");

}  // namespace cb
