/*
 * Turns the discount table's raw rows into typed ones and keeps the server's summary of today's
 * discount. Refreshing, taking part and buying all go through the server, and a good reply that
 * carries a summary replaces the cached one, stamps the time and announces the change.
 * EnsureFreshAsync asks the server only when that stamp has outlived the guild's time limit.
 * Failed requests leave the cached summary as it was, unless the reply shows that the player has
 * no guild and the guild manager reacts to that.
 */
#include "modes/guild/guild_discount_module.h"

#include "core/events/event_manager.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "server/server_manager.h"

namespace cb {
namespace {

// A reply that says the player is in no guild makes the guild forget its own.
template <class T>
bool NotJoined(const ServerReply<T>& reply) {
    // Without a guild manager this answers false even for such a reply, so callers still test the
    // reply for errors themselves.
    auto guild = Managers::Find<GuildManager>();
    return guild && guild->HandleGuildNotJoinedIfNeeded(reply);
}

}  // namespace

ClanDiscountDataData ClanDiscountDataParser::FromJson(const ClanDiscountDataJsonData& raw) {
    ClanDiscountDataData row;
    row.index = raw.index;
    row.rewardTypes = ConvertCurrencyTypes(raw.rewardTypes);
    // Missing counts become an empty list, so the counts can be shorter than the types, and a
    // reader has to check the length before pairing them.
    row.rewardCounts = raw.rewardCounts.value_or(std::vector<int32_t>{});
    row.touchRewardType = ParseCurrencyType(raw.touchRewardType);
    row.touchRewardAmount = raw.touchRewardAmount;
    row.targetGemPrice = raw.targetGemPrice;
    row.minDiscountRate = raw.minDiscountRate;
    row.maxDiscountRate = raw.maxDiscountRate;
    row.target = raw.target;
    return row;
}

std::vector<ECurrencyType> ClanDiscountDataParser::ConvertCurrencyTypes(
    const std::vector<std::string>& names) {
    std::vector<ECurrencyType> types;
    types.reserve(names.size());
    for (const std::string& name : names)
        types.push_back(engine::ParseEnum<ECurrencyType>(name, true).value_or(ECurrencyType::None));
    return types;
}

// The cast accepts any number, so the result is checked against the enum, and a value it does not
// define becomes None.
ECurrencyType ClanDiscountDataParser::ParseCurrencyType(int32_t value) {
    const auto type = static_cast<ECurrencyType>(value);
    return engine::IsDefined(type) ? type : ECurrencyType::None;
}

std::vector<ClanDiscountDataData> GuildDiscountModule::ParseRows(
    const std::optional<std::string>& text) const {
    std::vector<ClanDiscountDataData> rows;
    for (const ClanDiscountDataJsonData& raw : ReadGuildRows<ClanDiscountDataJsonData>(TableName(), text))
        rows.push_back(ClanDiscountDataParser::FromJson(raw));
    return rows;
}

// Dropping the summary also invalidates any pointer that CachedToday handed out earlier.
void GuildDiscountModule::OnCleanup() {
    _cachedToday.reset();
    _lastTodayRefreshUtc = engine::DateTime::MinValue();
}

bool GuildDiscountModule::IsCacheFresh() const {
    return _cachedToday && GuildManager::IsWithinTtl(_lastTodayRefreshUtc);
}

void GuildDiscountModule::PublishTodayChanged() {
    EventManager::Dispatch(GameEventType::GuildDiscountTodayChanged, GuildDiscountTodayChangedMessage{});
}

// The summary and its stamp are both set before the event, which carries no data: a listener has
// to read the new state through CachedToday.
void GuildDiscountModule::CacheToday(const GuildDiscountTodayResponse& today) {
    _cachedToday = today;
    _lastTodayRefreshUtc = GuildManager::NowUtcOrFallback();
    PublishTodayChanged();
}

engine::Task<bool> GuildDiscountModule::EnsureFreshAsync(bool skipQueueWait) {
    if (IsCacheFresh()) co_return true;
    co_return co_await RefreshTodayAsync(skipQueueWait);
}

// False means only that nothing new arrived; an older summary may still be cached.
engine::Task<bool> GuildDiscountModule::RefreshTodayAsync(bool skipQueueWait) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return false;
    auto reply = co_await server->GetGuildDiscountTodayAsync(skipQueueWait);
    if (NotJoined(reply) || !reply || reply->hasError || !reply->data) co_return false;
    CacheToday(*reply->data);
    co_return true;
}

// The reply is returned unchanged, errors included, because the caller needs its contents as well
// as the new summary.
engine::Task<ServerReply<GuildDiscountParticipateResponse>> GuildDiscountModule::ParticipateAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return ErrorReply<GuildDiscountParticipateResponse>(GuildManager::kNotReadyMessage);
    auto reply = co_await server->ParticipateGuildDiscountAsync();
    if (!NotJoined(reply) && reply && !reply->hasError && reply->data && reply->data->summary)
        CacheToday(*reply->data->summary);
    co_return reply;
}

engine::Task<ServerReply<GuildDiscountPurchaseResponse>> GuildDiscountModule::PurchaseAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return ErrorReply<GuildDiscountPurchaseResponse>(GuildManager::kNotReadyMessage);
    auto reply = co_await server->PurchaseGuildDiscountAsync();
    // A purchase without a summary in its reply still succeeds for the caller, but the cache keeps
    // the state from before it.
    if (!NotJoined(reply) && reply && !reply->hasError && reply->data && reply->data->summary)
        CacheToday(*reply->data->summary);
    co_return reply;
}

}  // namespace cb
