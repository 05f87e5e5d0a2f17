// The Zozavuzu jackpot roulette: a spin costs one ZozavuzuCurrency ticket and pays one slot of the
// player's level group; a paid slot stays claimed until the group's jackpot clears the field, and
// the jackpot is held back during the first spins of each field. Around it a daily free gem, the
// ticket sold in price steps, the season and the record. The draw lives in the roulette service.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "events/kit/event_manager_core.h"
#include "events/zozavuzu/zozavuzu_records.h"
#include "events/zozavuzu/zozavuzu_roulette_service.h"

namespace cb {

class BalanceDataManager;
class BalanceValueManager;
class CurrencyManager;
class PlayerDataManager;

class ZozavuzuManager : public BaseManager {
public:
    static constexpr int32_t TARGET_GUARD_BALANCE_ID = 19;
    static constexpr int32_t DAILY_GEM_BALANCE_ID = 20;
    static constexpr double SaveDebounceSeconds = EventSaveDebounce::kSaveDebounceSeconds;
    static constexpr const char* kNoTicketMessage = "ZozavuzuCurrency가 부족합니다.";
    static constexpr const char* kNoTableMessage = "드롭테이블이 로드되지 않았습니다.";

    ZozavuzuManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Brings the event into that season; cheap and repeatable, complete when it returns.
    engine::Task<> PrepareForSeasonAsync(int32_t seasonNumber);
    bool IsEventActive() const { return _core.IsActive(); }
    int32_t CurrentSeasonNumber() const { return _core.Season(); }

    // The loaded record, or a new empty one that is not kept.
    std::shared_ptr<ZozavuzuSaveData> GetSaveData() const { return _core.GetOrEmpty(); }
    const std::vector<JackpotTableData>& GetSlotDataForCurrentLevel() const;
    const JackpotTableData* GetTargetItem() const;
    bool IsIndexClaimed(int32_t index) const;

    // The event is active and the wallet can pay one spin.
    bool CanSpin() const;
    ZozavuzuSpinResult Spin();
    // The jackpot is held back during the first guard spins of a field.
    bool IsTargetItemBlocked() const;
    void ResetField();

    const JackpotPriceDataData* GetCurrentIapProduct() const;
    // The grant of a paid ticket bought in the store: one purchase step and one ticket.
    void OnIapPurchased();

    int32_t GetDailyGemAmount() const;
    // No claim recorded yet, or the last one before today on the server clock.
    bool CanClaimDailyGem() const;
    // The gems granted; none when the gift is not due.
    std::optional<engine::OrderedMap<ECurrencyType, int32_t>> ClaimDailyGem();

    void RequestSave() { _core.RequestSave(); }
    engine::Task<> SaveAsync() { return _core.SaveAsync(); }
    engine::Task<> SaveImmediateAsync() { return _core.SaveImmediateAsync(); }

    ZozavuzuRouletteService* RouletteService() { return _rouletteService.get(); }
    const ZozavuzuRouletteService* RouletteService() const { return _rouletteService.get(); }

    engine::Signal<> OnStateChanged;

    // For tests: a record handed in, as a restore would.
    void AdoptSaveData(std::shared_ptr<ZozavuzuSaveData> record) { _core.Adopt(std::move(record)); }

private:
    ZozavuzuSaveData* Record() const { return _core.Get(); }
    int32_t Level() const;
    void ResetForNewSeason(int32_t newSeason);
    void GrantSkinBox(const JackpotTableData& row, ZozavuzuSpinResult& result);

    engine::Ref<BalanceDataManager> _balanceDataManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    engine::Ref<BalanceValueManager> _balanceValueManager;
    EventManagerCore<ZozavuzuSaveData> _core;
    std::unique_ptr<ZozavuzuRouletteService> _rouletteService;
};

}  // namespace cb
