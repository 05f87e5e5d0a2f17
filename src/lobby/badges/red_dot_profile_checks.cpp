// The first-unlock badges of profile icons and frames: a node per item under "Lobby.Profile", on
// while the device mark of the item says it is newly unlocked and not yet looked at, and one per
// tab of the profile popup, on while any of its items is.
#include <fmt/format.h>

#include <algorithm>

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
constexpr int kNewlyUnlocked = 1;

bool IsNewlyUnlocked(const std::string& key) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    return settings && settings->GetInt(key, 0) == kNewlyUnlocked;
}

// Icons and frames differ only in their ids, their device marks and their table.
struct ProfileItemKind {
    std::string_view itemFormat;  // "{profile}.Icon_{index}"
    std::string_view tab;
    std::string (*keyOf)(int32_t index);
    std::vector<int32_t> (*indices)();  // the table's items; nothing without a table
};

std::vector<int32_t> IconIndices() {
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!gate || !gate->GetProfileIconData()) return {};
    std::vector<int32_t> indices;
    for (const auto& icon : gate->GetProfileIconData()->GetAllIcons()) indices.push_back(icon.iconIndex);
    return indices;
}

std::vector<int32_t> FrameIndices() {
    auto gate = Managers::Find<ContentUnlockManager>();
    if (!gate || !gate->GetProfileFrameData()) return {};
    std::vector<int32_t> indices;
    for (const auto& frame : gate->GetProfileFrameData()->GetAllFrames()) indices.push_back(frame.frameIndex);
    return indices;
}

const ProfileItemKind kIcons{"{}.Icon_{}", "Lobby.Profile.IconTab", &ContentUnlockManager::IconFirstUnlockKey,
                             &IconIndices};
const ProfileItemKind kFrames{"{}.Frame_{}", "Lobby.Profile.FrameTab",
                              &ContentUnlockManager::FrameFirstUnlockKey, &FrameIndices};

// One item's node, on while its device mark says newly unlocked.
void SetItemNode(RedDotManager& dots, const ProfileItemKind& kind, int32_t index) {
    const std::string node = fmt::format(fmt::runtime(kind.itemFormat), kProfileNode, index);
    dots.CreateNodeHierarchy(node);
    dots.SetRedDotActive(node, IsNewlyUnlocked(kind.keyOf(index)));
}

// A tab is lit while any of its items waits to be looked at; without the table it is dark.
void SetTabNode(RedDotManager& dots, const ProfileItemKind& kind) {
    const std::string node(kind.tab);
    dots.CreateNodeHierarchy(node);
    const std::vector<int32_t> indices = kind.indices();
    dots.SetRedDotActive(node, std::ranges::any_of(indices, [&](int32_t index) {
                             return IsNewlyUnlocked(kind.keyOf(index));
                         }));
}

// Without an index every item of the table; without the table neither the items nor the tab.
void CheckItems(RedDotManager& dots, const ProfileItemKind& kind, std::optional<int32_t> index) {
    try {
        if (index) {
            SetItemNode(dots, kind, *index);
        } else {
            const std::vector<int32_t> indices = kind.indices();
            if (indices.empty()) return;
            for (int32_t each : indices) SetItemNode(dots, kind, each);
        }
        SetTabNode(dots, kind);
    } catch (const std::exception& error) {
        engine::Log::Debug("the profile badges of {} stay as they were: {}", kind.tab, error.what());
    }
}

void CheckTab(RedDotManager& dots, const ProfileItemKind& kind) {
    try {
        SetTabNode(dots, kind);
    } catch (const std::exception& error) {
        engine::Log::Debug("the profile badge {} stays as it was: {}", kind.tab, error.what());
    }
}

}  // namespace

void RedDotManager::CheckProfileIconFirstUnlock(std::optional<int32_t> iconIndex) {
    CheckItems(*this, kIcons, iconIndex);
}

void RedDotManager::CheckProfileFrameFirstUnlock(std::optional<int32_t> frameIndex) {
    CheckItems(*this, kFrames, frameIndex);
}

void RedDotManager::CheckProfileIconTabFirstUnlock() { CheckTab(*this, kIcons); }
void RedDotManager::CheckProfileFrameTabFirstUnlock() { CheckTab(*this, kFrames); }

}  // namespace cb
