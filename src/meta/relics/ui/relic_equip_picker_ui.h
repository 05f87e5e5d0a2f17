// The choice of the four equipped relics: the owned Legendary and Mythic relics, of which the
// player ticks at most four, one per unit. The choice is a plan until the equip button hands it to
// the relic manager at once.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RelicEquippedDescComponent;
class RelicManager;
struct RelicData;
struct RelicSaveData;

class RelicEquipPickerItemComponent : public engine::Component {
public:
    engine::Ref<RelicEquippedDescComponent> _descComponent;
    engine::Ref<engine::Button> _selectButton;
    engine::Ref<engine::Node> _dim;
    engine::Ref<engine::UiImage> CheckMark;
    FIELDS(_descComponent, _selectButton, _dim, CheckMark)

    void Initialize(const RelicData* row, const RelicSaveData* record, bool planned,
                    std::function<void(int32_t)> onClick);
    void SetPlanned(bool planned);
    int32_t RelicId() const { return _relicId; }

private:
    void OnDisable() override;
    void OnClicked();

    int32_t _relicId = 0;
    std::function<void(int32_t)> _onClick;
};

class RelicEquipPickerUI : public UIBase {
public:
    static constexpr int32_t MAX_EQUIP_SLOTS = 4;
    static constexpr const char* EQUIP_COUNT_FORMAT_KEY = "relic_equip_count_format";

    engine::Ref<engine::Node> _listContent;
    engine::Ref<engine::Button> _equipButton, _closeButton;
    engine::Ref<engine::UiText> _equippedCountText, _noRelicForEquip;
    std::string _itemPrefab = "RelicEquipPickerItem";
    FIELDS(_listContent, _equipButton, _closeButton, _equippedCountText, _noRelicForEquip, _itemPrefab)

    const std::vector<std::pair<int32_t, engine::Ref<RelicEquipPickerItemComponent>>>& ActiveItems() const {
        return _activeItems;
    }
    // The taps, also for the driver and tests.
    void OnItemClicked(int32_t relicId);
    void OnEquipButtonClicked();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnCloseButtonClicked();
    void BuildPlan();
    void BuildList();
    void RefreshCountText();
    RelicEquipPickerItemComponent* TakeItem();
    RelicEquipPickerItemComponent* ItemOf(int32_t relicId) const;

    std::array<int32_t, MAX_EQUIP_SLOTS> _plannedSlots{-1, -1, -1, -1};
    std::vector<engine::Ref<RelicEquipPickerItemComponent>> _itemPool;
    std::vector<std::pair<int32_t, engine::Ref<RelicEquipPickerItemComponent>>> _activeItems;
    int32_t _targetSlotIndex = 0;
    std::function<void()> _onRefreshCallback;
    engine::Ref<RelicManager> _relicManager;
};

}  // namespace cb
