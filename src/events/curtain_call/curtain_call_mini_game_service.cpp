/*
 * Runs one mini-game round against the wallet, the event record and the server. A round starts by
 * charging tickets and saving. Its end draws a row from the indexed roulette table, grants the
 * reward, saves again and only then reports gained points to the server. The point total and the
 * pending points live in members that are loaded from the manager's record on initialisation and
 * copied back when they change. Points the server did not confirm are queued under their season
 * and sent again on the next initialisation, unless the season has moved on by then.
 */
#include "events/curtain_call/curtain_call_mini_game_service.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/tasks/combinators.h"
#include "engine/values/stable_sort.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/kit/event_days.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/currency/currency_manager.h"
#include "server/server_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// The one currency that a game charges, that a failed start refunds, and that currency rows
// without a type of their own pay out.
constexpr ECurrencyType kTicket = ECurrencyType::CurtainCallCurrency;

void ShowToast(const char* key) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(key),
                            CurtainCallMiniGameService::kToastSeconds, ToastType::Default);
}

// An empty reply and a reply that carries a server error both count as not delivered. The reply is
// tested before it is dereferenced, so the order of the two conditions matters.
bool Delivered(const ServerReply<>& reply) { return reply && !reply->hasError; }

}  // namespace

// ---- the module

void CurtainCallMiniGameService::OnInitialize() {
    // The base class sets the owner before it calls this, so the record can be read here. Without
    // a record the points and the queue start at 0.
    _serverManager = Managers::Find<ServerManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    std::shared_ptr<CurtainCallSaveData> record = Owner() ? Owner()->CurrentRecord() : nullptr;
    _currentPoint = record ? record->ccCurrentPoint : 0;
    _pendingSyncPoint = record ? record->ccPendingSyncPoint : 0;
    _pendingSyncSeasonId = record ? record->ccPendingSyncSeasonId : 0;
    LoadPercentageData();
    if (_pendingSyncPoint < 1) return;
    const int32_t season = ResolveSeasonId();
    // Both seasons must be known before the queue is dropped. Points tagged 4 are discarded when
    // season 5 is in play, while untagged points (season 0) go on to the flush, which looks up a
    // season for them.
    if (_pendingSyncSeasonId >= 1 && season >= 1 && _pendingSyncSeasonId != season) {
        // Points of a finished season: the server no longer takes them.
        _pendingSyncPoint = 0;
        _pendingSyncSeasonId = 0;
        StorePending();
        return;
    }
    TryFlushPendingSyncAsync().Forget();
}

// The pending amount and its season are not reset here; the next initialisation overwrites them
// from the record.
void CurtainCallMiniGameService::OnCleanup() {
    _serverManager = {};
    _currencyManager = {};
    _currentPoint = 0;
    _percentageData.clear();
    _rouletteTable.clear();
}

void CurtainCallMiniGameService::LoadPercentageData() {
    IndexRows(event_kit::LoadTableRows<CurtainCallPercentageDataSO>(PercentageDataPath));
}

void CurtainCallMiniGameService::UseRowsForTest(std::vector<CurtainCallPercentageDataSO> rows) {
    IndexRows(std::move(rows));
}

void CurtainCallMiniGameService::IndexRows(std::vector<CurtainCallPercentageDataSO> rows) {
    _percentageData = std::move(rows);
    // Clearing first lets a reload replace the rows instead of adding them twice. Within a
    // roulette the rows keep the order of the source table, which is also the order in which
    // RollEntry walks them.
    _rouletteTable.clear();
    for (const CurtainCallPercentageDataSO& row : _percentageData)
        _rouletteTable[row.rouletteType].push_back(row);
}

// ---- a game

