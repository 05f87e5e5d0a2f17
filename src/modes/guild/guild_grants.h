// The guild's grants that the device writes down before it asks (PendingGrants): a gift claim's
// shares, paid in gems that only the game's own save puts into the stored wallet (the guild coins
// that the server pays it adds to the stored wallet itself). The server acts on each request id once
// and answers it again as it first did, so a claim whose reply a killed game or a lost connection
// never saw is asked again at the next launch, and its gems reach the wallet once.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player/currency/pending_grants.h"
#include "server/server_response.h"
#include "server/services/guild_records.h"

namespace cb::guild_grants {

inline constexpr std::string_view kClaimGift = "/guild/chat/claimGift";
inline constexpr std::string_view kClaimGifts = "/guild/chat/claimGiftMulti";

// Writes the request down and gives the id to send it with.
std::string BeginGiftClaims(std::string_view path, const std::vector<int32_t>& giftIdxs);

// What a reply brings, as the wallet's items.
std::vector<RewardItem> GiftItems(int32_t rewardType, std::string_view currencyKey, int32_t amount);

// Forgets a request that the server turned down: it granted nothing.
template <typename T>
void SettleRefusal(const ServerReply<T>& reply, const std::string& requestId) {
    if (PendingGrants::Answered(reply) && (reply->hasError || !reply->data)) PendingGrants::Forget(requestId);
}

// Tells the written-down grants how the guild's are asked again.
void AskAgainAtLaunch();

}  // namespace cb::guild_grants
