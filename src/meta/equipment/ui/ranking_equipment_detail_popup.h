// The read-only detail of one item, opened from another player's profile or from a read-only
// equipment slot with (item, socket-to-chip map, enhancement level): a chip tab with the item's
// sockets and an equipment tab with its attack, enhancement and first two bonus lines.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class ChipSlotDisplay;
class Equipment;
class RarityLabelComponent;

class RankingEquipmentDetailPopup : public UIBase {
public:
    // Chip is the tab that Opened selects each time; the value left from an earlier opening is not
    // kept.
    CB_MEMBER_ENUM(TabType, int32_t, Chip = 0, Equipment = 1)
    using ChipMap = std::map<int32_t, std::shared_ptr<Chip>>;

    engine::Ref<engine::UiImage> _equipmentIcon, _equipmentBackground;
    // Filled from the item's rarity, as is the frame in _equipmentBackground.
    engine::Ref<RarityLabelComponent> _rarityLabel;
    engine::Ref<engine::UiText> _equipmentNameText, _equipmentTierText, _enhancementLevelText,
        _baseAttackPowerText, _enhancementAttackPowerText, _firstBonusStatText, _firstBonusValueText,
        _secondBonusStatText, _secondBonusValueText;
    engine::Ref<engine::Button> _chipStatTabButton, _equipmentStatTabButton, _closeButton,
        _backgroundCloseButton;
    engine::Ref<engine::UiGroup> _chipTabCanvasGroup, _equipmentTabCanvasGroup;
    float _selectedAlpha = 1;
    // Applied to the tab button group that is not selected; the selected one gets _selectedAlpha.
    float _fadedAlpha = 0.45f;
    engine::Ref<engine::Node> _chipStatContent, _equipmentStatContent, _additionalStatsPanel;
    // The position in this list is the socket number looked up in _chips, so the order set in the
    // layout matters.
    std::vector<engine::Ref<ChipSlotDisplay>> _chipSlotDisplays;
    FIELDS(_equipmentIcon, _equipmentBackground, _rarityLabel, _equipmentNameText, _equipmentTierText,
           _enhancementLevelText, _baseAttackPowerText, _enhancementAttackPowerText, _firstBonusStatText,
           _firstBonusValueText, _secondBonusStatText, _secondBonusValueText, _chipStatTabButton,
           _equipmentStatTabButton, _closeButton, _backgroundCloseButton, _chipTabCanvasGroup,
           _equipmentTabCanvasGroup, _selectedAlpha, _fadedAlpha, _chipStatContent, _equipmentStatContent,
           _additionalStatsPanel, _chipSlotDisplays)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnCloseClicked();
    // Redraws the tab even when it is the current one; the button handlers filter out repeated
    // taps.
    void SelectTab(TabType tab);
    TabType CurrentTab() const { return _currentTab; }

private:
    void OnCreate() override;
    void Refresh();
    void RefreshInfo();
    void RefreshStats();
    void RefreshBonusLine(int32_t line, const engine::Ref<engine::UiText>& name,
                          const engine::Ref<engine::UiText>& value);
    void RefreshChipDisplays();

    // Null until a valid opening and again after Closed; Refresh does nothing while it is null.
    std::shared_ptr<Equipment> _equipment;
    // Keyed by socket number; a socket without an entry is empty.
    ChipMap _chips;
    // Below 1 means not enhanced, and no level or enhancement attack is shown.
    int32_t _enhancementLevel = 0;
    TabType _currentTab = TabType::Chip;
};

}  // namespace cb
