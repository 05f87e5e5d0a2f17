/*
 * Runs a themed sale by season: it loads the tables, picks the one schedule that holds for this
 * player, gives or sells its items and turns draws into points toward rewards. Item lookups pass
 * through RebuildShopItemsIfNeeded, which asks ResolveActiveSchedule and rebuilds _shopItems when
 * the schedule's id has changed; even a getter may therefore lock a choice and start a save. Paid
 * orders go out through the store service and are granted when they come back to
 * OnPurchaseCompleted. Purchase counts, the locked choice, points and claims share one record,
 * _saveData, which InitializeAsync loads before it subscribes to the draw events.
 */
#include "shop/special_price/special_price_shop_manager.h"

#include <algorithm>
#include <cctype>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/dropped_answer.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/common/shop_popups.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

using engine::DateTime;
using T = ESpecialPriceTheme;

// The constants here and kRegistered below do their work by being constructed at program start, so
// they must stay although no code reads them.
const ManagerRegistration<SpecialPriceShopManager> kSpecialPriceRow("SpecialPriceShopManager");
const SaveKindRecord<SpecialPriceShopSaveDataType> kSpecialPriceKind(ESaveDataType::SpecialPriceShop);
constexpr int kGatherPlace = 18;
const SaveGatherRegistration kGather(ESaveDataType::SpecialPriceShop, kGatherPlace,
                                     &GatherRecordOf<SpecialPriceShopManager>);

// Ties a theme to the name of its JSON table and to the folder of its packed rows. The views point
// at string literals, so they stay valid for the whole run.
struct ThemeTable {
    ESpecialPriceTheme theme;
    std::string_view tableName;
    std::string_view soPath;
};
// A theme needs a row here to have its items loaded, its product ids listed and its late orders
// found. The order counts too: OnPurchaseCompleted takes the first matching product as it walks
// down.
constexpr ThemeTable kThemeTables[] = {
    {T::Minion, "SpecialPriceShopMinionData", "ScriptableObjects/SpecialPriceShopMinionData"},
    {T::Key, "SpecialPriceShopKeyData", "ScriptableObjects/SpecialPriceShopKeyData"},
    {T::Relic, "SpecialPriceShopRelicData", "ScriptableObjects/SpecialPriceShopRelicData"},
};
constexpr std::string_view kScheduleFolder = "ScriptableObjects/SpecialPriceShopScheduleData";
constexpr std::string_view kRewardFolder = "ScriptableObjects/SpecialPriceShopRewardData";

// Maps the paths the loaders ask for to the places where the tables lie, for example
// JsonFiles/SpecialPriceShopKeyData to tables/shop/json/SpecialPriceShopKeyData. It has to run
// before the first load, which start-up construction ensures.
const bool kRegistered = [] {
    RegisterRowAsset<SpecialPriceShopThemeDataSO>("special-price item row");
    RegisterRowAsset<SpecialPriceShopScheduleDataSO>("special-price schedule row");
    RegisterRowAsset<SpecialPriceShopRewardDataSO>("special-price reward row");
    for (const ThemeTable& table : kThemeTables) {
        ResourceManager::RegisterAlias(std::string(table.soPath),
                                       "tables/shop/" + std::string(table.tableName));
        ResourceManager::RegisterAlias("JsonFiles/" + std::string(table.tableName),
                                       "tables/shop/json/" + std::string(table.tableName));
    }
    ResourceManager::RegisterAlias(std::string(kScheduleFolder), "tables/shop/SpecialPriceShopScheduleData");
    ResourceManager::RegisterAlias(std::string(kRewardFolder), "tables/shop/SpecialPriceShopRewardData");
    ResourceManager::RegisterAlias("JsonFiles/SpecialPriceShopRewardData",
                                   "tables/shop/json/SpecialPriceShopRewardData");
    return true;
}();

// The end is excluded: with start 100 and end 200, 100 and 199 are inside and 200 is outside. Two
// free days that meet at one second therefore don't overlap, and a window whose end is not after
// its start contains nothing.
bool Contains(int64_t start, int64_t end, int64_t now) { return start <= now && now < end; }

// Season, level and window keep their zeros here; BuildItemsFromSchedule fills them in a copy.
SpecialPriceShopDataData FromRaw(const SpecialPriceShopThemeRawData& raw) {
    SpecialPriceShopDataData item;
    item.itemID = raw.itemID;
    item.itemName = raw.itemName;
    // The result has one entry per text, so the types stay lined up with rewardAmounts copied
    // below.
    item.rewardTypes = SpecialPriceShopManager::ParseRewardTypes(raw.rewardTypes);
    item.rewardAmounts = raw.rewardAmounts;
    item.productID = raw.productID;
    item.dailyLimit = raw.dailyLimit;
    item.label = raw.label;
    item.isFree = raw.isFree;
    return item;
}

