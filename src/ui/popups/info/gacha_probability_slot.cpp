/*
 * Shows one label and its chance, and reports taps with the index it was given. Awake connects the
 * button once; Setup then only swaps the stored callback and index, so a row can be set up again
 * without touching the connection.
 */
#include "ui/popups/info/gacha_probability_slot.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(GachaProbabilitySlot, "_button");

void GachaProbabilitySlot::Awake() {
    if (_button) _button->OnClick(this, &GachaProbabilitySlot::OnClicked);
}

void GachaProbabilitySlot::Setup(const GachaProbabilitySlotData& data, std::function<void(int)> onClick,
                                 int index) {
    Setup(data.label, data.probability, std::move(onClick), index, data.isBoosted, data.hideProbability);
}

void GachaProbabilitySlot::Setup(const std::string& label, float probability,
                                 std::function<void(int)> onClick, int index, bool isBoosted,
                                 bool hideProbability) {
    _onClick = std::move(onClick);
    _index = index;
    if (_labelText) _labelText->SetText(label);
    // The text is built by a static function that needs no row, so the same format can be had
    // elsewhere.
    if (_probabilityText) _probabilityText->SetText(ProbabilityText(probability, isBoosted, hideProbability));
}

std::string GachaProbabilitySlot::ProbabilityText(float probability, bool isBoosted, bool hideProbability) {
    // Hiding wins over boosting: a hidden chance gives an empty text, not a yellow one.
    if (hideProbability) return "";
    // The value is a percentage already and is not multiplied: 12.5 gives 12.50%.
    return engine::Compose(isBoosted ? "<color=yellow>{0:F2}%</color>" : "{0:F2}%", probability);
}

void GachaProbabilitySlot::OnClicked() {
    AudioUtils::PlayButtonClick();
    // Checked because rows without a detail get an empty callback, and calling an empty
    // std::function throws.
    if (_onClick) _onClick(_index);
}

}  // namespace cb
