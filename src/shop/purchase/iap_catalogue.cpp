// The store catalogue: every product the store is told of, and the kind that later decides how a
// paid order is granted. Built once per run, after the managers that own the products.
#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "core/data/table_converters.h"
#include "core/managers/cb_constants.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "shop/gem/gem_shop_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/packages/clear_package_manager.h"
#include "shop/packages/enchant_package_manager.h"
#include "shop/packages/equipment_package_manager.h"
#include "shop/packages/gem_package_manager.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/packages/revival_package_manager.h"
#include "shop/purchase/iap_manager.h"
#include "shop/special_price/special_price_shop_manager.h"

namespace cb {

namespace {

constexpr std::string_view kArkSkipPackageFolder = "ScriptableObjects/ArkSkipPackageData";

struct PassIDListData {
    int32_t index = 0;
    std::string productId;
    FIELDS(index, productId)
};
struct PassIDListRootData {
    std::vector<PassIDListData> datas;
    FIELDS(datas)
};

struct PassTrack {
    int32_t index;
    std::string_view passTypeId;
    int32_t trackIndex;
};
constexpr PassTrack kPassTracks[] = {
    {1, "DailyBattlePass", 1}, {2, "DailyBattlePass", 2},   {3, "LevelBattlePass", 1},
    {4, "HordeBattlePass", 2}, {5, "SkinBattlePass", 1},    {6, "SkinBattlePass", 2},
    {7, "ArkPass", 2},         {11, "MinionBattlePass", 1}, {12, "MinionBattlePass", 2},
    {13, "VanguardPass", 2},
};

}  // namespace

// Every id a package manager sells, as it gives them; nothing while that manager is not running.
template <class PackageManager>
void IAPManager::AddPackageProducts(std::vector<ProductDefinition>& list, IAPProductType type) {
    if (auto packages = Managers::Find<PackageManager>())
        for (const std::string& id : packages->GetAllProductIds()) Add(list, id, type);
}

std::pair<std::string, int32_t> IAPManager::GetBattlePassInfoFromIndex(int32_t index) {
    for (const PassTrack& track : kPassTracks)
        if (track.index == index) return {std::string(track.passTypeId), track.trackIndex};
    return {std::string(), -1};
}

void IAPManager::Add(std::vector<ProductDefinition>& list, const std::string& id, IAPProductType type) {
    list.push_back({id});
    _productTypeMap[id] = type;
}

std::vector<IAPManager::ProductDefinition> IAPManager::CreateProductDefinitions() {
    std::vector<ProductDefinition> list;
    _productTypeMap.clear();
    _arkSkipPackageIds.clear();
    try {
        if (auto gems = Managers::Find<GemShopManager>())
            for (const GemShopDataSO& row : gems->GetAllItems())
                if (!row.storeProductID.empty()) Add(list, row.storeProductID, IAPProductType::Gem);
        LoadBattlePassProducts(list);
        LoadMembershipProducts(list);
        Add(list, std::string(kArkVvipPackageId), IAPProductType::ArkVvipPackage);
        Add(list, std::string(CBConstants::ARK_MODULE_PACKAGE_PID), IAPProductType::ArkModulePackage);
        Add(list, std::string(CBConstants::DISCOUNT_VVIP_SALE), IAPProductType::Membership);
        AddPackageProducts<NewbiePackageManager>(list, IAPProductType::NewbiePackage);
        AddPackageProducts<ClearPackageManager>(list, IAPProductType::ClearPackage);
        AddPackageProducts<EquipmentPackageManager>(list, IAPProductType::EquipmentPackage);
        AddPackageProducts<RevivalPackageManager>(list, IAPProductType::RevivalPackage);
        AddPackageProducts<LimitedPackageManager>(list, IAPProductType::LimitedPackage);
        AddPackageProducts<EnchantPackageManager>(list, IAPProductType::EnchantPackage);
        // UNBUILT("live events"): the event passes and packages and the seasonal modes' shops add
        // their products here from their tables.
        if (auto resources = Managers::Find<ResourceManager>())
            for (const auto& row :
                 resources->LoadAllResourcesInFolder<ArkSkipPackageDataSO>(kArkSkipPackageFolder))
                if (row && !row->productId.empty()) {
                    Add(list, row->productId, IAPProductType::ArkSkipPackage);
                    _arkSkipPackageIds.insert(row->productId);
                }
        if (auto shop = Managers::Find<SpecialPriceShopManager>())
            for (const std::string& id : shop->GetAllProductIds())
                if (!id.empty()) Add(list, id, IAPProductType::SpecialPriceShop);
        Add(list, std::string(CBConstants::NEWBIE_TRAINING_IAP_TYPE_ID),
            IAPProductType::NewbieTrainingPremium);
        AddPackageProducts<GemPackageManager>(list, IAPProductType::GemPackage);
    } catch (const std::exception& error) {
        // The sources after the one that failed are missing for this run.
        engine::Log::Warn("the store catalogue stopped early: {}", error.what());
    }
    return list;
}

void IAPManager::LoadBattlePassProducts(std::vector<ProductDefinition>& list) {
    try {
        const std::string text = StaticTables::PackedText(kPassIdListPath);
        if (text.empty()) return;
        PassIDListRootData root = engine::ReadJsonText<PassIDListRootData>(text);
        if (root.datas.empty()) return;
        _battlePassProductMap.clear();
        for (const PassIDListData& row : root.datas) {
            if (row.productId.empty()) continue;
            auto [passTypeId, trackIndex] = GetBattlePassInfoFromIndex(row.index);
            if (passTypeId.empty()) continue;
            Add(list, row.productId, IAPProductType::BattlePass);
            _battlePassProductMap[row.productId] = {passTypeId, trackIndex};
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("the pass products did not load: {}", error.what());
    }
}

void IAPManager::LoadMembershipProducts(std::vector<ProductDefinition>& list) {
    // The membership service holds the same packed rows once it has started.
    std::vector<std::shared_ptr<MembershipDataSO>> rows;
    if (auto membership = Managers::Find<MembershipManager>()) rows = membership->Rows();
    if (rows.empty())
        if (auto resources = Managers::Find<ResourceManager>())
            rows = resources->LoadAllResourcesInFolder<MembershipDataSO>(kMembershipFolder);
    for (const auto& row : rows) {
        if (!row) throw std::runtime_error("a membership row is missing");
        if (row->productId.empty()) continue;
        Add(list, row->productId, IAPProductType::Membership);
        const std::string discount = MembershipDataSOParser::GetDiscountProductId(row.get());
        if (!discount.empty()) Add(list, discount, IAPProductType::Membership);
    }
}

}  // namespace cb
