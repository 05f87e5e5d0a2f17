/*
 * Keeps the event's state in one save record and changes it through spins, ticket purchases and
 * the daily claim. InitializeAsync loads the slot table and the record; PrepareForSeasonAsync must
 * then run before a spin can succeed, because it fixes the level group and makes the event active.
 * A spin draws a row from the roulette service, takes the ticket, pays the reward and marks the
 * row claimed; the jackpot row starts the field afresh. Spins, purchases and claims that go
 * through end with a save request and OnStateChanged, which the board listens to.
 */
#include "events/zozavuzu/zozavuzu_manager.h"

#include <algorithm>

#include "core/data/balance_data_manager.h"
#include "core/data/balance_value_manager.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/values/date_time.h"
#include "events/kit/event_records.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_kind_registration.h"
#include "shop/selection/selection_box_data.h"
#include "shop/shop_manager.h"

namespace cb {

namespace {

const ManagerRegistration<ZozavuzuManager> kRow("ZozavuzuManager");
const SaveKindRecord<ZozavuzuSaveData> kKind(ESaveDataType::Zozavuzu);

constexpr int32_t kTicketCost = 1;

// Tells the shared core, through member pointers, where this record keeps its tutorial mark and
// its season spin count.
EventManagerSettings<ZozavuzuSaveData> ZozavuzuSettings() {
    using R = ZozavuzuSaveData;
    EventManagerSettings<R> settings{EEventType::Zozavuzu, ESaveDataType::Zozavuzu};
    settings.fields.tutorialSeenSeason = &R::gbTutorialSeenSeason;
    settings.fields.counters.seasonTotalSpins = &R::gbSeasonTotalSpins;
    return settings;
}

// A game constant truncated to a whole number; 0 when it is not loaded.
int32_t Constant(const BalanceValueManager* values, int32_t id) {
    return values ? static_cast<int32_t>(values->GetValue(id)) : 0;
}

}  // namespace

ZozavuzuManager::ZozavuzuManager() : _core(ZozavuzuSettings(), {}) {}

engine::Task<> ZozavuzuManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _balanceDataManager = Managers::Find<BalanceDataManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _playerDataManager = Managers::Find<PlayerDataManager>();
    _balanceValueManager = Managers::Find<BalanceValueManager>();
    // The service and its table are ready before the record is awaited, so they exist once the
    // core is marked initialized.
    _rouletteService = std::make_unique<ZozavuzuRouletteService>();
    _rouletteService->LoadTableData(_balanceDataManager.Get());
    _core.Bind();
    _core.TakeLoaded(co_await _core.LoadAsync());
    _core.MarkInitialized();
}

void ZozavuzuManager::Cleanup() {
    _core.Unbind();
    _core.CancelSave();
    BaseManager::Cleanup();
}

// ---- seasons

engine::Task<> ZozavuzuManager::PrepareForSeasonAsync(int32_t seasonNumber) {
    // A repeat for the running season ends here, which makes frequent calls cheap.
    if (_core.IsActive() && _core.Season() == seasonNumber) co_return;
    auto preparing = _core.BeginPreparation();
    if (!preparing) co_return;
    if (_core.NeedsReload()) _core.TakeLoaded(co_await _core.LoadAsync());
    _core.SetSeason(seasonNumber);
    if (ZozavuzuSaveData* record = Record()) {
        // A record stamped 0 has no earlier season to clear, so it just takes the number. One
        // stamped 3 and prepared for 4 is reset, provided the core allows it.
        if (record->seasonNumber != 0 && record->seasonNumber != seasonNumber &&
            _core.MayResetSeason(seasonNumber))
            ResetForNewSeason(seasonNumber);
        record->seasonNumber = seasonNumber;
    }
    if (_rouletteService) _rouletteService->ApplyTargetFilter(seasonNumber);
    // Must follow the reset, which puts the start level back to 0. The level taken here then holds
    // for the season: a player who enters at 27 and rises to 31 keeps the slots of 27.
    if (Record() && Record()->gbEventStartLevel == 0 && _playerDataManager)
        Record()->gbEventStartLevel = _playerDataManager->CurrentLevel;
    // Comes last, since CanSpin opens on this flag and a spin needs the season and the level in
    // place.
    _core.SetActive(true);
    RequestSave();
}

