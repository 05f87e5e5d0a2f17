// What a screen leaves unbuilt until it is seen (a list's rows out of view, a folded section's
// lines) and builds at once when something names it: a look-up by path that reaches inside it, a
// check that reads every line of a list. A component that holds such parts implements this beside
// `engine::Component`.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace cb {

class BuiltOnDemand {
public:
    virtual ~BuiltOnDemand() = default;

    // Builds what waits in `node`, the component's own node or a child of it, and returns the node
    // that stands there now: `node` itself, or the part built in its place.
    virtual engine::Node& BuildWaitingIn(engine::Node& node) = 0;
    // Builds everything of this component's that still waits.
    virtual void BuildAllWaiting() = 0;

    // `node` with what waits in it built, as the components of the node and of its parent hold it.
    static engine::Node& Built(engine::Node& node);
    // Everything that waits at or below `node`, inactive parts included.
    static void BuildAllBelow(engine::Node& node);
};

}  // namespace cb
