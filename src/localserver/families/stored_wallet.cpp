#include "localserver/families/stored_wallet.h"

#include "localserver/local_database.h"

namespace cb::local {
namespace {

constexpr std::string_view kWalletKey = "currency";
constexpr std::string_view kGemField = "gem";
constexpr std::string_view kGoldField = "gold";
// The game's wallet lists every currency again by number under this key, and its load takes the
// list's amount over the field's: a charge changes both.
constexpr std::string_view kListedField = "additionalCurrencies";
constexpr int64_t kListedGold = 1;
constexpr int64_t kListedGem = 2;

engine::Json* ListedEntry(engine::Json& wallet, int64_t currencyType) {
    engine::Json* listed = wallet.Find(kListedField);
    if (!listed || !listed->IsArray()) return nullptr;
    for (engine::Json& entry : listed->AsArray()) {
        const engine::Json* type = entry.IsObject() ? entry.Find("currencyType") : nullptr;
        if (type && type->IsNumber() && type->AsInt() == currencyType) return &entry;
    }
    return nullptr;
}

}  // namespace

std::optional<engine::Json> StoredDocument(LocalDatabase& db, const std::string& gamerId,
                                           std::string_view key) {
    auto read = db.Prepare("SELECT data FROM documents WHERE gamer_id = ? AND key = ?");
    read.Bind(1, gamerId).Bind(2, key);
    if (!read.Step()) return std::nullopt;
    engine::Json document = engine::Json::Parse(read.Text(0));
    if (!document.IsObject()) return std::nullopt;
    return document;
}

std::optional<engine::Json> StoredWallet(LocalDatabase& db, const std::string& gamerId) {
    return StoredDocument(db, gamerId, kWalletKey);
}

int64_t WalletAmount(const engine::Json& wallet, std::string_view field) {
    const engine::Json* amount = wallet.Find(field);
    return amount && amount->IsNumber() ? amount->AsInt() : 0;
}

void StoreWallet(EndpointContext& context, const engine::Json& wallet) {
    context.db.Prepare("UPDATE documents SET data = ?, updated_at = ? WHERE gamer_id = ? AND key = ?")
        .Bind(1, wallet.Dump())
        .Bind(2, IsoText(context.now))
        .Bind(3, context.gamerId)
        .Bind(4, kWalletKey)
        .Run();
}

bool ChargeStoredCurrency(EndpointContext& context, std::optional<engine::Json>& wallet, int64_t currencyType,
                          int64_t amount) {
    if (amount <= 0) return true;
    if (!wallet) return false;
    const std::string_view field = currencyType == kListedGem    ? kGemField
                                   : currencyType == kListedGold ? kGoldField
                                                                 : std::string_view();
    engine::Json* entry = ListedEntry(*wallet, currencyType);
    const int64_t held = !field.empty() ? WalletAmount(*wallet, field)
                         : entry        ? WalletAmount(*entry, "amount")
                                        : 0;
    if (held < amount) return false;
    if (!field.empty()) (*wallet)[field] = held - amount;
    if (entry) (*entry)["amount"] = held - amount;
    StoreWallet(context, *wallet);
    return true;
}

bool ChargeStoredGems(EndpointContext& context, std::optional<engine::Json>& wallet, int64_t gems) {
    return ChargeStoredCurrency(context, wallet, kListedGem, gems);
}

engine::Json AnsweredWallet(const std::optional<engine::Json>& wallet) {
    engine::Json currency = engine::Json::MakeObject();
    if (wallet) {
        currency[kGemField] = WalletAmount(*wallet, kGemField);
        currency[kGoldField] = WalletAmount(*wallet, kGoldField);
    }
    return currency;
}

}  // namespace cb::local
