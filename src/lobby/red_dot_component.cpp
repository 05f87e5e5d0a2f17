/*
 * Finds or adds the badge on an element and switches which badge-tree node it follows.
 */
#include "lobby/red_dot_component.h"

#include "core/managers/unbuilt.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(RedDotComponent);

RedDotComponent* RedDotComponent::GetOrAdd(engine::Node* element) {
    if (!element) return nullptr;
    if (auto* dot = element->GetComponent<RedDotComponent>()) return dot;
    return element->AddComponent<RedDotComponent>();
}

void RedDotComponent::SetNodeID(const std::string& nodeId) {
    if (nodeId == _nodeId) return;
    // Runs while _nodeId still holds the old id, so the order of these lines matters. An empty new
    // id ends here without registering again.
    Unregister();
    _nodeId = nodeId;
    if (registerAutomatically && !_nodeId.empty()) Register();
}

void RedDotComponent::Register() { UNBUILT("badges"); }
void RedDotComponent::Unregister() { UNBUILT("badges"); }

}  // namespace cb
