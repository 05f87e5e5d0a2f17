/*
 * Runs paid and advert chip draws, and keeps the counters and saved record behind them. A paid
 * draw goes from price check to spending, then to PerformGachaDrawAsync, which rolls rarities and
 * fills the inventory; AfterDraw then tells quests and listeners and saves. An advert draw joins
 * the same path once the advert has been watched. The maps of progress and advert counts are
 * shared by drawing, saving and a countdown loop that reports each box about once a second.
 * Configuration and record must be loaded before that loop starts. Relic draws at the end stand
 * apart: they roll over another service's rows and pay out currency directly.
 */
#include "shop/gacha/gacha_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/invariant_text.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/chip_tables.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/relics/relic_gacha_service.h"
#include "meta/relics/relic_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/review/store_review_manager.h"

namespace cb {

namespace {

using engine::DateTime;

const ManagerRegistration<GachaManager> kGachaManagerRow("GachaManager");
const SaveKindRecord<GachaSaveDataType> kGachaKind(ESaveDataType::Gacha);
constexpr int kGatherPlace = 10;
const SaveGatherRegistration kGather(ESaveDataType::Gacha, kGatherPlace, &GatherRecordOf<GachaManager>);

// The lambda runs during static initialisation for its side effects, so the row type and the
// folder alias are known before LoadGachaConfigs asks for that folder; the bool only gives it a
// place to run.
const bool kRegistered = [] {
    RegisterRowAsset<GachaConfigDataSO>("gacha configuration row");
    ResourceManager::RegisterAlias(std::string(GachaManager::kConfigFolder), "tables/shop/GachaConfigData");
    return true;
}();

// Defaults, the daily reset and the countdown all walk this list, so a box left out of it would
// never get its advert draw back on a new day.
constexpr EGachaType kAllTypes[] = {EGachaType::Rare, EGachaType::Epic, EGachaType::Relic};
constexpr int kCountdownStepMs = 1000;

// Anything but Rare maps to the Epic key, so Relic must be dealt with before this is called, as
// CalculateGachaCost does.
ECurrencyType KeyOf(EGachaType type) {
    return type == EGachaType::Rare ? ECurrencyType::RareGachaKey : ECurrencyType::EpicGachaKey;
}

// The rarities and their weights of a row, the weights of 0 or less left out.
std::vector<std::pair<EChipRarityType, int32_t>> Candidates(const GachaConfigDataSO& row,
                                                            EChipRarityType from) {
    using R = EChipRarityType;
    const std::pair<EChipRarityType, int32_t> all[] = {
        {R::Common, row.commonWeight},    {R::Uncommon, row.uncommonWeight},   {R::Rare, row.rareWeight},
        {R::Epic, row.epicWeight},        {R::Legendary, row.legendaryWeight}, {R::Mythic, row.mythicWeight},
        {R::Transcend, row.specialWeight}};
    std::vector<std::pair<EChipRarityType, int32_t>> kept;
    // The >= relies on the enum running from the commonest rarity to the rarest: from Epic, the
    // list holds at most Epic, Legendary, Mythic and Transcend.
    for (const auto& candidate : all)
        if (candidate.first >= from && candidate.second > 0) kept.push_back(candidate);
    return kept;
}

// A uniform draw below the sum, then the walk of the running sums.
EChipRarityType Walk(const std::vector<std::pair<EChipRarityType, int32_t>>& candidates) {
    int64_t sum = 0;
    for (const auto& candidate : candidates) sum += candidate.second;
    const auto r = static_cast<int64_t>(engine::Random::Global().Below(static_cast<uint32_t>(sum)));
    int64_t running = 0;
    for (const auto& candidate : candidates) {
        running += candidate.second;
        if (running > r) return candidate.first;
    }
    return candidates.back().first;
}

}  // namespace

// ---------------------------------------------------------------- lifetime

engine::Task<> GachaManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    LoadGachaConfigs();
    co_await engine::NextFrame();
    co_await LoadSavedDataAsync();
    // The reset check has to follow the load, because it compares today with the saved day; run
    // earlier, its zeroed counts would be overwritten by the loaded ones.
    CheckAndUpdateDailyAdGachaReset();
    StartCountdownUpdate();
}

void GachaManager::Cleanup() {
    // The countdown loop works on this object's members, so it is told to stop before the base
    // class cleans up.
    if (_countdownCancellation) _countdownCancellation->Cancel();
    _countdownCancellation.reset();
    BaseManager::Cleanup();
}

