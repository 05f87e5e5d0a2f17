/*
 * Fills one line of an effect list, with or without its probability.
 */
#include "shop/gacha/chip_effect_desc_slot.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(ChipEffectDescSlot);

void ChipEffectDescSlot::Init(const std::string& description, const std::string& probability) {
    if (_descText) _descText->SetText(description);
    if (_probabilityText) {
        // A slot last filled by InitOnlyDesc has this node switched off, so it must be switched on
        // again or the new text would stay hidden.
        _probabilityText->GetNode()->SetActive(true);
        _probabilityText->SetText(probability);
    }
}

void ChipEffectDescSlot::InitOnlyDesc(const std::string& description) {
    if (_descText) _descText->SetText(description);
    if (_probabilityText) _probabilityText->GetNode()->SetActive(false);
}

}  // namespace cb
