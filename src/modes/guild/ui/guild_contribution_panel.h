// The day's donations to the guild: a preview of what the next one earns, the free donation first,
// then the advert or gem donation until the day's limit, a countdown to the server's midnight once
// no advert is left, and what a donation earned.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "modes/guild/guild_models.h"
#include "server/services/guild_records.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;
struct GuildDailyDonationChangedMessage;

class GuildContributionPanel : public engine::Component {
public:
    static constexpr const char* AdLogId = "guild_donate_ad";
    static constexpr const char* CongratulationsKey = "congratulations";
    static constexpr const char* DailyLimitReachedKey = "guild_donate_daily_limit";
    static constexpr const char* GemInsufficientKey = "guild_donate_insufficient_gem";
    static constexpr const char* AdFailedKey = "guild_donate_ad_failed";
    static constexpr const char* OutOfOrderKey = "guild_donate_out_of_order";
    static constexpr const char* LoadingKey = "guild_loading";
    static constexpr const char* AdLabelKey = "ui_free";
    static constexpr const char* AdSpriteRemoved = "<sprite name=icon_ad>";
    static constexpr const char* AdSpriteActive = "<sprite name=icon_ad1>";

    engine::Ref<engine::Node> _slotContent;
    std::string _rewardCellTemplate = "ItemCell";
    engine::Ref<engine::Button> _freeButton;
    engine::Ref<engine::Button> _adButton;
    engine::Ref<engine::Button> _gemButton;
    engine::Ref<engine::Node> _adDimObject;
    engine::Ref<engine::UiText> _adCountdownText;
    engine::Ref<engine::UiText> _gemCostText;
    engine::Ref<engine::Node> _allRewardsClaimedObject;
    FIELDS(_slotContent, _rewardCellTemplate, _freeButton, _adButton, _gemButton, _adDimObject,
           _adCountdownText, _gemCostText, _allRewardsClaimedObject)

    void Activate();
    void Deactivate();
    bool IsActive() const { return _isActive; }
    void Render();

    // What a donation's reply shows as earned: guild currency, then contribution, each above 0 and
    // held to the largest 32-bit amount.
    static std::vector<std::pair<ECurrencyType, int32_t>> DonationRewards(const GuildDonateResponse& data);
    // The clock text of the time left to the next midnight of the server day.
    static std::string FormatTimeToReset(engine::DateTime nowUtc);

private:
    void OnDisable() override;
    void OnDestroy() override;
    void OnDonationChanged(const GuildDailyDonationChangedMessage&);
    void ClearCells();
    void AddCell(ECurrencyType type, int32_t amount);
    void SetShown(const engine::Ref<engine::Button>& button, bool shown);
    void SetAdLocked(bool locked);
    void StartCountdown();
    void StopCountdown();
    engine::Task<> CountdownAsync(engine::CancelToken token);
    void OnCountdownReachedReset();
    void OnDonateClicked(EGuildDonateType type);
    engine::Task<> DoDonateAsync(EGuildDonateType type);
    static engine::Task<bool> ShowRewardedAdAsync();
    static void ShowDonateRewardPopup(const std::optional<GuildDonateResponse>& data);

    std::vector<engine::Ref<ItemDisplayComponent>> _spawnedDisplays;
    std::shared_ptr<engine::CancelSource> _countdownCts;
    bool _isActive = false;
};

}  // namespace cb
