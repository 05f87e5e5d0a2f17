// The store family: a paid order is checked here before the game grants it. The receipt must name
// the same order and product, the product must be one the game sells, and an order belongs to the
// first account that redeems it; asking again for the same account is answered alike, so a reply
// lost on the way costs nothing.
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <unordered_set>

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

constexpr int kMalformedReceipt = 4001;
constexpr int kUnknownProduct = 4002;
constexpr int kRedeemedElsewhere = 4003;
constexpr size_t kMaxIdLength = 128;

const SchemaRegistration kPurchases(R"(
CREATE TABLE IF NOT EXISTS store_purchases (
    transaction_id TEXT PRIMARY KEY,
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    product_id TEXT NOT NULL,
    verified_at TEXT NOT NULL);
)");

// The game's product ids begin "cb_" and are lower-case words.
bool IsProductId(const std::string& id) {
    static const std::regex kProductId("^cb_[a-z0-9_]+$");
    return id.size() <= kMaxIdLength && std::regex_match(id, kProductId);
}

void CollectProductIds(const engine::Json& value, std::unordered_set<std::string>& ids) {
    if (value.IsString() && IsProductId(value.AsString())) ids.insert(value.AsString());
    if (value.IsArray())
        for (const engine::Json& item : value.AsArray()) CollectProductIds(item, ids);
    if (value.IsObject())
        for (const auto& [key, item] : value.AsObject()) CollectProductIds(item, ids);
}

// What the store sells: every product id that the game's tables name, read once from the tables
// the game itself packs, whose rows are the offers the catalogue is gathered from.
const std::unordered_set<std::string>& CatalogueProductIds() {
    static std::unordered_set<std::string> ids;
    static std::once_flag read;
    std::call_once(read, [] {
        auto root = engine::Assets::FindRoot();
        if (!root) return;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(*root / "tables", error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            try {
                CollectProductIds(engine::Json::Parse(engine::ReadWholeFile(it->path()).value_or("null")),
                                  ids);
            } catch (const engine::JsonError&) {
            }
        }
    });
    return ids;
}

bool ReceiptNames(const std::string& receiptText, const std::string& transactionId,
                  const std::string& productId) {
    try {
        engine::Json receipt = engine::Json::Parse(receiptText);
        return receipt.IsObject() && TextOf(receipt, "transactionId") == transactionId &&
               TextOf(receipt, "productId") == productId && !TextOf(receipt, "store").empty();
    } catch (const engine::JsonError&) {
        return false;
    }
}

EndpointResult VerifyPurchase(EndpointContext& context) {
    const std::string productId = TextOf(context.body, "productId");
    const std::string transactionId = TextOf(context.body, "transactionId");
    if (transactionId.empty() || transactionId.size() > kMaxIdLength ||
        !ReceiptNames(TextOf(context.body, "receipt"), transactionId, productId))
        return EndpointResult::Refuse("the receipt does not match the order", kMalformedReceipt);
    if (!IsProductId(productId) || !CatalogueProductIds().contains(productId))
        return EndpointResult::Refuse("no such product", kUnknownProduct);
    auto owner = context.db.Prepare("SELECT gamer_id FROM store_purchases WHERE transaction_id = ?");
    owner.Bind(1, transactionId);
    if (owner.Step()) {
        if (owner.Text(0) != context.gamerId)
            return EndpointResult::Refuse("the order was redeemed by another account", kRedeemedElsewhere);
    } else {
        context.db
            .Prepare(
                "INSERT INTO store_purchases (transaction_id, gamer_id, product_id, verified_at) VALUES (?, "
                "?, "
                "?, ?)")
            .Bind(1, transactionId)
            .Bind(2, context.gamerId)
            .Bind(3, productId)
            .Bind(4, IsoText(context.now))
            .Run();
    }
    engine::Json data = engine::Json::MakeObject();
    data["productId"] = productId;
    data["transactionId"] = transactionId;
    return EndpointResult::Data(std::move(data));
}

// A store's receipt is a signed document of a few kilobytes.
const EndpointRegistration kVerify(
    {"/iap/verifyPurchase", Access::Account, &VerifyPurchase, {{"receipt", 16 * 1024}}});

}  // namespace
}  // namespace cb::local
