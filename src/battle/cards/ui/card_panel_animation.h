// The card information popups open with a fade, then a scale from nothing with an overshoot, and
// close the other way round; on unscaled time, so that they play while the battle is paused.
#pragma once
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
class UiGroup;
}  // namespace engine

namespace cb::card_panels {

inline constexpr float kShowSeconds = 0.3f;
inline constexpr float kHideSeconds = 0.2f;

// Nothing shows before the opening animation.
void HideForShow(engine::UiGroup* group, engine::Node* content);
// One step after the other; a missing group or content skips its step.
engine::Task<> PlayShow(engine::Ref<engine::UiGroup> group, engine::Ref<engine::Node> content);
engine::Task<> PlayHide(engine::Ref<engine::UiGroup> group, engine::Ref<engine::Node> content);
void KillTweens(engine::UiGroup* group, engine::Node* content);

}  // namespace cb::card_panels
