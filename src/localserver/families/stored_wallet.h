// The wallet the game has stored on the server ("currency"), for the paths that charge it here: a
// change paid in gems is taken from this copy, refused when it holds too few, and answered with
// what it holds afterwards, which the game then shows.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "localserver/local_endpoints.h"

namespace cb::local {

// The key that the game saves its wallet under.
inline constexpr std::string_view kWalletKey = "currency";

std::optional<engine::Json> StoredDocument(LocalDatabase& db, const std::string& gamerId,
                                           std::string_view key);
std::optional<engine::Json> StoredWallet(LocalDatabase& db, const std::string& gamerId);
int64_t WalletAmount(const engine::Json& wallet, std::string_view field);
void StoreWallet(EndpointContext& context, const engine::Json& wallet);

// Takes `gems` from the stored wallet; false, and nothing taken, when it holds fewer (or none is
// stored). Zero gems always succeed.
bool ChargeStoredGems(EndpointContext& context, std::optional<engine::Json>& wallet, int64_t gems);
// Takes `amount` of any currency, by its number: gold and gems from their fields and the list,
// every other (a guild gift box, guild coins) from the list alone; false, and nothing taken, when
// the wallet holds fewer (or none is stored). Zero always succeeds.
bool ChargeStoredCurrency(EndpointContext& context, std::optional<engine::Json>& wallet, int64_t currencyType,
                          int64_t amount);
// Adds `amount` of a currency as the game adds a reward: gold and gems to their fields and the list,
// any other to the list alone, with an entry made for it when there is none, held at what the
// game's wallet can count. Nothing changes without a stored wallet.
void GrantStoredCurrency(EndpointContext& context, std::optional<engine::Json>& wallet, int64_t currencyType,
                         int64_t amount);
// The guild coins, by number. Only the server pays them (a donation, the discount's touch, the
// missions and tiers, the raid's quests) and only the server takes them (the guild shop), each into
// and from the stored wallet as it happens.
inline constexpr int64_t kGuildCoins = 1306;
// A wallet the game saves holds the guild coins that the stored wallet holds (none stored: none),
// whatever the game's copy says: a game that never heard a payment's answer, or a forged one, would
// otherwise write over what the server paid and charged. Whether `saved` changed.
bool KeepServerCurrencies(engine::Json& saved, const std::optional<engine::Json>& stored);

// Sets what the stored wallet holds of a currency, as an operator does; nothing without one.
void SetStoredCurrency(LocalDatabase& db, const std::string& gamerId, int64_t currencyType, int64_t amount,
                       engine::DateTime now);

// The reply member that tells the game its wallet after a paid change: the gems and gold held.
engine::Json AnsweredWallet(const std::optional<engine::Json>& wallet);
inline constexpr std::string_view kAnsweredWalletKey = "updatedUserCurrencyData";

}  // namespace cb::local