// The packed row already holds enum values, so nothing is parsed. A new item field has to be
// copied both here and in FromRaw, or it keeps its default for one of the two sources.
SpecialPriceShopDataData ConvertThemeSO(const SpecialPriceShopThemeDataSO& row) {
    SpecialPriceShopDataData item;
    item.itemID = row.itemID;
    item.itemName = row.itemName;
    item.rewardTypes = row.rewardTypes;
    item.rewardAmounts = row.rewardAmounts;
    item.productID = row.productID;
    item.dailyLimit = row.dailyLimit;
    item.label = row.label;
    item.isFree = row.isFree;
    return item;
}

}  // namespace

// ---------------------------------------------------------------- tables

template <class Wrapper>
Wrapper SpecialPriceShopManager::ParseWrappedDatas(std::string_view json) {
    // Accepts a bare array as well as an object with datas: [{"itemID":1}] is wrapped into
    // {"datas":[{"itemID":1}]}, while an object is read as it is. Leading blanks are skipped to
    // find the first real character; the cast is needed because isspace is undefined for negative
    // char values.
    size_t first = 0;
    while (first < json.size() && std::isspace(static_cast<unsigned char>(json[first]))) ++first;
    if (first < json.size() && json[first] == '[')
        return engine::ReadJsonText<Wrapper>("{\"datas\":" + std::string(json) + "}");
    return engine::ReadJsonText<Wrapper>(json);
}

// Gives one type per text, in the same order; GrantRewards pairs types and amounts by position.
std::vector<ECurrencyType> SpecialPriceShopManager::ParseRewardTypes(const std::vector<std::string>& texts) {
    std::vector<ECurrencyType> types;
    for (const std::string& text : texts) {
        // Digits alone count as a number, so a sign or a blank anywhere in the text rules it out.
        const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        std::optional<ECurrencyType> parsed;
        // A text is parsed if it is all digits or starts with a letter. "12" gets through, while
        // "-3" and "12a" do not and end as None.
        if (number || (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0]))))
            parsed = engine::ParseEnum<ECurrencyType>(text);
        // An unreadable text becomes None instead of being skipped; skipping it would shift the
        // later types onto the wrong amounts.
        types.push_back(parsed.value_or(ECurrencyType::None));
    }
    return types;
}

// Balance data come first and the JSON asset second. An empty text counts as no table at either
// place, so the search goes on, and nullopt tells the caller to use the packed rows.
std::optional<std::string> SpecialPriceShopManager::LoadTableJson(std::string_view tableName) {
    if (auto balance = Managers::Find<BalanceDataManager>())
        if (std::optional<std::string> text = balance->LoadBalanceData(tableName); text && !text->empty())
            return text;
    if (auto resources = Managers::Find<ResourceManager>())
        if (auto asset =
                resources->LoadResource<engine::TextAsset>("JsonFiles/" + std::string(tableName), true);
            asset && !asset->text.empty())
            return asset->text;
    return std::nullopt;
}

void SpecialPriceShopManager::LoadShopData() {
    LoadSchedules();
    for (const ThemeTable& table : kThemeTables) LoadThemeItems(table.theme, table.tableName, table.soPath);
    LoadRewardItems();
    // The tables may have changed under an unchanged schedule id; without this reset the next
    // lookup would keep serving the old items.
    _builtScheduleID = kNothingBuilt;
}

// The JSON table wins whole: packed rows are read when it is absent or has no entries, and the two
// sources are not mixed.
void SpecialPriceShopManager::LoadSchedules() {
    _schedules.clear();
    try {
        if (std::optional<std::string> json = LoadTableJson(kScheduleTable)) {
            _schedules = ParseWrappedDatas<SpecialPriceShopScheduleWrapper>(*json).datas;
            if (!_schedules.empty()) return;
        }
        if (auto resources = Managers::Find<ResourceManager>())
            for (const auto& row :
                 resources->LoadAllResourcesInFolder<SpecialPriceShopScheduleDataSO>(kScheduleFolder))
                if (row) _schedules.push_back(*row);
    } catch (const std::exception& error) {
        // Rows may have been added before the error, so they are dropped; the result is no season
        // at all rather than a choice among half the schedules.
        _schedules.clear();
        engine::Log::Warn("the special-price schedules did not load: {}", error.what());
    }
}

void SpecialPriceShopManager::LoadThemeItems(ESpecialPriceTheme theme, std::string_view tableName,
                                             std::string_view soResourcePath) {
    // The index operator creates the theme's entry at once, so the key exists even when its list
    // ends up empty. InitializeAsync looks at whether the map has entries, not at whether the
    // lists do.
    std::vector<SpecialPriceShopDataData>& items = _themeItems[theme];
    items.clear();
    try {
        if (std::optional<std::string> json = LoadTableJson(tableName))
            for (const SpecialPriceShopThemeRawData& raw :
                 ParseWrappedDatas<SpecialPriceShopThemeRawWrapper>(*json).datas)
                items.push_back(FromRaw(raw));
        // Reached with an empty list both when there was no JSON and when the JSON held no rows.
        if (items.empty())
            if (auto resources = Managers::Find<ResourceManager>())
                for (const auto& row :
                     resources->LoadAllResourcesInFolder<SpecialPriceShopThemeDataSO>(soResourcePath))
                    if (row) items.push_back(ConvertThemeSO(*row));
        // This order is more than looks: BuildItemsFromSchedule hands out the days of the free
        // items in the order of this list.
        engine::StableSortBy(items, &SpecialPriceShopDataData::itemID);
    } catch (const std::exception& error) {
        // A partly filled list would move free items to other days, so a failed load leaves the
        // theme with no items.
        items.clear();
        engine::Log::Warn("the special-price items of {} did not load: {}", engine::EnumName(theme),
                          error.what());
    }
}

