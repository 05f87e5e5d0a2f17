/*
 * Fills one row of the gacha probability list: a name and a percentage in the rarity's colour,
 * with a button for details. Setup writes the texts first and ApplyRarityColor then colours them,
 * either with a single colour or, for Transcend, by rewriting the text with a colour tag round
 * each letter. A tap on the button goes to the caller's own action when Setup was given one, and
 * otherwise opens the detail popup. SetupAsDescription turns the same row into a plain line of
 * text.
 */
#include "shop/gacha/screens/gacha_probability_item_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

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

// Shared by the single-colour case and the Transcend gradient, so changing it alters both.
constexpr Color kLegendary{1, 0.92156863f, 0.015686275f, 1};

Color RarityColor(EChipRarityType rarity) {
    switch (rarity) {
        case EChipRarityType::Uncommon:
            return {0, 1, 0, 1};
        case EChipRarityType::Rare:
            return {0, 1, 1, 1};
        case EChipRarityType::Epic:
            return {1, 0, 1, 1};
        case EChipRarityType::Legendary:
            return kLegendary;
        case EChipRarityType::Mythic:
            return {1, 0.6f, 0.6f, 1};
        // Common and any unknown value come out white. Transcend does not get this far, as
        // ApplyRarityColor handles it first.
        default:
            return Color::White();
    }
}

const VertexGradient kTranscendGradient{{1, 0, 0, 1}, kLegendary, {0, 1, 1, 1}, {1, 0, 1, 1}};

// The label's gradient preset, made when it has none.
TextGradientPreset& PresetOf(engine::UiText& text) {
    return *text.GetNode()->GetOrAddComponent<TextGradientPreset>();
}

void SetGradient(engine::UiText& text, const VertexGradient& gradient) {
    // The preset keeps all four corners, while the label itself gets only two tones: the average
    // of the top pair and that of the bottom pair.
    PresetOf(text).preset = gradient;
    TextUtility::ApplyTwoToneVertexColors(
        &text, TextUtility::AverageColor(gradient.topLeft, gradient.topRight),
        TextUtility::AverageColor(gradient.bottomLeft, gradient.bottomRight));
}

std::string Hex(const Color& c) {
    // Clamps and then rounds to the nearest byte, so kLegendary becomes #ffeb04. Alpha is left
    // out.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

// Labels shade only from top to bottom, and a rainbow squeezed into that turns into one muddy
// colour close to Mythic's or Uncommon's. So the letters take the four corner colours in turn,
// from the top left round to the bottom right, each letter its own blend.
std::string RainbowMarkup(const std::string& text, const VertexGradient& g) {
    std::vector<std::string> letters;
    for (size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 a byte of the form 10xxxxxx continues the character before it. Joining such
        // bytes keeps a three-byte Korean syllable as one letter; a tag placed inside it would
        // break the text.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && !letters.empty())
            letters.back() += text[i];
        else
            letters.emplace_back(1, text[i]);
    }
    const Color stops[] = {g.topLeft, g.topRight, g.bottomLeft, g.bottomRight};
    constexpr int kLast = static_cast<int>(std::size(stops)) - 1;
    std::string out;
    for (size_t i = 0; i < letters.size(); ++i) {
        // Spreads the letters evenly over the three intervals between the stops: of five letters,
        // the second lies at 1 / 4 * 3 = 0.75, three quarters of the way from the first colour to
        // the second. A single letter takes the first colour and avoids dividing by zero.
        const float at =
            letters.size() < 2 ? 0 : static_cast<float>(i) / static_cast<float>(letters.size() - 1) * kLast;
        // The last letter lies at exactly 3, so the start is held at 2; the blend is then fully
        // the last colour and stops[4] is never read.
        const int from = std::min(static_cast<int>(at), kLast - 1);
        out += "<color=" + Hex(Color::Lerp(stops[from], stops[from + 1], at - static_cast<float>(from))) +
               ">" + letters[i] + "</color>";
    }
    return out;
}

}  // namespace

// Labels multiply their gradient into their colour, so a single colour is given as the colour
// with a plain white gradient; the rainbow keeps the label's own colour under its letters.
void GachaProbabilityItemUI::ApplyRarityColor(engine::UiText* text, EChipRarityType rarity) {
    if (!text) return;
    if (rarity == EChipRarityType::Transcend) {
        SetGradient(*text, VertexGradient{});
        // The tags are read as markup only when the label is not literal.
        text->literal = false;
        // Wraps whatever the label holds now, so plain text must be set just before; tags from an
        // earlier call would be coloured letter by letter.
        text->SetText(RainbowMarkup(text->text, kTranscendGradient));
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
        // The value is already a percentage and is not multiplied: 1.5 shows as "1.50%".
        _probabilityText->SetText(engine::Compose("{0:F2}%", probability));
        ApplyRarityColor(_probabilityText.Get(), rarityType);
    }
    if (_detailButton) {
        // Clears the old handlers first, so a row set up again still reacts once to each tap.
        _detailButton->onClick.Clear();
        _detailButton->OnClick(this, &GachaProbabilityItemUI::OnDetailTapped);
    }
}

void GachaProbabilityItemUI::OnDetailButtonClicked(EChipRarityType rarity) {
    // The caller's action replaces the popup rather than running before it.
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
        // Lets the text size itself between the two limits, so longer descriptions shrink to fit.
        _nameText->fit = true;
        _nameText->minSize = DescriptionFontSizeMin;
        _nameText->size = DescriptionFontSizeMax;
    }
    // Setup switches neither the percentage nor the button back on, so a row used this way stays a
    // description.
    if (_probabilityText) _probabilityText->GetNode()->SetActive(false);
    if (_detailButton) _detailButton->interactable = false;
}

}  // namespace cb