engine::Task<bool> CurtainCallMiniGameService::StartGameAsync(int32_t cost) {
    if (!_currencyManager) co_return false;
    // A cost of 0 or less is charged as 1, so no game is free. The raised cost is used for the
    // check, the charge, the XP and the refund alike.
    cost = std::max(cost, 1);
    if (!_currencyManager->CanAfford(kTicket, cost)) {
        ShowToast("attempts_insufficient");
        co_return false;
    }
    CurtainCallManager* owner = Owner();
    CurtainCallPassService* pass = owner ? owner->PassService() : nullptr;
    // The wallet announces the spend as it takes it; the pass must not count it a second time.
    if (pass) pass->PrepareManualXpFromTicketSpend(cost);
    _currencyManager->ModifyCurrency(kTicket, -cost, false, false);
    std::shared_ptr<CurtainCallSaveData> record = owner ? owner->CurrentRecord() : nullptr;
    // Set before the save is requested, so that the record saved with the charge already marks the
    // game as running.
    if (record) record->ccMiniGameInProgress = true;
    bool saved = true;
    try {
        if (pass) pass->AddXP(cost, false);
        std::vector<engine::Task<>> saves;
        saves.push_back(_currencyManager->SaveCurrencyDataSilentAsync());
        saves.push_back(owner ? owner->SaveAsync(false) : engine::Task<>::Completed());
        co_await engine::WhenAll(std::move(saves));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a CurtainCall game did not start: {}", error.what());
        saved = false;
    }
    if (saved) co_return true;
    // The XP of the start stays: the pass took it as its own.
    if (_currencyManager) _currencyManager->ModifyCurrency(kTicket, cost, false, false);
    if (record) record->ccMiniGameInProgress = false;
    ShowToast("save_failed");
    co_return false;
}

// Weighted draw over the rows of one roulette; none when it has no rows. With weights 50, -5, 30
// and 20 the total is 100: rolls 0 to 49 take the first row, 50 to 79 the third and 80 to 99 the
// fourth. The second can't be drawn, because it adds nothing to the running sum.
std::optional<CurtainCallPercentageDataSO> CurtainCallMiniGameService::RollEntry(
    ECurtainCallRouletteType type) {
    auto found = _rouletteTable.find(type);
    if (found == _rouletteTable.end() || found->second.empty()) return std::nullopt;
    const std::vector<CurtainCallPercentageDataSO>& rows = found->second;
    int64_t total = 0;
    for (const CurtainCallPercentageDataSO& row : rows) total += std::max(row.weight, 0);
    // When no row has a positive weight there is nothing to draw from, so the first row stands in.
    if (total <= 0) return rows.front();
    const auto roll = static_cast<int64_t>(_draws.Below(static_cast<uint32_t>(total)));
    int64_t running = 0;
    for (const CurtainCallPercentageDataSO& row : rows) {
        // Must clamp exactly as the total above does, or the running sum and the roll's range
        // would no longer match.
        running += std::max(row.weight, 0);
        if (roll < running) return row;
    }
    return rows.front();
}

// Only draws and computes; the wallet and the point total stay untouched. An empty result comes
// back when no rows are loaded. If the second table has no rows, the result has its flag set but
// no reward and no entries.
CurtainCallRewardResult CurtainCallMiniGameService::ResolveReward(int32_t winStreak, int32_t multiplier) {
    CurtainCallRewardResult result;
    if (_percentageData.empty()) return result;
    std::optional<CurtainCallPercentageDataSO> base = RollEntry(ECurtainCallRouletteType::Base);
    std::optional<CurtainCallPercentageDataSO> final = base;
    // One draw again at most: the row drawn then is final whatever it is flagged.
    if (base) {
        // The flags are tested in this order, so a base row flagged both random and bonus is drawn
        // again from the Random table only.
        if (base->isRandom) {
            result.IsRandom = true;
            final = RollEntry(ECurtainCallRouletteType::Random);
        } else if (base->isBonus) {
            result.IsBonus = true;
            final = RollEntry(ECurtainCallRouletteType::Bonus);
        } else if (base->isRoulette) {
            result.IsRoulette = true;
            final = RollEntry(ECurtainCallRouletteType::Roulette);
        }
    }
    if (!final) return result;
    const int32_t factor = multiplier >= 2 ? multiplier : 1;
    // A row of 10 with a streak bonus of 5, won at streak 3 with multiplier 2, gives (10 + 3 * 5)
    // * 2 = 50. A negative sum counts as 0, and a multiplier below 2 counts as 1.
    const int32_t amount =
        std::max(0, final->rewardAmount + winStreak * final->winStreakBonusAmount) * factor;
    // The two flags are independent: a row with both pays the full amount as currency and again as
    // points.
    if (final->isCurrency) result.CurrencyRewards[PaidCurrency(*final)] = amount;
    if (final->isPoint) result.PointReward = amount;
    // A row with neither flag still pays the currency it names. Here a type of None pays nothing,
    // unlike in a currency row, where it means tickets.
    if (!final->isCurrency && !final->isPoint && !final->isBonus && !final->isRoulette &&
        final->rewardType != ECurrencyType::None)
        result.CurrencyRewards[final->rewardType] = amount;
    result.BaseEntry = base;
    result.FinalEntry = final;
    return result;
}