// Rows are gathered in a local list first, so an error while reading leaves the rewards empty.
// They are grouped by theme here and sorted by threshold later, in GetProgressRewards.
void SpecialPriceShopManager::LoadRewardItems() {
    _rewardItems.clear();
    try {
        std::vector<SpecialPriceShopRewardDataData> rows;
        if (std::optional<std::string> json = LoadTableJson(kRewardTable))
            rows = ParseWrappedDatas<SpecialPriceShopRewardWrapper>(*json).datas;
        if (rows.empty())
            if (auto resources = Managers::Find<ResourceManager>())
                for (const auto& row :
                     resources->LoadAllResourcesInFolder<SpecialPriceShopRewardDataSO>(kRewardFolder))
                    if (row) rows.push_back(*row);
        for (const auto& row : rows) _rewardItems[row.theme].push_back(row);
    } catch (const std::exception& error) {
        engine::Log::Warn("the special-price rewards did not load whole: {}", error.what());
    }
}

// Puts tables in directly and brings them to the state a load would leave: items sorted by id,
// rewards grouped by theme. When it runs before InitializeAsync, any schedule or theme entry given
// here keeps LoadShopData from replacing the tables.
void SpecialPriceShopManager::SetTables(
    std::vector<SpecialPriceShopScheduleDataData> schedules,
    std::map<ESpecialPriceTheme, std::vector<SpecialPriceShopDataData>> themeItems,
    std::vector<SpecialPriceShopRewardDataData> rewards) {
    _schedules = std::move(schedules);
    _themeItems = std::move(themeItems);
    for (auto& [theme, items] : _themeItems) engine::StableSortBy(items, &SpecialPriceShopDataData::itemID);
    _rewardItems.clear();
    for (const auto& row : rewards) _rewardItems[row.theme].push_back(row);
    // Forces a rebuild even if the new tables use the id of the schedule that was built last.
    _builtScheduleID = kNothingBuilt;
}

// ---------------------------------------------------------------- lifetime and record

engine::Task<> SpecialPriceShopManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // Loads unless a schedule or a theme entry is already there, so tables given through SetTables
    // survive. Rewards don't count in this test.
    if (_schedules.empty() && _themeItems.empty()) LoadShopData();
    _iapManager = Managers::Find<IAPManager>();
    _playerDataManager = Managers::Find<PlayerDataManager>();
    // The record must be in before the next call: that call resolves the schedule, which needs the
    // locked choice, and compares the season, which needs the saved progressSeason.
    co_await LoadSaveDataAsync();
    EnsureProgressSeason();
    // Subscribed last, so that a draw finds the tables, the record and the season's points ready.
    EventManager::Subscribe<GachaDrawEventData>(GameEventType::GachaDrawn, this,
                                                &SpecialPriceShopManager::OnGachaDrawn);
    EventManager::Subscribe<GachaDrawEventData>(GameEventType::MinionGachaDrawn, this,
                                                &SpecialPriceShopManager::OnMinionGachaDrawn);
}

// Takes back what InitializeAsync set up; the two unsubscriptions have to match its subscriptions
// in event and method.
void SpecialPriceShopManager::Cleanup() {
    BaseManager::Cleanup();
    EventManager::Unsubscribe<GachaDrawEventData>(GameEventType::GachaDrawn, this,
                                                  &SpecialPriceShopManager::OnGachaDrawn);
    EventManager::Unsubscribe<GachaDrawEventData>(GameEventType::MinionGachaDrawn, this,
                                                  &SpecialPriceShopManager::OnMinionGachaDrawn);
    _shopItems.clear();
    _schedules.clear();
    _themeItems.clear();
    _rewardItems.clear();
    // The item list was just cleared; if the old id stayed, a later lookup under the same schedule
    // would skip the rebuild and find an empty shop.
    _builtScheduleID = kNothingBuilt;
    _iapManager = {};
    _playerDataManager = {};
    _saveData.reset();
}

engine::Task<> SpecialPriceShopManager::LoadSaveDataAsync() {
    try {
        if (auto saves = Managers::Find<SaveDataManager>())
            _saveData =
                co_await saves->LoadDataAsync<SpecialPriceShopSaveDataType>(ESaveDataType::SpecialPriceShop);
    } catch (const std::exception& error) {
        engine::Log::Warn("the special-price record did not load: {}", error.what());
    }
    // Covers an absent save manager, an empty answer and a failed load alike, so the code after
    // this call has a record to work with.
    if (!_saveData) _saveData = std::make_shared<SpecialPriceShopSaveDataType>();
}

