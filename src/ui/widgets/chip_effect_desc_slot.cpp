/*
 * Fills the row's two texts, or the description alone with the value hidden; a text that is not
 * set is skipped.
 */
#include "ui/widgets/chip_effect_desc_slot.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(ChipEffectDescSlot);

void ChipEffectDescSlot::Init(const std::string& description, const std::string& probability) {
    if (descText) descText->SetText(description);
    if (gachaProbabilityText) {
        // Undoes InitOnlyDesc, which may have hidden the text when the row was last filled.
        gachaProbabilityText->GetNode()->SetActive(true);
        gachaProbabilityText->SetText(probability);
    }
}

void ChipEffectDescSlot::InitOnlyDesc(const std::string& description) {
    if (descText) descText->SetText(description);
    if (gachaProbabilityText) gachaProbabilityText->GetNode()->SetActive(false);
}

}  // namespace cb