// What the wallet obtained replaces what was drawn: a token gives way to the kits, chips or
// equipment it became; a refused grant stays listed as drawn.
void CurtainCallMiniGameService::GrantCurrencies(CurtainCallRewardResult& result) {
    if (result.CurrencyRewards.empty() || !_currencyManager) return;
    CurrencyManager::CurrencyMap obtained;
    std::vector<ECurrencyType> replaced;
    for (const auto& [type, amount] : result.CurrencyRewards) {
        CurrencyManager::CurrencyMap granted;
        std::vector<std::shared_ptr<Chip>> chips;
        std::vector<std::shared_ptr<Equipment>> equipment;
        if (!_currencyManager->ModifyCurrency(type, amount, granted, chips, equipment, false, false))
            continue;
        for (const auto& [grantedType, grantedAmount] : granted) obtained[grantedType] += grantedAmount;
        result.GrantedChips.insert(result.GrantedChips.end(), chips.begin(), chips.end());
        result.GrantedEquipments.insert(result.GrantedEquipments.end(), equipment.begin(), equipment.end());
        if (!granted.empty() || !chips.empty() || !equipment.empty()) replaced.push_back(type);
    }
    // Erasing waits until the loop over the same map has ended. It also has to come before the
    // merge: 50 tickets granted as 50 tickets are removed and added back as 50, where merging
    // first would make 100 and then erase them.
    for (ECurrencyType type : replaced) result.CurrencyRewards.Erase(type);
    for (const auto& [type, amount] : obtained) result.CurrencyRewards[type] += amount;
}

engine::Task<std::optional<CurtainCallRewardResult>> CurtainCallMiniGameService::ResolveAndApplyRewardAsync(
    int32_t winStreak, int32_t multiplier) {
    CurtainCallRewardResult result = ResolveReward(winStreak, multiplier);
    GrantCurrencies(result);
    int32_t addedPoint = 0;
    CurtainCallManager* owner = Owner();
    if (result.PointReward >= 1) {
        addedPoint = result.PointReward;
        // The total changes without raising OnPointChanged, so listeners hear of this gain only
        // once NotifyPointChanged is called.
        _currentPoint += result.PointReward;
        if (auto record = owner ? owner->CurrentRecord() : nullptr) record->ccCurrentPoint = _currentPoint;
    }
    try {
        std::vector<engine::Task<>> saves;
        if (!result.CurrencyRewards.empty() && _currencyManager)
            saves.push_back(_currencyManager->SaveCurrencyDataSilentAsync());
        if (owner) saves.push_back(owner->SaveAsync(false));
        if (!saves.empty()) co_await engine::WhenAll(std::move(saves));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a CurtainCall reward was not saved: {}", error.what());
        co_return std::nullopt;
    }
    // Runs after the save, so a gain whose save failed is not reported. It is not awaited: the
    // result returns without waiting for the server.
    if (addedPoint >= 1) SyncPointToServerAsync(addedPoint).Forget();
    co_return result;
}

ECurrencyType CurtainCallMiniGameService::PaidCurrency(const CurtainCallPercentageDataSO& row) {
    return row.rewardType == ECurrencyType::None ? kTicket : row.rewardType;
}

// Sorts a copy, so the table order that the draw walks stays as loaded.
std::vector<CurtainCallPercentageDataSO> CurtainCallMiniGameService::GetRouletteEntries(
    ECurtainCallRouletteType type) const {
    auto found = _rouletteTable.find(type);
    if (found == _rouletteTable.end()) return {};
    std::vector<CurtainCallPercentageDataSO> rows = found->second;
    engine::StableSort(rows, [](const auto& a, const auto& b) {
        return a.slotIndex != b.slotIndex ? a.slotIndex < b.slotIndex : a.index < b.index;
    });
    return rows;
}

