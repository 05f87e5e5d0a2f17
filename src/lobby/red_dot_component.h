// The red dot on a button that says something new waits behind it, following one node of the
// badge tree. Only what the shared widgets set is declared so far.
#pragma once
#include <string>

#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace cb {

class RedDotComponent : public engine::Component {
public:
    bool registerAutomatically = true;
    FIELDS(registerAutomatically)

    const std::string& NodeID() const { return _nodeId; }
    // A different node moves the badge to it; the same node changes nothing.
    void SetNodeID(const std::string& nodeId);

private:
    void Register();
    void Unregister();

    std::string _nodeId;
};

}  // namespace cb
