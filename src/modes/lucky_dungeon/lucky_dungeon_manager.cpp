// The lucky dungeon's rules: its record, the daily entrance grant, the gem purchases and the
// opening of special boxes.
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"

#include <algorithm>

#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "modes/dungeons/dungeon_badges.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

// Keeps the player's lucky dungeon record and applies the rules that change it: one ticket grant a
// day, a few gem purchases a day, and the reward drawn from a special box. The static objects here
// register the manager and its save kind. InitializeAsync loads the record first, then the tables,
// then builds the modules that work on both. The daily rules compare a stored date with the
// synchronised server day, and grant or sell nothing while that day is unknown. Grants and
// purchases change the wallet first, then the record, then call SaveRecord; opening a box leaves
// saving to its caller.
const ManagerRegistration<LuckyDungeonManager> kRow("LuckyDungeonManager");
const SaveKindRecord<LuckyDungeonSaveDataType> kLuckyKind(ESaveDataType::LuckyDungeon);
constexpr int kGatherPlace = 63;
const SaveGatherRegistration kGatherLucky(ESaveDataType::LuckyDungeon, kGatherPlace,
                                          &GatherRecordOf<LuckyDungeonManager>);
constexpr int32_t kStagesPerTicket = 3;

// A stored day: 0 is never and reads as the earliest date; the kind bits do not count.
engine::DateTime StoredDay(int64_t binary) {
    // Rebuilding from the ticks alone drops the kind, and Date cuts the time of day, so two stored
    // moments of one day compare as equal.
    return engine::DateTime(engine::DateTime::FromBinary(binary).Ticks()).Date();
}

}  // namespace

// ---------------------------------------------------------------- life

engine::Task<> LuckyDungeonManager::InitializeAsync() {
    // A second call must not replace the record and modules already in use.
    if (IsInitialized()) co_return;
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _saveDataManager = Managers::Find<SaveDataManager>();
    if (_saveDataManager) {
        std::shared_ptr<LuckyDungeonSaveDataType> record;
        try {
            record = co_await _saveDataManager->LoadDataAsync<LuckyDungeonSaveDataType>(
                ESaveDataType::LuckyDungeon);
        } catch (const std::exception& error) {
            engine::Log::Warn("the lucky dungeon record did not load: {}", error.what());
        }
        // A missing record or a failed load starts from the default record, so the mode still
        // comes up.
        _saveData = record ? *record : LuckyDungeonSaveDataType{};
    }
    _data = std::make_unique<LuckyDungeonDataModule>();
    _data->LoadDataTables();
    // Built after the record and tables, so that Data() and SaveData() already answer when
    // Initialize runs.
    _achievement = std::make_unique<LuckyDungeonAchievementModule>(*this);
    _achievement->Initialize();
    _sweep = engine::Ref<LuckyDungeonSweepModule>(
        new LuckyDungeonSweepModule(engine::Ref<LuckyDungeonManager>(this)));
    // The base step comes last, once the members are in place.
    co_await BaseManager::InitializeAsync();
}

// Takes the modules down in the reverse order of their making, as the sweep and achievement
// modules work through this manager and its tables. The record itself stays in memory.
void LuckyDungeonManager::Cleanup() {
    // The sweep module runs tasks: an engine object, destroyed by the engine.
    if (_sweep) _sweep->Destroy();
    _sweep = {};
    if (_achievement) _achievement->Cleanup();
    // The module's destructor calls its Cleanup again, so that method has to bear being run twice.
    _achievement.reset();
    if (_data) _data->Cleanup();
    _data.reset();
    BaseManager::Cleanup();
}

void LuckyDungeonManager::SaveRecord() {
    // Looked up again when it was not there at initialisation; without a save manager the change
    // stays in memory only.
    if (!_saveDataManager) _saveDataManager = Managers::Find<SaveDataManager>();
    if (!_saveDataManager) return;
    try {
        // The save is given its own copy and is not waited for, so later changes to _saveData do
        // not reach a write in progress.
        _saveDataManager
            ->SaveDataAsync(ESaveDataType::LuckyDungeon,
                            engine::ShareRecord(std::make_shared<LuckyDungeonSaveDataType>(_saveData)))
            .Forget();
    } catch (const std::exception& error) {
        engine::Log::Warn("the lucky dungeon record was not saved: {}", error.what());
    }
}

engine::Task<LuckyDungeonSaveDataType> LuckyDungeonManager::GetSaveDataAsync() {
    // The copy is taken after the wait, so changes made during that frame are included.
    co_await engine::NextFrame();
    co_return _saveData;
}

