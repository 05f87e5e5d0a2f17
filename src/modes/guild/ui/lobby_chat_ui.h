// The guild chat folded to one strip: the newest line the guild has heard of, and a tap that asks
// the lobby to open the chat.
#pragma once
#include <functional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

struct GuildChatMessage;
struct GuildChatReceivedMessage;

class LobbyChatUI : public engine::Component {
public:
    engine::Ref<engine::UiText> _previewText;
    engine::Ref<engine::Button> _expandButton;
    FIELDS(_previewText, _expandButton)

    std::function<void()> OnExpandRequested;

    void Bind();
    void Unbind();
    void Refresh();
    void SetVisible(bool visible);

    // The strip's text of a line: a system line as the system says it, a gift by its sender, a
    // member's line with the sender's name before it.
    static std::string PreviewText(const GuildChatMessage* chat);

private:
    void OnDestroy() override { Unbind(); }
    void OnChatReceived(const GuildChatReceivedMessage&);

    bool _subscribed = false;
};

}  // namespace cb