// The season's claims, counters, start level and tickets go; the daily gem, the skip setting and
// the tutorial mark stay.
void ZozavuzuManager::ResetForNewSeason(int32_t newSeason) {
    ZozavuzuSaveData* record = Record();
    if (!record) return;
    record->seasonNumber = newSeason;
    record->lastSeasonResetTimestamp = engine::DateTime::SystemUtcNow().ToUnixSeconds();
    record->gbClaimedIndexes.clear();
    record->gbSeasonTotalSpins = 0;
    record->gbCurrentFieldSpins = 0;
    record->gbFieldResetCount = 0;
    record->gbIapPurchaseIndex = 0;
    record->gbEventStartLevel = 0;
    event_kit::EmptyCurrency(_currencyManager.Get(), ECurrencyType::ZozavuzuCurrency);
}

// ---- the board

int32_t ZozavuzuManager::Level() const { return Record() ? Record()->gbEventStartLevel : 1; }

const std::vector<JackpotTableData>& ZozavuzuManager::GetSlotDataForCurrentLevel() const {
    // Static, so the returned reference stays valid when there is no service.
    static const std::vector<JackpotTableData> kNone;
    return _rouletteService ? _rouletteService->GetSlotDataForLevel(Level()) : kNone;
}

const JackpotTableData* ZozavuzuManager::GetTargetItem() const {
    return _rouletteService ? _rouletteService->GetTargetItemForLevel(Level()) : nullptr;
}

bool ZozavuzuManager::IsIndexClaimed(int32_t index) const {
    return Record() && event_kit::Contains(Record()->gbClaimedIndexes, index);
}

// ---- spins

bool ZozavuzuManager::CanSpin() const {
    return _core.IsActive() && _currencyManager &&
           _currencyManager->GetCurrency(ECurrencyType::ZozavuzuCurrency) >= kTicketCost;
}

bool ZozavuzuManager::IsTargetItemBlocked() const {
    if (!Record() || !_balanceValueManager) return false;
    // The count rises after the draw, so with a guard of 5 the counts 0 to 4 hold the jackpot back
    // and the sixth spin of the field is the first that may draw it.
    return Record()->gbCurrentFieldSpins < Constant(_balanceValueManager.Get(), TARGET_GUARD_BALANCE_ID);
}

// Settles the whole spin at once, before anything is animated: the caller gets a finished result
// with the reward already in the wallet. A failed result leaves wallet and record untouched.
ZozavuzuSpinResult ZozavuzuManager::Spin() {
    ZozavuzuSpinResult result;
    if (!CanSpin()) {
        result.ErrorMessage = kNoTicketMessage;
        return result;
    }
    if (!_rouletteService || !_rouletteService->IsDataLoaded()) {
        result.ErrorMessage = kNoTableMessage;
        return result;
    }
    const bool excludeTarget = IsTargetItemBlocked();
    const int32_t index = _rouletteService->SelectByWeightForLevel(
        Level(), excludeTarget, Record() ? &Record()->gbClaimedIndexes : nullptr);
    const JackpotTableData* found = _rouletteService->GetDataByIndex(index);
    // A draw without a row (no slot of the season's kind) spends nothing: the ticket is taken only
    // for a slot that pays.
    if (!found) return result;
    // Copied, so the payout below does not depend on a pointer into the service's table.
    const JackpotTableData row = *found;
    _currencyManager->ModifyCurrency(ECurrencyType::ZozavuzuCurrency, -kTicketCost, false, true);

    result.Success = true;
    result.WinningIndex = index;
    result.RewardType = row.currencyType;
    result.RewardAmount = row.amount;
    if (row.isSkinBox && row.rewardBoxId > 0)
        GrantSkinBox(row, result);
    else
        _currencyManager->ModifyCurrency(row.currencyType, row.amount, result.ObtainedRewards,
                                         result.GeneratedChips, result.GeneratedEquipments, false, true);
    const JackpotTableData* target = GetTargetItem();
    result.IsTargetItem = target && target->index == index;
    // The counters go up before ResetField runs. A jackpot on the eighth spin of a field takes the
    // field count from 7 to 8 and then to 0, while the season total keeps the spin.
    if (ZozavuzuSaveData* record = Record()) {
        event_kit::AddOnce(record->gbClaimedIndexes, index);
        record->gbSeasonTotalSpins += 1;
        record->gbCurrentFieldSpins += 1;
    }
    if (result.IsTargetItem) ResetField();
    RequestSave();
    OnStateChanged.Emit();
    return result;
}

