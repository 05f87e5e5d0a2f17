/*
 * Loads the Ark tables through the resource manager and answers look-ups on them. Each list getter
 * passes its table, folder and sort key to Load, which hands back the kept rows once it has some;
 * the look-ups by id, index, product or stage scan those lists. A Table owns its rows through held
 * and lists them as plain pointers in rows, so a pointer given out is good as long as held keeps
 * its row. The unlock costs are a single row, kept apart from the lists.
 */
#include "modes/ark/ark_data_service.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "engine/values/stable_sort.h"

namespace cb {

namespace {

constexpr std::string_view kRankingGroups = "ScriptableObjects/ArkRankingGroup";
constexpr std::string_view kRankingRewards = "ScriptableObjects/ArkRankingData";
constexpr std::string_view kStageRewards = "ScriptableObjects/ArkStageRewardData";
constexpr std::string_view kSkipPackages = "ScriptableObjects/ArkSkipPackageData";
constexpr std::string_view kModules = "ScriptableObjects/ArkModuleData";
constexpr std::string_view kOption1 = "ScriptableObjects/ArkOptionData1/1";
constexpr std::string_view kOption2 = "ScriptableObjects/ArkOptionData2";
constexpr std::string_view kGachaConfigs = "ScriptableObjects/ArkGachaConfigData";

// The registration runs while this constant is initialised, with no call from elsewhere; the
// returned true just gives the lambda a value to store. The aliases are keyed by the folder names
// used above, so a folder renamed there needs its alias renamed too.
const bool kRegistered = [] {
    RegisterRowAsset<ArkRankingGroupSO>("Ark ranking group row");
    RegisterRowAsset<ArkRankingDataSO>("Ark ranking reward row");
    RegisterRowAsset<ArkStageRewardDataSO>("Ark stage reward row");
    RegisterRowAsset<ArkSkipPackageDataSO>("Ark skip package row");
    RegisterRowAsset<ArkModuleDataSO>("Ark module row");
    RegisterRowAsset<ArkOptionData1SO>("Ark unlock cost row");
    RegisterRowAsset<ArkOptionData2SO>("Ark upgrade and draw cost row");
    RegisterRowAsset<ArkGachaConfigDataSO>("Ark draw weight row");
    RegisterRowAsset<ArkShopDataSO>("Ark shop row");
    ResourceManager::RegisterAlias("ScriptableObjects/ArkRankingGroup", "tables/ark/ranking_groups");
    ResourceManager::RegisterAlias("ScriptableObjects/ArkRankingData", "tables/ark/ranking_rewards");
    ResourceManager::RegisterAlias("ScriptableObjects/ArkStageRewardData", "tables/ark/stage_rewards");
    ResourceManager::RegisterAlias("ScriptableObjects/ArkSkipPackageData", "tables/ark/skip_packages");
    ResourceManager::RegisterAlias("ScriptableObjects/ArkModuleData", "tables/ark/modules");
    ResourceManager::RegisterAlias("ScriptableObjects/ArkOptionData1", "tables/ark/option1");
    ResourceManager::RegisterAlias("ScriptableObjects/ArkOptionData2", "tables/ark/option2");
    ResourceManager::RegisterAlias("ScriptableObjects/ArkGachaConfigData", "tables/ark/gacha");
    ResourceManager::RegisterAlias("ScriptableObjects/ArkPassData", "tables/ark/pass");
    return true;
}();

}  // namespace

// Rows are ordered by the member that keyOrNull points to, or left in load order when it is
// nullptr. The reference returned is to the table's own list, so later changes to that list show
// through it.
template <class Row>
const std::vector<const Row*>& ArkDataService::Load(Table<Row>& table, std::string_view folder,
                                                    auto keyOrNull) {
    // A non-empty list doubles as the mark that the table was read.
    if (!table.rows.empty()) return table.rows;
    engine::Ref<ResourceManager> resources = _getResources ? _getResources() : engine::Ref<ResourceManager>();
    if (!resources) return table.rows;
    table.held = resources->LoadAllCached<Row>(folder);
    // Null entries are dropped because the sort and the look-ups dereference rows without a check.
    for (const auto& row : table.held)
        if (row) table.rows.push_back(row.get());
    // Decided at compile time, since the comparison could not be compiled with nullptr as the key.
    // Rows with equal keys keep their load order.
    if constexpr (!std::is_same_v<decltype(keyOrNull), std::nullptr_t>)
        engine::StableSort(table.rows,
                           [&](const Row* a, const Row* b) { return a->*keyOrNull < b->*keyOrNull; });
    return table.rows;
}

const std::vector<const ArkRankingGroupSO*>& ArkDataService::GetArkRankingGroupList() {
    return Load(_rankingGroups, kRankingGroups, &ArkRankingGroupSO::index);
}
const std::vector<const ArkRankingDataSO*>& ArkDataService::GetArkRankingRewardList() {
    return Load(_rankingRewards, kRankingRewards, &ArkRankingDataSO::rank);
}
const std::vector<const ArkStageRewardDataSO*>& ArkDataService::GetArkStageRewardList() {
    return Load(_stageRewards, kStageRewards, &ArkStageRewardDataSO::reqStage);
}
const std::vector<const ArkSkipPackageDataSO*>& ArkDataService::GetArkSkipPackageDataList() {
    return Load(_skipPackages, kSkipPackages, &ArkSkipPackageDataSO::index);
}
const std::vector<const ArkOptionData2SO*>& ArkDataService::GetArkOptionData2List() {
    return Load(_option2, kOption2, &ArkOptionData2SO::index);
}

const std::vector<const ArkGachaConfigDataSO*>& ArkDataService::GetGachaConfigList() {
    return Load(_gachaConfigs, kGachaConfigs, nullptr);
}

// The list is loaded first because Load skips its read once rows is non-empty; a row added before
// that would stand in for the whole table.
void ArkDataService::AddGachaConfig(const ArkGachaConfigDataSO& row) {
    GetGachaConfigList();
    // The row is copied, so the caller's own may go away. Growing held moves the shared pointers
    // but not the rows they own, so row pointers given out earlier still hold; iterators into the
    // list may not, so do not add while looping over it.
    _gachaConfigs.held.push_back(std::make_shared<ArkGachaConfigDataSO>(row));
    _gachaConfigs.rows.push_back(_gachaConfigs.held.back().get());
}

const ArkGachaConfigDataSO* ArkDataService::GetArkGachaConfigs(int32_t position) {
    const auto& rows = GetGachaConfigList();
    // With 3 rows, positions 0 to 2 give a row, while -1 and 3 give null.
    return position >= 0 && position < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(position)]
                                                                         : nullptr;
}

