// Gift boxes: sending one into the chat, claiming shares of one or many, the currency a claim pays,
// marking the cached chat lines, and the gift season, whose end empties the gift box currencies.
#include <algorithm>

#include "core/events/event_manager.h"
#include "modes/guild/guild_grants.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

constexpr std::string_view kGiftDetailScreen = "GuildGiftDetailPopup";
constexpr int32_t kGemRewardCode = 1;

}  // namespace

// Gives an empty id when there is no server manager, so callers need no check of their own.
std::string GuildManager::MyGamerId() const {
    return _serverManager ? _serverManager->CurrentGamerId() : std::string();
}

engine::Task<ServerReply<GuildSendGiftResponse>> GuildManager::SendGiftAsync(int32_t grade) {
    if (!_serverManager) co_return NotReady<GuildSendGiftResponse>();
    auto reply = co_await _serverManager->SendGuildGiftAsync(grade);
    if (!reply || reply->hasError || !reply->data || !reply->data->chat) co_return reply;
    GuildChatMessage line = GuildConvert::ToModel(*reply->data->chat);
    // The box is attached before the event and the caching, because MarkGiftClaimedAndPublish
    // finds gifts only through the box on a cached line.
    if (reply->data->gift) line.GiftBox = GuildConvert::ToModel(*reply->data->gift, MyGamerId());
    if (_seenChatIds.insert(line.Id).second)
        EventManager::Dispatch(GameEventType::GuildChatReceived, GuildChatReceivedMessage{line});
    // Read before the line is moved into the cache. The gift record is preferred, and the chat
    // line's own index is the fallback.
    const int32_t giftIdx = reply->data->gift ? reply->data->gift->gift_idx : line.GiftIdx;
    _chatCache.push_back(std::move(line));
    // The sender's own gift is remembered as waiting to be claimed until one of the claim methods
    // removes it.
    if (giftIdx > 0) _selfPendingClaimGiftIdxs.insert(giftIdx);
    co_return reply;
}

// The gem code is tested before the cast, so 1 means gems whatever the enum assigns to that value.
// Other numbers are taken as currencies if the enum defines them, then the key is tried as a name,
// and None is the last resort.
ECurrencyType GuildManager::ResolveGiftRewardCurrency(int32_t rewardType, std::string_view currencyKey) {
    if (rewardType == kGemRewardCode) return ECurrencyType::Gem;
    const auto type = static_cast<ECurrencyType>(rewardType);
    if (engine::IsDefined(type)) return type;
    if (currencyKey.empty()) return ECurrencyType::None;
    return engine::ParseEnum<ECurrencyType>(currencyKey, true).value_or(ECurrencyType::None);
}

engine::Task<ServerReply<GuildClaimGiftResponse>> GuildManager::ClaimGiftAsync(int32_t giftIdx) {
    if (!_serverManager) co_return NotReady<GuildClaimGiftResponse>();
    // Written down before it goes: a reply that never comes is asked for again at the next launch.
    const std::string requestId = guild_grants::BeginGiftClaims(guild_grants::kClaimGift, {giftIdx});
    auto reply = co_await _serverManager->ClaimGuildGiftAsync(giftIdx, requestId);
    // Comes before the early return, so that a refused claim reaches it too.
    guild_grants::SettleRefusal(reply, requestId);
    if (!reply || reply->hasError || !reply->data) co_return reply;
    _selfPendingClaimGiftIdxs.erase(giftIdx);
    // Credited under the id that was written down before the request, which ties the payment to
    // that record. This also runs for an amount of zero, ahead of the test below.
    PendingGrants::Apply(guild_grants::GiftItems(reply->data->rewardType, reply->data->currencyKey,
                                                 reply->data->claimedAmount),
                         requestId);
    if (reply->data->claimedAmount <= 0) co_return reply;
    MarkGiftClaimedAndPublish({giftIdx}, reply->data->claimedAmount);
    co_return reply;
}

// Every share the server confirms is credited; the dictionary, when given, only gathers the sums.
engine::Task<ServerReply<GuildClaimGiftMultiResponse>> GuildManager::ClaimGiftMultiAsync(
    std::vector<int32_t> giftIdxs, std::shared_ptr<std::map<ECurrencyType, int32_t>> outRewards) {
    if (!_serverManager) co_return NotReady<GuildClaimGiftMultiResponse>();
    // One id covers the whole batch, so its shares are settled together in a single Apply after
    // the loop.
    const std::string requestId = guild_grants::BeginGiftClaims(guild_grants::kClaimGifts, giftIdxs);
    auto reply = co_await _serverManager->ClaimGuildGiftMultiAsync(giftIdxs, requestId);
    guild_grants::SettleRefusal(reply, requestId);
    if (!reply || reply->hasError || !reply->data) co_return reply;
    std::vector<int32_t> claimed;
    std::vector<RewardItem> items;
    // Results are judged one by one. If gift 4 pays 10, gift 5 pays 0 and gift 6 fails, then 4 and
    // 5 leave the pending set, 6 stays in it, and only 4 is marked as claimed.
    for (const GuildClaimGiftMultiResult& result : reply->data->results) {
        if (!result.success) continue;
        if (result.gift_idx > 0) {
            _selfPendingClaimGiftIdxs.erase(result.gift_idx);
            if (result.claimedAmount > 0) claimed.push_back(result.gift_idx);
        }
        if (result.claimedAmount <= 0) continue;
        const ECurrencyType currency = ResolveGiftRewardCurrency(result.rewardType, result.currencyKey);
        if (currency == ECurrencyType::None) continue;
        for (RewardItem& item :
             guild_grants::GiftItems(result.rewardType, result.currencyKey, result.claimedAmount))
            items.push_back(std::move(item));
        if (outRewards) (*outRewards)[currency] += result.claimedAmount;
    }
    PendingGrants::Apply(items, requestId);
    // The amounts differ from gift to gift, so 0 is passed, which sets the claimed flag but leaves
    // each box's own amount unchanged.
    if (!claimed.empty()) MarkGiftClaimedAndPublish(claimed, 0);
    co_return reply;
}

