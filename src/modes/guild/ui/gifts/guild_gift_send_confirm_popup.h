// Sending one gift box of a kind into the guild's chat: its picture, what it holds and for how many
// members, and the send, which spends one box of the kind once the server has made it.
#pragma once
#include <optional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_tables.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class GuildGiftSendConfirmPopup : public UIBase {
public:
    engine::Ref<engine::UiImage> _boxImage;
    engine::Ref<engine::UiImage> _rewardCurrencyImage;
    engine::Ref<engine::UiText> _rewardAmountText;
    engine::Ref<engine::UiText> _maxClaimersText;
    engine::Ref<engine::Button> _sendButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    FIELDS(_boxImage, _rewardCurrencyImage, _rewardAmountText, _maxClaimersText, _sendButton, _closeButton,
           _backgroundButton)

    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    const std::optional<ClanGiftDataData>& Row() const { return _row; }

protected:
    void OnCreate() override;

private:
    void Bind();
    void OnSendClicked();
    engine::Task<> SendAsync();
    engine::Task<> SendCoreAsync();
    void Close();

    std::optional<ClanGiftDataData> _row;
    bool _isSending = false;
};

}  // namespace cb
