/*
 * Runs the golden-Dozedove board: it reads the reward and price rows, draws a reward for each
 * tile, charges and grants currency, and keeps the player's record. A pick goes from its guards
 * through PickSlot to the grant, the charge, the save request and last the event that tells the
 * listeners. Finding the golden reward also draws a rare one and clears the board. Rewards gather
 * in _rewardedDict until ShowRewardPopup shows and empties them. Selecting is locked by a pick and
 * stays locked until SetSelectable(true), so picks cannot overlap.
 */
#include "events/dozedove/event_dozedove_manager.h"

#include <algorithm>
#include <stdexcept>

#include "core/assets/resource_utility.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/text/collection_helpers.h"
#include "core/time/server_time_manager.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/stable_sort.h"
#include "events/dozedove/dozedove_badges.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "events/schedule/event_schedule_rows.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "player/tables/currency_tables.h"
#include "server/server_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

using C = ECurrencyType;

const ManagerRegistration<EventDozedoveManager> kRow("EventDozedoveManager");
const SaveKindRecord<EventDozedoveSaveData> kKind(ESaveDataType::EventDozedove);

constexpr int kApplyPlace = 28;
constexpr int kGatherPlace = 28;
constexpr int64_t kSecondsPerDay = 86400;
constexpr const char* kScreenName = "EventDozedoveUI";
// Compared with the text of the currency's enum name, so renaming those enum values would change
// which boxes GetMarineSkinRewardList finds.
constexpr std::string_view kHeroSkinBoxPrefix = "skinbox_marine_";

// A player without a stored board starts a fresh one; it is not saved until a command changes it.
engine::Task<> ApplyRecord(std::shared_ptr<EventDozedoveSaveData> record) {
    auto manager = Managers::Find<EventDozedoveManager>();
    if (!manager) co_return;
    if (record)
        co_await manager->LoadFromDozedoveSaveDataAsync(std::move(record));
    else
        manager->ResetDozedoveData();
}
// Only an applied record is gathered: an empty one would be written over the stored board.
engine::Task<engine::AnyRecord> GatherRecord(engine::DateTime) {
    auto manager = Managers::Find<EventDozedoveManager>();
    // The record handed over is a copy, so picks made while it is being written do not alter it.
    if (!manager || !manager->HasSaveData()) co_return engine::AnyRecord();
    co_return engine::ShareRecord(manager->GetSaveData());
}
const SaveApplyRegistration<EventDozedoveSaveData> kApply(ESaveDataType::EventDozedove, kApplyPlace,
                                                          &ApplyRecord);
const SaveGatherRegistration kGather(ESaveDataType::EventDozedove, kGatherPlace, &GatherRecord);

// The rows are read as assets of their folders, so their types are registered as row assets.
const bool kFolders = [] {
    RegisterRowAsset<GoldenDozedoveSO>("golden Dozedove reward row");
    RegisterRowAsset<EventOptionDataSO>("event option row");
    event_kit::AliasTableFolder(EventDozedoveManager::kTablePath, "tables/events/dozedove/GoldenDozedove");
    event_kit::AliasTableFolder(EventDozedoveManager::kPriceTablePath,
                                "tables/events/dozedove/EventOptionData");
    return true;
}();

// The list cut or filled to the length.
template <class T>
void FitTo(std::vector<T>& list, size_t length, T fill) {
    list.resize(length, fill);
}

}  // namespace

engine::Task<> EventDozedoveManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // The references are taken once and may be empty, so their users check them: picks and grants
    // stop without a wallet, and the list calls return without a server.
    _currencyManager = Managers::Find<CurrencyManager>();
    _uiManager = Managers::Find<UIManager>();
    _serverManager = Managers::Find<ServerManager>();
    CheckEventDataCache();
    // The flag keeps a second initialization from subscribing the handler twice; Cleanup clears it
    // so that a later start can subscribe again.
    if (!_subscribed) {
        EventManager::Subscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                             &EventDozedoveManager::HandleEventScheduleEnded);
        _subscribed = true;
    }
}

