/*
 * Shows the guild's discounted product of the day and lets the player first take part and then buy
 * it. The cached day held by the discount module is the source of the view: Render rebuilds the
 * slots, prices and button from it, and events or finished requests lead back there. One button
 * serves both steps, and its flags decide which request a press starts. After a success the gains
 * are put into the wallet and shown, and ApplySummaryAsync brings the view up to date. A stored
 * deadline drives the countdown and closes the popup when it passes.
 */
#include "modes/guild/ui/guild_discount_popup.h"

#include <algorithm>
#include <limits>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/ui/guild_discount_slots.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(GuildDiscountPopup);

namespace {

constexpr float kCountdownTickSeconds = 1;

// The module is looked up at each use and not kept in a field, so callers have to handle null.
GuildDiscountModule* Discount() {
    auto guild = Managers::Find<GuildManager>();
    return guild ? guild->Discount() : nullptr;
}

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

template <class T>
bool Succeeded(const ServerReply<T>& reply) {
    // A reply can be absent, carry an error or lack its data. The callers dereference the data
    // right after this check, so all three are tested.
    return reply && !reply->hasError && reply->data;
}

}  // namespace

// ---------------------------------------------------------------- opening and closing

void GuildDiscountPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GuildDiscountPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    GuildUtils::BindButton(_closeButton, [this] { CloseSelf(); });
    GuildUtils::BindButton(_actionButton, [this] { OnActionClicked(); });
    WireEvents(true);
    // The deadline has to be set before UpdateCountdown can show anything, as an unset one makes
    // it return.
    ComputeNextReset();
    RenderFromCache();
}

void GuildDiscountPopup::OnShowWhileOpen(const UIParams& params) {
    UIBase::OnShowWhileOpen(params);
    RenderFromCache();
}

void GuildDiscountPopup::Closed(const UIParams& params) {
    // The handlers are removed before the slots are destroyed, so a change event cannot fill the
    // lists again during closing.
    WireEvents(false);
    GuildUtils::BindButton(_closeButton, nullptr);
    GuildUtils::BindButton(_actionButton, nullptr);
    ClearSlots();
    UIBase::Closed(params);
}

void GuildDiscountPopup::WireEvents(bool subscribe) {
    if (subscribe) {
        EventManager::Subscribe(GameEventType::GuildLeft, this, &GuildDiscountPopup::OnGuildLeft);
        EventManager::Subscribe(GameEventType::GuildDiscountTodayChanged, this,
                                &GuildDiscountPopup::OnTodayChanged);
        EventManager::Subscribe(GameEventType::DailyReset, this, &GuildDiscountPopup::OnDailyReset);
    } else {
        EventManager::Unsubscribe(GameEventType::GuildLeft, this, &GuildDiscountPopup::OnGuildLeft);
        EventManager::Unsubscribe(GameEventType::GuildDiscountTodayChanged, this,
                                  &GuildDiscountPopup::OnTodayChanged);
        EventManager::Unsubscribe(GameEventType::DailyReset, this, &GuildDiscountPopup::OnDailyReset);
    }
}

void GuildDiscountPopup::CloseSelf() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildDiscountPopup>();
}

void GuildDiscountPopup::OnGuildLeft(const GuildLeftMessage&) { CloseSelf(); }

void GuildDiscountPopup::OnTodayChanged(const GuildDiscountTodayChangedMessage&) {
    GuildDiscountModule* discount = Discount();
    // With nothing cached the present view is kept.
    if (!discount || !discount->CachedToday()) return;
    // The new data may belong to a new day, so the deadline is moved first. With the old one, the
    // update below could find it passed and close the popup.
    ComputeNextReset();
    UpdateCountdownNow();
    Render(discount->CachedToday());
}

void GuildDiscountPopup::OnDailyReset(const TimeEventData&) {
    GuildUtils::Toast(DailyResetClosedKey);
    CloseSelf();
}

// ---------------------------------------------------------------- rendering

void GuildDiscountPopup::RenderFromCache() {
    GuildDiscountModule* discount = Discount();
    if (discount && discount->CachedToday())
        Render(discount->CachedToday());
    else
        ClearSlots();
}

