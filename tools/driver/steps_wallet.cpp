// Steps that read and set the player's wallet as the game holds it.
#include <fmt/format.h>

#include <map>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"
#include "modes/ark/ark_manager.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"

namespace driver {

namespace {

cb::CurrencyManager& LoadedWallet() {
    auto wallet = cb::Managers::Find<cb::CurrencyManager>();
    if (!wallet) throw StepFailed("the wallet is not loaded");
    return *wallet;
}

// What `wallet remember` saw, to compare with after a relaunch.
std::map<cb::ECurrencyType, int32_t>& Remembered() {
    static std::map<cb::ECurrencyType, int32_t> remembered;
    return remembered;
}

// The Ark's four currencies are the Ark mode's: the wallet only passes their changes on.
int32_t Held(const cb::CurrencyManager& wallet, cb::ECurrencyType type) {
    if (!cb::IsArkCurrency(type)) return wallet.GetCurrency(type);
    auto ark = cb::Managers::Find<cb::ArkManager>();
    return ark ? ark->GetCurrency(type) : 0;
}

std::map<cb::ECurrencyType, int32_t> Holdings(const cb::CurrencyManager& wallet) {
    std::map<cb::ECurrencyType, int32_t> held;
    for (cb::ECurrencyType type : engine::EnumValues<cb::ECurrencyType>())
        if (int32_t amount = Held(wallet, type); amount != 0) held[type] = amount;
    return held;
}

void Remember(Driver&) { Remembered() = Holdings(LoadedWallet()); }

void Same(Driver&) {
    std::map<cb::ECurrencyType, int32_t> now = Holdings(LoadedWallet());
    for (cb::ECurrencyType type : engine::EnumValues<cb::ECurrencyType>()) {
        int32_t before = Remembered().contains(type) ? Remembered()[type] : 0;
        int32_t after = now.contains(type) ? now[type] : 0;
        if (before != after)
            throw StepFailed(
                fmt::format("the wallet held {} {}, now {}", before, engine::EnumName(type), after));
    }
}

// wallet CURRENCY[+CURRENCY...] AMOUNT: the wallet holds exactly that much of the currencies
// together (member names); wallet remember | wallet same: the whole wallet is as remembered.
void Wallet(Driver& driver, const StepArgs& args) {
    if (args.size() == 1 && args[0] == "remember") return Remember(driver);
    if (args.size() == 1 && args[0] == "same") return Same(driver);
    if (args.size() != 2)
        throw StepFailed("usage: wallet CURRENCY[+CURRENCY...] AMOUNT | wallet remember|same");
    const cb::CurrencyManager& wallet = LoadedWallet();
    int64_t held = 0;
    for (size_t start = 0; start <= args[0].size();) {
        size_t plus = args[0].find('+', start);
        std::string name =
            args[0].substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        auto type = engine::ParseEnum<cb::ECurrencyType>(name);
        if (!type) throw StepFailed(fmt::format("{} is no currency", name));
        held += Held(wallet, *type);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    const double wanted = ParseNumber(args[1]);
    if (held != wanted)
        throw StepFailed(fmt::format("the wallet holds {} {}, not {}", held, args[0], args[1]));
}

static_assert(static_cast<int64_t>(cb::ECurrencyType::ClanCurrency) == cb::local::kGuildCoins);

// The guild coins are the server's: a save of the game's wallet cannot change them. The stored
// wallet of the local server is set to what the game's wallet now holds, as though the server had
// paid them.
void KeepOnServer(Driver& driver, cb::ECurrencyType type) {
    if (type != cb::ECurrencyType::ClanCurrency) return;
    cb::local::LocalServer* server = driver.Host().LocalServer();
    const std::string gamerId = cb::ServerManager::CurrentGamerIdOrEmpty();
    if (!server || gamerId.empty()) return;
    const int32_t amount = LoadedWallet().GetCurrency(type);
    cb::local::LocalDatabase& db = server->Database();
    db.Transaction([&] {
        cb::local::SetStoredCurrency(db, gamerId, cb::local::kGuildCoins, amount,
                                     engine::DateTime::SystemUtcNow());
    });
}

// set-wallet CURRENCY AMOUNT: the wallet holds exactly that much, set as a load sets it, so no
// listener hears it; a screen already open shows the new amount only when it next refreshes.
void SetWallet(Driver& driver, const StepArgs& args) {
    auto type = engine::ParseEnum<cb::ECurrencyType>(args[0]);
    if (!type) throw StepFailed(fmt::format("{} is no currency", args[0]));
    LoadedWallet().SetCurrency(*type, static_cast<int32_t>(ParseNumber(args[1])));
    KeepOnServer(driver, *type);
}

// give CURRENCY N (or gain): N arrive through the wallet's gain, as a reward does, so every
// listener hears it.
void Gain(Driver& driver, const StepArgs& args) {
    auto type = engine::ParseEnum<cb::ECurrencyType>(args[0]);
    if (!type) throw StepFailed(fmt::format("{} is no currency", args[0]));
    if (!LoadedWallet().ModifyCurrency(*type, static_cast<int32_t>(ParseNumber(args[1]))))
        throw StepFailed(fmt::format("the wallet refused {} {}", args[1], args[0]));
    KeepOnServer(driver, *type);
}

// double-rewards-used N: N doubled results are counted for today, as that many advert doubles
// of a result count them.
void DoubleRewardsUsed(Driver&, const StepArgs& args) {
    for (int32_t i = static_cast<int32_t>(ParseNumber(args[0])); i > 0; --i)
        if (!LoadedWallet().IncrementDailyDoubleRewardCount())
            throw StepFailed(
                fmt::format("only {} doubles count today", LoadedWallet().GetDailyDoubleRewardCount()));
}

const StepRegistration kWallet("wallet", "wallet CURRENCY[+CURRENCY...] AMOUNT | wallet remember|same", 1, 2,
                               &Wallet);
const StepRegistration kSetWallet("set-wallet", "set-wallet CURRENCY AMOUNT", 2, 2, &SetWallet);
const StepRegistration kGive("give", "give CURRENCY N", 2, 2, &Gain);
const StepRegistration kGain("gain", "gain CURRENCY N (as give)", 2, 2, &Gain);
const StepRegistration kDoubleRewardsUsed("double-rewards-used", "double-rewards-used N", 1, 1,
                                          &DoubleRewardsUsed);

}  // namespace

}  // namespace driver
