// The gift box: the boxes the player owns and has not sent (a tap opens the sending), the boxes
// sent into the guild's chat (claimable first; a tap claims), the claim of up to 50 at once, and
// the time left in the gift season.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "meta/relics/relic_types.h"
#include "modes/guild/guild_models.h"
#include "modes/guild/ui/gifts/guild_gift_slot.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

struct CurrencyChangedEventData;
struct GuildChatReceivedMessage;
struct GuildGiftClaimStateChangedMessage;
struct GuildGiftSeasonExpiredMessage;
struct GuildLeftMessage;
struct GuildClaimGiftMultiResponse;

class GuildGiftBoxPopup : public UIBase {
public:
    static constexpr int MaxSentSlotsShown = 20;
    static constexpr int ClaimGiftMultiMax = 50;
    static constexpr const char* ExpiresInDaysKey = "expires_in_format";
    static constexpr const char* ExpiresInTimeKey = "expires_in_time_format";
    static constexpr const char* ResetTimerInfoTitleKey = "guild_luckybox_endtime_title";
    static constexpr const char* ResetTimerInfoContentKey = "guild_luckybox_endtime";

    engine::Ref<engine::Node> _pendingRoot;
    std::string _pendingSlotTemplate = "GuildGiftSlot_Pending";
    engine::Ref<engine::Node> _sentRoot;
    std::string _claimedSentSlotTemplate = "GuildGiftSlot_Claimed";
    std::string _unclaimedSentSlotTemplate = "GuildGiftSlot_Unclaimed";
    engine::Ref<engine::Node> _sendSlotEmpty;
    engine::Ref<engine::Button> _claimAllButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _resetTimerText;
    engine::Ref<engine::Button> _resetTimerInfoButton;
    FIELDS(_pendingRoot, _pendingSlotTemplate, _sentRoot, _claimedSentSlotTemplate,
           _unclaimedSentSlotTemplate, _sendSlotEmpty, _claimAllButton, _closeButton, _backgroundButton,
           _resetTimerText, _resetTimerInfoButton)

    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void RefreshPending();
    void RefreshSent();
    void RefreshResetTimer();
    void PrependOwnGift(const GuildGiftBox& box);
    // The gift numbers the next claim-all sends: the chat's claimable boxes oldest first, then the
    // player's own sent ones, none twice, at most 50.
    static std::vector<int32_t> CollectClaimableGiftIdxs(const std::vector<GuildChatMessage>& chats,
                                                         const std::vector<int32_t>& ownSent);
    // The brightest grade among the boxes a claim-all took, Epic when none.
    static ERelicGrade ResolveHighestGrade(const GuildClaimGiftMultiResponse& data);
    // The season's time left as the countdown shows it: days, hours and minutes from a day on, else
    // the clock's hours, minutes and seconds.
    struct Countdown {
        std::string_view key;
        int64_t first;
        int second, third;
        bool operator==(const Countdown&) const = default;
    };
    static Countdown SeasonCountdown(engine::TimeSpan remaining);
    static std::string FormatRemaining(engine::TimeSpan remaining);
    const std::vector<engine::Ref<GuildGiftSlot>>& PendingSlots() const { return _pendingSlots; }
    const std::vector<engine::Ref<GuildGiftSlot>>& SentSlots() const { return _sentSlots; }

protected:
    void OnCreate() override;

private:
    void Update() override;
    void WireEvents(bool subscribe);
    void OnDestroy() override;
    void Close();
    void OnPendingClicked(const ClanGiftDataData& row);
    void OnSentClicked(const GuildGiftBox& box);
    engine::Task<> ClaimOneAsync(GuildGiftBox box);
    void OnClaimAllClicked();
    engine::Task<> ClaimAllAsync();
    engine::Task<> ClaimAllCoreAsync(std::shared_ptr<std::map<ECurrencyType, int32_t>> tally);
    GuildGiftSlot* SpawnSentSlot(GuildGiftSlot::GuildGiftSentState state);
    void ShowResetInfo();
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnChatReceived(const GuildChatReceivedMessage& message);
    void OnGuildLeft(const GuildLeftMessage&);
    void OnSeasonExpired(const GuildGiftSeasonExpiredMessage&);
    void OnClaimStateChanged(const GuildGiftClaimStateChangedMessage&);
    static engine::DateTime ServerNow();
    static const ClanGiftIconConfigSO* IconConfig();

    std::vector<engine::Ref<GuildGiftSlot>> _pendingSlots;
    std::vector<engine::Ref<GuildGiftSlot>> _sentSlots;
    bool _isClaimingAll = false;
    bool _isSentClaiming = false;
    float _resetTimerAccumulator = 0;
};

}  // namespace cb