void EventDozedoveManager::Cleanup() {
    if (_subscribed)
        EventManager::Unsubscribe<EventScheduleEndedEventData>(
            GameEventType::EventScheduleEnded, this, &EventDozedoveManager::HandleEventScheduleEnded);
    _subscribed = false;
    BaseManager::Cleanup();
}

// ---------------------------------------------------------------- tables

void EventDozedoveManager::CheckEventDataCache() {
    // Test tables stay in place, since the calls from loading and resetting a record would
    // otherwise read the folders again.
    if (_tablesForTest) return;
    try {
        // Reads only what is still absent, so it is cheap to call repeatedly. Rewards are read
        // again if either list is empty, prices if either one is 0. When the reward read throws,
        // the price read is skipped too, and the next call tries both again.
        if (_normalRewardList.empty() || _rareRewardList.empty())
            TakeRows(event_kit::LoadTableRows<GoldenDozedoveSO>(kTablePath));
        if (_selectOnePrice == 0 || _selectTenPrice == 0)
            TakePrices(event_kit::LoadTableRows<EventOptionDataSO>(kPriceTablePath));

    } catch (const std::exception& error) {
        engine::Log::Warn("the golden Dozedove tables did not read: {}", error.what());
    }
}

// A row's position in its own list, not its index field, is what the board and the flags store.
// Rows of types other than Normal and Rare are left out. The board has one tile for each normal
// row, so the number of rows also sets its size.
void EventDozedoveManager::TakeRows(const std::vector<GoldenDozedoveSO>& rows) {
    _normalRewardList.clear();
    _rareRewardList.clear();
    for (const GoldenDozedoveSO& row : rows) {
        if (row.rewardType == EEventRewardType::Normal) _normalRewardList.push_back(row);
        if (row.rewardType == EEventRewardType::Rare) _rareRewardList.push_back(row);
    }
}

// The smallest price of the board's own rows is one pick's, the largest the shown run's.
void EventDozedoveManager::TakePrices(const std::vector<EventOptionDataSO>& prices) {
    // Empty optionals tell "no row seen" from a real price, so the first matching row sets both
    // ends. Costs of 100 and 900 give 100 and 900; a single row of 100 gives 100 for both. With no
    // matching row the earlier prices stay.
    std::optional<int32_t> low, high;
    for (const EventOptionDataSO& row : prices) {
        if (row.eventType != EEventType::FindGoldenDozedove) continue;
        low = std::min(low.value_or(row.cost), row.cost);
        high = std::max(high.value_or(row.cost), row.cost);
    }
    if (low) _selectOnePrice = *low;
    if (high) _selectTenPrice = *high;
}

void EventDozedoveManager::UseTablesForTest(std::vector<GoldenDozedoveSO> rows,
                                            std::vector<EventOptionDataSO> prices) {
    _tablesForTest = true;
    TakeRows(rows);
    // Zeroed first, so that test prices without a row for this event leave 0 and not the prices
    // read earlier.
    _selectOnePrice = _selectTenPrice = 0;
    TakePrices(prices);
}

// ---------------------------------------------------------------- the draw

int32_t EventDozedoveManager::GetRandomRewardByWeight(const std::vector<bool>& rewardedList,
                                                      const std::vector<GoldenDozedoveSO>& rows) {
    // Draws among the positions whose flag is false, in proportion to weight. Take weights 50, 30
    // and 20 with the first already won: the candidates are 1 and 2 and the total is 50. A roll of
    // 29 stops at position 1, because 30 > 29; a roll of 30 passes on to position 2, where the sum
    // reaches 50. The result is -1 when nothing is left.
    std::vector<int32_t> candidates;
    int64_t total = 0;
    // Both lengths bound the loop, so a flag list that does not match its table is never read past
    // its end.
    for (size_t i = 0; i < rows.size() && i < rewardedList.size(); ++i)
        if (!rewardedList[i]) {
            candidates.push_back(static_cast<int32_t>(i));
            total += std::max(0, rows[i].weight);
        }
    if (candidates.empty()) return -1;
    const int64_t r = total > 0 ? engine::Random::Global().Below(static_cast<uint32_t>(total)) : 0;
    int64_t running = 0;
    for (int32_t position : candidates) {
        // Negative weights count as 0, as they did in the total; the two sums must agree for a
        // roll to land on a row. A row of weight 0 cannot be reached here.
        running += std::max(0, rows[position].weight);
        if (running > r) return position;
    }
    // Reached when the candidates' weights add up to 0: no running sum exceeds the roll, and the
    // last candidate is taken.
    return candidates.back();
}

