// One chip on its own: its picture on a background of its rarity's colour, its name and its
// effect, popping in and shrinking away when the background is tapped. Opened with [chip].
#pragma once
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Chip;
class EquipmentManager;
class UIManager;

class ChipDetailForGachaPopup : public UIBase {
public:
    static constexpr std::string_view kChipIconFolder = "UI/ChipIcons/";

    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Node> _popupPanel;
    engine::Ref<engine::UiImage> _chipIcon, _chipIconBackground;
    engine::Ref<engine::UiText> _chipNameText, _chipEffectText;
    float _openAnimationDuration = 0.3f;
    float _closeAnimationDuration = 0.2f;
    FIELDS(_backgroundButton, _popupPanel, _chipIcon, _chipIconBackground, _chipNameText, _chipEffectText,
           _openAnimationDuration, _closeAnimationDuration)

    static engine::Color RarityBackgroundColor(EChipRarityType rarity);
    // "<rarity>-<slot type>칩": the rarity's name from the chip rarity table, the slot type's
    // from the equipment manager (or the built-in names without one).
    std::string ChipName(const Chip& chip) const;

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void ShowChip(std::shared_ptr<Chip> chip);
    void PlayOpenAnimation();
    void OnBackgroundClicked() { CloseAsync().Forget(); }
    engine::Task<> CloseAsync();
    void KillPanelTweens();

    engine::Ref<UIManager> _uiManager;
    engine::Ref<EquipmentManager> _equipmentManager;
    std::shared_ptr<Chip> _displayedChip;
};

}  // namespace cb
