// The CurtainCall progress rewards: milestones on the season's event points, each threshold the
// sum of the steps before it, the last milestone repeating every fixed number of points. The
// claimed flags are the record's own list.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/ordered_map.h"
#include "events/curtain_call/curtain_call_module.h"
#include "player/currency/currency_type.h"

namespace cb {

class Chip;
class CurtainCallMiniGameService;
class Equipment;

struct CurtainCallProgressDataSO {
    int32_t index = 0;
    int32_t reqStage = 0;  // points from the milestone before
    ECurrencyType currencyType = ECurrencyType::None;
    int32_t amount = 0;
    FIELDS(index, reqStage, currencyType, amount)
};

class CurtainCallProgressService : public CurtainCallModuleBase {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    static constexpr const char* REWARDDATA_PATH = "ScriptableObjects/CurtainCallProgressData";
    static constexpr int32_t kDefaultRepeatableIndex = 24;
    static constexpr int32_t kDefaultRepeatableInterval = 20000;

    int32_t CurProgress() const;
    int32_t RepeatableRewardIndex() const { return repeatableRewardIndex; }
    bool HasRewardedByIndex(int32_t index) const;
    bool CanClaimRewardByIndex(int32_t index) const;
    std::optional<CurtainCallProgressDataSO> GetRewardDataForIndex(int32_t index) const;
    int32_t GetAccumulatedReqStage(int32_t index) const;
    int32_t GetMaxReachedIndex() const;
    bool ProcessAutoRewardClaim(Rewards& claimedRewards, std::vector<std::shared_ptr<Chip>>& allGrantedChips,
                                std::vector<std::shared_ptr<Equipment>>& allGrantedEquipments);
    // Grants every milestone reached and not claimed; whether any was.
    bool ClaimRewardsIfCan(Rewards& rewards);
    std::optional<CurtainCallProgressDataSO> GetDisplayRewardForUI() const;
    int32_t GetTargetProgressForUI(int32_t& before) const;
    int32_t GetNextClaimableIndex() const;

    void UseRowsForTest(std::vector<CurtainCallProgressDataSO> rows);

protected:
    void OnInitialize() override;
    void OnCleanup() override;

private:
    void LoadRewardData(std::vector<CurtainCallProgressDataSO> rows);
    std::vector<bool>* Flags() const;
    void MarkClaimed(int32_t index);
    bool ClaimReached(const std::function<void(const CurtainCallProgressDataSO&)>& grant);

    std::vector<std::optional<CurtainCallProgressDataSO>> _rewardDatas;
    std::vector<int32_t> accumulatedReqStages;
    int32_t repeatableRewardIndex = kDefaultRepeatableIndex;
    int32_t _repeatableInterval = kDefaultRepeatableInterval;
    engine::Ref<CurtainCallMiniGameService> _miniGameService;
};

}  // namespace cb
