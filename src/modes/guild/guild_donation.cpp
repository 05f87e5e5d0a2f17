// The day's donations, the daily buff, the shop purchase and the upload of the minion line-up. A
// price is taken from the wallet only after the server accepted what it pays for.
#include <algorithm>
#include <limits>

#include "core/events/event_manager.h"
#include "meta/minions/minion_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/guild_quest_module.h"
#include "modes/guild/guild_rental_module.h"
#include "modes/guild/guild_shop_catalog_module.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"

namespace cb {
namespace {

// Caps only the upper end: 3,000,000,000 becomes 2,147,483,647. Callers pass amounts they have
// found to be above zero, and a capped value can be negated without overflow.
int32_t Clamped(int64_t amount) {
    return static_cast<int32_t>(std::min<int64_t>(amount, std::numeric_limits<int32_t>::max()));
}

// One count of a guild activity, for the daily quests and the guild's own.
void CountActivity(GuildManager& guild, EDailyQuestCondition condition) {
    if (auto daily = Managers::Find<DailyQuestManager>()) daily->UpdateQuestProgress(condition, 1);
    if (GuildQuestModule* quest = guild.Quest()) quest->IncrementProgress(condition, 1);
}

}  // namespace

// The server's limit wins once a reply has brought one; until then the constant table answers.
int32_t GuildManager::CachedDailyDonationMax() const {
    return _serverDailyDonationMax ? *_serverDailyDonationMax : ClanConstDataParser::DailyDonationLimit();
}

// Only a gem donation has a price here, so every other type resolves to 0 and leaves the gems
// alone.
int32_t GuildManager::ResolveDonationGemCost(EGuildDonateType type) {
    return type == EGuildDonateType::GEM ? ClanConstDataParser::DailyDonationGemCost() : 0;
}

// Only the loaded mark and the ad permission are dropped. The last count stays readable, and the
// next EnsureDailyDonationFreshAsync goes to the server.
void GuildManager::ResetDailyDonationCacheStamp() {
    _isDailyDonationLoaded = false;
    _canDonateWithAd = false;
}

engine::Task<ServerReply<GuildDailyDonationResponse>> GuildManager::GetDailyDonationAsync(
    bool skipQueueWait) {
    if (!_serverManager) co_return NotReady<GuildDailyDonationResponse>();
    auto reply = co_await _serverManager->GetGuildDailyDonationAsync(skipQueueWait);
    // A failed reply returns before anything is written, so the earlier count, limit and loaded
    // mark survive.
    if (!reply || reply->hasError || !reply->data) co_return reply;
    _cachedDailyDonationCount = reply->data->donation_count;
    _canDonateWithAd = !reply->data->ad_used_today;
    // A limit of zero or less is ignored, which keeps the previous server limit or the table's
    // value in force.
    if (reply->data->max_donation > 0) _serverDailyDonationMax = reply->data->max_donation;
    _isDailyDonationLoaded = true;
    EventManager::Dispatch(
        GameEventType::GuildDailyDonationChanged,
        GuildDailyDonationChangedMessage{_cachedDailyDonationCount, CachedDailyDonationMax()});
    co_return reply;
}

// Drops the reply to give the deduplicated run a task without a result; what it learned is left in
// the cached fields.
engine::Task<> GuildManager::FetchDailyDonationAsync(bool skipQueueWait) {
    co_await GetDailyDonationAsync(skipQueueWait);
}

engine::Task<bool> GuildManager::EnsureDailyDonationFreshAsync(bool skipQueueWait) {
    if (_isDailyDonationLoaded) co_return true;
    co_await RunDedupedAsync(EGuildApiKey::Donation,
                             [this, skipQueueWait] { return FetchDailyDonationAsync(skipQueueWait); });
    // The task brings back no result, so the loaded mark tells whether the fetch worked.
    co_return _isDailyDonationLoaded;
}

// Nothing is charged up front. The server decides first, then the guild's data is updated and
// announced, and ApplyDonateResponse settles the wallet last.
engine::Task<ServerReply<GuildDonateResponse>> GuildManager::DonateAsync(EGuildDonateType type) {
    if (!_serverManager) co_return NotReady<GuildDonateResponse>();
    // Read before the request, because ApplyGuildDoc later overwrites the cached guild and the
    // level-up event needs both levels. Without a cached guild it is 0.
    const int32_t previousLevel = _cachedMyGuild ? _cachedMyGuild->Level : 0;
    // The price is fixed before the wait, so a change in the table while the request is under way
    // does not alter what is charged.
    const int32_t gemCost = ResolveDonationGemCost(type);
    auto reply = co_await _serverManager->DonateGuildAsync(type);
    // Every failure leaves here, before the guild or the wallet is touched.
    if (HandleGuildNotJoinedIfNeeded(reply) || !reply || reply->hasError || !reply->data ||
        !reply->data->guild)
        co_return reply;
    ApplyGuildDoc(reply->data->guild);
    if (reply->data->leveledUp)
        EventManager::Dispatch(
            GameEventType::GuildLevelUp,
            GuildLevelUpMessage{previousLevel, _cachedMyGuild ? _cachedMyGuild->Level : previousLevel});
    EventManager::Dispatch(
        GameEventType::GuildCurrencyChanged,
        GuildCurrencyChangedMessage{_cachedMyGuild ? _cachedMyGuild->Currency : 0,
                                    _cachedMyGuild ? _cachedMyGuild->TotalContribution : 0});
    ApplyDonateResponse(*reply->data, type, gemCost);
    co_return reply;
}

// Runs only for an accepted donation. The count comes from the reply, not from adding one locally,
// so it also takes in donations this client did not know of.
void GuildManager::ApplyDonateResponse(const GuildDonateResponse& data, EGuildDonateType type,
                                       int32_t gemCost) {
    _cachedDailyDonationCount = data.donationCount;
    if (type == EGuildDonateType::AD) _canDonateWithAd = false;
    // The reply has just supplied the count, so the next freshness check needs no request of its
    // own.
    _isDailyDonationLoaded = true;
    EventManager::Dispatch(
        GameEventType::GuildDailyDonationChanged,
        GuildDailyDonationChangedMessage{_cachedDailyDonationCount, CachedDailyDonationMax()});
    auto wallet = Managers::Find<CurrencyManager>();
    // The charge and the guild currency earned are separate steps, each skipped when its amount is
    // not above zero.
    if (wallet && type == EGuildDonateType::GEM && gemCost > 0)
        wallet->ModifyCurrency(ECurrencyType::Gem, -gemCost, false, true);
    if (wallet && data.currencyGained > 0)
        wallet->ModifyCurrency(ECurrencyType::ClanCurrency, Clamped(data.currencyGained), false, true);
    CountActivity(*this, EDailyQuestCondition::ClanContribution);
}

engine::Task<ServerReply<GuildTodayBuffResponse>> GuildManager::GetTodayBuffAsync() {
    if (!_serverManager) co_return NotReady<GuildTodayBuffResponse>();
    auto reply = co_await _serverManager->GetGuildTodayBuffAsync();
    // The event is sent only when the reply holds a buff; the caller gets the reply either way and
    // can tell an error from a missing buff.
    if (reply && !reply->hasError && reply->data && reply->data->buff)
        EventManager::Dispatch(GameEventType::GuildBuffChanged,
                               GuildBuffChangedMessage{GuildConvert::ToModel(*reply->data->buff)});
    co_return reply;
}

engine::Task<ServerReply<GuildRerollBuffResponse>> GuildManager::RerollBuffAsync() {
    if (!_serverManager) co_return NotReady<GuildRerollBuffResponse>();
    auto reply = co_await _serverManager->RerollGuildBuffAsync();
    // A reroll announces its result with the same event as a plain load, so listeners need no
    // second path.
    if (reply && !reply->hasError && reply->data && reply->data->buff)
        EventManager::Dispatch(GameEventType::GuildBuffChanged,
                               GuildBuffChangedMessage{GuildConvert::ToModel(*reply->data->buff)});
    co_return reply;
}

// ---- the shop purchase ----

engine::Task<GuildManager::GuildShopBuyResult> GuildManager::BuyShopItemAsync(int32_t itemID,
                                                                              int32_t quantity) {
    GuildShopBuyResult result;
    if (!_serverManager) {
        result.Response = NotReady<GuildShopBuyResponse>();
        co_return result;
    }
    // The catalog entry is read only before the request is awaited; afterwards just the grouped
    // flag is used, since the catalog may have changed its rows meanwhile.
    const GuildShopCatalogItem* item = _shopCatalog ? _shopCatalog->GetServerItem(itemID) : nullptr;
    const bool grouped = item && item->groupId > 0;
    // A grouped item is bought by its group, one at a time. Item 12 in group 3 with quantity 5 is
    // sent as (3, 1), while item 12 without a group and with quantity 0 is sent as (12, 1).
    result.Response = co_await _serverManager->BuyGuildShopItemAsync(grouped ? item->groupId : itemID,
                                                                     grouped ? 1 : std::max(1, quantity));
    if (HandleGuildNotJoinedIfNeeded(result.Response) || !result.Response || result.Response->hasError ||
        !result.Response->data)
        co_return result;
    // The catalog takes in the purchase before the wallet does, and both work from the server's
    // reply.
    if (_shopCatalog) _shopCatalog->ApplyBuyResponse(*result.Response->data);
    ApplyShopBuyResult(*result.Response->data, result.ObtainedRewards);
    // After a group purchase the catalog is loaded again, and the activity is counted and the
    // result returned only when that has finished.
    if (grouped && _shopCatalog) co_await _shopCatalog->RefreshAsync(false);
    CountActivity(*this, EDailyQuestCondition::ClanShopPurchase);
    co_return result;
}

// Cost and reward both come from the reply, not from the catalog. Without a wallet nothing is
// applied and the obtained rewards stay empty.
void GuildManager::ApplyShopBuyResult(const GuildShopBuyResponse& data,
                                      std::map<ECurrencyType, int32_t>& obtainedRewards) {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    const ECurrencyType cost = GuildShopCurrencyMapper::Resolve(data.costType);
    // The final false leaves out the save, since one save at the end covers both the cost and the
    // reward.
    if (cost != ECurrencyType::None && data.costAmount > 0)
        wallet->ModifyCurrency(cost, -Clamped(data.costAmount), false, false);
    const ECurrencyType reward = GuildShopCurrencyMapper::Resolve(data.rewardCurrencyType);
    if (reward != ECurrencyType::None && data.rewardAmount > 0) {
        // A random box reports what it held, a plain currency itself.
        CurrencyManager::CurrencyMap granted;
        wallet->ModifyCurrency(reward, data.rewardAmount, granted, false, false);
        // Amounts are added to what the map already holds, so several grants of one currency end
        // up as a single sum.
        for (const auto& [type, amount] : granted)
            if (amount >= 1) obtainedRewards[type] += amount;
    }
    wallet->SaveCurrencyDataAsync().Forget();
}

// An empty line-up is still sent, with false and a power of 0, so the server learns that nothing
// is equipped. Otherwise the power is the sum of the attacks: 120 and 80 give 200. It is summed in
// 64 bits, so many large attacks do not overflow.
engine::Task<> GuildManager::SyncMyMinionInfoToServerAsync() {
    auto minions = Managers::Find<MinionManager>();
    if (!_rental || !HasGuild() || !minions) co_return;
    std::vector<GuildRentalMinionLoadoutEntry> lineUp = minions->GetEquippedMinionLoadout();
    int64_t power = 0;
    for (const GuildRentalMinionLoadoutEntry& entry : lineUp) power += entry.attack;
    co_await _rental->SyncMyMinionInfoAsync(!lineUp.empty(), power, lineUp);
}

}  // namespace cb
