// The relic gacha. A draw pays relic tickets, or gems when the tickets do not cover it, picks a grade
// by weight and then an item of that grade by weight; active rotation rows raise the weight of the
// featured items. Every tenth draw ever made (by default) adds a Legendary item, and every fifty
// draws earn a pity reward that the player claims by hand. Everything is decided on the device;
// the relic manager creates the service, loads it and cleans it up.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "meta/relics/relic_types.h"
#include "ui/popups/info/gacha_probability.h"

namespace cb {

class BalanceDataManager;
class CurrencyManager;
class SaveDataManager;
class ServerTimeManager;
class RelicGachaProbabilityDataSource;

class RelicGachaService : public std::enable_shared_from_this<RelicGachaService> {
public:
    static constexpr int32_t DEFAULT_TICKET_GEM_PRICE = 250;
    static constexpr int32_t DEFAULT_PITY_COUNT = 50;
    static constexpr int32_t DEFAULT_LEGENDARY_GUARANTEE_INTERVAL = 10;
    static constexpr const char* LOC_GRADE_RARE = "relic_grade_rare";
    static constexpr const char* LOC_GRADE_EPIC = "relic_grade_epic";
    static constexpr const char* LOC_GRADE_LEGENDARY = "relic_grade_legendary";
    static constexpr const char* LOC_GRADE_MYTHIC = "relic_grade_mythic";
    static constexpr ECurrencyType kTicket = ECurrencyType::Relic_Gacha_ticket;
    static constexpr ECurrencyType kFallbackPayment = ECurrencyType::Gem;

    using BoostMap = std::map<int32_t, int32_t>;  // weight-table index -> added weight

    RelicGachaService();
    ~RelicGachaService();

    void LoadTableData(BalanceDataManager* balanceData, ServerTimeManager* serverTime);
    // Loads the "relicgacha" document. A stored document that does not read fails the load, so
    // the pity count is never replaced by a fresh one.
    engine::Task<> LoadSaveDataAsync() { return LoadSaveDataInto(shared_from_this()); }
    void AdoptLoadedDocument(std::shared_ptr<RelicGachaSaveData> document);
    void Cleanup();
    bool IsDataLoaded() const { return _isDataLoaded; }

    int32_t TicketGemPrice() const;
    std::pair<ECurrencyType, int32_t> CalculateGachaCost(int32_t drawCount) const;
    bool CanRelicGacha(int32_t drawCount) const;
    // None when nothing was drawn (no rows, or the wallet refused the price).
    std::optional<std::vector<RelicGachaResult>> DrawRelics(int32_t drawCount);

    int32_t GetCurrentPityCount() const;
    int32_t GetPityMaxCount() const;
    bool IsPityClaimable() const;
    std::optional<std::vector<RelicGachaResult>> ClaimPityRewards();
    int32_t GetLegendaryGuaranteeRemaining() const;

    std::vector<RelicRotateTableData> GetActiveRotateItems() const;
    int64_t GetActiveRotateEndTimestamp() const;
    int64_t GetActiveRotateRemainingSeconds() const;

    std::shared_ptr<RelicGachaProbabilityDataSource> GetProbabilityDataSource();
    const std::vector<RelicGachaProbabilityEntry>& ProbabilityCache() const { return _probabilityCache; }
    // The loaded rows, for the chip gacha's plain relic draw.
    const std::vector<RelicDropTableData>& DropRows() const { return _dropTableData; }
    const std::vector<RelicWeightTableData>& WeightRows() const { return _weightTableData; }
    const std::vector<RelicRotateTableData>& RotateRows() const { return _rotateTableData; }
    static std::string GetGradeLabel(ERelicGrade grade);

