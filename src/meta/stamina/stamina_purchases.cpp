// Stamina purchases: advert offers a fixed number of times per server day, and gem offers that
// draw on one stacking allowance, which grows by a daily amount up to a ceiling so that purchases
// not made one day carry over. Saved as kind StaminaPurchase.
#include <algorithm>

#include "core/assets/game_assets.h"
#include "core/data/balance_data_manager.h"
#include "core/text/json_helpers.h"
#include "core/time/server_time_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "meta/stamina/stamina_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

constexpr std::string_view kPurchaseTable = "StaminaPurchaseData";
constexpr std::string_view kPackedPurchaseTable = "tables/stamina/StaminaPurchaseData";
constexpr std::string_view kGemType = "GEM";
constexpr std::string_view kAdType = "AD";
constexpr int kApplyPlace = 9;
constexpr int kGatherPlace = 13;

const SaveKindRecord<StaminaPurchaseSaveDataType> kPurchaseKind(ESaveDataType::StaminaPurchase);

// The applied saved data hands the manager its record, or resets it for an account without one.
engine::Task<> ApplyPurchases(std::shared_ptr<StaminaPurchaseSaveDataType> record) {
    auto stamina = Managers::Find<StaminaManager>();
    if (!stamina) co_return;
    if (record)
        stamina->LoadFromSaveData(record.get());
    else
        stamina->ResetToDefaultValues();
}
const SaveApplyRegistration<StaminaPurchaseSaveDataType> kApplyPurchases(ESaveDataType::StaminaPurchase,
                                                                         kApplyPlace, &ApplyPurchases);
const SaveGatherRegistration kGatherPurchases(ESaveDataType::StaminaPurchase, kGatherPlace,
                                              &GatherRecordOf<StaminaManager, &StaminaManager::GetSaveData>);

}  // namespace

// ---------------------------------------------------------------- rows

// The server's table first; a server table that holds no rows leaves the list empty rather than
// falling back to the packed rows.
void StaminaManager::LoadStaminaPurchaseData() {
    // Cleared outside the try, so a failed load leaves no rows rather than old ones; a purchase id
    // then reads as unknown and TryPurchaseStamina answers InvalidPurchaseType.
    _staminaPurchaseData.clear();
    try {
        auto balance = Managers::Find<BalanceDataManager>();
        if (!balance) return;
        std::optional<std::string> text = balance->LoadBalanceData(kPurchaseTable);
        // The packed rows stand in when the server text is absent or empty, but not when the
        // balance manager itself is missing, which has already returned.
        if (!text || text->empty()) {
            engine::Assets* assets = GameAssets();
            auto packed = assets ? assets->TryLoad<engine::TextAsset>(kPackedPurchaseTable) : nullptr;
            if (packed)
                _staminaPurchaseData = JsonHelper::FromJson<StaminaPurchaseDataJsonData>(packed->text);
            return;
        }
        _staminaPurchaseData = StaminaPurchaseDataSOParser::FromJsonList(
            JsonHelper::FromJson<StaminaPurchaseDataJsonData>(*text));
    } catch (const std::exception& error) {
        engine::Log::Warn("the stamina purchase table did not load: {}", error.what());
    }
}

// The pointer leads into _staminaPurchaseData and dies when the rows are replaced, so it must not
// be kept. The first of duplicate ids wins.
const StaminaPurchaseDataSO* StaminaManager::GetStaminaPurchaseData(const std::string& purchaseID) const {
    for (const StaminaPurchaseDataSO& row : _staminaPurchaseData)
        if (row.purchaseID == purchaseID) return &row;
    return nullptr;
}

// ---------------------------------------------------------------- counts and the allowance

int32_t StaminaManager::GetTodayStaminaPurchaseCount(const std::string& purchaseID) const {
    // RecordStaminaPurchase enters no gem purchases in the history, so it never raises this count
    // for a gem offer. Today() throws std::logic_error without a synced clock.
    const auto* today = _staminaPurchaseHistory.Find(Today());
    return today ? today->GetOr(purchaseID, 0) : 0;
}

// Gem offers share one stack, so they all report the same number whatever their own rows say; the
// stack is first brought up to today, which is why the method is not const. An advert offer with a
// daily limit of 3 and one purchase today has 2 left.
int32_t StaminaManager::GetAvailableStaminaPurchaseCount(const std::string& purchaseID) {
    const StaminaPurchaseDataSO* row = GetStaminaPurchaseData(purchaseID);
    if (!row) return 0;
    if (row->purchaseType == kGemType) {
        CheckAndUpdateGemPurchaseStack();
        return std::max(_stackedGemPurchaseCount, 0);
    }
    return std::max(row->dailyBaseLimit - GetTodayStaminaPurchaseCount(purchaseID), 0);
}