void GachaManager::SetConfigs(std::vector<GachaConfigDataSO> rows) {
    _gachaConfigs.clear();
    for (GachaConfigDataSO& row : rows) _gachaConfigs[row.gachaType] = std::move(row);
}

// A later row of the same box replaces an earlier one; a table that does not load leaves the
// boxes without rows, and their rates lists stay empty.
void GachaManager::LoadGachaConfigs() {
    // Rows handed over through SetConfigs before initialisation stay in force, since a filled map
    // keeps the table from being read.
    if (!_gachaConfigs.empty()) return;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    try {
        for (const auto& row : resources->LoadAllResourcesInFolder<GachaConfigDataSO>(kConfigFolder))
            if (row) _gachaConfigs[row->gachaType] = *row;
    } catch (const std::exception& error) {
        engine::Log::Warn("the gacha configuration does not load: {}", error.what());
    }
}

engine::Task<> GachaManager::LoadSavedDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        auto record = co_await saves->LoadDataAsync<GachaSaveDataType>(ESaveDataType::Gacha);
        // The pointer may be null when there is no record; LoadFromSaveData then falls back to the
        // defaults, the same end as a load that throws.
        LoadFromSaveData(record.get());
    } catch (const std::exception& error) {
        engine::Log::Warn("the gacha record did not load: {}", error.what());
        SetDefaults();
    }
}

void GachaManager::SetDefaults() {
    for (EGachaType type : kAllTypes) {
        _gachaProgressCounts[type] = 0;
        _dailyAdGachaCounts[type] = 0;
    }
    // Dating the reset today means the fresh zero counts are not reset again until the next day
    // begins.
    _lastAdGachaResetDate = Now().Date();
}

void GachaManager::LoadFromSaveData(const GachaSaveDataType* record) {
    if (!record) return SetDefaults();
    _gachaProgressCounts.clear();
    _dailyAdGachaCounts.clear();
    for (const GachaProgressSaveData& entry : record->gachaProgressCounts)
        _gachaProgressCounts[static_cast<EGachaType>(entry.gachaType)] = entry.progressCount;
    for (const DailyAdGachaSaveData& entry : record->dailyAdGachaCounts)
        _dailyAdGachaCounts[static_cast<EGachaType>(entry.gachaType)] = entry.usedCount;
    _lastAdGachaResetDate = DateTime::FromBinary(record->lastAdGachaResetDate);
    // try_emplace fills only the gaps: a record holding just Rare with 4 keeps that 4, while Epic
    // and Relic start at 0.
    for (EGachaType type : kAllTypes) {
        _gachaProgressCounts.try_emplace(type, 0);
        _dailyAdGachaCounts.try_emplace(type, 0);
    }
}

// Builds a new record on each call, so later draws do not change one already handed to a save.
// Boxes are stored as their enum numbers, which LoadFromSaveData casts back; renumbering the enum
// would assign old counts to the wrong boxes.
std::shared_ptr<GachaSaveDataType> GachaManager::GetGachaSaveData() const {
    auto record = std::make_shared<GachaSaveDataType>();
    for (const auto& [type, count] : _gachaProgressCounts)
        record->gachaProgressCounts.push_back({static_cast<int32_t>(type), count});
    for (const auto& [type, count] : _dailyAdGachaCounts)
        record->dailyAdGachaCounts.push_back({static_cast<int32_t>(type), count});
    record->lastAdGachaResetDate = _lastAdGachaResetDate.ToBinary();
    return record;
}

// Callers do not wait for the write. A failing save is caught and logged inside the task, so the
// draw that asked for it still counts as done.
void GachaManager::SaveGachaData() { SaveGachaDataAsync().Forget(); }

engine::Task<> GachaManager::SaveGachaDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        co_await saves->SaveDataAsync(ESaveDataType::Gacha, engine::ShareRecord(GetGachaSaveData()));
    } catch (const std::exception& error) {
        engine::Log::Debug("the gacha record was not saved: {}", error.what());
    }
}

// ---------------------------------------------------------------- time

DateTime GachaManager::Now() {
    auto clock = Managers::Find<ServerTimeManager>();
    return clock ? clock->NowUnscaled() : DateTime::SystemUtcNow();
}

// Unlike Now, this does not fall back to the device clock: without the server clock it gives 0,
// and a relic rotation that starts after 0 is then not active.
int64_t GachaManager::NowUnixSeconds() {
    auto clock = Managers::Find<ServerTimeManager>();
    return clock ? clock->NowUnscaled().ToUnixSeconds() : 0;
}

