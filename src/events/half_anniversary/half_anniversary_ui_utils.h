// The steps every HalfAnniversary screen shares: currency icons, names and rarity frames, badges,
// the item detail, the exchange of gems for the event currency, which the shared cost label
// offers too when a cost is paid in AnniversaryCurrency, and the closing of them all at the end.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/assets/sprite.h"
#include "core/data/shared_enums.h"
#include "player/currency/currency_type.h"

namespace engine {
class Node;
class UiImage;
}  // namespace engine

namespace cb {

class HalfAnniversaryUIUtils {
public:
    // The balance value of the gems one AnniversaryCurrency costs.
    static constexpr int32_t kExchangeCostValueId = 26;

    static std::optional<Sprite> LoadCurrencySprite(ECurrencyType currency);
    // The currency's own name, else its enumeration name looked up as a key.
    static std::string GetCurrencyName(ECurrencyType currency);
    static void ApplySkinRarityBackground(engine::UiImage* image, ESkinRarity rarity);
    static void ApplyCurrencyRarityBackground(engine::UiImage* image, ECurrencyType currency);
    static void InitializeRedDot(engine::Node* element, const std::string& nodeId);
    static void ShowItemDetail(ECurrencyType currency, int32_t amount);
    // Gems for AnniversaryCurrency at the balance value's price, as many as the player names.
    static void ShowCurrencyExchangePopup();
    static void OnCurrencyExchangePurchase(int32_t quantity, int32_t costPerUnit);
    // Says the event is over and closes every screen of it, the main screen last.
    static void CloseAllOnEventExpired();
};

}  // namespace cb
