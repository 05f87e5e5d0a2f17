// A gift line of the guild chat: who sent the box and when, its name and grade in the grade's
// look, the time left before it expires, and the claim, or the view once the player has claimed.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "modes/guild/ui/guild_chat_slots.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class GuildChatGiftSlot : public GuildChatSlotBase {
public:
    static constexpr const char* ExpiredToast = "GUILD_GIFT_EXPIRED";
    static constexpr int32_t RefetchCode = 7034;

    engine::Ref<engine::UiImage> _profileIconImage;
    engine::Ref<engine::UiImage> _profileFrameImage;
    engine::Ref<engine::UiText> _nickText;
    engine::Ref<engine::UiText> _giftNameText;
    engine::Ref<engine::UiText> _sentTimeText;
    engine::Ref<engine::UiText> _expireRemainingText;
    engine::Ref<engine::Node> _expiredLabel;
    engine::Ref<engine::UiImage> _backgroundImage;
    engine::Ref<engine::UiImage> _arrowImage;
    engine::Ref<engine::Node> _dimOverlay;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Button> _claimedDetailButton;
    FIELDS(_profileIconImage, _profileFrameImage, _nickText, _giftNameText, _sentTimeText,
           _expireRemainingText, _expiredLabel, _backgroundImage, _arrowImage, _dimOverlay, _claimButton,
           _claimedDetailButton)

    EGuildChatSlotKind Kind() const override { return EGuildChatSlotKind::OtherGift; }
    // "<sprite name=icon_time> hh:mm:ss" with every hour of the span, empty for no expiry.
    static std::string FormatRemaining(engine::DateTime expiresAtUtc, engine::DateTime nowUtc);
    int32_t BoundGiftIdx() const { return _boundGiftIdx; }
    bool IsOpening() const { return _isOpening; }
    void OnClaimClicked();
    void OnViewClicked();

protected:
    void OnBind(const GuildChatMessage& chat, const std::string& myGamerId) override;

private:
    void Update() override;
    void BindSender(const GuildChatMessage& chat, const GuildGiftBox* box, const std::string& myGamerId);
    void BindSentTime(const GuildChatMessage& chat, const GuildGiftBox* box);
    void BindGiftName(const GuildGiftBox* box);
    void BindGradeLook(const GuildGiftBox* box);
    void BindState(const GuildGiftBox* box);
    void ShowExpired();
    engine::Task<> ClaimAsync(int32_t giftIdx);
    engine::Task<> ViewAsync(int32_t giftIdx);

    int32_t _boundGiftIdx = 0;
    bool _isOpening = false;
    engine::DateTime _boundExpiresAtUtc;
    bool _isCountingDown = false;
    double _nextCountdownUpdate = 0;
};

}  // namespace cb