void GachaManager::CheckAndUpdateDailyAdGachaReset() {
    const DateTime today = Now().Date();
    // Only a later day resets. With the last reset on day 10, a clock showing day 10 or 9 changes
    // nothing and day 11 clears the counts, so a clock that moves back hands out no extra draw.
    if (today <= _lastAdGachaResetDate.Date()) return;
    for (EGachaType type : kAllTypes) _dailyAdGachaCounts[type] = 0;
    _lastAdGachaResetDate = today;
}

bool GachaManager::CanUseAdGacha(EGachaType gachaType) {
    // Checking the day first lets a session that runs past midnight regain its advert draw without
    // a restart; this is why a plain question is not const.
    CheckAndUpdateDailyAdGachaReset();
    auto found = _dailyAdGachaCounts.find(gachaType);
    return (found == _dailyAdGachaCounts.end() ? 0 : found->second) < DAILY_AD_GACHA_LIMIT;
}

int32_t GachaManager::GetTimeToNextAdGacha(EGachaType gachaType) {
    if (CanUseAdGacha(gachaType)) return 0;
    const DateTime now = Now();
    // Counts to the next midnight of the clock Now uses: at 22:00:00 the result is 7200.
    return static_cast<int32_t>((now.Date().AddDays(1) - now).TotalSeconds());
}

void GachaManager::StartCountdownUpdate() {
    // An earlier loop is cancelled first, so starting again does not leave two loops sending the
    // same countdown.
    if (_countdownCancellation) _countdownCancellation->Cancel();
    _countdownCancellation = std::make_unique<engine::CancelSource>();
    UpdateCountdownAsync(_countdownCancellation->Token()).Forget();
}

engine::Task<> GachaManager::UpdateCountdownAsync(engine::CancelToken token) {
    try {
        while (!token.IsCancelled()) {
            for (EGachaType type : kAllTypes) {
                // A listener may cancel the loop while handling the event for one box, for
                // instance through Cleanup; the check keeps the remaining boxes from being sent
                // after that.
                if (token.IsCancelled()) break;
                AdGachaCountdownData payload;
                payload.gachaType = type;
                // Both calls run the daily reset check, so this loop also carries out the change
                // of day while nobody is drawing.
                payload.remainingSeconds = GetTimeToNextAdGacha(type);
                payload.canUseAdGacha = CanUseAdGacha(type);
                payload.UpdateTimestamp();
                EventManager::Dispatch(GameEventType::AdGachaCountdownUpdate, payload);
            }
            if (!co_await engine::Quietly(engine::DelayMs(kCountdownStepMs, token))) co_return;
        }
    } catch (const std::exception& error) {
        engine::Log::Debug("the advert countdown stopped: {}", error.what());
    }
}

// ---------------------------------------------------------------- costs

std::pair<ECurrencyType, int32_t> GachaManager::CalculateGachaCost(EGachaType gachaType,
                                                                   int32_t count) const {
    // Relic draws cost one ticket each and need no configuration row, so they are answered before
    // the row is looked up.
    if (gachaType == EGachaType::Relic) return {ECurrencyType::Relic_Gacha_ticket, count};
    auto row = _gachaConfigs.find(gachaType);
    // The price of 0 only stands for a missing row. SpendGachaCost refuses such a box itself, so
    // no draw is given away for it.
    if (row == _gachaConfigs.end()) return {ECurrencyType::Gem, 0};
    // Keys and currency are never mixed: too few keys for the whole draw pays it all in currency.
    const ECurrencyType key = KeyOf(gachaType);
    auto wallet = Managers::Find<CurrencyManager>();
    // For ten draws at a cost of 100, 10 keys pay with 10 keys, while 9 keys are left untouched
    // and the price is 1000 in the row's currency.
    if (wallet && wallet->GetCurrency(key) >= count) return {key, count};
    return {row->second.currencyType, count * row->second.cost};
}

// Only a look ahead that takes nothing; a draw goes on only if SpendGachaCost succeeds as well.
bool GachaManager::CanDrawGacha(EGachaType gachaType, int32_t count) const {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    const auto [currency, amount] = CalculateGachaCost(gachaType, count);
    return wallet->CanAfford(currency, amount, false);
}

bool GachaManager::SpendGachaCost(EGachaType gachaType, int32_t count) const {
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet || (gachaType != EGachaType::Relic && !_gachaConfigs.contains(gachaType))) return false;
    const auto [currency, amount] = CalculateGachaCost(gachaType, count);
    return wallet->SpendCurrency(currency, amount, true);
}

