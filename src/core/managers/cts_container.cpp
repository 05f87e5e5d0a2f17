/*
 * Keeps cancellation sources by group name on a node. Callers add a source and hold its token;
 * Stop cancels the matching sources and empties the group, and the node's callbacks do so for all
 * groups.
 */
#include "core/managers/cts_container.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"

namespace cb {

CTSContainer* CTSContainer::Get(engine::Node* node) {
    if (!node) return nullptr;
    return node->GetOrAddComponent<CTSContainer>();
}

engine::CancelSource& CTSContainer::GetCTS(CancelFlags flags, const std::string& group) {
    auto& entries = tokenMap[group];
    entries.push_back({std::make_shared<engine::CancelSource>(), flags});
    // Refers to the source and not to the vector's slot, so it stays valid when the vector grows.
    return *entries.back().source;
}

engine::CancelToken CTSContainer::GetCT(CancelFlags flags, const std::string& group) {
    return GetCTS(flags, group).Token();
}

bool CTSContainer::Stop(CancelFlags flags, const std::string& group) {
    auto found = tokenMap.find(group);
    if (found == tokenMap.end()) return false;
    // Moved out first, so that a source added during a cancellation does not disturb the loop.
    std::vector<Entry> entries = std::move(found->second);
    found->second.clear();
    // All bits asked for must be present: OnDisable (2) matches flags 2 and 3, but All (3) matches
    // only 3.
    for (Entry& entry : entries)
        if (!entry.source->IsCancelled() &&
            (static_cast<int32_t>(entry.flags) & static_cast<int32_t>(flags)) == static_cast<int32_t>(flags))
            entry.source->Cancel();
    return true;
}

void CTSContainer::StopAll(CancelFlags flags) {
    // Stop keeps the emptied group's key, so this walk over the map stays valid.
    for (auto& [group, entries] : tokenMap) {
        try {
            Stop(flags, group);
        } catch (const std::exception& error) {
            engine::Log::Warn("cancellation group {} failed to stop: {}", group, error.what());
        }
    }
}

size_t CTSContainer::GroupSize(const std::string& group) const {
    auto found = tokenMap.find(group);
    return found == tokenMap.end() ? 0 : found->second.size();
}

}  // namespace cb