// Tiles and normal flags are cleared together, because a normal flag is true exactly while its
// position lies on the board. The rare flags are not touched, since they outlast a single board.
void EventDozedoveManager::ClearBoard() {
    std::fill(_dozedoveSaveData->normalRewardedList.begin(), _dozedoveSaveData->normalRewardedList.end(),
              false);
    std::fill(_dozedoveSaveData->boardRewardIndexList.begin(), _dozedoveSaveData->boardRewardIndexList.end(),
              -1);
}

// Polls once a frame until no rewards popup is open.
engine::Task<> CallWhenRewardPopupClosed(engine::Ref<UIManager> screens, std::function<void()> done) {
    while (screens && screens->IsOpened<RewardClaimPopupUI>()) co_await engine::NextFrame();
    // The wait also ends when the screens reference is empty, so the callback still runs then.
    done();
}

// A pick that finds no normal reward left places nothing; the callers charge only for placed tiles.
EventDozedoveManager::Pick EventDozedoveManager::PickSlot(int32_t slotIndex) {
    // The caller must have checked the slot and the record; neither is checked here. The drawn
    // position goes on the tile and its flag is set in the same step, which keeps a reward from
    // appearing twice on one board.
    EventDozedoveSaveData& record = *_dozedoveSaveData;
    const int32_t drawn = GetRandomRewardByWeight(record.normalRewardedList, _normalRewardList);
    if (drawn < 0) return {};
    record.boardRewardIndexList[slotIndex] = drawn;
    record.normalRewardedList[drawn] = true;
    // Copied before ProcessRareReward can clear the board, so the board as it stood with the
    // golden tile uncovered can still be read afterwards.
    _preBoardRewardList = record.boardRewardIndexList;
    const GoldenDozedoveSO& row = _normalRewardList[drawn];
    // The golden currency is a marker and is not credited itself: finding it grants a rare reward
    // in its place, and the pick is reported as golden even if no rare row exists.
    if (row.currencyType != C::GoldenDozedoveCurrency) {
        GrantReward(row);
        return {true, false};
    }
    if (const GoldenDozedoveSO* rare = ProcessRareReward()) GrantReward(*rare);
    return {true, true};
}

// The board clears; without rare rows nothing is won and no rare flag changes.
const GoldenDozedoveSO* EventDozedoveManager::ProcessRareReward() {
    EventDozedoveSaveData& record = *_dozedoveSaveData;
    const int32_t won = GetRandomRewardByWeight(record.rareRewardedList, _rareRewardList);
    if (won >= 0) {
        record.rareRewardedList[won] = true;
        _currentRareRewardIndex = won;
        // Kept before the count can go back to 0 below, because SendRewardInfo posts it.
        _preSelectCount = record.selectCount;
        // Winning the last open rare row starts a new cycle. With flags true, false, true a win at
        // position 1 makes all three true, so all return to false at once, and the raised reset
        // flag lets others see that the cycle turned over.
        if (std::none_of(record.rareRewardedList.begin(), record.rareRewardedList.end(),
                         [](bool rewarded) { return !rewarded; })) {
            std::fill(record.rareRewardedList.begin(), record.rareRewardedList.end(), false);
            IsResetRareBoard = true;
            record.selectCount = 0;
        }
    }
    ClearBoard();
    if (won < 0) return nullptr;
    // Set before the caller grants the row, since GrantReward reads it when a box is opened. The
    // check takes the row's index field, not its position in the list.
    _isTopTwoReward = IsTopTwoRareRewards(_rareRewardList[won].index);
    // Points into _rareRewardList, so it holds only until the rows are taken again; PickSlot uses
    // it at once.
    return &_rareRewardList[won];
}

