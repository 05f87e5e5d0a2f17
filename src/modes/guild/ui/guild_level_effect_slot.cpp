/*
 * Turns a text key and a number into one line of description, with the number wrapped in a colour
 * tag before it is put into the localized text, or hides the row when there is nothing to show.
 */
#include "modes/guild/ui/guild_level_effect_slot.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(GuildLevelEffectSlot);

void GuildLevelEffectSlot::Bind(const std::string& descKey, float value) {
    if (value <= 0 || descKey.empty()) {
        Clear();
        return;
    }
    GetNode()->SetActive(true);
    if (!_buffDescText) return;
    // An emptied colour field falls back to the default, so the tag is not left without a colour.
    const std::string colour = _numberColorHex.empty() ? DefaultNumberColorHex : _numberColorHex;
    const std::string number = engine::Compose("<color={0}>{1}</color>", colour, value);
    _buffDescText->SetText(UIText::Format(descKey, {number}));
}

void GuildLevelEffectSlot::Clear() { GetNode()->SetActive(false); }

}  // namespace cb
