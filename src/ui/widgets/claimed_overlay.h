// The "already claimed" cover over a reward cell.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace cb {

class ClaimedOverlay : public engine::Component {
public:
    engine::Ref<engine::Node> _overlayObject;
    FIELDS(_overlayObject)

    void SetClaimedState(bool isClaimed);
    bool IsClaimed() const { return _isClaimed; }

private:
    void Awake() override;
    bool _isClaimed = false;
};

}  // namespace cb