// A skin box is opened at once; the first skin of a top-two win is posted as a notable win.
void EventDozedoveManager::GrantReward(const GoldenDozedoveSO& row) {
    if (!_currencyManager) return;
    if (!IsSkinBoxType(row.currencyType)) {
        _currencyManager->ModifyCurrency(row.currencyType, row.amount, false, true);
        AddPending(row.currencyType, row.amount);
        return;
    }
    CurrencyManager::CurrencyMap obtained;
    // This form fills the map with what the box gave, and those entries, not the box, go to the
    // rewards popup.
    _currencyManager->ModifyCurrency(row.currencyType, row.amount, obtained, false, true);
    for (const auto& [type, count] : obtained) {
        AddPending(type, count);
        // The exchange lowers the flag as it is read, so a box that gives several entries posts
        // just the first one.
        if (std::exchange(_isTopTwoReward, false)) SendRewardInfo(type, count).Forget();
    }
}

void EventDozedoveManager::AddPending(ECurrencyType type, int32_t amount) { _rewardedDict[type] += amount; }

// ---------------------------------------------------------------- picks

void EventDozedoveManager::SetSelectable(bool selectable) {
    // Also ends the block that a reset puts on ShowRewardPopup and on a further reset.
    _isSelectable = selectable;
    _isResetButtonClicked = false;
}

// A slot past the board or already uncovered is no pick.
std::optional<int32_t> EventDozedoveManager::ValidSlot(int32_t slotIndex) const {
    const auto& board = _dozedoveSaveData->boardRewardIndexList;
    // The bounds are tested before the board is read, so a negative or too large index never
    // reaches the list. A tile is covered when its entry is -1.
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(board.size()) || board[slotIndex] != -1)
        return std::nullopt;
    return slotIndex;
}

std::vector<int32_t> EventDozedoveManager::ShuffledCoveredSlots() const {
    std::vector<int32_t> covered;
    const auto& board = _dozedoveSaveData->boardRewardIndexList;
    for (size_t i = 0; i < board.size(); ++i)
        if (board[i] == -1) covered.push_back(static_cast<int32_t>(i));
    LinqExtension::ShuffleEx(covered);
    return covered;
}

// One tile chosen by the player. The lock closes before the draw, so a second tap that arrives
// before SetSelectable(true) does nothing. The listeners are told last, when the board, the wallet
// and the pending rewards already hold the result.
void EventDozedoveManager::SelectDozedove(int32_t slotIndex) {
    if (!_dozedoveSaveData || !_isSelectable || !_currencyManager) return;
    if (_currencyManager->GetCurrency(C::Gem) < _selectOnePrice || !ValidSlot(slotIndex)) return;
    _isSelectable = false;
    _isResetButtonClicked = false;
    _dozedoveSaveData->selectCount += 1;
    const Pick pick = PickSlot(slotIndex);
    if (pick.placed && _selectOnePrice > 0) _currencyManager->SpendCurrency(C::Gem, _selectOnePrice);
    SaveDozedoveData().Forget();
    OnDozedoveSelect.Emit(slotIndex, pick.golden);
}