// Grows the stack by one daily limit for each day since the stack date. With 2 left, a limit of 5,
// a ceiling of 10 and 3 days gone, 2 + 15 = 17 is held to 10. Moving the date to today makes a
// second call on the same day add nothing.
void StaminaManager::CheckAndUpdateGemPurchaseStack() {
    const StaminaPurchaseDataSO* row = GetStaminaPurchaseData(std::string(kGemAllowancePurchaseId));
    if (!row) return;
    const std::string today = Today();
    const engine::DateTime stackDate = ReadDateText(_lastStackResetDate);
    // Without a readable date there is no day count to grow by, so the stack stays as it is and
    // counting starts today.
    if (stackDate == engine::DateTime::MinValue()) {
        _lastStackResetDate = today;
        return;
    }
    const int64_t days = (ReadDateText(today) - stackDate).Days();
    // Also covers a stack date later than today, which gives a negative count.
    if (days < 1) return;
    const int64_t grown = int64_t{_stackedGemPurchaseCount} + days * row->dailyBaseLimit;
    _stackedGemPurchaseCount = static_cast<int32_t>(std::min<int64_t>(grown, row->maxStackLimit));
    _lastStackResetDate = today;
}

// ---------------------------------------------------------------- buying

EStaminaPurchaseResult StaminaManager::TryPurchaseStamina(const std::string& purchaseID) {
    using R = EStaminaPurchaseResult;
    // The checks come first, then payment, then the grant, and the purchase is counted last, so a
    // refused one uses up no allowance.
    const StaminaPurchaseDataSO* row = GetStaminaPurchaseData(purchaseID);
    if (!row) return R::InvalidPurchaseType;
    // For gem offers this result means that the shared stack is empty. Types other than GEM and AD
    // are counted like adverts here and refused further down.
    if (GetAvailableStaminaPurchaseCount(purchaseID) < 1) return R::DailyLimitReached;
    auto wallet = Managers::Find<CurrencyManager>();
    if (row->purchaseType == kGemType) {
        if (!wallet || wallet->GetCurrency(ECurrencyType::Gem) < row->gemCost) return R::InsufficientGems;
        // Taking the gems can still fail after the balance test; leaving here grants no stamina.
        if (!wallet->ModifyCurrency(ECurrencyType::Gem, -row->gemCost, false, true))
            return R::InsufficientGems;
        // Bought stamina may go above the cap, up to the wallet's overflow limit.
        wallet->ModifyCurrency(ECurrencyType::Stamina, row->staminaAmount, false, true);
    } else if (row->purchaseType == kAdType) {
        if (!wallet) return R::InvalidPurchaseType;
        wallet->ModifyCurrency(ECurrencyType::Stamina, row->staminaAmount, false, true);
    } else {
        return R::InvalidPurchaseType;
    }
    RecordStaminaPurchase(purchaseID);
    SavePurchaseDataAsync().Forget();
    return R::Success;
}

void StaminaManager::RecordStaminaPurchase(const std::string& purchaseID) {
    const StaminaPurchaseDataSO* row = GetStaminaPurchaseData(purchaseID);
    // A gem purchase leaves no trace in the history; it takes one from the shared stack and so
    // lowers the count for every gem offer.
    if (row && row->purchaseType == kGemType) {
        _stackedGemPurchaseCount = std::max(0, _stackedGemPurchaseCount - 1);
        return;
    }
    int32_t& count = _staminaPurchaseHistory[Today()][purchaseID];
    count += 1;
}

// ---------------------------------------------------------------- resets and the record

void StaminaManager::ResetStaminaPurchaseData() {
    _staminaPurchaseHistory.Clear();
    const StaminaPurchaseDataSO* row = GetStaminaPurchaseData(std::string(kGemAllowancePurchaseId));
    // A reset gives one day's limit, not the ceiling, or 5 if the allowance row is absent.
    _stackedGemPurchaseCount = row ? row->dailyBaseLimit : kDefaultGemAllowance;
    try {
        _lastStackResetDate = Today();
    } catch (const std::logic_error&) {
        // An empty date reads as "none", so the next stack check that has a clock sets today and
        // adds nothing.
        _lastStackResetDate.clear();
    }
}

