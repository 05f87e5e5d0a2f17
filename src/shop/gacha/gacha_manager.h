// The chip gacha: the Rare and Epic boxes draw one chip or ten, paid in the box's keys or, when the
// keys do not cover the whole draw, in its row's currency; every tenth draw since the box's last
// chip of its guaranteed rarity is drawn among the guaranteed rarities only; one draw per box and
// UTC day is given for an advert. Drawn chips go to the inventory, and the gacha record is saved.
// It also keeps a copy of the relic chances for the relic screens, and a plain relic draw over the
// relic service's rows.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/table_converters.h"
#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/values/date_time.h"
#include "meta/relics/relic_types.h"
#include "player/tables/currency_tables.h"
#include "shop/gacha/gacha_config_data.h"
#include "shop/gacha/gacha_save_data.h"

namespace cb {

class Chip;

class GachaManager : public BaseManager {
public:
    using Chips = std::vector<std::shared_ptr<Chip>>;

    // Every tenth draw since the box's last chip of its guaranteed rarity is drawn among the
    // guaranteed rarities only.
    static constexpr int32_t GUARANTEED_GACHA_COUNT = 10;
    static constexpr int32_t DAILY_AD_GACHA_LIMIT = 1;
    static constexpr double COUNTDOWN_UPDATE_INTERVAL = 1.0;
    static constexpr std::string_view kConfigFolder = "ScriptableObjects/GachaConfigData";

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    const std::map<EGachaType, GachaConfigDataSO>& GachaConfigs() const { return _gachaConfigs; }
    const std::map<EGachaType, int32_t>& GachaProgressCounts() const { return _gachaProgressCounts; }
    // Raised inside a successful draw, before the draw's own result, with the new chips.
    engine::Signal<EGachaType, Chips> OnGachaResult;

    engine::Task<bool> DrawSingleGachaAsync(EGachaType gachaType) { return DrawGachaAsync(gachaType, 1); }
    engine::Task<bool> DrawTenGachaAsync(EGachaType gachaType) { return DrawGachaAsync(gachaType, 10); }
    // False while an advert draw of the box is under way.
    engine::Task<bool> DrawAdGachaAsync(EGachaType gachaType);
    std::pair<ECurrencyType, int32_t> CalculateGachaCost(EGachaType gachaType, int32_t count) const;
    bool CanDrawGacha(EGachaType gachaType, int32_t count) const;
    bool CanUseAdGacha(EGachaType gachaType);
    int32_t GetTimeToNextAdGacha(EGachaType gachaType);
    // 1 to 10.
    int32_t GetRemainingCountForGuaranteed(EGachaType gachaType) const;
    // Rare for the Rare box, Epic for every other box.
    static EChipRarityType GetGuaranteedRarity(EGachaType gachaType);
    static std::string GetGuaranteedRarityName(EGachaType gachaType);
    std::shared_ptr<GachaSaveDataType> GetGachaSaveData() const;
    std::shared_ptr<GachaSaveDataType> BuildSaveRecord() const { return GetGachaSaveData(); }
    void LoadFromSaveData(const GachaSaveDataType* record);

    // A copy of the relic gacha's chances per grade and amount; empty while the relics are not loaded.
    std::vector<RelicGachaProbabilityEntry> GetRelicGachaProbabilities() const;
    bool CanRelicGacha(int32_t count) const { return CanDrawGacha(EGachaType::Relic, count); }
    // The plain draw over the relic tables, without the relic service's pity and guarantee.
    std::optional<std::vector<RelicGachaResult>> DrawRelics(int32_t count);
    std::vector<RelicRotateTableData> GetActiveRelicRotateItems() const;

    static EChipRarityType SelectRarityByWeight(const GachaConfigDataSO& row);
    static EChipRarityType SelectRarityForGuaranteed(const GachaConfigDataSO& row, EGachaType gachaType);
    // Tests hand the rows over instead of the packed ones.
    void SetConfigs(std::vector<GachaConfigDataSO> rows);

private:
    engine::Task<bool> DrawGachaAsync(EGachaType gachaType, int32_t count);
    engine::Task<Chips> PerformGachaDrawAsync(EGachaType gachaType, int32_t count);
    void AfterDraw(EGachaType gachaType, int32_t drawCount, int32_t questCount, const Chips& chips);
    bool SpendGachaCost(EGachaType gachaType, int32_t count) const;
    void CheckAndUpdateDailyAdGachaReset();
    void LoadGachaConfigs();
    engine::Task<> LoadSavedDataAsync();
    void SetDefaults();
    void StartCountdownUpdate();
    engine::Task<> UpdateCountdownAsync(engine::CancelToken token);
    void SaveGachaData();
    engine::Task<> SaveGachaDataAsync();
    static engine::DateTime Now();
    static int64_t NowUnixSeconds();
    std::map<int32_t, int32_t> RelicBoostMap() const;

    std::map<EGachaType, GachaConfigDataSO> _gachaConfigs;
    std::map<EGachaType, int32_t> _gachaProgressCounts;
    std::map<EGachaType, int32_t> _dailyAdGachaCounts;
    engine::DateTime _lastAdGachaResetDate = engine::DateTime::SystemUtcNow().Date();
    std::unique_ptr<engine::CancelSource> _countdownCancellation;
    std::set<EGachaType> _adDrawsUnderWay;
};

}  // namespace cb