// For code that writes: it creates the record on demand. The const getters test _saveData
// themselves and answer 0 or false without one.
SpecialPriceShopSaveDataType& SpecialPriceShopManager::Record() {
    if (!_saveData) _saveData = std::make_shared<SpecialPriceShopSaveDataType>();
    return *_saveData;
}

// For callers that can't wait. The change is already in memory when this is called, so later
// lookups see it whether or not the save has finished.
void SpecialPriceShopManager::StartSave() { SaveSaveDataAsync().Forget(); }

engine::Task<> SpecialPriceShopManager::SaveSaveDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || !_saveData) co_return;
    co_await saves->SaveDataAsync(ESaveDataType::SpecialPriceShop, engine::ShareRecord(_saveData));
}

// ---------------------------------------------------------------- the schedule and its items

// "KST" is plain UTC Unix seconds: no offset is added.
int64_t SpecialPriceShopManager::GetCurrentTimestampKST() const {
    // Without the server clock the device's own UTC time is used, so windows are still judged,
    // though by the device's setting.
    auto clock = Managers::Find<ServerTimeManager>();
    return (clock ? clock->NowUnscaled() : DateTime::SystemUtcNow()).ToUnixSeconds();
}

int32_t SpecialPriceShopManager::PlayerLevel() const {
    auto profile = _playerDataManager ? _playerDataManager : Managers::Find<PlayerDataManager>();
    // Without a profile the level is 0, so schedules that require level 1 or more count as out of
    // reach.
    return profile ? profile->CurrentLevel : 0;
}

// The season's schedule within the player's reach with the highest level wins; without one, the
// nearest out of reach; ties go to the higher id. The choice holds for the season once locked.
const SpecialPriceShopScheduleDataData* SpecialPriceShopManager::ResolveActiveSchedule() {
    // The pointer returned leads into _schedules and is good until the tables change, which is why
    // RebuildShopItemsIfNeeded keeps a copy instead.
    if (_schedules.empty()) return nullptr;
    // Read once, so that all window tests of this call judge the same second.
    const int64_t now = GetCurrentTimestampKST();
    // When windows of several seasons overlap, the highest season number wins: with 3 and 4 both
    // running, 4 is taken and the schedules of 3 are ignored.
    std::optional<int32_t> season;
    for (const auto& schedule : _schedules)
        if (Contains(schedule.startTimestamp, schedule.endTimestamp, now))
            season = std::max(season.value_or(schedule.season), schedule.season);
    if (!season) return nullptr;
    // The locked schedule must still exist, belong to this season and be within its window;
    // otherwise a new choice is made below. While it holds, gaining levels does not switch the
    // player to another schedule in mid-season.
    if (_saveData && _saveData->lockedSeason == *season)
        for (const auto& schedule : _schedules)
            if (schedule.scheduleID == _saveData->lockedScheduleID && schedule.season == *season &&
                Contains(schedule.startTimestamp, schedule.endTimestamp, now))
                return &schedule;
    const int32_t level = PlayerLevel();
    const SpecialPriceShopScheduleDataData* best = nullptr;
    // At level 20, schedules requiring 10, 15 and 30 give 15, the highest within reach. At level 5
    // all are out of reach and 10 wins, being the nearest.
    auto better = [level](const SpecialPriceShopScheduleDataData& a,
                          const SpecialPriceShopScheduleDataData& b) {
        const bool aReach = a.requiredLevel <= level, bReach = b.requiredLevel <= level;
        if (aReach != bReach) return aReach;
        if (a.requiredLevel != b.requiredLevel)
            return aReach ? a.requiredLevel > b.requiredLevel : a.requiredLevel < b.requiredLevel;
        return a.scheduleID > b.scheduleID;
    };
    for (const auto& schedule : _schedules)
        if (schedule.season == *season && Contains(schedule.startTimestamp, schedule.endTimestamp, now) &&
            (!best || better(schedule, *best)))
            best = &schedule;
    // A schedule out of the player's reach is locked as well; MeetsLevelRequirement then hides its
    // items until the level is reached.
    if (best) LockSeasonSelection(best->season, best->scheduleID);
    return best;
}

// Leaves early when the pair already stands, so that no save is started for nothing.
void SpecialPriceShopManager::LockSeasonSelection(int32_t season, int32_t scheduleID) {
    SpecialPriceShopSaveDataType& record = Record();
    if (record.lockedSeason == season && record.lockedScheduleID == scheduleID) return;
    record.lockedSeason = season;
    record.lockedScheduleID = scheduleID;
    StartSave();
}

void SpecialPriceShopManager::RebuildShopItemsIfNeeded() {
    const SpecialPriceShopScheduleDataData* schedule = ResolveActiveSchedule();
    // Refreshed on every call, even when the items are kept, and copied so that it doesn't depend
    // on _schedules staying as it is.
    _chosenSchedule = schedule ? std::optional(*schedule) : std::nullopt;
    // Having no schedule gets an id of its own, so the empty list is remembered like any other and
    // not rebuilt at each lookup.
    const int32_t id = schedule ? schedule->scheduleID : kNoSchedule;
    // The id is the sole sign of change. Code that alters the tables must set _builtScheduleID
    // back to kNothingBuilt.
    if (id == _builtScheduleID) return;
    _builtScheduleID = id;
    _shopItems = BuildItemsFromSchedule(schedule);
}