// Replaces the whole history; a date or id that occurs twice keeps its last entry. The closing
// stack check credits the days since the record's date, so the saved count and date must both be
// set before it.
void StaminaManager::LoadFromSaveData(const StaminaPurchaseSaveDataType* record) {
    if (!record) {
        ResetStaminaPurchaseData();
        return;
    }
    _staminaPurchaseHistory.Clear();
    for (const StaminaDailyPurchaseRecord& day : record->dailyRecords) {
        engine::OrderedMap<std::string, int32_t> purchases;
        for (const StaminaPurchaseItem& item : day.purchases)
            purchases.InsertOrAssign(item.purchaseID, item.count);
        _staminaPurchaseHistory.InsertOrAssign(day.date, std::move(purchases));
    }
    _stackedGemPurchaseCount = record->stackedGemPurchaseCount;
    _lastStackResetDate = !record->lastStackResetDate.empty() ? record->lastStackResetDate : Today();
    CheckAndUpdateGemPurchaseStack();
}

engine::Task<> StaminaManager::LoadAndApplyPurchaseRecordAsync() {
    try {
        auto saves = Managers::Find<SaveDataManager>();
        if (!saves) co_return;
        auto record =
            co_await saves->LoadDataAsync<StaminaPurchaseSaveDataType>(ESaveDataType::StaminaPurchase);
        // No record leaves the present values alone, unlike ApplyPurchases, which resets them.
        if (record) LoadFromSaveData(record.get());
    } catch (const std::exception& error) {
        engine::Log::Warn("the stamina purchase record did not apply: {}", error.what());
    }
}

// The history is pruned at every start, not only on a day the allowance row did not move the
// stack date: otherwise the saved days would pile up for ever.
void StaminaManager::CheckAndProcessOfflineDailyReset() {
    try {
        if (!_serverTimeManager || !_serverTimeManager->IsServerTimeSynced()) return;
        // Taken before a missing date is filled in. Such a date reads as MinValue, so it counts as
        // stale and gets saved, while the stack check then finds zero days and adds nothing.
        const bool stale = ReadDateText(_lastStackResetDate) < ReadDateText(Today());
        if (ReadDateText(_lastStackResetDate) == engine::DateTime::MinValue()) _lastStackResetDate = Today();
        if (stale) CheckAndUpdateGemPurchaseStack();
        // The size before and after shows whether pruning removed a day; without that or a stale
        // date nothing is written.
        const size_t before = _staminaPurchaseHistory.size();
        CleanupOldPurchaseHistory();
        if (stale || _staminaPurchaseHistory.size() != before) SavePurchaseDataAsync().Forget();
    } catch (const std::exception& error) {
        engine::Log::Warn("the stamina purchase reset failed: {}", error.what());
    }
}

// Keeps today and the six days before it: on the 10th, the 4th is 6 days old and stays, the 3rd is
// 7 and goes. Unreadable dates go too. The dates are collected first because erasing inside the
// loop would disturb the iteration.
void StaminaManager::CleanupOldPurchaseHistory() {
    try {
        const engine::DateTime today = ReadDateText(Today());
        std::vector<std::string> old;
        for (const auto& [date, purchases] : _staminaPurchaseHistory) {
            const engine::DateTime day = ReadDateText(date);
            if (day == engine::DateTime::MinValue() || (today - day).Days() >= kHistoryKeptDays)
                old.push_back(date);
        }
        for (const std::string& date : old) _staminaPurchaseHistory.Erase(date);
    } catch (const std::exception& error) {
        engine::Log::Warn("the stamina purchase history was not pruned: {}", error.what());
    }
}

// Flattens the nested maps into the day and item lists that LoadFromSaveData reads back, so a
// change to the record's shape needs both methods.
StaminaPurchaseSaveDataType StaminaManager::GetSaveData() const {
    StaminaPurchaseSaveDataType record;
    record.stackedGemPurchaseCount = _stackedGemPurchaseCount;
    record.lastStackResetDate = _lastStackResetDate;
    for (const auto& [date, purchases] : _staminaPurchaseHistory) {
        StaminaDailyPurchaseRecord day;
        day.date = date;
        for (const auto& [id, count] : purchases) day.purchases.push_back({id, count});
        record.dailyRecords.push_back(std::move(day));
    }
    return record;
}

// The record is a separate copy, so purchases made while the save runs do not alter it. Callers
// drop the task, so errors end in the log here.
engine::Task<> StaminaManager::SavePurchaseDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        co_await saves->SaveDataAsync(
            ESaveDataType::StaminaPurchase,
            engine::ShareRecord(std::make_shared<StaminaPurchaseSaveDataType>(GetSaveData())));
    } catch (const std::exception& error) {
        engine::Log::Warn("the stamina purchases were not saved: {}", error.what());
    }
}

}  // namespace cb
