// The first-unlock badges of profile icons and frames: a node per item under "Lobby.Profile", on
// while the device mark of the item says it is newly unlocked and not yet looked at.
#include <fmt/format.h>

#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/content_unlock_manager.h"

namespace cb {

namespace {

constexpr std::string_view kProfileNode = "Lobby.Profile";
constexpr int kNewlyUnlocked = 1;

bool IsNewlyUnlocked(const std::string& key) {
    engine::Device* device = engine::Device::Current();
    return device && device->Settings().GetInt(key, 0) == kNewlyUnlocked;
}

}  // namespace

void RedDotManager::CheckProfileIconFirstUnlock(std::optional<int32_t> iconIndex) {
    std::vector<int32_t> indices;
    if (iconIndex) {
        indices.push_back(*iconIndex);
    } else if (auto gate = Managers::Find<ContentUnlockManager>(); gate && gate->GetProfileIconData()) {
        for (const auto& icon : gate->GetProfileIconData()->GetAllIcons()) indices.push_back(icon.iconIndex);
    }
    for (int32_t index : indices) {
        const std::string node = fmt::format("{}.Icon_{}", kProfileNode, index);
        CreateNodeHierarchy(node);
        SetRedDotActive(node, IsNewlyUnlocked(ContentUnlockManager::IconFirstUnlockKey(index)));
    }
}

void RedDotManager::CheckProfileFrameFirstUnlock(std::optional<int32_t> frameIndex) {
    std::vector<int32_t> indices;
    if (frameIndex) {
        indices.push_back(*frameIndex);
    } else if (auto gate = Managers::Find<ContentUnlockManager>(); gate && gate->GetProfileFrameData()) {
        for (const auto& frame : gate->GetProfileFrameData()->GetAllFrames())
            indices.push_back(frame.frameIndex);
    }
    for (int32_t index : indices) {
        const std::string node = fmt::format("{}.Frame_{}", kProfileNode, index);
        CreateNodeHierarchy(node);
        SetRedDotActive(node, IsNewlyUnlocked(ContentUnlockManager::FrameFirstUnlockKey(index)));
    }
}

}  // namespace cb
