// The wallet's record and its guarded saves: a save that would overwrite the stored wallet with an
// empty or not-yet-loaded one is refused.
#include <filesystem>

#include "core/data/balance_data_manager.h"
#include "core/features/vanguard_season_wallet.h"
#include "core/text/localization_manager.h"
#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "player/currency/currency_manager.h"
#include "player/currency/currency_save_data.h"
#include "player/profile/player_data_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

namespace {

using C = ECurrencyType;

constexpr int kLoadedPollMs = 100;
constexpr float kWaitingPopupDelaySeconds = 5.0f;
constexpr std::string_view kWaitingTextKey = "server_loading_default";

// The waiting popup's text, or `fallback` when the text tables have none.
std::string WaitingText(std::string_view fallback) {
    std::string text = LocalizationManager::GetLocalizedText(kWaitingTextKey);
    // A missing entry shows up either as an empty text or as the key handed back, so both lead to
    // the fallback.
    return text.empty() || text == kWaitingTextKey ? std::string(fallback) : text;
}

// Closes the waiting popup however the save ends.
struct WaitingPopupScope {
    WaitingPopupScope() {
        ServerLoadingPopupUI::ShowWithDelayedVisibility(WaitingText("Saving..."), kWaitingPopupDelaySeconds);
    }
    // The scope is a local of the save's coroutine, so this runs on co_return and also when a
    // cancellation is rethrown.
    ~WaitingPopupScope() { ServerLoadingPopupUI::Hide(); }
    // A copy's destructor would hide the popup while the first scope still needs it.
    WaitingPopupScope(const WaitingPopupScope&) = delete;
    WaitingPopupScope& operator=(const WaitingPopupScope&) = delete;
    // A retry shows the popup at once, with the loading text.
    static void ShowRetrying() {
        if (auto ui = UIManager::Find())
            if (ServerLoadingPopupUI* popup = ui->IsOpened<ServerLoadingPopupUI>()) {
                popup->SetMessage(WaitingText("loading..."));
                // Full alpha ends the delayed visibility early: from the first failure on, the
                // player sees why the game waits.
                popup->SetAlpha(1.0f);
            }
    }
};
constexpr int kRetryPauseMs = 1000;
constexpr const char* kPackedTableFolder = "tables/player";

const WalletField* FindWalletField(std::string_view name) {
    for (const WalletField& field : WalletFields())
        if (field.name == name) return &field;
    return nullptr;
}

// The packed copy of a table, beside the game's other assets.
std::optional<std::string> PackedTableText(std::string_view name) {
    auto root = engine::Assets::FindRoot();
    if (!root) return std::nullopt;
    return engine::ReadWholeFile(*root / kPackedTableFolder / (std::string(name) + ".json"));
}

}  // namespace

void CurrencyManager::LoadCurrencySettings() {
    // Each table wholly from the server's balance table of its name, else from the packed copy.
    TableTextSource balance;
    // Without the manager `balance` stays an empty function, and LoadCurrencyTables receives it
    // like that.
    if (auto tables = Managers::Find<BalanceDataManager>())
        balance = [tables](std::string_view name) { return tables->LoadBalanceData(name); };
    UseTables(LoadCurrencyTables(balance, PackedTableText));
}

// Fills the record by field name: each int32 field is looked up in WalletFields(), and the row's
// flag for this builder decides whether the amount is copied. The names in FIELDS and in the table
// must therefore match exactly, or the field silently keeps its default.
CurrencySaveDataType CurrencyManager::BuildRecord(WalletBuilder builder) const {
    CurrencySaveDataType record;
    engine::ForEachField(record, [&](std::string_view name, auto& field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, int32_t>) {
            const WalletField* wallet = FindWalletField(name);
            // An int32 field without a row keeps its default here. maxStamina and
            // dailyDoubleRewardCount are set after the walk, whatever the table says.
            if (!wallet) return;
            const bool written = builder == WalletBuilder::Full     ? wallet->fullSave
                                 : builder == WalletBuilder::Silent ? wallet->silentSave
                                                                    : wallet->gather;
            // A field this builder leaves out stays 0, but the list below still carries the
            // amount. With 7 owned of an ordinary currency whose silentSave is false, the silent
            // record holds 0 in the field and an entry of 7 in additionalCurrencies.
            if (written) field = GetCurrency(wallet->currency);
        }
    });
    record.maxStamina = BaseMaxStamina;
    record.lastStaminaUpdate = PackDate(LastStaminaUpdate);
    record.dailyDoubleRewardCount = _dailyDoubleRewardCount;
    record.lastDoubleRewardResetDate = PackDate(_lastDoubleRewardResetDate);
    // Every builder carries the list: the currencies without a field of their own live only there,
    // and a record without it would erase them when it replaces the stored wallet.
    record.additionalCurrencies = BuildAdditionalCurrenciesForSave();
    // The ids travel in the same record as the amounts they brought. PendingGrants drops a request
    // once its id is among the wallet's, so ids and amounts must be stored together.
    record.grantIds = _grantIds;
    return record;
}

CurrencySaveDataType CurrencyManager::BuildCurrencySaveData() const {
    return BuildRecord(WalletBuilder::Silent);
}

CurrencySaveDataType CurrencyManager::BuildFullCurrencySaveData() const {
    return BuildRecord(WalletBuilder::Full);
}

CurrencySaveDataType CurrencyManager::GetCurrencyDataForSave() const {
    return BuildRecord(WalletBuilder::Gather);
}

