// The opening of the chip popups: the whole popup fades in while its content grows to full size
// with a slight overshoot.
#pragma once

#include "engine/ui/ui_forward.h"

namespace engine {
class Object;
}  // namespace engine

namespace cb {

engine::Sequence* PlayChipPopupEntrance(const engine::Object* owner, engine::UiGroup* group,
                                        engine::Node* content, float fromScale, float fadeSeconds,
                                        float scaleSeconds);

}  // namespace cb
