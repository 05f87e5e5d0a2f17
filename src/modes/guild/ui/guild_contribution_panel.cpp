/*
 * Turns the guild's cached donation count and reward table into preview cells and buttons, and
 * sends a donation when a button is pressed. Activate subscribes to donation changes and draws;
 * Deactivate takes back the subscription, the countdown and the cells, and the disable and destroy
 * hooks lead to it as well. Render rebuilds the view from the cached state and decides whether the
 * advert button's label belongs to the countdown or to the free-advert text. A press runs
 * DoDonateAsync, which checks the limit, the table row and the means of payment before it asks the
 * server, then shows the gains and redraws a panel that is still active.
 */
#include "modes/guild/ui/guild_contribution_panel.h"

#include <algorithm>
#include <limits>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/dropped_answer.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_contribution_popup.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(GuildContributionPanel);

namespace {

constexpr double kCountdownTickSeconds = 1;

void SetActiveIfChanged(engine::Node* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

// Holds the upper end only: 3,000,000,000 becomes 2,147,483,647, while a negative amount would go
// into the cast as it is. DonationRewards passes it amounts above 0.
int32_t CapToInt32(int64_t amount) {
    return static_cast<int32_t>(std::min<int64_t>(amount, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---------------------------------------------------------------- activation

void GuildContributionPanel::Activate() {
    // The popup calls this on opening and again when it is shown while open. The flag keeps the
    // second call from subscribing twice, and it also means that a repeated call does not redraw.
    if (_isActive) return;
    _isActive = true;
    EventManager::Subscribe(GameEventType::GuildDailyDonationChanged, this,
                            &GuildContributionPanel::OnDonationChanged);
    GuildUtils::BindButton(_freeButton, [this] { OnDonateClicked(EGuildDonateType::FREE); });
    GuildUtils::BindButton(_adButton, [this] { OnDonateClicked(EGuildDonateType::AD); });
    GuildUtils::BindButton(_gemButton, [this] { OnDonateClicked(EGuildDonateType::GEM); });
    Render();
}

void GuildContributionPanel::Deactivate() {
    // Closing, disabling and destroying can all arrive here for one activation, so the flag lets
    // the teardown run once. The countdown has to end here because its coroutine writes to this
    // panel's text.
    if (!_isActive) return;
    _isActive = false;
    EventManager::Unsubscribe(GameEventType::GuildDailyDonationChanged, this,
                              &GuildContributionPanel::OnDonationChanged);
    StopCountdown();
    ClearCells();
}

void GuildContributionPanel::OnDisable() { Deactivate(); }

void GuildContributionPanel::OnDestroy() { Deactivate(); }

void GuildContributionPanel::OnDonationChanged(const GuildDailyDonationChangedMessage&) {
    if (_isActive) Render();
}

// ---------------------------------------------------------------- rendering

void GuildContributionPanel::Render() {
    // The old cells go before the early return below, so a missing manager or an empty table
    // leaves no stale preview.
    ClearCells();
    auto guild = Managers::Find<GuildManager>();
    GuildContributionModule* table = guild ? guild->Contribution() : nullptr;
    // Past this check the table has at least one row, which the size() - 1 below relies on.
    if (!table || table->All().empty()) {
        SetShown(_freeButton, false);
        SetShown(_adButton, false);
        SetShown(_gemButton, false);
        SetActiveIfChanged(_allRewardsClaimedObject.Get(), false);
        StopCountdown();
        return;
    }
    const int32_t count = guild->CachedDailyDonationCount();
    const bool withAd = guild->CanDonateWithAd();
    const int32_t max = guild->CachedDailyDonationMax();
    SetActiveIfChanged(_allRewardsClaimedObject.Get(), count >= max);

    const auto& rows = table->All();
    // The number of donations made is also the zero-based row of the next one: after 2 donations,
    // row 2 is previewed. A negative count reads row 0, and a count of 7 with 5 rows reads row 4.
    const ClanContributionDataData* preview =
        rows[std::clamp<size_t>(std::max(count, 0), 0, rows.size() - 1)];
    const bool underLimit = count < max;
    const bool donatedToday = count > 0;
    if (underLimit && preview) {
        AddCell(preview->rewardType, preview->rewardAmount);
        AddCell(preview->rewardType2, preview->rewardAmount2);
    }
    // With a limit of 3: at count 0 the free button shows alone, at 1 or 2 the advert and gem
    // buttons replace it, and at 3 the gem button goes while the advert button stays, locked.
    SetShown(_freeButton, !donatedToday);
    SetShown(_adButton, donatedToday);
    SetShown(_gemButton, underLimit && donatedToday);
    if (underLimit && donatedToday && _gemCostText)
        _gemCostText->SetText(std::to_string(GuildManager::ResolveDonationGemCost(EGuildDonateType::GEM)));
    // Before the first donation the advert button is hidden, so it is not locked and no countdown
    // runs for it.
    const bool adLocked = donatedToday && (!underLimit || !withAd);
    SetAdLocked(adLocked);
    if (adLocked)
        StartCountdown();
    else
        StopCountdown();
}

void GuildContributionPanel::ClearCells() {
    for (auto& cell : _spawnedDisplays)
        if (cell) cell->GetNode()->Destroy();
    _spawnedDisplays.clear();
}

void GuildContributionPanel::AddCell(ECurrencyType type, int32_t amount) {
    // An amount below 1 adds no cell, so a row with a single reward shows one cell and no empty
    // second one.
    if (amount < 1 || !_slotContent || _rewardCellTemplate.empty()) return;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_rewardCellTemplate, _slotContent.Get());
    auto* cell = node ? node->GetComponent<ItemDisplayComponent>() : nullptr;
    if (!cell) return;
    cell->SetupItem(type, amount);
    _spawnedDisplays.emplace_back(cell);
}

void GuildContributionPanel::SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) SetActiveIfChanged(button->GetNode(), shown);
}

void GuildContributionPanel::SetAdLocked(bool locked) {
    SetActiveIfChanged(_adDimObject.Get(), locked);
    if (_adButton) _adButton->SetInteractable(!locked);
    // While locked, the label belongs to CountdownAsync, and writing it here as well would
    // overwrite the clock.
    if (locked || !_adCountdownText) return;
    auto membership = Managers::Find<MembershipManager>();
    const std::string icon = membership && membership->HasAdRemoval() ? AdSpriteRemoved : AdSpriteActive;
    const std::string word = LocalizationManager::GetLocalizedText(AdLabelKey);
    _adCountdownText->SetText(word.empty() ? icon : icon + " " + word);
}

// ---------------------------------------------------------------- the countdown to the reset

std::string GuildContributionPanel::FormatTimeToReset(engine::DateTime now) {
    // The date part plus one day is the next midnight: 21:30:15 leaves 02:29:45. The hours come
    // from the total, so exactly midnight reads 24:00:00.
    engine::TimeSpan remaining = now.Date().AddDays(1) - now;
    if (remaining.Ticks() < 0) remaining = engine::TimeSpan();
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", static_cast<int>(remaining.TotalHours()),
                           remaining.Minutes(), remaining.Seconds());
}

void GuildContributionPanel::StartCountdown() {
    // Render comes here on each redraw with a locked advert, so the running loop is cancelled
    // first; otherwise several loops would write the same text.
    StopCountdown();
    _countdownCts = std::make_shared<engine::CancelSource>();
    CountdownAsync(_countdownCts->Token()).Forget();
}

void GuildContributionPanel::StopCountdown() {
    if (!_countdownCts) return;
    _countdownCts->Cancel();
    _countdownCts.reset();
}

// The token is held by value in the coroutine, so it stays usable after StopCountdown drops the
// source. The text is worked out from the clock on each pass, so late ticks do not add up to an
// error.
engine::Task<> GuildContributionPanel::CountdownAsync(engine::CancelToken token) {
    while (!token.IsCancelled() && _adCountdownText) {
        const engine::DateTime now = ServerTimeManager::NowOrSystemTime();
        if (now.Date().AddDays(1) - now <= engine::TimeSpan()) {
            OnCountdownReachedReset();
            co_return;
        }
        _adCountdownText->SetText(FormatTimeToReset(now));
        // A false result ends the loop before the panel's fields are read again.
        if (!co_await engine::Quietly(engine::RealDelay(kCountdownTickSeconds, token))) co_return;
    }
}

void GuildContributionPanel::OnCountdownReachedReset() {
    if (auto guild = Managers::Find<GuildManager>()) guild->GetDailyDonationAsync(false).Forget();
    if (auto ui = UIManager::Find()) ui->Hide<GuildContributionPopup>();
    GuildUtils::Toast(DailyLimitReachedKey);
}

// ---------------------------------------------------------------- donating

void GuildContributionPanel::OnDonateClicked(EGuildDonateType type) {
    GuildUtils::RunGuardedAsync(this, [this, type] { return DoDonateAsync(type); });
}

engine::Task<> GuildContributionPanel::DoDonateAsync(EGuildDonateType type) {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    const int32_t count = guild->CachedDailyDonationCount();
    // The state is read again at the press, since the buttons show what held at the last Render.
    if (count >= guild->CachedDailyDonationMax()) {
        GuildUtils::Toast(DailyLimitReachedKey);
        co_return;
    }
    GuildContributionModule* table = guild->Contribution();
    // Render clamps the row for its preview, but here a count outside the table is refused: with 5
    // rows, counts 0 to 4 pass. The daily limit is a separate value, so being under it does not
    // prove that a row exists.
    if (!table || count < 0 || count >= static_cast<int32_t>(table->All().size()) || !table->All()[count]) {
        GuildUtils::Toast(OutOfOrderKey);
        co_return;
    }
    if (type == EGuildDonateType::AD) {
        // The allowance is tested first, so no advert starts for a donation that may not use one.
        if (!guild->CanDonateWithAd() || !co_await ShowRewardedAdAsync()) {
            GuildUtils::Toast(AdFailedKey);
            co_return;
        }
    } else if (type == EGuildDonateType::GEM) {
        auto wallet = Managers::Find<CurrencyManager>();
        // A missing wallet counts as 0 gems.
        const int32_t owned = wallet ? wallet->GetCurrencyAmount(ECurrencyType::Gem) : 0;
        if (owned < GuildManager::ResolveDonationGemCost(EGuildDonateType::GEM)) {
            GuildUtils::Toast(GemInsufficientKey);
            co_return;
        }
    }
    // The panel may be closed or destroyed during the request. The reward popup needs no panel and
    // is shown either way; the redraw depends on this reference.
    engine::Ref<GuildContributionPanel> self(this);
    const auto reply = co_await GuildUtils::WithLoadingPopup(
        guild->DonateAsync(type), LocalizationManager::GetLocalizedText(LoadingKey));
    if (!reply || reply->hasError) {
        GuildUtils::ShowErrorToast(reply);
        co_return;
    }
    ShowDonateRewardPopup(reply->data);
    if (self && self->_isActive) self->Render();
}

engine::Task<bool> GuildContributionPanel::ShowRewardedAdAsync() {
    auto adverts = Managers::Find<RewardedAdManager>();
    if (!adverts) co_return false;
    engine::Task<bool> watched;
    // An exception caught here counts as an advert not watched. The await stands outside the try,
    // so one raised there goes on to the caller.
    try {
        watched = engine::AwaitAnswer<bool>([&](engine::Answer<bool> answer) {
            adverts->ShowRewardedAd(AdLogId, [answer] { answer(true); }, [answer] { answer(false); });
        });
    } catch (const std::exception&) {
        co_return false;
    }
    co_return co_await watched;
}

std::vector<std::pair<ECurrencyType, int32_t>> GuildContributionPanel::DonationRewards(
    const GuildDonateResponse& data) {
    std::vector<std::pair<ECurrencyType, int32_t>> rewards;
    if (data.currencyGained > 0)
        rewards.emplace_back(ECurrencyType::ClanCurrency, CapToInt32(data.currencyGained));
    if (data.contributionGained > 0)
        rewards.emplace_back(ECurrencyType::ClanContribution, CapToInt32(data.contributionGained));
    return rewards;
}

void GuildContributionPanel::ShowDonateRewardPopup(const std::optional<GuildDonateResponse>& data) {
    if (!data) return;
    RewardClaimPopupUI::Rewards rewards;
    for (const auto& [type, amount] : DonationRewards(*data)) rewards[type] += amount;
    GuildUtils::ShowGrantedRewards(rewards, CongratulationsKey);
}

}  // namespace cb
