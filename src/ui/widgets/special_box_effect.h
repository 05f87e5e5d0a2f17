// The effect a special box's cell wears, in every list of items that shows one: made from its
// template the first time it is shown, then shown or hidden. Each cell keeps its own instance.
#pragma once
#include <string>

#include "engine/object/ref.h"

namespace engine {
class Node;
}  // namespace engine

namespace cb::special_box_effect {

// Nothing is made while the template name is empty or the effect is hidden.
void Show(engine::Ref<engine::Node>& instance, const std::string& templateName, engine::Node* cell,
          bool show);

}  // namespace cb::special_box_effect
