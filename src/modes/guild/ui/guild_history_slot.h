// One line of a guild's history: what happened, between whom, and when on the device's clock.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/guild/guild_models.h"

namespace engine {
class UiText;
}  // namespace engine

namespace cb {

class GuildHistorySlot : public engine::Component {
public:
    engine::Ref<engine::UiText> _messageText;
    engine::Ref<engine::UiText> _timeText;
    FIELDS(_messageText, _timeText)

    // Hides the line without an entry.
    void Bind(const GuildHistoryEntry* entry);

    // The event's text with the actor as {0} and the target as {1}; the event's name where no text
    // stands for it, and the text as it stands when its placeholders do not parse.
    static std::string FormatMessage(const GuildHistoryEntry& entry);
    // "MM-dd HH:mm" on the device's clock; empty for an unset time.
    static std::string FormatTime(engine::DateTime occurredAtUtc);
};

}  // namespace cb
