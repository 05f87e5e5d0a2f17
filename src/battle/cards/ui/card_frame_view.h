// The four frame decorations of one card slot, one shown at a time by the card's kind.
#pragma once
#include "battle/cards/card_types.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace cb {

class CardFrameView : public engine::Component {
public:
    engine::Ref<engine::Node> _normalFrame;
    engine::Ref<engine::Node> _chainFrame;
    engine::Ref<engine::Node> _comboFrame;
    engine::Ref<engine::Node> _promotionFrame;
    FIELDS(_normalFrame, _chainFrame, _comboFrame, _promotionFrame)

    void SetFrame(ECardType cardType);
    // The frame view on the component's node or the nearest above it, inactive ones included.
    static void ApplyTo(const engine::Component* slotChild, ECardType cardType);
    // Changes the node's state only when it exists and differs.
    static void SetActiveSafe(engine::Node* node, bool active);
};

}  // namespace cb