// Charged per tile placed at the one-pick price; the run is refused unless the wallet could pay
// every pick asked for.
void EventDozedoveManager::RandomSelectDozedove(int32_t maxSelectCount) {
    if (!_dozedoveSaveData || !_isSelectable || !_currencyManager) return;
    // Widened to 64 bits before multiplying, so a large count cannot overflow and slip past the
    // check.
    if (_currencyManager->GetCurrency(C::Gem) < static_cast<int64_t>(maxSelectCount) * _selectOnePrice)
        return;
    _isSelectable = false;
    _isResetButtonClicked = false;
    // Shuffling the covered tiles and cutting the list gives distinct random tiles. A negative
    // count becomes 0, and a count above the covered tiles takes them all.
    std::vector<int32_t> queue = ShuffledCoveredSlots();
    queue.resize(std::min<size_t>(queue.size(), static_cast<size_t>(std::max(0, maxSelectCount))));
    // Emptied so that the popup shows the rewards of this run alone.
    _rewardedDict.Clear();
    std::vector<int32_t> picked;
    int32_t placed = 0;
    bool golden = false;
    for (int32_t slot : queue) {
        picked.push_back(slot);
        _dozedoveSaveData->selectCount += 1;
        const Pick pick = PickSlot(slot);
        if (pick.placed) ++placed;
        if (pick.golden) {
            golden = true;
            // The golden reward has just cleared the board, so the rest of the queue belongs to a
            // board that is gone. A run of 10 at a price of 100 needs 1000 gems to start, but if
            // the third tile is golden only 300 are spent.
            break;
        }
    }
    if (placed > 0 && _selectOnePrice > 0) _currencyManager->SpendCurrency(C::Gem, placed * _selectOnePrice);
    SaveDozedoveData().Forget();
    OnDozedoveRandomSelect.Emit(picked, golden);
}

// Unavailable and ignored before the server's clock is set.
void EventDozedoveManager::FreeSelectDozedove() {
    if (!_dozedoveSaveData || !_isSelectable || !CheckFreeDozedoveSelectable()) return;
    const auto now = SafeServerTime();
    if (!now) return;
    // Set before the pick is saved, so the stored record already has today's free pick used up.
    _dozedoveSaveData->lastFreeButtonClickTime = now->ToUnixSeconds();
    _isSelectable = false;
    _isResetButtonClicked = false;
    const std::vector<int32_t> covered = ShuffledCoveredSlots();
    if (covered.empty()) {
        // With no covered tile the free pick is not used up: a time of 0 is in 1970, so the day
        // check still finds it due, and the lock opens again.
        _dozedoveSaveData->lastFreeButtonClickTime = 0;
        _isSelectable = true;
        return;
    }
    _rewardedDict.Clear();
    const int32_t slot = covered.front();
    _dozedoveSaveData->selectCount += 1;
    const Pick pick = PickSlot(slot);
    SaveDozedoveData().Forget();
    OnDozedoveRandomSelect.Emit(std::vector<int32_t>{slot}, pick.golden);
    // The badge is checked after the time has changed, because the free pick is no longer due.
    if (auto* badges = FeatureBadges::Find<DozedoveBadges>()) badges->CheckAll();
}

void EventDozedoveManager::ResetAllRewards() {
    // The flag makes repeated calls do nothing until a pick or SetSelectable lowers it. It also
    // keeps ShowRewardPopup from opening in the meantime.
    if (!_dozedoveSaveData || _isResetButtonClicked) return;
    _isResetButtonClicked = true;
    ClearBoard();
    // Unlike a golden find, this also opens the rare rewards again and sets the count back, so a
    // new rare cycle begins.
    std::fill(_dozedoveSaveData->rareRewardedList.begin(), _dozedoveSaveData->rareRewardedList.end(), false);
    IsResetRareBoard = true;
    _dozedoveSaveData->selectCount = 0;
    SaveDozedoveData().Forget();
}

void EventDozedoveManager::ShowRewardPopup(std::function<void()> onClose) {
    // After a reset the call ends here: the pending rewards stay, and onClose is not called.
    if (_isResetButtonClicked) return;
    auto ui = UIManager::Find();
    if (ui)
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards(_rewardedDict, UIText::Get("congratulations"),
                                             UIText::Get("next_reward_claimed"), nullptr);
    // The rewards were credited when they were drawn, so emptying the list drops only what would
    // be shown, even when no popup could open.
    _rewardedDict.Clear();
    IsResetRareBoard = false;
    if (!onClose || !ui) return;
    // The callback is moved into the task, which owns it while it waits, so the caller's copy need
    // not live on.
    CallWhenRewardPopupClosed(engine::Ref<UIManager>(ui), std::move(onClose)).Forget();
}

// ---------------------------------------------------------------- the record

