// The prices of the store's products as the player reads them, and the desktop store's price list,
// which the game packs as a table because a desktop has no store to ask.
#pragma once
#include <string>
#include <string_view>

namespace engine {
class StoreClient;
}

namespace cb {

inline constexpr std::string_view kNoPriceText = "N/A";

// The store's price in its currency's own way of writing it: "$4.99", "₩5,900", "NT$150".
std::string FormatStorePrice(double price, const std::string& isoCurrencyCode);

// Hands the packed price list to the desktop store; a device's store knows its own prices.
void HandPriceListToDesktopStore(engine::StoreClient& store);

}  // namespace cb
