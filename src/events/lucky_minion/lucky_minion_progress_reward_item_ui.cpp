/*
 * Registers the track's step component by name, letting a layout omit its rarity background and
 * slider; its behaviour comes from the kit's template.
 */
#include "events/lucky_minion/lucky_minion_progress_reward_item_ui.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_minion/lucky_minion_manager.h"

namespace cb {

REGISTER_COMPONENT(LuckyMinionProgressRewardItemUI, "_rarityBackground", "_progressSlider");

}  // namespace cb
