/*
 * Builds the written-down record of a gift claim and later turns that record back into a server
 * call, with one path for a single gift and one for several. Both paths read the gift list from
 * the stored arguments, send it under the request's old id, and pass the reply through one
 * settlement step. That step keeps "no answer" (an empty optional) apart from "answered, nothing
 * granted" (an empty list), and the two must not be mixed up.
 */
#include "modes/guild/guild_grants.h"

#include <algorithm>
#include <limits>

#include "core/managers/managers.h"
#include "engine/values/enum_names.h"
#include "modes/guild/guild_manager.h"
#include "player/currency/currency_type.h"
#include "server/server_manager.h"

namespace cb::guild_grants {
namespace {

constexpr std::string_view kGiftIdxs = "gift_idxs";

using Items = std::optional<std::vector<RewardItem>>;

// Caps the amount at the largest 32-bit count, so 3,000,000,000 becomes 2,147,483,647 instead of
// wrapping round.
RewardItem Item(ECurrencyType currency, int64_t amount) {
    const auto count = static_cast<int32_t>(std::min<int64_t>(amount, std::numeric_limits<int32_t>::max()));
    return RewardItem{engine::EnumName(currency), count, {}};
}

std::vector<int32_t> GiftIdxsOf(const engine::Json& arguments) {
    std::vector<int32_t> idxs;
    const engine::Json& list = arguments[std::string(kGiftIdxs)];
    // Anything but an array gives an empty list, and entries that are not integers are skipped.
    if (list.IsArray())
        for (const engine::Json& id : list.AsArray())
            if (id.IsInt()) idxs.push_back(static_cast<int32_t>(id.AsInt()));
    return idxs;
}

// What an answer settles: nothing when none came, no items when the server turned it down.
template <typename T, typename Read>
Items Settlement(const ServerReply<T>& reply, Read read) {
    if (!PendingGrants::Answered(reply)) return std::nullopt;
    if (reply->hasError || !reply->data) return std::vector<RewardItem>{};
    return read(*reply->data);
}

std::vector<RewardItem> ClaimsItems(const GuildClaimGiftMultiResponse& data) {
    std::vector<RewardItem> items;
    // Each box succeeds or fails by itself. Two paid boxes of one currency stay two entries, since
    // nothing is summed here.
    for (const GuildClaimGiftMultiResult& result : data.results)
        if (result.success)
            for (RewardItem& item : GiftItems(result.rewardType, result.currencyKey, result.claimedAmount))
                items.push_back(std::move(item));
    return items;
}

engine::Task<Items> ClaimGiftAgainAsync(PendingGrants::Request request) {
    auto server = Managers::Find<ServerManager>();
    const std::vector<int32_t> idxs = GiftIdxsOf(request.arguments);
    if (!server) co_return std::nullopt;
    // A single claim names exactly one gift. Any other count settles with no items, without asking
    // the server.
    if (idxs.size() != 1) co_return std::vector<RewardItem>{};
    co_return Settlement(co_await server->ClaimGuildGiftAsync(idxs.front(), request.requestId),
                         [](const GuildClaimGiftResponse& data) {
                             return GiftItems(data.rewardType, data.currencyKey, data.claimedAmount);
                         });
}

engine::Task<Items> ClaimGiftsAgainAsync(PendingGrants::Request request) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return std::nullopt;
    co_return Settlement(
        co_await server->ClaimGuildGiftMultiAsync(GiftIdxsOf(request.arguments), request.requestId),
        ClaimsItems);
}

}  // namespace

std::string BeginGiftClaims(std::string_view path, const std::vector<int32_t>& giftIdxs) {
    engine::Json arguments = engine::Json::MakeObject();
    // The reference points into `arguments`, so the list has to be filled before the object is
    // moved away.
    engine::Json& list = arguments[std::string(kGiftIdxs)] = engine::Json::MakeArray();
    for (int32_t id : giftIdxs) list.Push(static_cast<int64_t>(id));
    return PendingGrants::BeginFeatureGrant(path, std::move(arguments));
}

std::vector<RewardItem> GiftItems(int32_t rewardType, std::string_view currencyKey, int32_t amount) {
    const ECurrencyType currency = GuildManager::ResolveGiftRewardCurrency(rewardType, currencyKey);
    // No entry is made for an unresolved currency or for an amount of zero or less.
    if (amount <= 0 || currency == ECurrencyType::None) return {};
    return {Item(currency, amount)};
}

void AskAgainAtLaunch() {
    PendingGrants::AskAgainWith(kClaimGift, ClaimGiftAgainAsync);
    PendingGrants::AskAgainWith(kClaimGifts, ClaimGiftsAgainAsync);
}

}  // namespace cb::guild_grants
