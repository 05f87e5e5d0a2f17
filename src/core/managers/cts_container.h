// Named groups of cancellation sources owned by one node: stopping a group cancels the sources
// whose flags match and drops them all; disabling the node stops every group for OnDisable,
// destroying it for OnDestroy.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"

namespace engine {
class Node;
}

namespace cb {

class CTSContainer : public engine::Component {
public:
    enum class CancelFlags : int32_t { OnDestroy = 1, OnDisable = 2, All = 3 };

    // The node's container, added when it has none.
    static CTSContainer* Get(engine::Node* node);

    // A new source in the group; sources are never shared between calls.
    engine::CancelSource& GetCTS(CancelFlags flags, const std::string& group = "default");
    engine::CancelToken GetCT(CancelFlags flags, const std::string& group = "default");
    // Cancels the group's sources whose flags hold all of `flags`, then empties the group. False
    // when there is no such group.
    bool Stop(CancelFlags flags, const std::string& group = "default");
    void StopAll(CancelFlags flags);
    size_t GroupSize(const std::string& group) const;

private:
    void OnDisable() override { StopAll(CancelFlags::OnDisable); }
    void OnDestroy() override { StopAll(CancelFlags::OnDestroy); }

    struct Entry {
        std::shared_ptr<engine::CancelSource> source;  // shared, so a cloned node keeps working sources
        CancelFlags flags;
    };
    std::map<std::string, std::vector<Entry>> tokenMap;
};

}  // namespace cb