// Every cached line that carries the gift is updated, not just the first. One event goes out for
// the whole list, and none if no cached line matched.
void GuildManager::MarkGiftClaimedAndPublish(const std::vector<int32_t>& giftIdxs, int32_t myClaimedAmount) {
    bool matched = false;
    for (int32_t giftIdx : giftIdxs) {
        if (giftIdx <= 0) continue;
        for (GuildChatMessage& line : _chatCache) {
            if (!line.GiftBox || line.GiftBox->GiftIdx != giftIdx) continue;
            line.GiftBox->ClaimedByMe = true;
            if (myClaimedAmount > 0) line.GiftBox->MyClaimedAmount = myClaimedAmount;
            matched = true;
        }
    }
    if (matched)
        EventManager::Dispatch(GameEventType::GuildGiftClaimStateChanged,
                               GuildGiftClaimStateChangedMessage{giftIdxs});
}

engine::Task<ServerReply<GuildGiftInfoResponse>> GuildManager::GetGiftInfoAsync(int32_t giftIdx) {
    if (!_serverManager) co_return NotReady<GuildGiftInfoResponse>();
    co_return co_await _serverManager->GetGuildGiftInfoAsync(giftIdx);
}

// An index below 1 is turned away without a request. The popup opens only if the gift was loaded
// and both the UI manager and the registered screen are found.
engine::Task<> GuildManager::OpenGiftDetailAsync(int32_t giftIdx) {
    if (giftIdx < 1) co_return;
    auto reply = co_await GetGiftInfoAsync(giftIdx);
    if (!reply || reply->hasError || !reply->data || !reply->data->gift) co_return;
    GuildGiftBox box = GuildConvert::ToModel(*reply->data->gift, MyGamerId());
    const ScreenRegistry::Entry* popup = ScreenRegistry::FindByName(kGiftDetailScreen);
    if (auto ui = UIManager::Find(); ui && popup) popup->show(*ui, UIParams{UIParam(box)});
}

// Hands out a copy, so a caller can claim its way through the list while each claim erases from
// the set itself.
std::vector<int32_t> GuildManager::CopySelfPendingClaimGiftIdxs() const {
    return {_selfPendingClaimGiftIdxs.begin(), _selfPendingClaimGiftIdxs.end()};
}

// ---- the gift season ----

engine::DateTime GuildManager::GetGiftSeasonNowUtc() { return NowUtcOrFallback(); }

void GuildManager::InitializeGiftSeason() {
    _giftSeason = std::make_unique<GuildGiftSeasonModule>();
    _giftSeason->Initialize();
    const ClanGiftSeasonDataData* active = _giftSeason->GetActiveSeason(GetGiftSeasonNowUtc());
    // Recording the season found at the start keeps the first tick from taking it for a change. 0
    // stands for no active season.
    _lastActiveGiftSeasonIndex = active ? active->index : 0;
    // A start outside every season leaves no gift box from an old one.
    if (!active) ClearGiftCurrencies();
}

// With the index back at 0, a season found later is seen as a beginning and expires nothing.
void GuildManager::CleanupGiftSeason() {
    if (_giftSeason) _giftSeason->Cleanup();
    _giftSeason.reset();
    _lastActiveGiftSeasonIndex = 0;
}

void GuildManager::OnGiftSeasonTick(float deltaTime) {
    if (!_giftSeason) return;
    _giftSeasonTickAccumulator += deltaTime;
    if (_giftSeasonTickAccumulator < GiftSeasonTickInterval) return;
    // Set to zero instead of subtracting the interval, so the excess is dropped and one long frame
    // causes a single check, not several.
    _giftSeasonTickAccumulator = 0;
    DetectGiftSeasonTransition();
}

// Going from 0 to 3 only records the new season. Going from 3 to 0, or straight from 3 to 4,
// empties the gift currencies and reports 3 as expired.
void GuildManager::DetectGiftSeasonTransition() {
    if (!_giftSeason) return;
    const ClanGiftSeasonDataData* active = _giftSeason->GetActiveSeason(GetGiftSeasonNowUtc());
    const int32_t current = active ? active->index : 0;
    if (current == _lastActiveGiftSeasonIndex) return;
    // The new index is stored before the wallet and the listeners are involved, so a check made
    // from inside the event sees no further change.
    const int32_t previous = std::exchange(_lastActiveGiftSeasonIndex, current);
    if (previous == 0) return;
    ClearGiftCurrencies();
    EventManager::Dispatch(GameEventType::GuildGiftSeasonExpired, GuildGiftSeasonExpiredMessage{previous});
}

// One wallet save for the lot: only the last currency held saves.
void GuildManager::ClearGiftCurrencies() {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return;
    // The first pass finds the last currency with something in it. With holdings of 5, 0 and 2,
    // last is 2: the first is removed without a save, the second is skipped and the third saves.
    // With nothing held, last stays -1 and the second loop does not run.
    int last = -1;
    for (int i = 0; i < static_cast<int>(std::size(GiftCurrencies)); ++i)
        if (wallet->GetCurrencyAmount(GiftCurrencies[i]) >= 1) last = i;
    for (int i = 0; i <= last; ++i) {
        const int32_t amount = wallet->GetCurrencyAmount(GiftCurrencies[i]);
        if (amount > 0) wallet->ModifyCurrency(GiftCurrencies[i], -amount, false, i == last);
    }
}

}  // namespace cb
