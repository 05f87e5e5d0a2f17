/*
 * Writes prices in their currency's style and loads the packed price table into the desktop store.
 * The table is reached through an alias registered at static initialisation, read as JSON rows,
 * and turned into a map keyed by product id. A table that does not read is logged and costs only
 * the prices, not the start of the game.
 */
#include "shop/purchase/store_price_list.h"

#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "engine/device/store_client.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/number_format.h"

namespace cb {

namespace {

constexpr std::string_view kPriceListPath = "JsonFiles/StorePriceData";

struct StorePriceRow {
    std::string productId;
    double price = 0;
    std::string currencyCode;
    std::string title;
    FIELDS(productId, price, currencyCode, title)
};
struct StorePriceTable {
    std::vector<StorePriceRow> datas;
    FIELDS(datas)
};

struct CurrencyStyle {
    std::string_view code;
    std::string_view symbol;
    std::string_view format;  // the number's format code
};
// N2 keeps two decimals and N0 none, so 5900 in KRW becomes "₩5,900".
constexpr CurrencyStyle kStyles[] = {
    {"USD", "$", "N2"}, {"EUR", "€", "N2"}, {"KRW", "₩", "N0"}, {"JPY", "¥", "N0"}, {"TWD", "NT$", "N0"},
};

const bool kRegistered = [] {
    ResourceManager::RegisterAlias(std::string(kPriceListPath), "tables/shop/StorePriceData");
    return true;
}();

}  // namespace

std::string FormatStorePrice(double price, const std::string& isoCurrencyCode) {
    for (const CurrencyStyle& style : kStyles)
        if (style.code == isoCurrencyCode)
            return std::string(style.symbol) + engine::FormatNumber(price, style.format);
    // A currency without a style puts its code after the number: 4.99 in GBP gives "4.99 GBP".
    return engine::FormatNumber(price, "N2") + " " + isoCurrencyCode;
}

void HandPriceListToDesktopStore(engine::StoreClient& store) {
    auto* desktop = dynamic_cast<engine::DesktopStoreClient*>(&store);
    if (!desktop) return;
    std::map<std::string, engine::DesktopStoreClient::PriceEntry, std::less<>> prices;
    try {
        const std::string text = StaticTables::PackedText(kPriceListPath);
        // The id is copied as the key while the other texts are moved out of the temporary table.
        // When two rows share an id, the later one wins.
        if (!text.empty())
            for (StorePriceRow& row : engine::ReadJsonText<StorePriceTable>(text).datas)
                prices[row.productId] = {row.price, std::move(row.currencyCode), std::move(row.title)};
    } catch (const std::exception& error) {
        engine::Log::Warn("the store price list does not read: {}", error.what());
    }
    desktop->AddPrices(std::move(prices));
}

}  // namespace cb