    std::shared_ptr<RelicGachaSaveData> SaveData() const { return _saveData; }
    // Tests: rows in place of the tables, then the totals and lists rebuilt as a load does.
    void SetTablesForTest(std::optional<RelicGachaConfigDataData> config,
                          std::vector<RelicDropTableData> drops, std::vector<RelicWeightTableData> items,
                          std::vector<RelicRotateTableData> rotation, std::vector<RelicPityDataData> pity);

private:
    static engine::Task<> LoadSaveDataInto(std::shared_ptr<RelicGachaService> service);
    int64_t NowUnixSeconds() const;
    bool IsActive(const RelicRotateTableData& row, int64_t now) const;
    BoostMap BuildBoostMap() const;
    static int32_t BoostedWeight(const RelicWeightTableData& row, const BoostMap& boosts);
    std::map<ERelicGrade, int32_t> GradeTotals(const BoostMap& boosts) const;
    int32_t LegendaryGuaranteeInterval() const;
    std::vector<RelicGachaResult> DrawRelicsByCount(int32_t drawCount);
    ERelicGrade PickGrade() const;
    const RelicWeightTableData* PickItem(ERelicGrade grade, const BoostMap& boosts) const;
    const RelicPityDataData* PickPityRow() const;
    void BuildProbabilityCache();
    void BuildTotals();
    void Grant(ECurrencyType currency, int32_t amount);
    void SaveDataAsync();
    bool CanCreateDocument() const;
    void RecheckPityBadge() const;
    std::string BuildDetailLabel(ECurrencyType currency, int32_t amount) const;

    // The steps of the probability list: each grade's chance (and its row in the list), then the
    // chance of each item, equal items summed, then the items by their grade's row.
    struct ItemKey {
        ERelicGrade grade;
        ECurrencyType currency;
        int32_t amount;
        bool operator<(const ItemKey& o) const {
            return std::tie(grade, currency, amount) < std::tie(o.grade, o.currency, o.amount);
        }
    };
    struct ItemChance {
        float percent = 0;
        bool boosted = false;
    };
    std::vector<GachaProbabilitySlotData> GradeSlots(std::map<ERelicGrade, int>& rows) const;
    std::map<ItemKey, ItemChance> ItemChances() const;
    std::map<int, std::vector<GachaProbabilitySlotData>> ItemSlotsByGradeRow(
        const std::map<ItemKey, ItemChance>& items, const std::map<ERelicGrade, int>& rows) const;

    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<BalanceDataManager> _balanceDataManager;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    std::optional<RelicGachaConfigDataData> _configData;
    std::vector<RelicDropTableData> _dropTableData;
    std::vector<RelicWeightTableData> _weightTableData;
    std::vector<RelicRotateTableData> _rotateTableData;
    std::vector<RelicPityDataData> _pityTableData;
    int32_t _totalDropWeight = 0;
    std::map<ERelicGrade, int32_t> _gradeTotalWeights;
    std::map<ERelicGrade, std::vector<RelicWeightTableData>> _candidatesByGrade;
    std::vector<RelicGachaProbabilityEntry> _probabilityCache;
    std::shared_ptr<RelicGachaProbabilityDataSource> _probabilityDataSource;
    int32_t _pityTotalWeight = 0;
    std::shared_ptr<RelicGachaSaveData> _saveData;
    bool _isDataLoaded = false;
};

// The probability lists of the relic gacha: one row per grade, and per grade the chance of each item.
class RelicGachaProbabilityDataSource : public IGachaProbabilityDataSource {
public:
    static constexpr const char* LOC_GACHA_TITLE = "relic_gacha_title";

    RelicGachaProbabilityDataSource(std::vector<GachaProbabilitySlotData> gradeSlots,
                                    std::map<int, std::vector<GachaProbabilitySlotData>> detailMap);

    std::vector<GachaProbabilitySlotData> GetProbabilityItems() override { return _gradeSlots; }
    std::string GetListTitle() override;
    void OnClickItem(int index) override;
    bool ShouldShowDetail() const override { return true; }
    const std::map<int, std::vector<GachaProbabilitySlotData>>& Details() const { return _detailMap; }

private:
    std::vector<GachaProbabilitySlotData> _gradeSlots;
    std::map<int, std::vector<GachaProbabilitySlotData>> _detailMap;
};

}  // namespace cb
