// Steps that read and set the player's wallet as the game holds it.
#include <fmt/format.h>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_manager.h"

namespace driver {

namespace {

// wallet CURRENCY AMOUNT: the wallet holds exactly that much of the currency (its member name).
void Wallet(Driver&, const StepArgs& args) {
    auto type = engine::ParseEnum<cb::ECurrencyType>(args[0]);
    if (!type) throw StepFailed(fmt::format("{} is no currency", args[0]));
    auto wallet = cb::Managers::Find<cb::CurrencyManager>();
    if (!wallet) throw StepFailed("the wallet is not loaded");
    const double wanted = ParseNumber(args[1]);
    const int32_t held = wallet->GetCurrency(*type);
    if (held != wanted)
        throw StepFailed(fmt::format("the wallet holds {} {}, not {}", held, args[0], args[1]));
}

// set-wallet CURRENCY AMOUNT: the wallet is given exactly that much, as a grant or a spend would.
void SetWallet(Driver&, const StepArgs& args) {
    auto type = engine::ParseEnum<cb::ECurrencyType>(args[0]);
    if (!type) throw StepFailed(fmt::format("{} is no currency", args[0]));
    auto wallet = cb::Managers::Find<cb::CurrencyManager>();
    if (!wallet) throw StepFailed("the wallet is not loaded");
    wallet->SetCurrency(*type, static_cast<int32_t>(ParseNumber(args[1])));
}

const StepRegistration kWallet("wallet", "wallet CURRENCY AMOUNT", 2, 2, &Wallet);
const StepRegistration kSetWallet("set-wallet", "set-wallet CURRENCY AMOUNT", 2, 2, &SetWallet);

}  // namespace

}  // namespace driver