// ---- points

void CurtainCallMiniGameService::NotifyPointChanged() { OnPointChanged.Emit(_currentPoint); }

int32_t CurtainCallMiniGameService::ResolveSeasonId() const {
    CurtainCallManager* owner = Owner();
    return owner ? owner->ResolveSeasonId() : 0;
}

// Sends one gain. An unknown season, an error reply and a thrown error all end in the queue, while
// cancellation is passed on without queueing.
engine::Task<> CurtainCallMiniGameService::SyncPointToServerAsync(int32_t addPoint) {
    if (!_serverManager) co_return;
    const int32_t season = ResolveSeasonId();
    if (season <= 0) {
        EnqueuePendingSync(addPoint);
        co_return;
    }
    bool delivered = false;
    try {
        delivered = Delivered(co_await _serverManager->AddCurtainCallPointAsync(season, addPoint));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("CurtainCall points did not reach the server: {}", error.what());
    }
    if (!delivered) EnqueuePendingSync(addPoint);
}

void CurtainCallMiniGameService::EnqueuePendingSync(int32_t point) {
    const int32_t season = ResolveSeasonId();
    if (season > 0) {
        // The queue holds points of one season only. With 30 points waiting for season 4, a gain
        // of 10 in season 5 leaves 10 for season 5. While no season is known, the gain is added
        // under the existing tag.
        if (_pendingSyncSeasonId >= 1 && _pendingSyncSeasonId != season) _pendingSyncPoint = 0;
        _pendingSyncSeasonId = season;
    }
    _pendingSyncPoint += point;
    StorePending();
}

// Only the amount sent is taken off: gains queued meanwhile stay pending.
engine::Task<> CurtainCallMiniGameService::TryFlushPendingSyncAsync() {
    if (_pendingSyncPoint < 1 || !_serverManager) co_return;
    int32_t season = _pendingSyncSeasonId;
    if (season < 1) {
        season = ResolveSeasonId();
        if (season < 1) co_return;
        // Points queued before a season was known now take the one they are sent for.
        if (_pendingSyncSeasonId == 0) _pendingSyncSeasonId = season;
    }
    // Copied before the wait, since the member can grow during it: 30 sent and 10 queued meanwhile
    // leave 40 - 30 = 10 pending.
    const int32_t sent = _pendingSyncPoint;
    bool delivered = false;
    try {
        delivered = Delivered(co_await _serverManager->AddCurtainCallPointAsync(season, sent));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("pending CurtainCall points did not reach the server: {}", error.what());
    }
    // The queue and the record are left as they were, so the same points can be sent again later.
    if (!delivered) co_return;
    _pendingSyncPoint -= sent;
    if (_pendingSyncPoint == 0) _pendingSyncSeasonId = 0;
    if (_pendingSyncPoint < 0) _pendingSyncPoint = _pendingSyncSeasonId = 0;
    StorePending();
}

// The server's total replaces the local one, with negative values taken as 0. Pending points are
// not added on top, and listeners are told even when there is no record to update.
void CurtainCallMiniGameService::SyncPointFromServer(int32_t serverPoint) {
    _currentPoint = std::max(serverPoint, 0);
    if (auto record = Owner() ? Owner()->CurrentRecord() : nullptr) {
        record->ccCurrentPoint = _currentPoint;
        RequestSave();
    }
    OnPointChanged.Emit(_currentPoint);
}

// Writes amount and season together, because initialisation uses the season to decide whether the
// amount still counts.
void CurtainCallMiniGameService::StorePending() {
    if (auto record = Owner() ? Owner()->CurrentRecord() : nullptr) {
        record->ccPendingSyncPoint = _pendingSyncPoint;
        record->ccPendingSyncSeasonId = _pendingSyncSeasonId;
    }
    RequestSave();
}

void CurtainCallMiniGameService::RequestSave() {
    if (CurtainCallManager* owner = Owner()) owner->RequestSave();
}

}  // namespace cb
