/*
 * Reads and changes the wallet document that the documents table keeps for an account. A change
 * starts from a loaded wallet, looks up where the currency is held, sets the new amount in its
 * field and its list entry together, and writes the whole document back. Charges and grants edit
 * the caller's copy in place, so an answer built from that copy afterwards shows the new amounts.
 * An account without a stored wallet gets none from these paths.
 */
#include "localserver/families/stored_wallet.h"

#include <algorithm>
#include <limits>

#include "localserver/local_database.h"

namespace cb::local {
namespace {

constexpr std::string_view kGemField = "gem";
constexpr std::string_view kGoldField = "gold";
// The game's wallet lists every currency again by number under this key, and its load takes the
// list's amount over the field's: a charge changes both.
constexpr std::string_view kListedField = "additionalCurrencies";
// These are the values that an entry's "currencyType" carries, and callers name a currency by the
// same numbers.
constexpr int64_t kListedGold = 1;
constexpr int64_t kListedGem = 2;

// The most of one currency that the game's wallet counts.
constexpr int64_t kMostHeld = std::numeric_limits<int32_t>::max();

void StoreWalletOf(LocalDatabase& db, const std::string& gamerId, const engine::Json& wallet,
                   engine::DateTime now) {
    // An update alone: where the account has no row under the key, nothing is written and no row
    // is made.
    db.Prepare("UPDATE documents SET data = ?, updated_at = ? WHERE gamer_id = ? AND key = ?")
        .Bind(1, wallet.Dump())
        .Bind(2, IsoText(now))
        .Bind(3, gamerId)
        .Bind(4, kWalletKey)
        .Run();
}

// The pointer leads into the wallet's own list, so writing through it changes the wallet. It is
// null when the list is missing, is no array or has no such entry; of two entries with the same
// number the first is taken.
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
    // A value that parses but is no object, such as null, counts as nothing stored, so callers can
    // look up members straight away.
    if (!document.IsObject()) return std::nullopt;
    return document;
}

std::optional<engine::Json> StoredWallet(LocalDatabase& db, const std::string& gamerId) {
    return StoredDocument(db, gamerId, kWalletKey);
}

int64_t WalletAmount(const engine::Json& wallet, std::string_view field) {
    const engine::Json* amount = wallet.Find(field);
    // A missing or non-numeric amount counts as 0.
    return amount && amount->IsNumber() ? amount->AsInt() : 0;
}

void StoreWallet(EndpointContext& context, const engine::Json& wallet) {
    StoreWalletOf(context.db, context.gamerId, wallet, context.now);
}

namespace {

// Where the wallet keeps one currency: gold and gems in a field of their own and the list, any
// other in the list alone.
struct Held {
    std::string_view field;
    engine::Json* entry;
    int64_t amount;
};

Held HeldOf(engine::Json& wallet, int64_t currencyType) {
    const std::string_view field = currencyType == kListedGem    ? kGemField
                                   : currencyType == kListedGold ? kGoldField
                                                                 : std::string_view();
    engine::Json* entry = ListedEntry(wallet, currencyType);
    // For gold and gems the field decides and the entry's amount is not read: a gold field of 50
    // beside an entry of 70 holds 50, and a grant of 10 then writes 60 to both.
    const int64_t amount = !field.empty() ? WalletAmount(wallet, field)
                           : entry        ? WalletAmount(*entry, "amount")
                                          : 0;
    return {field, entry, amount};
}

// Gives a currency that the wallet lists nowhere an entry in its list, holding what it holds now.
void MakeEntry(engine::Json& wallet, Held& held, int64_t currencyType) {
    if (held.entry) return;
    engine::Json* listed = wallet.Find(kListedField);
    if (!listed || !listed->IsArray()) {
        wallet[kListedField] = engine::Json::MakeArray();
        listed = wallet.Find(kListedField);
    }
    engine::Json entry = engine::Json::MakeObject();
    entry["currencyType"] = currencyType;
    entry["amount"] = held.amount;
    listed->Push(std::move(entry));
    // Taken from the list after the push, because the local entry has been moved away and later
    // writes must reach the wallet itself.
    held.entry = &listed->AsArray().back();
}

void SetHeld(engine::Json& wallet, const Held& held, int64_t amount) {
    // A currency with neither field nor entry would be set nowhere, so a caller that may meet one
    // runs MakeEntry first.
    if (!held.field.empty()) wallet[held.field] = amount;
    if (held.entry) (*held.entry)["amount"] = amount;
}

void Keep(EndpointContext& context, engine::Json& wallet, const Held& held, int64_t amount) {
    SetHeld(wallet, held, amount);
    StoreWallet(context, wallet);
}

}  // namespace

bool ChargeStoredCurrency(EndpointContext& context, std::optional<engine::Json>& wallet, int64_t currencyType,
                          int64_t amount) {
    if (amount <= 0) return true;
    if (!wallet) return false;
    const Held held = HeldOf(*wallet, currencyType);
    // A currency found nowhere holds 0 and is refused here, since the amount is at least 1 by now.
    // Past this line there is a place to write to, so a charge needs no MakeEntry.
    if (held.amount < amount) return false;
    Keep(context, *wallet, held, held.amount - amount);
    return true;
}

void GrantStoredCurrency(EndpointContext& context, std::optional<engine::Json>& wallet, int64_t currencyType,
                         int64_t amount) {
    if (amount <= 0 || !wallet) return;
    Held held = HeldOf(*wallet, currencyType);
    MakeEntry(*wallet, held, currencyType);
    // The grant is cut to the limit before the addition and the sum after it: 2147483000 held and
    // 5000 granted ends at 2147483647.
    Keep(context, *wallet, held, std::min(kMostHeld, held.amount + std::min(amount, kMostHeld)));
}

bool KeepServerCurrencies(engine::Json& saved, const std::optional<engine::Json>& stored) {
    if (!saved.IsObject()) return false;
    // A copy, because HeldOf needs a wallet it may point into and the stored one must not change.
    engine::Json held = stored && stored->IsObject() ? *stored : engine::Json::MakeObject();
    const int64_t amount = HeldOf(held, kGuildCoins).amount;
    Held kept = HeldOf(saved, kGuildCoins);
    // With 40 stored, a saved wallet saying 90 is set to 40, and one saying 40 is left alone. With
    // none stored and no entry in the saved wallet, nothing is added either.
    if (kept.amount == amount && (kept.entry || amount == 0)) return false;
    MakeEntry(saved, kept, kGuildCoins);
    SetHeld(saved, kept, amount);
    return true;
}

void SetStoredCurrency(LocalDatabase& db, const std::string& gamerId, int64_t currencyType, int64_t amount,
                       engine::DateTime now) {
    std::optional<engine::Json> wallet = StoredWallet(db, gamerId);
    if (!wallet) return;
    Held held = HeldOf(*wallet, currencyType);
    MakeEntry(*wallet, held, currencyType);
    SetHeld(*wallet, held, amount);
    StoreWalletOf(db, gamerId, *wallet, now);
}

bool ChargeStoredGems(EndpointContext& context, std::optional<engine::Json>& wallet, int64_t gems) {
    return ChargeStoredCurrency(context, wallet, kListedGem, gems);
}

engine::Json AnsweredWallet(const std::optional<engine::Json>& wallet) {
    engine::Json currency = engine::Json::MakeObject();
    // Without a wallet the object stays empty instead of showing zeros.
    if (wallet) {
        currency[kGemField] = WalletAmount(*wallet, kGemField);
        currency[kGoldField] = WalletAmount(*wallet, kGoldField);
    }
    return currency;
}

}  // namespace cb::local