int32_t GachaManager::GetRemainingCountForGuaranteed(EGachaType gachaType) const {
    auto found = _gachaProgressCounts.find(gachaType);
    const int32_t progress = found == _gachaProgressCounts.end() ? 0 : found->second;
    // Progress 7 leaves 3 draws, the third being the guaranteed one; progress 0 gives the full 10,
    // never 0.
    return GUARANTEED_GACHA_COUNT - progress % GUARANTEED_GACHA_COUNT;
}

EChipRarityType GachaManager::GetGuaranteedRarity(EGachaType gachaType) {
    return gachaType == EGachaType::Rare ? EChipRarityType::Rare : EChipRarityType::Epic;
}

// The rarity's text key, or its member name; the screens look it up.
std::string GachaManager::GetGuaranteedRarityName(EGachaType gachaType) {
    const EChipRarityType rarity = GetGuaranteedRarity(gachaType);
    if (auto resources = Managers::Find<ResourceManager>())
        if (auto row = resources->LoadResource<ChipRarityConfigDataSO>(ChipTables::RarityConfigPath(rarity));
            row && !row->displayName.empty())
            return row->displayName;
    return std::string(engine::EnumName(rarity));
}

// ---------------------------------------------------------------- drawing

EChipRarityType GachaManager::SelectRarityByWeight(const GachaConfigDataSO& row) {
    const auto candidates = Candidates(row, EChipRarityType::Common);
    // A row without a positive weight gives Common, because Walk cannot take an empty list.
    return candidates.empty() ? EChipRarityType::Common : Walk(candidates);
}

EChipRarityType GachaManager::SelectRarityForGuaranteed(const GachaConfigDataSO& row, EGachaType gachaType) {
    if (gachaType != EGachaType::Rare && gachaType != EGachaType::Epic) return GetGuaranteedRarity(gachaType);
    // Dropping the lower rarities keeps the proportions of the rest: with Common 60, Rare 30 and
    // Epic 10, a guaranteed Rare box draw gives Rare 30 times in 40 and Epic 10 in 40. If nothing
    // is left, the guaranteed rarity itself is returned, so the promise holds without weights.
    const auto candidates = Candidates(row, GetGuaranteedRarity(gachaType));
    return candidates.empty() ? GetGuaranteedRarity(gachaType) : Walk(candidates);
}

// A draw whose rarity has no effect row yields no chip: its price is given back below, so the
// player never pays for nothing.
engine::Task<bool> GachaManager::DrawGachaAsync(EGachaType gachaType, int32_t count) {
    if (!CanDrawGacha(gachaType, count)) co_return false;
    // The price is noted before spending, because the same question afterwards can have another
    // answer: once 10 keys are gone, the box would quote its currency. The refund below must go
    // back in what was paid.
    const auto [currency, amount] = CalculateGachaCost(gachaType, count);
    if (!SpendGachaCost(gachaType, count)) co_return false;
    Chips chips = co_await PerformGachaDrawAsync(gachaType, count);
    // Chips that did not come are refunded at the price of one draw: 1000 paid for ten with 2
    // missed gives back 1000 / 10 * 2 = 200.
    const int32_t missed = count - static_cast<int32_t>(chips.size());
    if (missed > 0 && count > 0)
        if (auto wallet = Managers::Find<CurrencyManager>())
            wallet->ModifyCurrency(currency, amount / count * missed, false, true);
    if (chips.empty()) co_return false;
    AfterDraw(gachaType, count, gachaType == EGachaType::Epic ? count : 0, chips);
    co_return true;
}

