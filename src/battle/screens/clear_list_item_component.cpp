/*
 * Fills one row of a clear list. The texts and the two pictures are set at once; the unit rows
 * then follow, one per frame, so building a squad is spread over several frames. The created nodes
 * are collected in _unitDisplayObjects, which is emptied of old rows before a new setup and again
 * when the component is destroyed.
 */
#include "battle/screens/clear_list_item_component.h"

#include "battle/flow/statistics/game_result_data.h"
#include "battle/screens/screen_links.h"
#include "battle/screens/unit_stats_display_component.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_COMPONENT(ClearListItemComponent, "_rankText", "_nicknameText", "_attackPowerText", "_userIconImage",
                   "_userFrameImage", "_unitsContainer");

// The item comes by value and is moved into the component, so the caller's record need not outlive
// the waits between frames.
engine::Task<> ClearListItemComponent::SetupAsync(ClearListItem item, int rank) {
    _clearData = std::move(item);
    if (_rankText) _rankText->SetText(std::to_string(rank));
    if (_nicknameText) _nicknameText->ShowLiteralText(_clearData.nick_name);
    // Groups the digits by thousands without decimals: 1234567 shows as 1,234,567.
    if (_attackPowerText) _attackPowerText->SetText(engine::Compose("{0:N0}", _clearData.atk));
    ShowProfilePicture(_userIconImage, ScreenLinks::ProfileIconPath(_clearData.profile_icon));
    ShowProfilePicture(_userFrameImage, ScreenLinks::ProfileFramePath(_clearData.profile_border));

    ClearUnitRows();
    // A copy of the list: the loop sleeps between rows, and another setup in that time would
    // replace _clearData under its iterators.
    const std::vector<UnitInfo> units = _clearData.units_info;
    for (const UnitInfo& unit : units) {
        if (_unitStatsDisplayPrefab.Empty() || !_unitsContainer) continue;
        engine::Node* node = _unitStatsDisplayPrefab.Instantiate(_unitsContainer.Get());
        if (!node) continue;
        auto* row = node->GetComponent<UnitStatsDisplayComponent>();
        if (!row) {
            // This node is not in the list yet, so it must be destroyed here or no later clearing
            // would find it.
            node->Destroy();
            continue;
        }
        const auto type = static_cast<EUnitType>(unit.unit_type);
        auto empty = std::make_shared<UnitDamageStats>();
        empty->UnitType = type;
        // A unit type this game does not know keeps the template's portrait (the row checks it).
        row->SetupUnitStats(type, empty, unit.unit_level, false);
        // Recorded before the wait, so that a destroy during it also removes this row.
        _unitDisplayObjects.emplace_back(node);
        co_await engine::NextFrame();
        // The component may have been destroyed while waiting; going on would add rows after the
        // final clearing.
        if (IsDestroyPending()) co_return;
    }
}

void ClearListItemComponent::ShowProfilePicture(const engine::Ref<engine::UiImage>& image,
                                                const std::string& path) {
    if (!image || path.empty()) return;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    // When nothing loads, the image keeps the sprite it had.
    if (auto sprite = resources->LoadResource<Sprite>(path)) image->SetSprite(sprite->path);
}

void ClearListItemComponent::ClearUnitRows() { DestroyAll(_unitDisplayObjects); }

void ClearListItemComponent::OnDestroy() { ClearUnitRows(); }

}  // namespace cb
