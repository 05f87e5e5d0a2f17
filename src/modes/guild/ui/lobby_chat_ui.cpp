/*
 * Keeps one line of text in step with the guild chat and passes a tap on to its owner. Bind
 * connects the button, subscribes to chat events and draws once; each event then calls Refresh,
 * which reads the last of RecentChats and leaves the event's payload unused. Unbind undoes this
 * and also runs on destruction, so it must bear being called twice.
 */
#include "modes/guild/ui/lobby_chat_ui.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_utils.h"

namespace cb {

REGISTER_COMPONENT(LobbyChatUI);

void LobbyChatUI::Bind() {
    GuildUtils::BindButton(_expandButton, [this] {
        // The callback is looked up at the tap, so the owner may set it after Bind; Unbind clears
        // it, and a later Bind needs it set again.
        if (OnExpandRequested) OnExpandRequested();
    });
    // Bind may run again without Unbind; the flag keeps the handler from being registered twice.
    if (!_subscribed) {
        EventManager::Subscribe(GameEventType::GuildChatReceived, this, &LobbyChatUI::OnChatReceived);
        _subscribed = true;
    }
    Refresh();
}

void LobbyChatUI::Unbind() {
    GuildUtils::BindButton(_expandButton, nullptr);
    if (_subscribed) {
        EventManager::Unsubscribe(GameEventType::GuildChatReceived, this, &LobbyChatUI::OnChatReceived);
        _subscribed = false;
    }
    OnExpandRequested = nullptr;
}

void LobbyChatUI::SetVisible(bool visible) {
    if (GetNode()->ActiveSelf() != visible) GetNode()->SetActive(visible);
}

void LobbyChatUI::OnChatReceived(const GuildChatReceivedMessage&) { Refresh(); }

void LobbyChatUI::Refresh() {
    auto guild = Managers::Find<GuildManager>();
    const GuildChatMessage* newest =
        guild && !guild->RecentChats().empty() ? &guild->RecentChats().back() : nullptr;
    // Other players' names and lines show as typed; a system or gift line is the game's, with their
    // names in it.
    if (!_previewText) return;
    // Stays false with no chat at all, and the strip is then given an empty literal text.
    const bool gamesLine = newest && (newest->Type == EGuildChatMessageType::SYSTEM ||
                                      newest->Type == EGuildChatMessageType::GIFT);
    if (gamesLine)
        _previewText->ShowTextHolding(PreviewText(newest), {newest->SenderNickName, newest->TargetNickName});
    else
        _previewText->ShowLiteralText(PreviewText(newest));
}

std::string LobbyChatUI::PreviewText(const GuildChatMessage* chat) {
    if (!chat) return {};
    switch (chat->Type) {
        case EGuildChatMessageType::SYSTEM:
            return GuildUtils::FormatChatSystemText(chat);
        case EGuildChatMessageType::GIFT:
            return LocalizationManager::GetLocalizedTextFormat("GUILD_GIFT_LUCKYBOX_CHAT_DESC",
                                                               chat->SenderNickName);
        default:
            // Sender Ana with message hi gives [Ana] : hi; without a sender the message stands
            // alone.
            if (chat->SenderNickName.empty()) return chat->Message;
            return "[" + chat->SenderNickName + "] : " + chat->Message;
    }
}

}  // namespace cb
