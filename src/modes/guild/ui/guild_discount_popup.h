// The guild's daily discount: the day's bundle and its price, the members who took part and how
// much each lowered it, a countdown to the reset, and one button that takes part first and buys
// afterwards. The server decides the product and the price; the summary is the discount module's.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class GuildDiscountParticipantSlot;
class GuildDiscountRewardSlot;
struct GuildDiscountTodayChangedMessage;
struct GuildDiscountTodayResponse;
struct GuildLeftMessage;
struct TimeEventData;

class GuildDiscountPopup : public UIBase {
public:
    static constexpr const char* LoadingKey = "guild_loading";
    static constexpr const char* LoadFailedKey = "guild_discount_load_failed";
    static constexpr const char* BtnParticipateKey = "guild_discount_main";
    static constexpr const char* BtnPurchaseKey = "clan_common_purchase";
    static constexpr const char* CongratulationsKey = "congratulations";
    static constexpr const char* InsufficientGemKey = "guild_donate_insufficient_gem";
    static constexpr const char* ParticipantCountKey = "guild_discount_count_user";
    static constexpr const char* DailyResetClosedKey = "guild_daily_reset_closed";

    engine::Ref<engine::UiText> _resetTimerText;
    engine::Ref<engine::Node> _rewardContent;
    std::string _rewardSlotTemplate = "GuildDiscountRewardSlot";
    engine::Ref<engine::UiText> _originalPriceText;
    engine::Ref<engine::UiText> _discountedPriceText;
    engine::Ref<engine::Node> _discountedPriceRoot;
    engine::Ref<engine::Node> _badgeObject;
    engine::Ref<engine::UiText> _participantCountText;
    engine::Ref<engine::Node> _participantRoot;
    std::string _participantSlotTemplate = "GuildDiscountParticipantSlot";
    engine::Ref<engine::Node> _noParticipantsText;  // stands in the empty list before anyone took part
    engine::Ref<engine::Button> _actionButton;
    engine::Ref<engine::UiText> _actionButtonText;
    engine::Ref<engine::Node> _actionButtonDim;
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_resetTimerText, _rewardContent, _rewardSlotTemplate, _originalPriceText, _discountedPriceText,
           _discountedPriceRoot, _badgeObject, _participantCountText, _participantRoot,
           _participantSlotTemplate, _noParticipantsText, _actionButton, _actionButtonText, _actionButtonDim,
           _closeButton)

    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    // The gems a purchase takes: the price when it is one the wallet can hold, else none.
    static std::optional<int32_t> PayablePrice(int64_t price);
    // What a purchase reply pays: names (or numbers) read as currencies, counts above 0, equal
    // types summed; unreadable names and None are skipped.
    static std::map<ECurrencyType, int32_t> PurchaseRewards(const std::vector<std::string>& types,
                                                            const std::vector<int32_t>& counts);
    // The clock text of a remaining span: its hours part, minutes and seconds.
    static std::string FormatRemaining(engine::TimeSpan remaining);

protected:
    void OnCreate() override;

private:
    void Update() override;
    void WireEvents(bool subscribe);
    void CloseSelf();
    void RenderFromCache();
    void Render(const GuildDiscountTodayResponse* today);
    void RenderActionButton(const GuildDiscountTodayResponse* today);
    void ClearSlots();
    void ComputeNextReset();
    void UpdateCountdownNow();
    void UpdateCountdown();
    void OnActionClicked();
    engine::Task<> ParticipateAsync();
    engine::Task<> PurchaseAsync();
    engine::Task<> ApplySummaryAsync(bool replyHadSummary);
    void OnFlowFailed();
    static void ShowRewardPopup(const std::map<ECurrencyType, int32_t>& rewards);

    void OnGuildLeft(const GuildLeftMessage&);
    void OnTodayChanged(const GuildDiscountTodayChangedMessage&);
    void OnDailyReset(const TimeEventData&);

    std::vector<engine::Ref<GuildDiscountRewardSlot>> _spawnedRewards;
    std::vector<engine::Ref<GuildDiscountParticipantSlot>> _spawnedParticipants;
    engine::DateTime _nextResetUtc;
    float _timerTickAccumulator = 0;
};

}  // namespace cb