engine::Task<> EventDozedoveManager::SaveDozedoveData() {
    auto saves = Managers::Find<SaveDataManager>();
    // Writes a copy, so the live record can change while the save is under way. Without a record
    // there is nothing to write.
    auto copy = GetSaveData();
    if (!saves || !copy) co_return;
    try {
        co_await saves->SaveDataAsync(ESaveDataType::EventDozedove, engine::ShareRecord(std::move(copy)));
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on, while other failures are logged and leave the record in
        // memory as it is.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the golden Dozedove board was not saved: {}", error.what());
    }
}

std::shared_ptr<EventDozedoveSaveData> EventDozedoveManager::GetSaveData() const {
    return _dozedoveSaveData ? std::make_shared<EventDozedoveSaveData>(*_dozedoveSaveData) : nullptr;
}

// The stored board fitted to the current tables: entries that name no normal reward are covered
// again, and the normal flags follow the board.
engine::Task<> EventDozedoveManager::LoadFromDozedoveSaveDataAsync(
    std::shared_ptr<EventDozedoveSaveData> data) {
    if (!data) co_return;
    // Works on a copy and puts it in place at the end, so the current record is replaced only by a
    // fitted one.
    auto record = std::make_shared<EventDozedoveSaveData>(*data);
    CheckEventDataCache();
    const size_t normals = _normalRewardList.size();
    // Rare flags keep their positions: a longer table adds unwon rows at the end, and a shorter
    // one cuts flags off.
    FitTo(record->rareRewardedList, _rareRewardList.size(), false);
    FitTo(record->boardRewardIndexList, normals, -1);
    record->normalRewardedList.assign(normals, false);
    for (int32_t& entry : record->boardRewardIndexList) {
        // A repeated entry is covered as well, since its flag is already set by the first. With
        // four normal rows a board of 2, 2, 7, -1 becomes 2, -1, -1, -1, and only flag 2 is true.
        if (entry < 0 || entry >= static_cast<int32_t>(normals) || record->normalRewardedList[entry]) {
            entry = -1;
            continue;
        }
        record->normalRewardedList[entry] = true;
    }
    _dozedoveSaveData = std::move(record);
    co_return;
}

void EventDozedoveManager::ResetDozedoveData() {
    // The tables come first, because the lengths of all three lists are taken from them.
    CheckEventDataCache();
    auto record = std::make_shared<EventDozedoveSaveData>();
    record->rareRewardedList.assign(_rareRewardList.size(), false);
    record->normalRewardedList.assign(_normalRewardList.size(), false);
    record->boardRewardIndexList.assign(_normalRewardList.size(), -1);
    // Before the clock is set the device's time stands in, so the free pick is due at once.
    const engine::DateTime now = SafeServerTime().value_or(engine::DateTime::SystemUtcNow());
    // One day back falls on the previous date, which is what CheckFreeDozedoveSelectable needs to
    // offer the free pick.
    record->lastFreeButtonClickTime = now.ToUnixSeconds() - kSecondsPerDay;
    _dozedoveSaveData = std::move(record);
}

void EventDozedoveManager::SetDozedoveEventSeasonNumber(int32_t seasonNumber) {
    if (_dozedoveSaveData) _dozedoveSaveData->currentSeasonNumber = seasonNumber;
}

// ---------------------------------------------------------------- queries

std::optional<engine::DateTime> EventDozedoveManager::SafeServerTime() const {
    auto clock = Managers::Find<ServerTimeManager>();
    // Gives no time rather than the device's, so changing the device's clock does not make a free
    // pick due.
    if (!clock || !clock->IsServerTimeSynced()) return std::nullopt;
    return clock->NowUnscaled();
}

std::vector<int32_t> EventDozedoveManager::GetBoardRewardIndexList() const {
    // Without a record the board reads as fully covered, with one tile for each normal row.
    if (!_dozedoveSaveData) return std::vector<int32_t>(_normalRewardList.size(), -1);
    return _dozedoveSaveData->boardRewardIndexList;
}

int32_t EventDozedoveManager::GetPlayerCurrentSeasonNumber() const {
    return _dozedoveSaveData ? _dozedoveSaveData->currentSeasonNumber : 0;
}

