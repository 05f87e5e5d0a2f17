/*
 * Turns a rarity into a name and a frame sprite and puts both on the label. Either enum is reduced
 * to its number, which picks the text and the frame, so the two enums must keep the same order. An
 * item that brings its own name skips the lookup and joins at the last step.
 */
#include "ui/widgets/rarity_label_component.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(RarityLabelComponent, "_chipRarityFrame", "_chipRarityText");

namespace {

constexpr int kRarityCount = 7;
constexpr std::string_view kUnknownRarity = "Default";

// Guards both the text key and the frame index against numbers outside 0 to 6.
bool OnScale(int value) { return value >= 0 && value < kRarityCount; }

std::string DisplayName(int value) {
    if (!OnScale(value)) return std::string(kUnknownRarity);
    // The text keys count from 1: value 0 reads grade_1 and value 6 reads grade_7, while 7 or -1
    // gives the unknown name.
    return UIText::Get("grade_" + std::to_string(value + 1));
}

}  // namespace

std::string RarityLabelComponent::GetRarityDisplayName(EChipRarityType rarity) {
    return DisplayName(static_cast<int>(rarity));
}

std::string RarityLabelComponent::GetRarityDisplayNameByEquipment(EquipmentRarity rarity) {
    return DisplayName(static_cast<int>(rarity));
}

// Only looks the frame up; Show is what applies it. The list is filled from data and may be
// shorter than the scale, so its size is checked too, and a value without an entry yields an empty
// name.
std::string RarityLabelComponent::SetFrameByRarity(EChipRarityType rarity) const {
    int value = static_cast<int>(rarity);
    return OnScale(value) && value < static_cast<int>(_chipRarityFrames.size()) ? _chipRarityFrames[value]
                                                                                : "";
}

std::string RarityLabelComponent::SetFrameByRarityByEquipment(EquipmentRarity rarity) const {
    return SetFrameByRarity(static_cast<EChipRarityType>(static_cast<int>(rarity)));
}

void RarityLabelComponent::Initialize(EChipRarityType rarity) { Apply(static_cast<int>(rarity)); }
void RarityLabelComponent::Initialize(EquipmentRarity rarity) { Apply(static_cast<int>(rarity)); }

void RarityLabelComponent::Apply(int value) { Show(DisplayName(value), value); }

void RarityLabelComponent::Show(const std::string& name, int value) {
    if (_chipRarityText) _chipRarityText->SetText(name);
    if (_chipRarityFrame) _chipRarityFrame->SetSprite(SetFrameByRarity(static_cast<EChipRarityType>(value)));
}

}  // namespace cb