// One skin of the box's group, weighted by its rarity (at least 1).
void ZozavuzuManager::GrantSkinBox(const JackpotTableData& row, ZozavuzuSpinResult& result) {
    auto shop = Managers::Find<ShopManager>();
    SelectionBoxDataSO box;
    if (!shop || !shop->TryGetSkinSelectionBox(row.rewardBoxId, box)) return;
    const std::vector<SelectionBoxGroupDataSO>& entries = shop->GetSkinSelectionEntries(box.groupId);
    if (entries.empty()) return;
    auto weightOf = [](const SelectionBoxGroupDataSO& entry) {
        return std::max<int32_t>(1, static_cast<int32_t>(entry.currencyRarity));
    };
    int32_t total = 0;
    for (const auto& entry : entries) total += weightOf(entry);
    // The draw r lies between 0 and total - 1, and the first entry whose running sum exceeds r
    // wins. Rarity values 0, 3 and 4 give weights 1, 3 and 4 with a total of 8: r = 0 picks the
    // first entry, 1 to 3 the second, 4 to 7 the third.
    const int32_t r = static_cast<int32_t>(engine::Random::Global().Below(static_cast<uint32_t>(total)));
    const SelectionBoxGroupDataSO* chosen = &entries.front();
    int32_t running = 0;
    for (const auto& entry : entries) {
        running += weightOf(entry);
        if (running > r) {
            chosen = &entry;
            break;
        }
    }
    // Replaces the row's own currency, so the result names the skin that was granted.
    result.RewardType = chosen->currencyType;
    _currencyManager->ModifyCurrency(chosen->currencyType, 1, result.ObtainedRewards, result.GeneratedChips,
                                     result.GeneratedEquipments, false, true);
}

// Opens a new field: every row is free again, the jackpot guard counts from 0 and the ticket price
// returns to its first step. The season total stays. Saving and signalling are left to the caller,
// as Spin does.
void ZozavuzuManager::ResetField() {
    ZozavuzuSaveData* record = Record();
    if (!record) return;
    record->gbClaimedIndexes.clear();
    record->gbIapPurchaseIndex = 0;
    record->gbCurrentFieldSpins = 0;
    record->gbFieldResetCount += 1;
}

// ---- purchases

const JackpotPriceDataData* ZozavuzuManager::GetCurrentIapProduct() const {
    if (!_rouletteService) return nullptr;
    return _rouletteService->GetNextPriceData(Record() ? Record()->gbIapPurchaseIndex : 0);
}

void ZozavuzuManager::OnIapPurchased() {
    ZozavuzuSaveData* record = Record();
    if (!record) return;
    // The step and the ticket both change before the signal, so a listener reads the next product
    // and the new balance together.
    record->gbIapPurchaseIndex += 1;
    if (_currencyManager) _currencyManager->ModifyCurrency(ECurrencyType::ZozavuzuCurrency, 1, false, true);
    RequestSave();
    OnStateChanged.Emit();
}

// ---- the daily gem

int32_t ZozavuzuManager::GetDailyGemAmount() const {
    return Constant(_balanceValueManager.Get(), DAILY_GEM_BALANCE_ID);
}

// The gift renews at 00:00 UTC of the server clock.
bool ZozavuzuManager::CanClaimDailyGem() const {
    const ZozavuzuSaveData* record = Record();
    if (!record) return false;
    auto clock = _core.Clock();
    if (!clock || record->gbDailyGemClaimTimestamp == 0) return true;
    const engine::DateTime claimed =
        engine::DateTime::FromUnixSeconds(record->gbDailyGemClaimTimestamp).Date();
    // Compares days, not elapsed hours. A claim at 23:50 UTC is cut to the start of its day and is
    // due again ten minutes later; a claim at 00:05 has to wait for the next midnight.
    return claimed < clock->GetTodayStartTime(true);
}

std::optional<engine::OrderedMap<ECurrencyType, int32_t>> ZozavuzuManager::ClaimDailyGem() {
    if (!CanClaimDailyGem()) return std::nullopt;
    const int32_t amount = GetDailyGemAmount();
    if (_currencyManager) _currencyManager->ModifyCurrency(ECurrencyType::Gem, amount, false, true);
    auto clock = _core.Clock();
    // Record() needs no check here, because CanClaimDailyGem returns false without one.
    Record()->gbDailyGemClaimTimestamp =
        clock ? clock->GetUnixTimeSeconds(true) : engine::DateTime::SystemUtcNow().ToUnixSeconds();
    RequestSave();
    OnStateChanged.Emit();
    engine::OrderedMap<ECurrencyType, int32_t> granted;
    granted[ECurrencyType::Gem] = amount;
    return granted;
}

}  // namespace cb