namespace {
const CurrencyDataSO* DataOf(const engine::Ref<CurrencyManager>& wallet,
                             const std::vector<GoldenDozedoveSO>& list, int32_t position) {
    // Shared guard of the icon and frame queries: a covered tile's -1 gives no data, and the
    // callers turn that into an empty path.
    if (!wallet || position < 0 || position >= static_cast<int32_t>(list.size())) return nullptr;
    return wallet->GetCurrencyData(list[position].currencyType);
}
int32_t AmountOf(const std::vector<GoldenDozedoveSO>& list, int32_t position) {
    return position < 0 || position >= static_cast<int32_t>(list.size()) ? 0 : list[position].amount;
}
}  // namespace

std::string EventDozedoveManager::GetDozedoveEventNormalRweardIcon(int32_t rewardIndex) const {
    const CurrencyDataSO* data = DataOf(_currencyManager, _normalRewardList, rewardIndex);
    return data ? data->iconPath : std::string();
}
std::string EventDozedoveManager::GetDozedoveEventRareRweardIcon(int32_t rewardIndex) const {
    const CurrencyDataSO* data = DataOf(_currencyManager, _rareRewardList, rewardIndex);
    return data ? data->iconPath : std::string();
}
std::string EventDozedoveManager::GetDozedoveEventRareRweardFrame(int32_t rewardIndex) const {
    const CurrencyDataSO* data = DataOf(_currencyManager, _rareRewardList, rewardIndex);
    return data ? ResourceUtility::GetChipRarityFramePath(static_cast<EChipRarityType>(data->rarity))
                : std::string();
}
int32_t EventDozedoveManager::GetDozedoveEventNormalRweardCount(int32_t rewardIndex) const {
    return AmountOf(_normalRewardList, rewardIndex);
}
int32_t EventDozedoveManager::GetDozedoveEventRareRweardCount(int32_t rewardIndex) const {
    return AmountOf(_rareRewardList, rewardIndex);
}
ECurrencyType EventDozedoveManager::GetRareRewardCurrencyType(int32_t rareRewardIndex) const {
    if (rareRewardIndex < 0 || rareRewardIndex >= static_cast<int32_t>(_rareRewardList.size()))
        return C::None;
    return _rareRewardList[rareRewardIndex].currencyType;
}

bool EventDozedoveManager::CheckRareReward(int32_t rewardIndex) const {
    // True means the reward can still be won. It is also the answer before a record exists, while
    // a position outside the flags gives false.
    if (!_dozedoveSaveData) return true;
    const auto& flags = _dozedoveSaveData->rareRewardedList;
    return rewardIndex >= 0 && rewardIndex < static_cast<int32_t>(flags.size()) && !flags[rewardIndex];
}

// The two lightest rare rows, the earlier first among equal weights; none below two rows.
std::vector<int32_t> EventDozedoveManager::TopTwoPositions() const {
    if (_rareRewardList.size() < 2) return {};
    std::vector<int32_t> positions(_rareRewardList.size());
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int32_t>(i);
    // Sorts positions instead of rows, so the result still points into _rareRewardList. Weights
    // 50, 5, 20, 5 give positions 1 and 3.
    engine::StableSortRange(positions.begin(), positions.end(), [this](int32_t a, int32_t b) {
        return _rareRewardList[a].weight < _rareRewardList[b].weight;
    });
    positions.resize(2);
    return positions;
}

bool EventDozedoveManager::HasTopTwoRareRewards() const {
    const std::vector<int32_t> top = TopTwoPositions();
    if (top.empty() || !_dozedoveSaveData) return false;
    // True only when both have been won in the current rare cycle; the clear at the cycle's end
    // makes it false again.
    return std::all_of(top.begin(), top.end(), [this](int32_t p) { return !CheckRareReward(p); });
}

// Takes the value of a row's index field, whereas IsTopTwoRareRewardIndex takes a position in the
// list; the two can differ for the same row.
bool EventDozedoveManager::IsTopTwoRareRewards(int32_t rewardIndex) const {
    for (int32_t p : TopTwoPositions())
        if (_rareRewardList[p].index == rewardIndex) return true;
    return false;
}