// A second tap during the advert would start a second advert and draw: one at a time per box.
engine::Task<bool> GachaManager::DrawAdGachaAsync(EGachaType gachaType) {
    CheckAndUpdateDailyAdGachaReset();
    auto adverts = Managers::Find<RewardedAdManager>();
    if (!CanUseAdGacha(gachaType) || !adverts || _adDrawsUnderWay.contains(gachaType)) co_return false;
    // Nothing suspends between the check and this insert, so a second tap on the same thread finds
    // the box marked. Each way out below must erase the mark, or the box would stay blocked.
    _adDrawsUnderWay.insert(gachaType);
    struct Outcome {
        bool watched = false, failed = false;
    };
    // The callbacks share ownership of the outcome, so it stays valid for whichever of them runs
    // last, even after this coroutine has moved on.
    auto outcome = std::make_shared<Outcome>();
    adverts->ShowRewardedAd(
        "gacha_" + engine::AsciiLower(engine::EnumName(gachaType)), [outcome] { outcome->watched = true; },
        [outcome] { outcome->failed = true; });
    co_await engine::Until([outcome] { return outcome->watched || outcome->failed; });
    // If both callbacks have fired, the failure wins and no draw is given.
    if (!outcome->watched || outcome->failed) {
        _adDrawsUnderWay.erase(gachaType);
        co_return false;
    }
    // Counted before the draw suspends, so CanUseAdGacha already answers no while the chip is
    // being drawn and saved.
    ++_dailyAdGachaCounts[gachaType];
    Chips chips;
    try {
        chips = co_await PerformGachaDrawAsync(gachaType, 1);
    } catch (...) {
        _adDrawsUnderWay.erase(gachaType);
        throw;
    }
    _adDrawsUnderWay.erase(gachaType);
    if (chips.empty()) {
        --_dailyAdGachaCounts[gachaType];  // the day's advert draw is given back
        SaveGachaData();
        co_return false;
    }
    AfterDraw(gachaType, 1, gachaType == EGachaType::Epic ? 1 : 0, chips);
    co_return true;
}

// The general quest advances by 1 per call, the Epic quest by the number of draws: a ten draw of
// the Epic box adds 1 and 10. The latter counts draws from that box, not chips of Epic rarity. The
// save comes last, after the listeners have run.
void GachaManager::AfterDraw(EGachaType gachaType, int32_t drawCount, int32_t epicCount, const Chips& chips) {
    if (auto quests = Managers::Find<DailyQuestManager>()) {
        quests->UpdateQuestProgress(EDailyQuestCondition::DrawGacha, 1);
        if (epicCount > 0) quests->UpdateQuestProgress(EDailyQuestCondition::DrawEpicGacha, epicCount);
    }
    EventManager::Dispatch(GameEventType::GachaDrawn, GachaDrawEventData{gachaType, drawCount});
    OnGachaResult.Emit(gachaType, chips);
    SaveGachaData();
}

engine::Task<GachaManager::Chips> GachaManager::PerformGachaDrawAsync(EGachaType gachaType, int32_t count) {
    auto row = _gachaConfigs.find(gachaType);
    if (row == _gachaConfigs.end()) co_return Chips{};
    const GachaConfigDataSO config = row->second;
    auto chipsService = Managers::Find<ChipManager>();
    const EChipRarityType guaranteed = GetGuaranteedRarity(gachaType);
    Chips chips;
    for (int32_t i = 0; i < count; ++i) {
        // The counter moves draw by draw, so the guarantee can fall inside a ten draw.
        int32_t& progress = _gachaProgressCounts[gachaType];
        // From a saved progress of 7, the first draws make it 8 and 9, and the third reaches 10
        // and is guaranteed, unless an earlier one already restarted the count.
        ++progress;
        const EChipRarityType rarity = progress % GUARANTEED_GACHA_COUNT == 0
                                           ? SelectRarityForGuaranteed(config, gachaType)
                                           : SelectRarityByWeight(config);
        // A lucky chip of the guaranteed rarity or better restarts the count just as the
        // guaranteed draw does.
        if (rarity >= guaranteed) progress = 0;
        if (rarity >= EChipRarityType::Legendary)
            if (auto review = Managers::Find<StoreReviewManager>()) review->ReadyToOpenPopup();
        const ChipEffectData* effect = chipsService ? chipsService->SelectRandomEffect(rarity) : nullptr;
        // Without a chip manager or a matching effect the draw adds no chip; DrawGachaAsync sees
        // the shorter list and refunds the difference.
        if (!effect) continue;
        auto chip = std::make_shared<Chip>(effect->chipID, rarity, effect->slotType, effect->targetUnits,
                                           effect->effectType, effect->effectValue, effect->subEffectValue,
                                           effect->description);
        chip->IsNew = true;
        chips.push_back(std::move(chip));
    }
    if (chipsService && !chips.empty()) {
        // The chips are added in one go and their save is awaited, so this happens before
        // AfterDraw announces them.
        chipsService->AddToInventoryRange(chips, false, true, EChipAcquireSource::Gacha);
        co_await chipsService->SaveChipDataAsync();
    }
    co_await engine::NextFrame();
    co_return chips;
}

// ---------------------------------------------------------------- relics