const std::vector<const ArkModuleDataSO*>& ArkDataService::GetAllModuleData() {
    const auto& rows = Load(_modules, kModules, nullptr);
    // A row without an id names no module.
    std::erase_if(_modules.rows, [](const ArkModuleDataSO* row) { return row->moduleId == 0; });
    // This refers to _modules.rows itself, so the erase above is already visible in it. The erased
    // rows are still owned by held.
    return rows;
}

// Milestones at stages 5, 10 and 15 with maxStage 10 give the first two. The vector is the
// caller's own, but the rows still belong to the service.
std::vector<const ArkStageRewardDataSO*> ArkDataService::GetStageRewardsUpTo(int32_t maxStage) {
    std::vector<const ArkStageRewardDataSO*> out;
    for (const ArkStageRewardDataSO* row : GetArkStageRewardList())
        if (row->reqStage <= maxStage) out.push_back(row);
    return out;
}

const ArkSkipPackageDataSO* ArkDataService::GetArkSkipPackageDataByProductId(const std::string& productId) {
    // Refused before the scan, so an empty id cannot match a row whose product id is blank.
    if (productId.empty()) return nullptr;
    for (const ArkSkipPackageDataSO* row : GetArkSkipPackageDataList())
        if (row->productId == productId) return row;
    return nullptr;
}

// Id 0 finds nothing, as GetAllModuleData removes such rows before the scan.
const ArkModuleDataSO* ArkDataService::GetModuleData(int32_t moduleId) {
    for (const ArkModuleDataSO* row : GetAllModuleData())
        if (row->moduleId == moduleId) return row;
    return nullptr;
}

const ArkOptionData1SO* ArkDataService::GetArkOptionData1() {
    // A failed load leaves this pointer null, so the next call tries again.
    if (_option1) return _option1.get();
    if (engine::Ref<ResourceManager> resources =
            _getResources ? _getResources() : engine::Ref<ResourceManager>())
        _option1 = resources->LoadResource<ArkOptionData1SO>(kOption1, true);
    return _option1.get();
}

const ArkOptionData2SO* ArkDataService::GetArkOptionData2(int32_t index) {
    // The match is on the row's index field, not on its position in the list.
    for (const ArkOptionData2SO* row : GetArkOptionData2List())
        if (row->index == index) return row;
    return nullptr;
}

}  // namespace cb
