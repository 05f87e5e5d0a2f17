/*
 * Shows a collapsible list of chip effects whose lines are created as late as possible. Init only
 * stores the rows and closes the section; BuildLines turns the stored rows into nodes when the
 * section opens or when a caller asks through BuildWaitingIn or BuildAllWaiting.
 */
#include "shop/gacha/chip_gacha_description_ui.h"

#include <utility>

#include "core/assets/resource_utility.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip.h"
#include "meta/equipment/equipment.h"
#include "ui/widgets/chip_effect_desc_slot.h"

namespace cb {

REGISTER_COMPONENT(ChipGachaDescriptionUI, "equipmentImage", "_arrowIcon");

namespace {
// Pi, half a turn, so the arrow points the opposite way while open.
constexpr float kArrowOpen = 3.14159265f;
}  // namespace

void ChipGachaDescriptionUI::Awake() {
    if (dropDownButton) dropDownButton->OnClick(this, &ChipGachaDescriptionUI::OnDropDownButtonClick);
}

// A chance is the row's share of the whole rarity, not of its slot type.
void ChipGachaDescriptionUI::Init(const std::vector<ChipEffectData>& rows, EquipmentType slotType,
                                  int32_t totalWeight, int32_t id) {
    Id = id;
    // A slot type without a name or a picture keeps what the layout shows.
    if (equipTypeText && !EquipmentTypeExtensions::NameKey(slotType).empty())
        equipTypeText->SetText(Chip::SlotTypeDisplayName(slotType));
    if (equipmentImage)
        if (std::optional<Sprite> picture =
                ResourceUtility::LoadSprite(ResourceUtility::GetEquipmentIconPath(slotType)))
            equipmentImage->SetSprite(picture->path);
    _waitingLines.clear();
    for (const ChipEffectData& row : rows)
        if (row.weight > 0)
            _waitingLines.push_back(
                {row.description, row.effectType, row.effectValue, row.subEffectValue, row.weight});
    _totalWeight = totalWeight;
    _open = false;
    ShowOpen();
}

void ChipGachaDescriptionUI::BuildLines() {
    if (!contentBoxTransform) return;
    // The exchange empties the list before any node is made, so a second call adds no duplicates.
    // The test above comes first, so without a content box the rows stay waiting.
    for (const Line& row : std::exchange(_waitingLines, {})) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_lineTemplate, contentBoxTransform.Get());
        auto* line = node ? node->GetComponent<ChipEffectDescSlot>() : nullptr;
        if (!line) continue;
        // A total below 1 would divide by zero or turn the chance negative, so it shows 0.
        // Otherwise a weight of 30 in 2000 gives 0.015, times 100, shown as "1.5%".
        const float chance = _totalWeight < 1
                                 ? 0.0f
                                 : static_cast<float>(row.weight) / static_cast<float>(_totalWeight) * 100.0f;
        line->Init(TextUtility::GetFormattedEffectText(row.description, row.effectType, row.effectValue,
                                                       row.subEffectValue),
                   engine::Compose("{0:F1}%", chance));
    }
}

engine::Node& ChipGachaDescriptionUI::BuildWaitingIn(engine::Node& node) {
    // Compares addresses: only the content box itself triggers the build, and other nodes are
    // returned untouched.
    if (&node == contentBoxTransform.Get()) BuildLines();
    return node;
}

void ChipGachaDescriptionUI::OnDropDownButtonClick() {
    _open = !_open;
    ShowOpen();
    // Sent after the switch, so a listener that asks IsOpen gets the new state.
    OnDropDownClicked.Emit(Id);
}

void ChipGachaDescriptionUI::ShowOpen() {
    // The lines are made before the box becomes visible, so it does not appear empty.
    if (_open) BuildLines();
    if (contentBoxTransform) contentBoxTransform->SetActive(_open);
    if (_arrowIcon) _arrowIcon->GetNode()->SetLocalRotation(_open ? kArrowOpen : 0);
}

}  // namespace cb