void GuildDiscountPopup::ClearSlots() {
    // The references are tested because a slot's node may already be gone. Both lists are emptied,
    // so a second call finds nothing to destroy.
    for (auto& slot : _spawnedRewards)
        if (slot) slot->GetNode()->Destroy();
    _spawnedRewards.clear();
    for (auto& slot : _spawnedParticipants)
        if (slot) slot->GetNode()->Destroy();
    _spawnedParticipants.clear();
}

void GuildDiscountPopup::Render(const GuildDiscountTodayResponse* today) {
    // Clearing comes before the checks, so a day without a product or a table row shows no slots
    // from the previous one.
    ClearSlots();
    SetShown(_noParticipantsText, false);
    GuildDiscountModule* discount = Discount();
    if (!today || !today->product || !discount) return;
    const ClanDiscountDataData* row = discount->GetByIndex(today->product->index);
    if (!row) return;

    if (_rewardContent && !_rewardSlotTemplate.empty()) {
        // Types and counts are paired by position and the shorter list sets the end: 3 types with
        // 2 counts give at most 2 slots.
        const size_t n = std::min(row->rewardTypes.size(), row->rewardCounts.size());
        for (size_t i = 0; i < n; ++i) {
            if (row->rewardCounts[i] <= 0) continue;
            engine::Node* node =
                engine::TemplateLibrary::Main().Instantiate(_rewardSlotTemplate, _rewardContent.Get());
            auto* slot = node ? node->GetComponent<GuildDiscountRewardSlot>() : nullptr;
            if (!slot) continue;
            slot->Bind(row->rewardTypes[i], row->rewardCounts[i]);
            _spawnedRewards.emplace_back(slot);
        }
    }

    if (_originalPriceText) _originalPriceText->SetText(std::to_string(row->targetGemPrice));
    // The full price comes from the local table, the reduced one from the server's answer. The
    // reduced text is written only with a discount, because its root is hidden otherwise.
    const bool discounted = today->total_discount > 0;
    SetShown(_badgeObject, discounted);
    SetShown(_discountedPriceRoot, discounted);
    if (discounted && _discountedPriceText)
        _discountedPriceText->SetText(std::to_string(today->applied_price));

    const auto& participants = today->participants;
    // The label and the count are set for an empty list too, which then reads 0; only the slots
    // are skipped.
    SetShown(_noParticipantsText, participants.empty());
    if (_participantCountText)
        _participantCountText->SetText(
            LocalizationManager::GetLocalizedTextFormat(ParticipantCountKey, participants.size()));
    if (_participantRoot && !_participantSlotTemplate.empty() && !participants.empty()) {
        const std::string me = ServerManager::CurrentGamerIdOrEmpty();
        for (const GuildDiscountParticipantDoc& entry : participants) {
            engine::Node* node =
                engine::TemplateLibrary::Main().Instantiate(_participantSlotTemplate, _participantRoot.Get());
            auto* slot = node ? node->GetComponent<GuildDiscountParticipantSlot>() : nullptr;
            if (!slot) continue;
            slot->Bind(&entry, me);
            _spawnedParticipants.emplace_back(slot);
        }
    }
    RenderActionButton(today);
}

// Before taking part the label offers participation, afterwards the purchase. Once bought, the
// button is dimmed and locked. It is called on its own after a failed request, where the rest of
// the view has not changed.
void GuildDiscountPopup::RenderActionButton(const GuildDiscountTodayResponse* today) {
    if (!_actionButton || !today) return;
    SetShown(_actionButtonDim, today->purchased_today);
    _actionButton->SetInteractable(!today->purchased_today);
    if (_actionButtonText)
        _actionButtonText->SetText(LocalizationManager::GetLocalizedText(
            today->participated_today ? BtnPurchaseKey : BtnParticipateKey));
}

// ---------------------------------------------------------------- the countdown to the reset

std::string GuildDiscountPopup::FormatRemaining(engine::TimeSpan remaining) {
    // A negative span shows as zero. The parts are padded to two digits: 3 hours, 5 minutes and 9
    // seconds read 03:05:09.
    if (remaining.Ticks() < 0) remaining = engine::TimeSpan();
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", remaining.Hours(), remaining.Minutes(),
                           remaining.Seconds());
}

void GuildDiscountPopup::ComputeNextReset() {
    // The deadline is stored instead of being worked out at each tick: a midnight derived from the
    // current moment always lies ahead, so the time left could not reach zero.
    _nextResetUtc = ServerTimeManager::NowOrSystemTime().Date().AddDays(1);
}