engine::DateTime LuckyDungeonManager::LastDailyGrantDate() const {
    return StoredDay(_saveData.lastDailyGrantDate);
}
engine::DateTime LuckyDungeonManager::LastPurchaseDate() const {
    return StoredDay(_saveData.lastPurchaseDate);
}

std::optional<engine::DateTime> LuckyDungeonManager::Today() const {
    // No day is given until the server time is synchronised, so the daily rules do not run on a
    // guess.
    if (!_serverTimeManager || !_serverTimeManager->IsServerTimeSynced()) return std::nullopt;
    return _serverTimeManager->NowUnscaled().Date();
}

bool LuckyDungeonManager::IsNewDay(int64_t storedDay) const {
    const std::optional<engine::DateTime> today = Today();
    // False while today is unknown. A stored day equal to or later than today is not new either,
    // so a clock that moves back does not reopen the day. Both sides are compared as plain ticks
    // without a kind.
    return today && (storedDay == 0 || StoredDay(storedDay) < engine::DateTime(today->Ticks()));
}

// ---------------------------------------------------------------- stages

int32_t LuckyDungeonManager::GetRequiredEntranceCount(int32_t stageId) {
    // Takes the stage number from a lucky id, or uses a smaller id as the number itself: 5010 and
    // 10 both give 10. Negative ids count as 0.
    const int32_t number =
        std::max(0, stageId > LUCKY_STAGE_ID_BASE - 1 ? stageId - LUCKY_STAGE_ID_BASE : stageId);
    // Whole division, raised to at least one ticket: stage 5001 gives 1 / 3 = 0 and so costs 1,
    // 5005 still costs 1, 5006 costs 2 and 5010 costs 3.
    return std::max(1, number / kStagesPerTicket);
}

bool LuckyDungeonManager::IsLuckyStage6Reached() const {
    auto player = Managers::Find<PlayerDataManager>();
    // Judged by the highest elite stage cleared, not by progress in the lucky stages; false while
    // there is no player data.
    return player && player->GetHighestClearedEliteStageID() >= kStage6EliteStageId;
}

// ---------------------------------------------------------------- the daily grant

bool LuckyDungeonManager::IsDailyGrantAvailable() const {
    try {
        return IsNewDay(_saveData.lastDailyGrantDate);
    } catch (const std::exception&) {
        return false;
    }
}

// The day's tickets are added to what is held: tickets left from earlier days stay.
int32_t LuckyDungeonManager::CheckAndGrantPendingEntrances() {
    try {
        // One call makes one grant, however many days have passed since the last one.
        if (!IsDailyGrantAvailable() || !_currencyManager) return 0;
        const int32_t amount = _saveData.dailyGrantAmount;
        _currencyManager->ModifyCurrency(ECurrencyType::LuckyDungeonEntrance, amount, false, true);
        _saveData.totalGrantedEntrances += amount;
        // Today() has a value here, since IsDailyGrantAvailable is true only with a known day.
        // Storing the day is what makes the next call on the same day return 0.
        _saveData.lastDailyGrantDate = Today()->ToBinary();
        SaveRecord();
        if (auto badges = FeatureBadges::Find<DungeonBadges>()) badges->CheckLuckyDungeonAvailability();
        return amount;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lucky dungeon's daily tickets were not granted: {}", error.what());
        return 0;
    }
}

// ---------------------------------------------------------------- gem purchases

int32_t LuckyDungeonManager::GetCurrentEntrancePrice() const {
    try {
        // Without a known day the discount cannot be judged, so the full price is shown.
        if (!Today()) return BASE_ENTRANCE_PRICE;
        // The count stored from an earlier day is still in the record until the next purchase
        // resets it, so the date is checked before the count. Three purchases in one day cost 100
        // + 200 + 200 = 500 gems.
        if (IsNewDay(_saveData.lastPurchaseDate)) return FIRST_PURCHASE_DISCOUNT_PRICE;
        return _saveData.dailyPurchaseCount < 1 ? FIRST_PURCHASE_DISCOUNT_PRICE : BASE_ENTRANCE_PRICE;
    } catch (const std::exception&) {
        return BASE_ENTRANCE_PRICE;
    }
}

bool LuckyDungeonManager::CanPurchaseEntrance() const {
    try {
        if (!Today()) return false;
        // On a new day the old count does not matter, even if it stands at 3.
        return IsNewDay(_saveData.lastPurchaseDate) ||
               _saveData.dailyPurchaseCount < MAX_DAILY_PURCHASE_COUNT;
    } catch (const std::exception&) {
        return false;
    }
}