// The relic gacha works out these chances from the relic tables when it loads them, the rotation of
// that moment included; the chip gacha hands out a copy of that list rather than reckoning it again.
std::vector<RelicGachaProbabilityEntry> GachaManager::GetRelicGachaProbabilities() const {
    auto relics = Managers::Find<RelicManager>();
    const RelicGachaService* service = relics ? relics->GachaService() : nullptr;
    return service ? service->ProbabilityCache() : std::vector<RelicGachaProbabilityEntry>{};
}

std::map<int32_t, int32_t> GachaManager::RelicBoostMap() const {
    std::map<int32_t, int32_t> boosts;
    // Several active rotations of one row add up: boosts of 10 and 20 give 30.
    for (const RelicRotateTableData& row : GetActiveRelicRotateItems())
        boosts[row.weightTableIndex] += row.addWeight;
    return boosts;
}

std::vector<RelicRotateTableData> GachaManager::GetActiveRelicRotateItems() const {
    auto relics = Managers::Find<RelicManager>();
    const RelicGachaService* service = relics ? relics->GachaService() : nullptr;
    std::vector<RelicRotateTableData> active;
    if (!service) return active;
    const int64_t now = NowUnixSeconds();
    for (const RelicRotateTableData& row : service->RotateRows())
        if (row.startTimestamp <= now && now <= row.endTimestamp) active.push_back(row);
    return active;
}

std::optional<std::vector<RelicGachaResult>> GachaManager::DrawRelics(int32_t count) {
    auto relics = Managers::Find<RelicManager>();
    const RelicGachaService* service = relics ? relics->GachaService() : nullptr;
    auto wallet = Managers::Find<CurrencyManager>();
    // The tables are checked before any ticket is spent, so a draw that could not pick anything
    // costs nothing; nullopt means no draw was made.
    if (!service || !wallet || service->DropRows().empty() || service->WeightRows().empty())
        return std::nullopt;
    if (!wallet->SpendCurrency(ECurrencyType::Relic_Gacha_ticket, count, true)) return std::nullopt;
    // Read once, so all draws of the batch use the same rotation.
    const std::map<int32_t, int32_t> boosts = RelicBoostMap();
    auto boosted = [&](const RelicWeightTableData& row) {
        auto found = boosts.find(row.index);
        return row.weight + (found == boosts.end() ? 0 : found->second);
    };
    int64_t totalDrop = 0;
    // Weights below 1 are left out here and skipped again in the walk below; the two must agree,
    // or the running sum would not end at the total.
    for (const RelicDropTableData& row : service->DropRows())
        if (row.weight > 0) totalDrop += row.weight;
    std::vector<RelicGachaResult> results;
    for (int32_t i = 0; i < count; ++i) {
        ERelicGrade grade = ERelicGrade::Epic;
        if (totalDrop >= 1) {
            const auto r =
                static_cast<int64_t>(engine::Random::Global().Below(static_cast<uint32_t>(totalDrop)));
            int64_t running = 0;
            grade = service->DropRows().back().relicGrade;
            for (const RelicDropTableData& row : service->DropRows()) {
                if (row.weight < 1) continue;
                running += row.weight;
                if (running > r) {
                    grade = row.relicGrade;
                    break;
                }
            }
        }
        // The grade is settled first and the row is then picked within it, so rotation boosts
        // shift the chances inside a grade but never the chance of the grade itself.
        std::vector<const RelicWeightTableData*> candidates;
        for (const RelicWeightTableData& row : service->WeightRows())
            if (row.relicGrade == grade) candidates.push_back(&row);
        if (candidates.empty()) continue;
        int64_t total = 0;
        // A negative boost can push a weight below zero, so it counts as 0 here. A row of weight
        // 20 boosted by 30 weighs 50, as much as an unboosted row of 50. If nothing is above 0,
        // the first candidate is taken without a roll.
        for (const auto* row : candidates) total += std::max(0, boosted(*row));
        const RelicWeightTableData* chosen = candidates.front();
        if (total >= 1) {
            chosen = candidates.back();
            const auto r = static_cast<int64_t>(engine::Random::Global().Below(static_cast<uint32_t>(total)));
            int64_t running = 0;
            for (const auto* row : candidates) {
                if (boosted(*row) <= 0) continue;
                running += boosted(*row);
                if (running > r) {
                    chosen = row;
                    break;
                }
            }
        }
        wallet->ModifyCurrency(chosen->currencyType, chosen->amount, false, true);
        results.push_back({chosen->currencyType, chosen->amount, grade, false});
    }
    return results;
}

}  // namespace cb
