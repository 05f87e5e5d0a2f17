// One gift box in the gift box popup: a box the player owns and has not sent, which opens the send
// confirmation, or a box sent into the guild's chat, which is claimed by a tap.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/guild/guild_models.h"
#include "modes/guild/guild_tables.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class GuildGiftSlot : public engine::Component {
public:
    enum class GuildGiftSentState { UnclaimedActive = 0, Claimed = 1, Expired = 2 };

    static constexpr engine::Color NormalColor{1, 1, 1, 1};
    static constexpr engine::Color DimColor{70.0f / 255.0f, 70.0f / 255.0f, 70.0f / 255.0f, 1};
    static constexpr const char* StatusKeyWait = "guild_luckybox_wait";
    static constexpr const char* StatusKeyView = "GUILD_GIFT_LUCKYBOX_VIEW";
    static constexpr const char* StatusKeyUsed = "guild_luckybox_used";
    static constexpr const char* StatusKeyExpired = "guild_luckybox_expired";

    engine::Ref<engine::UiImage> _boxImage;
    engine::Ref<engine::UiText> _statusText;
    engine::Ref<engine::Button> _slotButton;
    FIELDS(_boxImage, _statusText, _slotButton)

    void BindPending(const ClanGiftDataData* row, const ClanGiftIconConfigSO* iconConfig,
                     std::function<void(const ClanGiftDataData&)> onClicked);
    void BindSent(const GuildGiftBox* box, const ClanGiftIconConfigSO* iconConfig, GuildGiftSentState state,
                  std::function<void(const GuildGiftBox&)> onClicked);
    // How a sent box stands for the player at `now`: claimed, past its expiry, or claimable.
    static GuildGiftSentState StateOf(const GuildGiftBox& box, engine::DateTime now);

    const std::optional<GuildGiftBox>& SentBox() const { return _sentBox; }
    GuildGiftSentState SentState() const { return _sentState; }
    void Tap() { OnTapped(); }

private:
    void OnDisable() override;
    void ClearBindings();
    void SetPicture(const std::string& sprite, engine::Color tint);
    void SetStatus(std::string_view key);
    void OnTapped();

    std::optional<ClanGiftDataData> _pendingRow;
    std::optional<GuildGiftBox> _sentBox;
    GuildGiftSentState _sentState = GuildGiftSentState::UnclaimedActive;
    std::function<void(const ClanGiftDataData&)> _pendingClicked;
    std::function<void(const GuildGiftBox&)> _sentClicked;
};

}  // namespace cb
