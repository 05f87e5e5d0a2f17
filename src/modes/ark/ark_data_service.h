// The Ark mode's packed tables, each read on first use and kept; a table that gives no rows is
// asked again next time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "modes/ark/ark_tables.h"

namespace cb {

class ResourceManager;

class ArkDataService {
public:
    using ResourceGetter = std::function<engine::Ref<ResourceManager>()>;
    explicit ArkDataService(ResourceGetter getResources) : _getResources(std::move(getResources)) {}

    const std::vector<const ArkRankingGroupSO*>& GetArkRankingGroupList();
    const std::vector<const ArkRankingDataSO*>& GetArkRankingRewardList();
    const std::vector<const ArkStageRewardDataSO*>& GetArkStageRewardList();
    // The milestones whose stage is at most maxStage, in table order.
    std::vector<const ArkStageRewardDataSO*> GetStageRewardsUpTo(int32_t maxStage);
    const std::vector<const ArkSkipPackageDataSO*>& GetArkSkipPackageDataList();
    const ArkSkipPackageDataSO* GetArkSkipPackageDataByProductId(const std::string& productId);
    const std::vector<const ArkModuleDataSO*>& GetAllModuleData();
    const ArkModuleDataSO* GetModuleData(int32_t moduleId);
    const ArkOptionData1SO* GetArkOptionData1();
    const std::vector<const ArkOptionData2SO*>& GetArkOptionData2List();
    const ArkOptionData2SO* GetArkOptionData2(int32_t index);
    // The draw weights in load order; a draw adds the default row of a kind the table lacks.
    const std::vector<const ArkGachaConfigDataSO*>& GetGachaConfigList();
    void AddGachaConfig(const ArkGachaConfigDataSO& row);
    // The row at that position of the list, none past its end.
    const ArkGachaConfigDataSO* GetArkGachaConfigs(int32_t position);

private:
    template <class Row>
    struct Table {
        std::vector<std::shared_ptr<Row>> held;
        std::vector<const Row*> rows;
    };
    template <class Row>
    const std::vector<const Row*>& Load(Table<Row>& table, std::string_view folder, auto keyOrNull);

    ResourceGetter _getResources;
    Table<ArkRankingGroupSO> _rankingGroups;
    Table<ArkRankingDataSO> _rankingRewards;
    Table<ArkStageRewardDataSO> _stageRewards;
    Table<ArkSkipPackageDataSO> _skipPackages;
    Table<ArkModuleDataSO> _modules;
    Table<ArkOptionData2SO> _option2;
    Table<ArkGachaConfigDataSO> _gachaConfigs;
    std::shared_ptr<ArkOptionData1SO> _option1;
};

}  // namespace cb