void GuildDiscountPopup::Update() {
    // Unscaled time keeps the ticks at one second when the game's time scale changes. The excess
    // over a second is dropped without harm, because the text comes from the server clock and not
    // from counted ticks.
    _timerTickAccumulator += engine::Time::UnscaledDelta();
    if (_timerTickAccumulator < kCountdownTickSeconds) return;
    _timerTickAccumulator = 0;
    UpdateCountdown();
}

void GuildDiscountPopup::UpdateCountdownNow() {
    // Resetting the accumulator gives the text just written a full second before the next tick.
    _timerTickAccumulator = 0;
    UpdateCountdown();
}

void GuildDiscountPopup::UpdateCountdown() {
    // A default DateTime stands for a deadline not yet computed; without this test it would lie
    // far in the past and close the popup at once.
    if (!_resetTimerText || _nextResetUtc == engine::DateTime()) return;
    const engine::TimeSpan remaining = _nextResetUtc - ServerTimeManager::NowOrSystemTime();
    if (remaining <= engine::TimeSpan()) {
        CloseSelf();
        return;
    }
    _resetTimerText->SetText(FormatRemaining(remaining));
}

// ---------------------------------------------------------------- taking part and buying

void GuildDiscountPopup::OnActionClicked() {
    GuildDiscountModule* discount = Discount();
    const GuildDiscountTodayResponse* today = discount ? discount->CachedToday() : nullptr;
    if (!today || today->purchased_today) return;
    // The flag is copied, as the cached day it comes from may be replaced before the lambda runs.
    const bool participated = today->participated_today;
    GuildUtils::RunGuardedAsync(
        this, [this, participated] { return participated ? PurchaseAsync() : ParticipateAsync(); });
}

engine::Task<> GuildDiscountPopup::ParticipateAsync() {
    engine::Ref<GuildDiscountModule> discount(Discount());
    if (!discount) co_return;
    // Taken before the wait, since the popup may be destroyed during the request; members are used
    // again only after this reference has been tested.
    engine::Ref<GuildDiscountPopup> self(this);
    // Locks the button against a second press during the request. On failure OnFlowFailed sets it
    // again from the cached day.
    if (_actionButton) _actionButton->SetInteractable(false);
    const auto reply = co_await GuildUtils::WithLoadingPopup(
        discount->ParticipateAsync(), LocalizationManager::GetLocalizedText(LoadingKey));
    if (!self) co_return;
    if (!Succeeded(reply)) {
        GuildUtils::ShowErrorToast(reply);
        OnFlowFailed();
        co_return;
    }
    const GuildDiscountParticipateResponse& data = *reply->data;
    std::map<ECurrencyType, int32_t> rewards;
    const auto touch = static_cast<ECurrencyType>(data.touchRewardType);
    // The type arrives as a number, so the cast may give a value outside the enum. Such a value,
    // None or an amount of 0 leaves the wallet alone and the reward table empty.
    if (data.touchRewardAmount > 0 && engine::IsDefined(touch) && touch != ECurrencyType::None) {
        if (auto wallet = Managers::Find<CurrencyManager>())
            wallet->ModifyCurrency(touch, data.touchRewardAmount);
        rewards[touch] += data.touchRewardAmount;
    }
    ShowRewardPopup(rewards);
    co_await ApplySummaryAsync(data.summary.has_value());
}