// Free item d is on sale on day d of the schedule, counted from its start, not from midnight.
std::vector<SpecialPriceShopDataData> SpecialPriceShopManager::BuildItemsFromSchedule(
    const SpecialPriceShopScheduleDataData* schedule) const {
    std::vector<SpecialPriceShopDataData> built;
    if (!schedule) return built;
    auto theme = _themeItems.find(schedule->theme);
    // A schedule whose theme has no table gives an empty shop, not an error.
    if (theme == _themeItems.end()) return built;
    // Numbers the free items from 0 in list order and passes over the paid ones: free ids 101, 103
    // and 107 get days 0, 1 and 2.
    std::map<int32_t, int64_t> dayOf;
    int64_t day = 0;
    for (const auto& item : theme->second)
        if (item.isFree) dayOf[item.itemID] = day++;
    for (const auto& source : theme->second) {
        // Works on a copy, because the theme's list must stay without season and window for the
        // next schedule that uses it.
        SpecialPriceShopDataData item = source;
        item.season = schedule->season;
        item.requiredLevel = schedule->requiredLevel;
        if (item.isFree) {
            const int64_t d = dayOf[item.itemID];
            item.startTimestamp = schedule->startTimestamp + d * SECONDS_PER_DAY;
            // The last day is cut at the schedule's end. In a schedule of two and a half days, d =
            // 2 is on sale for half a day; d = 3 would start after its own end, so Contains
            // rejects it at any time.
            item.endTimestamp =
                std::min(schedule->startTimestamp + (d + 1) * SECONDS_PER_DAY, schedule->endTimestamp);
        } else {
            item.startTimestamp = schedule->startTimestamp;
            item.endTimestamp = schedule->endTimestamp;
        }
        built.push_back(std::move(item));
    }
    return built;
}

// With no schedule the theme is set to Minion and the answer is false, so callers have to check
// the answer before they use the theme. The player's level is not looked at here.
bool SpecialPriceShopManager::TryGetCurrentTheme(ESpecialPriceTheme& theme) {
    RebuildShopItemsIfNeeded();
    theme = _chosenSchedule ? _chosenSchedule->theme : T::Minion;
    return _chosenSchedule.has_value();
}

// A required level below 1 means no limit. Without a profile the item passes, unlike in
// ResolveActiveSchedule, where PlayerLevel then gives 0.
bool SpecialPriceShopManager::MeetsLevelRequirement(const SpecialPriceShopDataData& item) const {
    if (item.requiredLevel < 1) return true;
    auto profile = _playerDataManager ? _playerDataManager : Managers::Find<PlayerDataManager>();
    return !profile || profile->CurrentLevel >= item.requiredLevel;
}

// Filters the built list at each call, because free items come and go by the day while the list
// itself stays the same.
std::vector<SpecialPriceShopDataData> SpecialPriceShopManager::GetActiveItems() {
    RebuildShopItemsIfNeeded();
    const int64_t now = GetCurrentTimestampKST();
    std::vector<SpecialPriceShopDataData> active;
    for (const auto& item : _shopItems)
        if (Contains(item.startTimestamp, item.endTimestamp, now) && MeetsLevelRequirement(item))
            active.push_back(item);
    return active;
}

// Returns the whole schedule's items, including free ones whose day is past or still to come, as a
// sorted copy.
std::vector<SpecialPriceShopDataData> SpecialPriceShopManager::GetAllItems() {
    RebuildShopItemsIfNeeded();
    std::vector<SpecialPriceShopDataData> items = _shopItems;
    engine::StableSortBy(items, &SpecialPriceShopDataData::itemID);
    return items;
}

// Finds an item whether or not it is on sale now, so callers that sell must test window and level,
// as CanPurchaseItem does.
std::optional<SpecialPriceShopDataData> SpecialPriceShopManager::GetItem(int32_t itemID) {
    RebuildShopItemsIfNeeded();
    for (const auto& item : _shopItems)
        if (item.itemID == itemID) return item;
    return std::nullopt;
}

// The first item with this product id wins; the window is not tested, so an order can still be
// matched after its item has gone off sale.
std::optional<SpecialPriceShopDataData> SpecialPriceShopManager::GetItemByProductId(
    const std::string& productId) {
    RebuildShopItemsIfNeeded();
    for (const auto& item : _shopItems)
        if (item.productID == productId) return item;
    return std::nullopt;
}

// Counts to the latest end among the items on sale. With a free item ending at 1000, a paid one at
// 5000 and the time at 900, 4100 seconds are left; with nothing on sale the result is zero.
engine::TimeSpan SpecialPriceShopManager::GetRemainingTime() {
    int64_t latest = 0;
    for (const auto& item : GetActiveItems()) latest = std::max(latest, item.endTimestamp);
    const int64_t left = latest - GetCurrentTimestampKST();
    return left > 0 ? engine::TimeSpan::FromSeconds(static_cast<double>(left)) : engine::TimeSpan();
}