std::vector<CurrencyEntrySaveData> CurrencyManager::BuildAdditionalCurrenciesForSave() const {
    std::vector<CurrencyEntrySaveData> list;
    for (const auto& [type, amount] : _currencies) {
        if (amount < 1 || type == C::None || type == C::EXP || IsArkCurrency(type)) continue;
        list.push_back({static_cast<int32_t>(type), amount});
    }
    // The season wallet holds these amounts itself, so they are asked from it; without one, the
    // list simply lacks them.
    if (auto* vanguard = Managers::FindAs<VanguardSeasonWallet>())
        for (C type : {C::VanguardStandardDS, C::VanguardSpecialDS, C::VanguardStandardKey,
                       C::VanguardSpecialKey, C::VanguardDuelToken})
            if (int32_t amount = vanguard->GetSeasonCurrency(type); amount > 0)
                list.push_back({static_cast<int32_t>(type), amount});
    return list;
}

// True means the save must not happen. The caller's name is taken by value because the coroutine
// still logs it after it has been suspended.
engine::Task<bool> CurrencyManager::ShouldBlockCurrencySaveAsync(std::string callerName, int32_t gold,
                                                                 int32_t gem, int32_t stamina) {
    auto server = Managers::Find<ServerManager>();
    // A new account may store an empty wallet, and it needs no server copy first.
    if (server && server->IsNewAccount()) co_return false;
    if (!IsServerDataApplied) {
        auto profile = Managers::Find<PlayerDataManager>();
        if (!profile) co_return true;
        bool loaded = co_await profile->LoadAndApplyServerCurrencyDataAsync();
        // Both checks are needed: the load returns true for any usable reply, even one that
        // ApplyServerCurrencyData refused as empty, and only the flag tells that the wallet took
        // it.
        if (!loaded || !IsServerDataApplied) {
            engine::Log::Warn("[{}] wallet not applied yet; save refused", callerName);
            co_return true;
        }
        // The arguments were read before the load; the zero check must judge the wallet as it is
        // now.
        gold = GetCurrency(C::Gold);
        gem = GetCurrency(C::Gem);
        stamina = GetCurrency(C::Stamina);
    }
    // Three zeros pass only for a player known to have played no game. 0/0/0 with a play count of
    // 0 is saved, with a count of 12 or without a profile it is blocked, and 0/5/0 does not enter
    // this branch.
    if (gold == 0 && gem == 0 && stamina == 0) {
        auto profile = Managers::Find<PlayerDataManager>();
        co_return !(profile && profile->TotalGamePlayCount == 0);
    }
    co_return false;
}

// Repeats until the wallet is stored, saving is blocked or the task is cancelled, so a caller that
// awaits it may wait for a long time.
engine::Task<> CurrencyManager::SaveCurrencyDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (saves && saves->IsSavingBlocked) co_return;
    if (co_await ShouldBlockCurrencySaveAsync("SaveCurrencyDataAsync", GetCurrency(C::Gold),
                                              GetCurrency(C::Gem), GetCurrency(C::Stamina)))
        co_return;
    // Seen only when the save outlasts the delay; the retries below keep the wallet until it is
    // stored.
    WaitingPopupScope popup;
    bool retrying = false;
    while (true) {
        // Looked up again on each pass, since the waits below can outlast the manager. A missing
        // one counts as a failed attempt.
        saves = Managers::Find<SaveDataManager>();
        try {
            if (!saves) throw std::runtime_error("SaveDataManager not found");
            while (!saves->IsDataLoaded) co_await engine::RealDelayMs(kLoadedPollMs);
            // Built inside the loop and after the wait for loading, so a retry sends the amounts
            // of that moment and not those of the first attempt.
            auto record = std::make_shared<CurrencySaveDataType>(BuildRecord(WalletBuilder::Full));
            if (co_await saves->SaveDataAsync(ESaveDataType::Currency, engine::ShareRecord(record))) {
                co_await saves->SaveImmediateAsync();
                co_return;
            }
            // Saving may have been blocked while the call ran; that false is final and must not
            // start the retries.
            if (saves->IsSavingBlocked) co_return;
            throw std::runtime_error("SaveDataManager returned false - save operation failed");
        } catch (const engine::TaskCanceled&) {
            // Caught ahead of std::exception so that a cancellation ends the loop instead of
            // counting as one more failure.
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("[SaveCurrencyDataAsync] {}", error.what());
        }
        // The pauses stand after the handlers because C++ allows no co_await inside a catch block.
        // The first failure runs the network prompt, or waits 3 seconds without a server manager;
        // later ones wait 1 second.
        if (!retrying) {
            retrying = true;
            WaitingPopupScope::ShowRetrying();
            if (Managers::Find<ServerManager>())
                co_await NetworkPrompts::InfinityWaitNetworkConnectFlow();
            else
                co_await engine::RealDelayMs(3000);
        } else {
            co_await engine::RealDelayMs(kRetryPauseMs);
        }
    }
}

// Makes one attempt with the silent builder, without popup, retry or a SaveImmediateAsync call of
// its own. Failures other than a cancellation are dropped, so the caller learns nothing of them.
engine::Task<> CurrencyManager::SaveCurrencyDataSilentAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || saves->IsSavingBlocked) co_return;
    if (co_await ShouldBlockCurrencySaveAsync("SaveCurrencyDataSilentAsync", GetCurrency(C::Gold),
                                              GetCurrency(C::Gem), GetCurrency(C::Stamina)))
        co_return;
    try {
        while (!saves->IsDataLoaded) co_await engine::RealDelayMs(kLoadedPollMs);
        auto record = std::make_shared<CurrencySaveDataType>(BuildCurrencySaveData());
        co_await saves->SaveDataAsync(ESaveDataType::Currency, engine::ShareRecord(record));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
}

}  // namespace cb