std::optional<int32_t> GuildDiscountPopup::PayablePrice(int64_t price) {
    // 0 and 2,147,483,647 pass; -1 and 2,147,483,648 give no price. The test has to come before
    // the cast, which would otherwise change the value.
    if (price < 0 || price > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(price);
}

// Sums repeated types and skips what it cannot use: the types Gem, Gem and an unknown name with
// counts 5, 3 and 2 give 8 Gem. Names and counts are paired up to the shorter list, and counts of
// 0 or less are left out.
std::map<ECurrencyType, int32_t> GuildDiscountPopup::PurchaseRewards(const std::vector<std::string>& types,
                                                                     const std::vector<int32_t>& counts) {
    std::map<ECurrencyType, int32_t> rewards;
    const size_t n = std::min(types.size(), counts.size());
    for (size_t i = 0; i < n; ++i) {
        if (counts[i] <= 0) continue;
        const auto type = engine::ParseEnum<ECurrencyType>(types[i], true);
        if (!type || *type == ECurrencyType::None) continue;
        rewards[*type] += counts[i];
    }
    return rewards;
}

engine::Task<> GuildDiscountPopup::PurchaseAsync() {
    engine::Ref<GuildDiscountModule> discount(Discount());
    if (!discount) co_return;
    engine::Ref<GuildDiscountPopup> self(this);
    // A price the wallet cannot hold would wrap when it is taken off: it is refused as unaffordable.
    const std::optional<int32_t> price =
        PayablePrice(discount->CachedToday() ? discount->CachedToday()->applied_price : 0);
    auto wallet = Managers::Find<CurrencyManager>();
    // A missing wallet, a price out of range and too few gems all end in the same toast, before
    // the button is locked, so nothing has to be restored.
    if (!wallet || !price || !wallet->CanAfford(ECurrencyType::Gem, *price, true)) {
        GuildUtils::Toast(InsufficientGemKey);
        co_return;
    }
    if (_actionButton) _actionButton->SetInteractable(false);
    const auto reply = co_await GuildUtils::WithLoadingPopup(
        discount->PurchaseAsync(), LocalizationManager::GetLocalizedText(LoadingKey));
    if (!self) co_return;
    if (!Succeeded(reply)) {
        GuildUtils::ShowErrorToast(reply);
        OnFlowFailed();
        co_return;
    }
    const GuildDiscountPurchaseResponse& data = *reply->data;
    const std::map<ECurrencyType, int32_t> rewards = PurchaseRewards(data.rewardTypes, data.rewardCounts);
    // The wallet is looked up again after the wait. The amount comes from the reply, not from the
    // price checked earlier, as the two may differ. The lower bound of 0 keeps a negative price
    // from adding gems.
    if (auto paid = Managers::Find<CurrencyManager>()) {
        // The server's price is taken off as it says, held to what the wallet can hold.
        paid->ModifyCurrency(ECurrencyType::Gem,
                             -static_cast<int32_t>(std::clamp<int64_t>(data.applied_price, 0,
                                                                       std::numeric_limits<int32_t>::max())));
        for (const auto& [type, amount] : rewards) paid->ModifyCurrency(type, amount);
    }
    ShowRewardPopup(rewards);
    co_await ApplySummaryAsync(data.summary.has_value());
}

// Draws the button from the cached flags again, which undoes the lock set before the request. With
// no cached day it changes nothing.
void GuildDiscountPopup::OnFlowFailed() {
    GuildDiscountModule* discount = Discount();
    RenderActionButton(discount ? discount->CachedToday() : nullptr);
}

void GuildDiscountPopup::ShowRewardPopup(const std::map<ECurrencyType, int32_t>& rewards) {
    engine::OrderedMap<ECurrencyType, int32_t> table;
    // Copies the sums into the ordered map that the shared reward popup is given here.
    for (const auto& [type, amount] : rewards) table[type] += amount;
    GuildUtils::ShowGrantedRewards(table, CongratulationsKey);
}

// Brings the view up to date after a success. If the reply had a summary, the cached day is drawn
// without another request; otherwise, or with nothing cached, the day is loaded again.
engine::Task<> GuildDiscountPopup::ApplySummaryAsync(bool replyHadSummary) {
    if (!Managers::Find<GuildManager>()) co_return;
    engine::Ref<GuildDiscountModule> discount(Discount());
    if (!discount) co_return;
    if (replyHadSummary && discount->CachedToday()) {
        Render(discount->CachedToday());
        co_return;
    }
    engine::Ref<GuildDiscountPopup> self(this);
    const bool loaded = co_await GuildUtils::WithLoadingPopup(
        discount->RefreshTodayAsync(false), LocalizationManager::GetLocalizedText(LoadingKey));
    if (!self) co_return;
    // The reload may have crossed midnight, so the deadline is renewed before the countdown is
    // updated.
    ComputeNextReset();
    UpdateCountdownNow();
    if (loaded && discount->CachedToday()) {
        Render(discount->CachedToday());
        co_return;
    }
    // The old slots describe the state before the donation of gems or the participation, so they
    // are removed when the reload brings nothing to replace them.
    ClearSlots();
    GuildUtils::Toast(LoadFailedKey);
}

}  // namespace cb