// Read from the items on sale, not from the schedule, so it is also -1 while the player's level is
// too low for them.
int32_t SpecialPriceShopManager::GetCurrentSeason() {
    int32_t season = -1;
    for (const auto& item : GetActiveItems()) season = std::max(season, item.season);
    return season;
}

// Walks the tables of all themes, not just the running one, and needs no active schedule. Free
// items and empty ids are left out, and an id shared by several items is listed once.
std::vector<std::string> SpecialPriceShopManager::GetAllProductIds() const {
    std::vector<std::string> ids;
    for (const ThemeTable& table : kThemeTables) {
        auto items = _themeItems.find(table.theme);
        if (items == _themeItems.end()) continue;
        for (const auto& item : items->second)
            if (!item.isFree && !item.productID.empty() &&
                std::find(ids.begin(), ids.end(), item.productID) == ids.end())
                ids.push_back(item.productID);
    }
    return ids;
}

// ---------------------------------------------------------------- buying

int32_t SpecialPriceShopManager::GetPurchaseCount(int32_t itemID, int32_t season) const {
    // Counts are kept by item and season together, so a new season starts at 0 without any
    // clearing.
    if (!_saveData) return 0;
    for (const auto& entry : _saveData->purchases)
        if (entry.itemID == itemID && entry.season == season) return entry.purchaseCount;
    return 0;
}

// The limit is weighed against the count of the whole season. The result stops at 0: a limit of 1
// with 3 purchases on record gives 0, not -2. An item outside the built list also gives 0.
int32_t SpecialPriceShopManager::GetRemainingPurchaseCount(int32_t itemID) {
    std::optional<SpecialPriceShopDataData> item = GetItem(itemID);
    if (!item) return 0;
    return std::max(0, item->dailyLimit - GetPurchaseCount(itemID, item->season));
}

bool SpecialPriceShopManager::CanPurchaseItem(int32_t itemID) {
    std::optional<SpecialPriceShopDataData> item = GetItem(itemID);
    // These tests hold for free and paid items alike. A limit of 0 closes the item, since a count
    // of 0 already reaches it.
    if (!item || !Contains(item->startTimestamp, item->endTimestamp, GetCurrentTimestampKST()) ||
        !MeetsLevelRequirement(*item) || GetPurchaseCount(itemID, item->season) >= item->dailyLimit)
        return false;
    // A free item needs no store, so it can be taken even when the store has not started.
    if (item->isFree) return true;
    if (!_iapManager || !_iapManager->IsStoreInitialized() || item->productID.empty()) return false;
    const engine::StoreProduct* product = _iapManager->GetProduct(item->productID);
    return product && product->availableToPurchase;
}

// Changes the record in memory alone; the callers save it afterwards.
void SpecialPriceShopManager::IncrementPurchaseCount(int32_t itemID, int32_t season) {
    SpecialPriceShopSaveDataType& record = Record();
    for (auto& entry : record.purchases)
        if (entry.itemID == itemID && entry.season == season) {
            ++entry.purchaseCount;
            return;
        }
    record.purchases.push_back({itemID, season, 1});
}

// Granting and counting both run before the first wait, so a second tap during the save meets the
// raised count. If granting throws, nothing has been counted.
engine::Task<bool> SpecialPriceShopManager::PurchaseFreeItem(int32_t itemID) {
    std::optional<SpecialPriceShopDataData> item = GetItem(itemID);
    if (!item || !item->isFree || !CanPurchaseItem(itemID)) co_return false;
    try {
        GrantRewards(*item);
        IncrementPurchaseCount(item->itemID, item->season);
        co_await SaveSaveDataAsync();
        DispatchPurchaseEvent(*item);
    } catch (const std::exception& error) {
        engine::Log::Warn("a special-price gift failed: {}", error.what());
        co_return false;
    }
    co_return true;
}

// Free items are refused here as paid ones are in PurchaseFreeItem, so a free item can't reach the
// store.
engine::Task<bool> SpecialPriceShopManager::PurchaseItemAsync(int32_t itemID) {
    std::optional<SpecialPriceShopDataData> item = GetItem(itemID);
    if (!item || item->isFree || !CanPurchaseItem(itemID)) co_return false;
    co_return co_await ProcessInAppPurchaseAsync(*item);
}

// The item is taken by value: it then lives with the coroutine through the wait for the store.
engine::Task<bool> SpecialPriceShopManager::ProcessInAppPurchaseAsync(SpecialPriceShopDataData item) {
    if (!_iapManager) co_return false;
    // The store service drops the answer unanswered when it shuts down with its sheet up.
    engine::Task<bool> answered;
    try {
        // The answer tells success or failure and nothing more. No goods are granted on this path;
        // that is left to OnPurchaseCompleted, so an order is not granted twice.
        answered = engine::AwaitAnswer<bool>([&](engine::Answer<bool> answer) {
            _iapManager->PurchaseProduct(item.productID,
                                         [answer](bool success, const std::string&) { answer(success); });
        });
    } catch (const std::exception& error) {
        engine::Log::Warn("a special-price purchase failed: {}", error.what());
        co_return false;
    }
    // Waits outside the try block, so an error raised by the wait itself goes on to the caller.
    co_return co_await answered;
}