int32_t LuckyDungeonManager::GetRemainingDailyPurchaseCount() const {
    try {
        if (!Today() || IsNewDay(_saveData.lastPurchaseDate)) return MAX_DAILY_PURCHASE_COUNT;
        // Held at 0 in case the stored count is above the daily limit.
        return std::max(0, MAX_DAILY_PURCHASE_COUNT - _saveData.dailyPurchaseCount);
    } catch (const std::exception&) {
        return 0;
    }
}

bool LuckyDungeonManager::CanAffordEntrancePrice(int32_t* price) const {
    const int32_t current = GetCurrentEntrancePrice();
    // The price is written even when the player cannot pay it.
    if (price) *price = current;
    return _currencyManager && _currencyManager->GetCurrency(ECurrencyType::Gem) >= current;
}

bool LuckyDungeonManager::PurchaseEntranceWithGem() {
    try {
        const std::optional<engine::DateTime> today = Today();
        if (!today || !_currencyManager || !CanPurchaseEntrance()) return false;
        // Read before the count goes up, because the count decides the price; the same amount is
        // then spent and, if need be, given back.
        const int32_t price = GetCurrentEntrancePrice();
        if (!CanAffordEntrancePrice() || !_currencyManager->SpendCurrency(ECurrencyType::Gem, price))
            return false;
        if (!_currencyManager->ModifyCurrency(ECurrencyType::LuckyDungeonEntrance, 1, false, true)) {
            // The gems are already spent, so a ticket that could not be added is paid back, and
            // the purchase does not count towards the day.
            _currencyManager->ModifyCurrency(ECurrencyType::Gem, price, false, true);
            return false;
        }
        // Must come before lastPurchaseDate is set, as the new date would make IsNewDay false and
        // keep the old count. After 3 purchases yesterday, the count goes to 0 and then to 1.
        if (IsNewDay(_saveData.lastPurchaseDate)) _saveData.dailyPurchaseCount = 0;
        _saveData.dailyPurchaseCount += 1;
        _saveData.totalPurchaseCount += 1;
        _saveData.lastPurchaseDate = today->ToBinary();
        SaveRecord();
        return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lucky dungeon ticket purchase failed: {}", error.what());
        return false;
    }
}

// ---------------------------------------------------------------- special boxes

void LuckyDungeonManager::OpenSpecialBoxInto(ECurrencyType boxType,
                                             std::vector<std::shared_ptr<Equipment>>* equipment,
                                             std::vector<std::shared_ptr<Chip>>* chips,
                                             SpecialBoxRewardPayload* payload) {
    if (!payload) return;
    // Set before anything can fail, so the payload names the box even when nothing is granted.
    payload->boxType = boxType;
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    if (!_currencyManager || !_data) return;
    ECurrencyType drawn = ECurrencyType::None;
    int32_t amount = 0;
    if (!_data->TryDrawFromBox(boxType, drawn, amount) || amount < 1) return;
    CurrencyManager::CurrencyMap granted;
    std::vector<std::shared_ptr<Chip>> newChips;
    std::vector<std::shared_ptr<Equipment>> newEquipment;
    // The wallet fills the three collections with what the drawn currency turned into; on a
    // refusal the lists and the rest of the payload stay as they were.
    if (!_currencyManager->ModifyCurrency(drawn, amount, granted, newChips, newEquipment, false, false))
        return;
    for (const auto& item : newEquipment) {
        // The lists are optional, while the payload receives each created item in any case.
        if (equipment) equipment->push_back(item);
        payload->equipments.insert(item);
    }
    for (const auto& chip : newChips) {
        if (chips) chips->push_back(chip);
        payload->chips.insert(chip);
    }
    // When items were created they are the reward to show, and no currency is added to the
    // payload.
    if (!newEquipment.empty() || !newChips.empty()) return;
    // If the wallet lists nothing, the drawn currency and amount stand in, so the payload still
    // shows the reward.
    if (granted.empty()) granted.InsertOrAssign(drawn, amount);
    for (const auto& [currency, count] : granted) {
        // Added to what the payload already holds, so several boxes can share one payload: 5 held
        // and 3 granted become 8.
        const int32_t* held = payload->currencies.Find(currency);
        payload->currencies.InsertOrAssign(currency, (held ? *held : 0) + count);
    }
}

bool LuckyDungeonManager::IsLuckySpecialBox(ECurrencyType type) const {
    // Before the tables exist, no type counts as a lucky box.
    return _data && _data->IsLuckySpecialBoxType(type);
}

}  // namespace cb
