#include "shop/gacha/screens/gacha_probability_item_ui.h"

#include "core/text/text_colors.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/chips/ui/chip_gacha_detail_popup.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_COMPONENT(GachaProbabilityItemUI);

namespace {

using engine::Color;

constexpr Color kLegendary{1, 0.92156863f, 0.015686275f, 1};

Color RarityColor(EChipRarityType rarity) {
    switch (rarity) {
        case EChipRarityType::Uncommon: return {0, 1, 0, 1};
        case EChipRarityType::Rare: return {0, 1, 1, 1};
        case EChipRarityType::Epic: return {1, 0, 1, 1};
        case EChipRarityType::Legendary: return kLegendary;
        case EChipRarityType::Mythic: return {1, 0.6f, 0.6f, 1};
        default: return Color::White();
    }
}

const VertexGradient kTranscendGradient{{1, 0, 0, 1}, kLegendary, {0, 1, 1, 1}, {1, 0, 1, 1}};

// The label's gradient preset, made when it has none.
TextGradientPreset& PresetOf(engine::UiText& text) {
    auto* preset = text.GetNode()->GetComponent<TextGradientPreset>();
    return preset ? *preset : *text.GetNode()->AddComponent<TextGradientPreset>();
}

void SetGradient(engine::UiText& text, const VertexGradient& gradient) {
    PresetOf(text).preset = gradient;
    TextUtility::ApplyTwoToneVertexColors(&text, TextUtility::AverageColor(gradient.topLeft, gradient.topRight),
                                          TextUtility::AverageColor(gradient.bottomLeft, gradient.bottomRight));
}

}  // namespace

// Labels multiply their gradient into their colour, so a single colour is given as the colour
// with a plain white gradient; the rainbow keeps the label's own colour under it.
void GachaProbabilityItemUI::ApplyRarityColor(engine::UiText* text, EChipRarityType rarity) {
    if (!text) return;
    if (rarity == EChipRarityType::Transcend) {
        SetGradient(*text, kTranscendGradient);
        return;
    }
    text->color = RarityColor(rarity);
    SetGradient(*text, VertexGradient{});
}

void GachaProbabilityItemUI::Setup(const std::string& displayName, float probability,
                                   EChipRarityType rarityType, DetailAction onDetailOverride) {
    _onDetailOverride = std::move(onDetailOverride);
    _rarity = rarityType;
    if (_nameText) {
        _nameText->SetText(displayName);
        ApplyRarityColor(_nameText.Get(), rarityType);
    }
    if (_probabilityText) {
        _probabilityText->SetText(engine::Compose("{0:F2}%", probability));
        ApplyRarityColor(_probabilityText.Get(), rarityType);
    }
    if (_detailButton) {
        _detailButton->onClick.Clear();
        _detailButton->OnClick(this, &GachaProbabilityItemUI::OnDetailTapped);
    }
}

void GachaProbabilityItemUI::OnDetailButtonClicked(EChipRarityType rarity) {
    if (_onDetailOverride) {
        _onDetailOverride(rarity);
        return;
    }
    if (auto ui = UIManager::Find())
        ui->Show<ChipGachaDetailPopup>({rarity, _nameText ? _nameText->text : std::string()});
}

void GachaProbabilityItemUI::SetupAsDescription(const std::string& description) {
    if (_nameText) {
        _nameText->SetText(description);
        _nameText->color = engine::Color::White();
        SetGradient(*_nameText, VertexGradient{});
        _nameText->fit = true;
        _nameText->minSize = DescriptionFontSizeMin;
        _nameText->size = DescriptionFontSizeMax;
    }
    if (_probabilityText) _probabilityText->GetNode()->SetActive(false);
    if (_detailButton) _detailButton->interactable = false;
}

}  // namespace cb