bool EventDozedoveManager::IsTopTwoRareRewardIndex(int32_t rewardListIndex) const {
    const std::vector<int32_t> top = TopTwoPositions();
    return std::find(top.begin(), top.end(), rewardListIndex) != top.end();
}

bool EventDozedoveManager::CanAffordSelectOne() const {
    return _currencyManager && _currencyManager->CanAfford(C::Gem, _selectOnePrice, false);
}
bool EventDozedoveManager::CanAffordSelectTen() const {
    return _currencyManager && _currencyManager->CanAfford(C::Gem, _selectTenPrice, false);
}

bool EventDozedoveManager::CheckFreeDozedoveSelectable() const {
    const auto now = SafeServerTime();
    if (!now || !_dozedoveSaveData) return false;
    const engine::DateTime last =
        engine::DateTime::FromUnixSeconds(_dozedoveSaveData->lastFreeButtonClickTime);
    // Compares dates, not hours passed. A pick at 23:59 makes the next one due at 00:01, while one
    // at 00:01 leaves none for the rest of that day.
    return last.Date() < now->Date();
}

// The skins the last hero skin box among the rare rewards can give.
std::vector<ECurrencyType> EventDozedoveManager::GetMarineSkinRewardList() const {
    std::vector<ECurrencyType> skins;
    if (!_currencyManager) return skins;
    for (const GoldenDozedoveSO& row : _rareRewardList)
        if (engine::EnumName(row.currencyType).starts_with(kHeroSkinBoxPrefix))
            skins = _currencyManager->GetMarineSkinDropTypes(row.currencyType);
    return skins;
}

// ---------------------------------------------------------------- the shared list

void EventDozedoveManager::TakeRewardList(
    const ServerReply<std::vector<EventDozedoveRewardListItem>>& reply) {
    // A failed or empty reply keeps the list that was fetched before, and the listeners are not
    // told.
    if (!reply || reply->hasError || !reply->data) return;
    RareRewardInfoList = *reply->data;
    OnRewardInfoListUpdated.Emit();
}

engine::Task<> EventDozedoveManager::GetRewardInfoListAsync() {
    if (!_serverManager) co_return;
    TakeRewardList(co_await _serverManager->GetEventDozedoveRewardListAsync(GetPlayerCurrentSeasonNumber(),
                                                                            kRewardListCount));
}

// The count posted is the one before the rare cycle's clear.
engine::Task<> EventDozedoveManager::SendRewardInfo(ECurrencyType rewardCurrencyType, int32_t rewardAmount) {
    if (!_serverManager) co_return;
    EventDozedoveRewardData data;
    event_kit::FillPlayerPart(data);
    auto membership = Managers::Find<MembershipManager>();
    data.applied_pass_type = membership ? membership->GetAppliedPassType() : 0;
    data.select_count = _preSelectCount;
    // The reward travels as the number of its currency type written as text, so a changed enum
    // value would change what is posted.
    data.rewardItem = RewardItem{std::to_string(static_cast<int32_t>(rewardCurrencyType)), rewardAmount};
    data.season_number = GetPlayerCurrentSeasonNumber();
    try {
        // The reply to a post is a fresh list, taken the same way as a fetched one.
        TakeRewardList(co_await _serverManager->SendEventDozedoveRewardDataAsync(data));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a golden Dozedove win was not posted: {}", error.what());
    }
}

void EventDozedoveManager::HandleEventScheduleEnded(const EventScheduleEndedEventData& data) {
    // The notice can concern other events, so those must not lock this board.
    if (!data.Schedule || data.Schedule->eventType != EEventType::FindGoldenDozedove) return;
    _isSelectable = false;
    _isResetButtonClicked = false;
    // The event's screen, once it is built, closes.
    auto ui = UIManager::Find();
    // The screen is found by its registered name, so this code needs no include of its class. An
    // unknown name gives no entry, and nothing is hidden.
    const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(kScreenName);
    if (ui && entry)
        if (UIBase* screen = ui->OpenScreen(entry->type)) ui->Hide(screen);
}

}  // namespace cb
