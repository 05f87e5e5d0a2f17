// The red dot on a button that says something new waits behind it, following one node of the
// badge tree. Only what the shared widgets set is declared so far.
#pragma once
#include <string>

#include "engine/math/vec2.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace cb {

class RedDotComponent : public engine::Component {
public:
    bool registerAutomatically = true;
    FIELDS(registerAutomatically)

    // The element's badge, added with the defaults when it has none; null for no element.
    static RedDotComponent* GetOrAdd(engine::Node* element);

    const std::string& NodeID() const { return _nodeId; }
    // A different node moves the badge to it; the same node changes nothing.
    void SetNodeID(const std::string& nodeId);
    // Puts the dot at the element's centre moved by the offset.
    void SetCustomPosition(engine::Vec2 offset) { _customOffset = offset; }

private:
    void Register();
    void Unregister();

    std::string _nodeId;
    engine::Vec2 _customOffset;
};

}  // namespace cb