// An order whose item left the built list (its window ended meanwhile, or the order waited for
// the next launch) is still granted from the theme tables: the player paid for it. It counts only
// for an item of the built list.
void SpecialPriceShopManager::OnPurchaseCompleted(const std::string& productID,
                                                  const std::string& /*transactionID*/) {
    // The built list is asked first because its items carry the season under which the purchase is
    // counted.
    if (std::optional<SpecialPriceShopDataData> item = GetItemByProductId(productID)) {
        GrantOrderAsync(*item, true).Forget();
        return;
    }
    for (const ThemeTable& table : kThemeTables) {
        auto items = _themeItems.find(table.theme);
        if (items == _themeItems.end()) continue;
        // Rows of the theme tables still have season 0, so counting them would file the purchase
        // under a season that was not meant. A product id that no table knows leads to no grant.
        for (const auto& item : items->second)
            if (!item.productID.empty() && item.productID == productID) {
                GrantOrderAsync(item, false).Forget();
                return;
            }
    }
}

// The item must be a copy: callers drop the task and return at once, so a reference would dangle
// after the first suspension.
engine::Task<> SpecialPriceShopManager::GrantOrderAsync(SpecialPriceShopDataData item, bool counted) {
    GrantRewards(item);
    if (counted) {
        IncrementPurchaseCount(item.itemID, item.season);
        co_await SaveSaveDataAsync();
    }
    // Sent after the save for a counted order, so listeners find the new count in the record.
    DispatchPurchaseEvent(item);
}

void SpecialPriceShopManager::GrantRewards(const SpecialPriceShopDataData& item) const {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet || item.rewardTypes.empty() || item.rewardAmounts.empty()) return;
    Rewards shown;
    // Pairs up to the shorter list: three types with two amounts grant two rewards, and the third
    // type is ignored.
    const size_t pairs = std::min(item.rewardTypes.size(), item.rewardAmounts.size());
    for (size_t i = 0; i < pairs; ++i) {
        Rewards obtained;
        wallet->ModifyCurrency(item.rewardTypes[i], item.rewardAmounts[i], obtained, false, true);
        // Adds up what the wallet reports for each pair, so two pairs of the same type appear as
        // one sum in the popup.
        for (const auto& [type, amount] : obtained) shown[type] = shown.GetOr(type, 0) + amount;
    }
    ShowRewardPopup(shown, item.itemName);
}

// By now the rewards are in the wallet. An error let through here would stop the caller before it
// counts the purchase, so it ends in the log.
void SpecialPriceShopManager::ShowRewardPopup(const Rewards& rewards, const std::string& itemName) {
    try {
        ShowClaimedRewards(rewards, UIText::Get("purchase_completed"),
                           UIText::Format("special_shop_item_purchased", {UIText::Get(itemName)}), {});
    } catch (const std::exception& error) {
        engine::Log::Debug("the special-price reward popup did not open: {}", error.what());
    }
}

// Swallows errors for the same reason: goods and count already stand, and a failing listener must
// not make PurchaseFreeItem answer false.
void SpecialPriceShopManager::DispatchPurchaseEvent(const SpecialPriceShopDataData& item) {
    try {
        SpecialPriceShopPurchaseEventData payload;
        payload.ItemID = item.itemID;
        payload.ItemName = item.itemName;
        payload.Season = item.season;
        payload.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::SpecialPriceShopPurchase, payload);
    } catch (const std::exception&) {
    }
}

// ---------------------------------------------------------------- the unlock popup

bool SpecialPriceShopManager::HasShownUnlockPopup() {
    const int32_t season = GetCurrentSeason();
    // With no season on sale the answer is that the popup was shown, which keeps callers from
    // opening it for nothing.
    if (season < 0) return true;
    if (!_saveData) return false;
    // Compares by order, not equality: once season 4 is marked, season 3 counts as shown too.
    return _saveData->shownUnlockPopupSeason >= season;
}

// Call it while items are on sale; outside a season GetCurrentSeason gives -1, and that would be
// stored.
engine::Task<> SpecialPriceShopManager::MarkUnlockPopupShownAsync() {
    Record().shownUnlockPopupSeason = GetCurrentSeason();
    co_await SaveSaveDataAsync();
}

// ---------------------------------------------------------------- progress

void SpecialPriceShopManager::EnsureProgressSeason() {
    SpecialPriceShopSaveDataType& record = Record();
    const int32_t season = GetCurrentSeason();
    // Without a season on sale the old points and claims stay untouched. A season that differs
    // from the recorded one wipes both: 40 points from season 3 become 0 when season 4 is first
    // seen.
    if (season < 0 || season == record.progressSeason) return;
    record.progressSeason = season;
    record.progressPoints = 0;
    // Claims are remembered by index alone, so they must go with the season, or the same track
    // could not be claimed again.
    record.claimedProgressRewards.clear();
    StartSave();
}

