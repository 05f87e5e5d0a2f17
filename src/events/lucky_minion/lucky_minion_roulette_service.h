// The LuckyMinion board: the kit's ticket roulette whose slots come from the balance table
// "LuckyMinionTableData" (else its packed copy) and whose jackpot is the slot of the smallest
// weight, the pieces of the featured minion.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "events/kit/event_service_hosts.h"

namespace cb {

class LuckyMinionManager;

using LuckyMinionTableDataSO = RouletteSlotRow;
using LuckyMinionProgressDataSO = RouletteProgressRow;
using LuckyMinionSpinResult = RouletteSpinResult;
using LuckyMinionProgressRewardInfo = RouletteProgressRewardInfo;

// A slot as the balance table spells it: the reward is a currency's number.
struct LuckyMinionTableDataJsonData {
    int32_t index = 0;
    int32_t slotIndex = 0;
    int32_t rewardType = -1;
    int32_t rewardAmount = 0;
    int32_t weight = 0;
    FIELDS(index, slotIndex, rewardType, rewardAmount, weight)
};

struct LuckyMinionTableDataSOParser {
    // A number that names no currency becomes None.
    static LuckyMinionTableDataSO FromJson(const LuckyMinionTableDataJsonData& raw);
    // The rows of a {"datas":[...]} text; none when it does not read.
    static std::vector<LuckyMinionTableDataSO> ParseRows(const std::string& json);
};

class LuckyMinionRouletteService : public EventRouletteService<LuckyMinionManager> {
public:
    static constexpr const char* TableName = "LuckyMinionTableData";
    static constexpr const char* PackedTablePath = "JsonFiles/LuckyMinionTableData";
    static constexpr const char* ProgressDataResourcePath = "ScriptableObjects/LuckyMinionProgressData";
    static constexpr const char* kNotLoaded = "Roulette data not loaded";

    void Initialize(LuckyMinionManager* manager, engine::Ref<CurrencyManager> currencyManager);

    // The jackpot row, or none without rows.
    std::optional<LuckyMinionTableDataSO> GetMinWeightRewardData() const;
    bool IsJackpotReward(const LuckyMinionTableDataSO& row) const;
    bool IsSkipEnabled() const;
    void SetSkipEnabled(bool enabled);
    void RefreshRedDot();
    // The season counters live in the manager's record.
    void ResetForNewSeason() {}

    // The balance table's rows, else the packed copy's.
    static std::vector<LuckyMinionTableDataSO> LoadSlotRows();

private:
    bool IsJackpotSlot(const RouletteSlotRow& slot) const override { return IsJackpotReward(slot); }

    bool IsJackpotBox(int32_t /*rewardBoxId*/) const override { return false; }
    void ResetGuaranteedOnJackpot() override;
};

}  // namespace cb
