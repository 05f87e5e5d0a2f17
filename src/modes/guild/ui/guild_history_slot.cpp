/*
 * Turns one history entry into a line of text and a local time. Bind shows or hides the whole line
 * and takes both strings from the static formatters, which need no slot and can be called alone.
 */
#include "modes/guild/ui/guild_history_slot.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"

namespace cb {

REGISTER_COMPONENT(GuildHistorySlot);

std::string GuildHistorySlot::FormatMessage(const GuildHistoryEntry& entry) {
    const std::string typeName = engine::EnumName(entry.Type);
    std::optional<std::string> text =
        LocalizationManager::FindLocalizedText(engine::Compose("local_guild_history_{0}", typeName));
    // The bare type name has no placeholders, so composing it below gives it back unchanged.
    if (!text || text->empty()) text = typeName;
    return engine::TryCompose(*text, entry.ActorNick, entry.TargetNick).value_or(*text);
}

std::string GuildHistorySlot::FormatTime(engine::DateTime occurredAtUtc) {
    // Checked before the conversion, since an unset time moved to the local zone would show as a
    // real date.
    if (occurredAtUtc == engine::DateTime()) return {};
    return occurredAtUtc.ToLocalTime().Format("MM-dd HH:mm").value_or(std::string());
}

void GuildHistorySlot::Bind(const GuildHistoryEntry* entry) {
    if (!entry) {
        GetNode()->SetActive(false);
        return;
    }
    GetNode()->SetActive(true);
    // The names in it are players' own text: the line shows literally.
    if (_messageText)
        _messageText->ShowTextHolding(FormatMessage(*entry), {entry->ActorNick, entry->TargetNick});
    if (_timeText) _timeText->SetText(FormatTime(entry->OccurredAt));
}

}  // namespace cb