// One point a drawn item, for the theme that runs now.
void SpecialPriceShopManager::AddProgressPoints(ESpecialPriceTheme theme, int32_t count) {
    // Turns away empty and negative counts, so points can't fall through a draw.
    if (count < 1) return;
    ESpecialPriceTheme running{};
    if (!TryGetCurrentTheme(running) || running != theme) return;
    // Must come before the addition; otherwise the new points would land on the old season's total
    // and be wiped at the next check.
    EnsureProgressSeason();
    SpecialPriceShopSaveDataType& record = Record();
    // The theme can be running while the player's level is too low for its items; no season is
    // then entered, and the draw earns nothing if none ever was.
    if (record.progressSeason < 0) return;
    record.progressPoints += count;
    StartSave();
    EventManager::Dispatch(GameEventType::SpecialPriceShopProgressChanged);
}

// Epic draws count for the Key theme and relic draws for the Relic theme; a draw of ten gives ten
// points while that theme runs. Other draw types give none, and minion draws arrive by their own
// event.
void SpecialPriceShopManager::OnGachaDrawn(const GachaDrawEventData& payload) {
    if (payload.GachaType == EGachaType::Epic) AddProgressPoints(T::Key, payload.DrawCount);
    if (payload.GachaType == EGachaType::Relic) AddProgressPoints(T::Relic, payload.DrawCount);
}

void SpecialPriceShopManager::OnMinionGachaDrawn(const GachaDrawEventData& payload) {
    AddProgressPoints(T::Minion, payload.DrawCount);
}

// Reading can also reset: the first call in a new season clears the old points, so the answer
// belongs to the current season.
int32_t SpecialPriceShopManager::GetProgressPoints() {
    EnsureProgressSeason();
    return _saveData ? _saveData->progressPoints : 0;
}

std::vector<SpecialPriceShopRewardDataData> SpecialPriceShopManager::GetProgressRewards() {
    ESpecialPriceTheme theme{};
    if (!TryGetCurrentTheme(theme)) return {};
    auto found = _rewardItems.find(theme);
    if (found == _rewardItems.end()) return {};
    std::vector<SpecialPriceShopRewardDataData> rewards = found->second;
    // Sorted by threshold for the track, with equal thresholds left in table order. A reward's
    // place in this list is not its index, which is what claims go by.
    engine::StableSortBy(rewards, &SpecialPriceShopRewardDataData::requiredPoints);
    return rewards;
}

// Looks at the record as it stands and checks no season, so EnsureProgressSeason should have run
// before it, as it has in the two methods below.
bool SpecialPriceShopManager::IsProgressRewardClaimed(int32_t index) const {
    if (!_saveData) return false;
    const auto& claimed = _saveData->claimedProgressRewards;
    return std::find(claimed.begin(), claimed.end(), index) != claimed.end();
}

// Reaching the threshold is enough: a reward at 30 opens with 30 points and not with 29. An index
// outside the running theme's rewards gives false.
bool SpecialPriceShopManager::CanClaimProgressReward(int32_t index) {
    EnsureProgressSeason();
    for (const auto& reward : GetProgressRewards())
        if (reward.index == index)
            return !IsProgressRewardClaimed(index) && GetProgressPoints() >= reward.requiredPoints;
    return false;
}

bool SpecialPriceShopManager::HasClaimableProgress() {
    // Read before the claims are looked at, because this call clears the claims of a past season.
    const int32_t points = GetProgressPoints();
    for (const auto& reward : GetProgressRewards())
        if (!IsProgressRewardClaimed(reward.index) && points >= reward.requiredPoints) return true;
    return false;
}

// The claim is recorded before the save is awaited, so a second tap finds it claimed.
engine::Task<std::optional<SpecialPriceShopManager::Rewards>>
SpecialPriceShopManager::ClaimProgressRewardAsync(int32_t index) {
    if (!CanClaimProgressReward(index)) co_return std::nullopt;
    // GetProgressRewards returns a temporary list, so the row is copied out to remain usable after
    // the loop and across the save.
    std::optional<SpecialPriceShopRewardDataData> row;
    for (const auto& reward : GetProgressRewards())
        if (reward.index == index) row = reward;
    if (!row) co_return std::nullopt;
    Record().claimedProgressRewards.push_back(index);
    Rewards obtained;
    if (auto wallet = Managers::Find<CurrencyManager>())
        wallet->ModifyCurrency(row->rewardType, row->rewardAmount, obtained, false, true);
    // The event follows the save, so a listener that redraws the track finds the claim both in
    // memory and handed to the save manager.
    co_await SaveSaveDataAsync();
    EventManager::Dispatch(GameEventType::SpecialPriceShopProgressChanged);
    // When the wallet reports nothing, the row's own type and amount are returned, so the caller
    // has something to show. A refused claim is told apart by nullopt.
    if (obtained.empty()) obtained[row->rewardType] = row->rewardAmount;
    co_return obtained;
}

}  // namespace cb
