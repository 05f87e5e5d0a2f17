// The first-unlock badges of profile icons and frames: a node per item under "Lobby.Profile", on
// while the device mark of the item says it is newly unlocked and not yet looked at, and one per
// tab of the profile popup, on while any of its items is.
#include <fmt/format.h>

#include "core/data/profile_catalogue.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/content_unlock_manager.h"

namespace cb {

namespace {

constexpr std::string_view kProfileNode = "Lobby.Profile";
constexpr std::string_view kIconFormat = "{}.Icon_{}", kFrameFormat = "{}.Frame_{}";
constexpr std::string_view kIconTabNode = "Lobby.Profile.IconTab", kFrameTabNode = "Lobby.Profile.FrameTab";
constexpr int kNewlyUnlocked = 1;

bool IsNewlyUnlocked(const std::string& key) {
    engine::Device* device = engine::Device::Current();
    return device && device->Settings().GetInt(key, 0) == kNewlyUnlocked;
}

// One item's node, on while its device mark says newly unlocked.
void SetFirstUnlockNode(RedDotManager& dots, std::string_view format, int32_t index, const std::string& key) {
    const std::string node = fmt::format(fmt::runtime(format), kProfileNode, index);
    dots.CreateNodeHierarchy(node);
    dots.SetRedDotActive(node, IsNewlyUnlocked(key));
}

// A tab is lit while any of its items waits to be looked at; without the table it is dark.
template <class Rows, class KeyOf>
void SetTabNode(RedDotManager& dots, std::string_view tab, const Rows* rows, KeyOf keyOf) {
    const std::string node(tab);
    dots.CreateNodeHierarchy(node);
    bool waiting = false;
    if (rows)
        for (const auto& row : *rows)
            if ((waiting = IsNewlyUnlocked(keyOf(row)))) break;
    dots.SetRedDotActive(node, waiting);
}

const std::vector<ProfileIconRuntimeDataSO::IconData>* IconRows() {
    auto gate = Managers::Find<ContentUnlockManager>();
    return gate && gate->GetProfileIconData() ? &gate->GetProfileIconData()->GetAllIcons() : nullptr;
}

const std::vector<ProfileFrameRuntimeDataSO::FrameData>* FrameRows() {
    auto gate = Managers::Find<ContentUnlockManager>();
    return gate && gate->GetProfileFrameData() ? &gate->GetProfileFrameData()->GetAllFrames() : nullptr;
}

}  // namespace

// Without an index every icon of the table; without the table neither the icons nor the tab.
void RedDotManager::CheckProfileIconFirstUnlock(std::optional<int32_t> iconIndex) {
    try {
        if (iconIndex) {
            SetFirstUnlockNode(*this, kIconFormat, *iconIndex,
                               ContentUnlockManager::IconFirstUnlockKey(*iconIndex));
        } else {
            const auto* rows = IconRows();
            if (!rows) return;
            for (const auto& icon : *rows)
                SetFirstUnlockNode(*this, kIconFormat, icon.iconIndex,
                                   ContentUnlockManager::IconFirstUnlockKey(icon.iconIndex));
        }
        CheckProfileIconTabFirstUnlock();
    } catch (const std::exception& error) {
        engine::Log::Debug("the profile icon badges stay as they were: {}", error.what());
    }
}

void RedDotManager::CheckProfileFrameFirstUnlock(std::optional<int32_t> frameIndex) {
    try {
        if (frameIndex) {
            SetFirstUnlockNode(*this, kFrameFormat, *frameIndex,
                               ContentUnlockManager::FrameFirstUnlockKey(*frameIndex));
        } else {
            const auto* rows = FrameRows();
            if (!rows) return;
            for (const auto& frame : *rows)
                SetFirstUnlockNode(*this, kFrameFormat, frame.frameIndex,
                                   ContentUnlockManager::FrameFirstUnlockKey(frame.frameIndex));
        }
        CheckProfileFrameTabFirstUnlock();
    } catch (const std::exception& error) {
        engine::Log::Debug("the profile frame badges stay as they were: {}", error.what());
    }
}

void RedDotManager::CheckProfileIconTabFirstUnlock() {
    try {
        SetTabNode(*this, kIconTabNode, IconRows(),
                   [](const auto& icon) { return ContentUnlockManager::IconFirstUnlockKey(icon.iconIndex); });
    } catch (const std::exception& error) {
        engine::Log::Debug("the profile icon tab badge stays as it was: {}", error.what());
    }
}

void RedDotManager::CheckProfileFrameTabFirstUnlock() {
    try {
        SetTabNode(*this, kFrameTabNode, FrameRows(), [](const auto& frame) {
            return ContentUnlockManager::FrameFirstUnlockKey(frame.frameIndex);
        });
    } catch (const std::exception& error) {
        engine::Log::Debug("the profile frame tab badge stays as it was: {}", error.what());
    }
}

}  // namespace cb
