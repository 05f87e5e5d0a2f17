// The persistent object made before the first scene: it carries the global message broker through
// which some battle code trades typed messages outside the event bus (engine::MessageBroker, keyed
// by message type), and applies the stored frame rate ("FPS", 60 by default) until the root takes
// over.
#pragma once
#include <string_view>

#include "engine/scene/component.h"
#include "engine/signals/message_broker.h"

namespace cb {

class Bellwick : public engine::Component {
public:
    // The global message broker: Bellwick::Msg::Publish(message), Bellwick::Msg::Subscribe<T>(owner, fn).
    using Msg = engine::MessageBroker;

    static constexpr std::string_view kNodeName = "Bellwick";
    static constexpr std::string_view kFrameRateKey = "FPS";
    static constexpr int kDefaultFrameRate = 60;

    // The start-up step: runs once before the first scene is built.
    static void Initialize();
    static Bellwick* Instance();
};

}  // namespace cb
