/*
 * Finds the components that hold unbuilt parts and has them build, either for one node or for a
 * whole subtree.
 */
#include "ui/widgets/built_on_demand.h"

#include <vector>

#include "engine/object/ref.h"
#include "engine/scene/node.h"

namespace cb {

namespace {

BuiltOnDemand* HolderOn(const engine::Node& node) {
    for (engine::Component* component : node.Components())
        if (auto* holder = dynamic_cast<BuiltOnDemand*>(component); holder && !component->IsDestroyed())
            return holder;
    return nullptr;
}

}  // namespace

engine::Node& BuiltOnDemand::Built(engine::Node& node) {
    engine::Node* standing = &node;
    if (BuiltOnDemand* own = HolderOn(node)) standing = &own->BuildWaitingIn(node);
    // The parent is asked about `standing`, not `node`, because the first step may have put
    // another node in its place.
    if (engine::Node* parent = standing->Parent())
        if (BuiltOnDemand* holder = HolderOn(*parent)) standing = &holder->BuildWaitingIn(*standing);
    return *standing;
}

void BuiltOnDemand::BuildAllBelow(engine::Node& node) {
    // Held by reference: a part built in its stand-in's place replaces nodes of the walk.
    std::vector<engine::Ref<engine::Node>> waiting{engine::Ref<engine::Node>(&node)};
    while (!waiting.empty()) {
        engine::Ref<engine::Node> next = std::move(waiting.back());
        waiting.pop_back();
        if (!next || next->IsDestroyPending()) continue;
        // Builds before the children are read, so that what was just built is walked too and parts
        // waiting inside it get built.
        if (BuiltOnDemand* holder = HolderOn(*next)) holder->BuildAllWaiting();
        for (engine::Node* child : next->Children())
            if (!child->IsDestroyPending()) waiting.emplace_back(child);
    }
}

}  // namespace cb
