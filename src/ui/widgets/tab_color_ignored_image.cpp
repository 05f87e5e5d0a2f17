/*
 * Registers the marked image as a component; its drawing is inherited from UiImage.
 */
#include "ui/widgets/tab_color_ignored_image.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(TabColorIgnoredImage);

}  // namespace cb
