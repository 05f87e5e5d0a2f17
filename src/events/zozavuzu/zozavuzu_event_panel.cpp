#include "events/zozavuzu/zozavuzu_event_panel.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(ZozavuzuEventPanel);

}  // namespace cb
