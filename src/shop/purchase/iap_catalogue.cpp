// The store catalogue: every product the store is told of, and the kind that later decides how a
// paid order is granted. Built once per run, after the managers that own the products.
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "core/data/table_converters.h"
#include "core/managers/cb_constants.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "meta/passes/pass_product_ids.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/vanguard_manager.h"
#include "shop/gem/gem_shop_manager.h"
#include "shop/gold/gold_shop_manager.h"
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
constexpr std::string_view kArkShopFolder = "ScriptableObjects/ArkShopData";
constexpr std::string_view kVanguardShopFolder = "ScriptableObjects/VanguardShopData";

// The live events' packages, and their passes' premium tracks sold in the store.
constexpr std::string_view kWastelandWaterPackageResourcePath =
    "ScriptableObjects/VuzivazizEdodadeEventPackageData";
constexpr std::string_view kCurtainCallPackageResourcePath = "ScriptableObjects/CurtainCallPackageData";
constexpr std::string_view kLuckyRollPackageResourcePath = "ScriptableObjects/LuckyRollPackageData";
constexpr std::string_view kLuckyRoll2PackageResourcePath = "ScriptableObjects/LuckyRoll2PackageData";
constexpr std::string_view kLuckyMinionPackageResourcePath = "ScriptableObjects/LuckyMinionPackageData";
constexpr std::string_view kLuckyCapsulePackageResourcePath = "ScriptableObjects/LuckyCapsulePackageData";
constexpr std::string_view kBurgerPyramidPackageResourcePath = "ScriptableObjects/BurgerPyramidPakageData";
constexpr std::string_view kWastelandPassProductId = "cb_pass_wasteland_2";
constexpr std::string_view kCurtainCallGemTrackProductId = "cb_pass_curtaincall_2";
constexpr std::string_view kCurtainCallIapTrackProductId = "cb_pass_curtaincall_3";
constexpr std::string_view kLuckyMinionPassProductId = "cb_pass_luckyminion_2";

// The events' tables of store products: the server's balance table, else the packed copy.
constexpr std::string_view kZozavuzuPriceTable = "JackpotPriceData";
constexpr std::string_view kZozavuzuPriceFallbackPath = "JsonFiles/JackpotPriceData";
constexpr std::string_view kHalfAnniversaryShopTable = "HalfAnniversaryShopData";
constexpr std::string_view kHalfAnniversaryShopFallbackPath = "JsonFiles/HalfAnniversaryShopData";
constexpr std::string_view kRevoruzeDazerTable = "RevoruzeDazerTableData";
constexpr std::string_view kRevoruzeDazerTableFallbackPath = "JsonFiles/RevoruzeDazerTableData";

// Without a running ResourceManager the result is an empty list, so callers simply loop over
// nothing. Entries can be null pointers, and each caller must test for that: some skip such a row,
// others throw and so end the catalogue.
template <class Row>
std::vector<std::shared_ptr<Row>> RowsIn(std::string_view folder) {
    auto resources = Managers::Find<ResourceManager>();
    return resources ? resources->LoadAllResourcesInFolder<Row>(folder) : std::vector<std::shared_ptr<Row>>{};
}

// The product ids of an event's packages that are taken through the store.
template <class Row>
std::vector<std::string> StorePackageIds(std::string_view folder) {
    // Null rows, rows with another purchase type and rows without an id are dropped. An id on two
    // rows is returned twice, unlike in FirstOfEachId.
    std::vector<std::string> ids;
    for (const auto& row : RowsIn<Row>(folder))
        if (row && row->purchaseType == EPurchaseType::IAP && !row->iapProductId.empty())
            ids.push_back(row->iapProductId);
    return ids;
}

// Each id once, in the order of its first row.
template <class Rows, class IdOf>
std::vector<std::string> FirstOfEachId(const Rows& rows, IdOf idOf) {
    // insert(id).second is false for an id already seen, so rows A, B, A give A, B. Empty ids are
    // dropped too, which lets a caller leave a row out by having idOf return an empty string.
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const auto& row : rows)
        if (const std::string& id = idOf(row); !id.empty() && seen.insert(id).second) ids.push_back(id);
    return ids;
}

// Ties the index used in the pass list to the pass type and track that the grant hands to
// BattlePassManager.
struct PassTrack {
    int32_t index;
    std::string_view passTypeId;
    int32_t trackIndex;
};
// Entries are matched by their index field and not by their position, so the gap between 7 and 11
// is harmless. An index must stay unique, because the lookup stops at the first match.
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

// Index 4 gives {"HordeBattlePass", 2}. An index outside the table, such as 8, gives an empty type
// id and -1, and callers test the empty type id to recognise it.
std::pair<std::string, int32_t> IAPManager::GetBattlePassInfoFromIndex(int32_t index) {
    for (const PassTrack& track : kPassTracks)
        if (track.index == index) return {std::string(track.passTypeId), track.trackIndex};
    return {std::string(), -1};
}

// Writes the list and the kind together, so a product found before a later failure is complete in
// both. A repeated id gets a second list entry, but the map keeps only the last kind given; the
// order of the sources therefore decides how such an id is granted.
void IAPManager::Add(std::vector<ProductDefinition>& list, const std::string& id, IAPProductType type) {
    list.push_back({id});
    _productTypeMap[id] = type;
}

// Runs the sources in a fixed order and returns whatever was collected, even when one of them
// throws. It also fills the id sets and the kind map that ProcessPurchaseByType relies on, so it
// has to run before paid orders can be routed by kind.
std::vector<IAPManager::ProductDefinition> IAPManager::CreateProductDefinitions() {
    std::vector<ProductDefinition> list;
    // Kinds and id sets start empty, so nothing from an earlier build stays. The battle pass map
    // is not reset here: LoadBattlePassProducts clears it once it has rows to put in.
    _productTypeMap.clear();
    _arkShopProductIds.clear();
    _arkSkipPackageIds.clear();
    _vanguardShopProductIds.clear();
    try {
        if (auto gems = Managers::Find<GemShopManager>())
            for (const GemShopDataSO& row : gems->GetAllItems())
                if (!row.storeProductID.empty()) Add(list, row.storeProductID, IAPProductType::Gem);
        // This loader catches its own errors, so an unreadable pass list costs only the pass
        // products. The membership loader below lets its exceptions through to the catch at the
        // end of this method.
        LoadBattlePassProducts(list);
        LoadMembershipProducts(list);
        // These three ids are constants and are listed whether or not the managers that grant them
        // are running. The package products after them depend on their manager being found.
        Add(list, std::string(kArkVvipPackageId), IAPProductType::ArkVvipPackage);
        Add(list, std::string(CBConstants::ARK_MODULE_PACKAGE_PID), IAPProductType::ArkModulePackage);
        // Shares the Membership kind, so an order for it is granted through
        // ActivateMembershipAsync like the ids from the membership rows.
        Add(list, std::string(CBConstants::DISCOUNT_VVIP_SALE), IAPProductType::Membership);
        AddPackageProducts<NewbiePackageManager>(list, IAPProductType::NewbiePackage);
        AddPackageProducts<ClearPackageManager>(list, IAPProductType::ClearPackage);
        AddPackageProducts<EquipmentPackageManager>(list, IAPProductType::EquipmentPackage);
        AddPackageProducts<RevivalPackageManager>(list, IAPProductType::RevivalPackage);
        AddPackageProducts<LimitedPackageManager>(list, IAPProductType::LimitedPackage);
        AddPackageProducts<EnchantPackageManager>(list, IAPProductType::EnchantPackage);
        LoadEventProducts(list);
        LoadModeShopProducts(list);
        for (const auto& row : RowsIn<ArkSkipPackageDataSO>(kArkSkipPackageFolder))
            if (row && !row->productId.empty()) {
                Add(list, row->productId, IAPProductType::ArkSkipPackage);
                // The grant looks the id up in this set before it calls ArkManager, so the set
                // must be filled along with the kind.
                _arkSkipPackageIds.insert(row->productId);
            }
        if (auto shop = Managers::Find<SpecialPriceShopManager>())
            for (const std::string& id : shop->GetAllProductIds())
                if (!id.empty()) Add(list, id, IAPProductType::SpecialPriceShop);
        Add(list, std::string(CBConstants::NEWBIE_TRAINING_IAP_TYPE_ID),
            IAPProductType::NewbieTrainingPremium);
        // As the last source, this one sets the kind of any id an earlier source also listed, and
        // it is the first to be lost when something above throws.
        AddPackageProducts<GemPackageManager>(list, IAPProductType::GemPackage);
    } catch (const std::exception& error) {
        // The sources after the one that failed are missing for this run.
        engine::Log::Warn("the store catalogue stopped early: {}", error.what());
    }
    return list;
}

// Each usable row yields a store product plus the pass type and track it unlocks. Errors end here
// with a warning, and rows added before the error stay.
void IAPManager::LoadBattlePassProducts(std::vector<ProductDefinition>& list) {
    try {
        const std::string text = StaticTables::PackedText(kPassIdListPath);
        // Leaving on an empty text or an empty list happens before the map is cleared, so the map
        // then keeps what it held.
        if (text.empty()) return;
        PassIDListRootData root = engine::ReadJsonText<PassIDListRootData>(text);
        if (root.datas.empty()) return;
        _battlePassProductMap.clear();
        for (const PassIDListData& row : root.datas) {
            if (row.productId.empty()) continue;
            auto [passTypeId, trackIndex] = GetBattlePassInfoFromIndex(row.index);
            // A row whose index has no entry in kPassTracks is not sold, since the grant would
            // have no pass to open.
            if (passTypeId.empty()) continue;
            Add(list, row.productId, IAPProductType::BattlePass);
            // The grant finds the pass by product id in this map. For example, a row with index 6
            // stores {"SkinBattlePass", 2}, and those two values later go to GrantPurchasedTrack.
            _battlePassProductMap[row.productId] = {passTypeId, trackIndex};
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("the pass products did not load: {}", error.what());
    }
}

void IAPManager::LoadMembershipProducts(std::vector<ProductDefinition>& list) {
    // The membership service holds the same packed rows once it has started.
    std::vector<std::shared_ptr<MembershipDataSO>> rows;
    // The folder is read only when the manager is not running or has no rows yet, so the products
    // are listed in either case.
    if (auto membership = Managers::Find<MembershipManager>()) rows = membership->Rows();
    if (rows.empty())
        if (auto resources = Managers::Find<ResourceManager>())
            rows = resources->LoadAllResourcesInFolder<MembershipDataSO>(kMembershipFolder);
    for (const auto& row : rows) {
        // A null row is an error here and not a row to skip. The exception passes through to
        // CreateProductDefinitions, which then goes without every source after the memberships.
        if (!row) throw std::runtime_error("a membership row is missing");
        if (row->productId.empty()) continue;
        Add(list, row->productId, IAPProductType::Membership);
        // One row can give two products, the regular one and its discounted one. Both get the same
        // kind, and an empty discount id means there is none.
        const std::string discount = MembershipDataSOParser::GetDiscountProductId(row.get());
        if (!discount.empty()) Add(list, discount, IAPProductType::Membership);
    }
}

// The live events' store products, in the catalogue's order.
void IAPManager::LoadEventProducts(std::vector<ProductDefinition>& list) {
    using T = IAPProductType;
    // Only a null row or an empty id is skipped here; the purchase type is not looked at, as it is
    // in StorePackageIds.
    for (const auto& row : RowsIn<VuzivazizEdodadeEventPackageDataSO>(kWastelandWaterPackageResourcePath))
        if (row && !row->iapProductId.empty()) Add(list, row->iapProductId, T::VuzivazizEdodadeWater);
    Add(list, std::string(kWastelandPassProductId), T::VuzivazizEdodadePass);
    // The two tracks need separate kinds because the grant calls UnlockPremium for one and
    // UnlockIap for the other.
    Add(list, std::string(kCurtainCallGemTrackProductId), T::CurtainCallPassGemTrack);
    Add(list, std::string(kCurtainCallIapTrackProductId), T::CurtainCallPassIapTrack);
    for (const std::string& id : StorePackageIds<CurtainCallPackageDataSO>(kCurtainCallPackageResourcePath))
        Add(list, id, T::CurtainCallPackage);
    // Both editions are listed under one kind. The grant tells them apart by comparing the order's
    // id with the product of the edition being served.
    for (std::string_view id : {CBConstants::LUCKYROLL_PREMIUM_PID_1, CBConstants::LUCKYROLL_2_PREMIUM_PID})
        if (!id.empty()) Add(list, std::string(id), T::LuckyRollPass);
    for (std::string_view folder : {kLuckyRollPackageResourcePath, kLuckyRoll2PackageResourcePath})
        for (const std::string& id : StorePackageIds<LuckyRollPackageDataSO>(folder))
            Add(list, id, T::LuckyRollPackage);
    Add(list, std::string(kLuckyMinionPassProductId), T::LuckyMinionPass);
    for (const std::string& id : StorePackageIds<LuckyMinionPackageDataSO>(kLuckyMinionPackageResourcePath))
        Add(list, id, T::LuckyMinionPackage);
    for (const std::string& id : StorePackageIds<LuckyCapsulePackageDataSO>(kLuckyCapsulePackageResourcePath))
        Add(list, id, T::LuckyCapsulePackage);
    // An empty optional just skips this event and the catalogue goes on. Several rows may share a
    // product id, which is then listed once.
    if (auto rows = LoadZozavuzuPriceData())
        for (const std::string& id : FirstOfEachId(
                 *rows, [](const JackpotPriceDataData& row) -> const std::string& { return row.productId; }))
            Add(list, id, T::ZozavuzuCurrency);
    if (auto rows = LoadHalfAnniversaryShopData())
        for (const std::string& id :
             FirstOfEachId(*rows, [](const HalfAnniversaryShopDataData& row) -> const std::string& {
                 return row.iapProductId;
             }))
            Add(list, id, T::HalfAnniversaryCurrency);
    if (auto rows = LoadRevoruzeDazerTableData()) {
        // The lambda returns a reference, so the empty id needs storage that outlives the call;
        // returning a temporary would dangle.
        static const std::string kFree;
        for (const std::string& id :
             FirstOfEachId(*rows, [](const RevoruzeDazerTableDataData& row) -> const std::string& {
                 // A free row maps to the empty id, which FirstOfEachId drops. Rows free, P1, P1,
                 // P2 therefore list P1 and P2.
                 return row.isFree ? kFree : row.LinkPID;
             }))
            Add(list, id, T::RevoruzeDazerIAPRouter);
    }
    if (!CBConstants::BURGER_PYRAMID_PASS_PREMIUM_PID.empty())
        Add(list, std::string(CBConstants::BURGER_PYRAMID_PASS_PREMIUM_PID), T::BurgerPyramidPass);
    for (const std::string& id :
         StorePackageIds<BurgerPyramidPakageDataSO>(kBurgerPyramidPackageResourcePath))
        Add(list, id, T::BurgerPyramidPackage);
}

// The seasonal modes' shop rows sold in the store (not those taken for an advert).
void IAPManager::LoadModeShopProducts(std::vector<ProductDefinition>& list) {
    for (const auto& row : RowsIn<ArkShopDataSO>(kArkShopFolder)) {
        // A null row ends the whole catalogue: the Vanguard rows, skip packages, special price
        // products, training premium and gem packages that follow are then not listed.
        if (!row) throw std::runtime_error("an Ark shop row is missing");
        if (row->isAd || row->productId.empty()) continue;
        Add(list, row->productId, IAPProductType::ArkShopItem);
        // Filled with the same rows as the list, because GrantArkShopPurchase is reached only for
        // ids in this set.
        _arkShopProductIds.insert(row->productId);
    }
    for (const auto& row : RowsIn<VanguardShopDataSO>(kVanguardShopFolder)) {
        if (!row) throw std::runtime_error("a Vanguard shop row is missing");
        if (row->isAd || row->productId.empty()) continue;
        Add(list, row->productId, IAPProductType::VanguardShopItem);
        // Plays the same part for Vanguard orders, whose grant is called only for ids found here.
        _vanguardShopProductIds.insert(row->productId);
    }
}

// A server text that does not read does not fall back to the packed copy.
std::optional<std::vector<JackpotPriceDataData>> IAPManager::LoadZozavuzuPriceData() {
    std::string text = StaticTables::BalanceText(kZozavuzuPriceTable);
    // Only an empty server text leads to the packed copy; the choice is made before anything is
    // parsed.
    if (text.empty()) text = StaticTables::PackedText(kZozavuzuPriceFallbackPath);
    std::optional<std::vector<JackpotPriceDataJsonData>> raw =
        StaticTables::ReadRows<JackpotPriceDataJsonData>(text);
    if (!raw) return std::nullopt;
    std::vector<JackpotPriceDataData> rows;
    for (const JackpotPriceDataJsonData& row : *raw) rows.push_back(JackpotPriceDataSOParser::FromJson(row));
    return rows;
}

// A text that does not read ends the catalogue here, with the products found before it.
std::optional<std::vector<HalfAnniversaryShopDataData>> IAPManager::LoadHalfAnniversaryShopData() {
    std::string text = StaticTables::BalanceText(kHalfAnniversaryShopTable);
    if (text.empty()) text = StaticTables::PackedText(kHalfAnniversaryShopFallbackPath);
    // With neither text present the event has no products and the catalogue continues. The parse
    // below is not caught here, so its exception reaches CreateProductDefinitions.
    if (text.empty()) return std::nullopt;
    return JsonHelper::FromJson<HalfAnniversaryShopDataData>(text);
}

// Falls back on content and not just on emptiness: a server table that is empty, unreadable or
// without valid rows is replaced by the packed one, which must pass the same test.
std::optional<std::vector<RevoruzeDazerTableDataData>> IAPManager::LoadRevoruzeDazerTableData() {
    std::optional<RevoruzeDazerTableDataListWrapper> table =
        TryParseRevoruzeDazerTableJson(StaticTables::BalanceText(kRevoruzeDazerTable));
    if (!RevoruzeDazerSequenceService::HasValidRows(table ? &*table : nullptr))
        table = TryParseRevoruzeDazerTableJson(StaticTables::PackedText(kRevoruzeDazerTableFallbackPath));
    // The loop below dereferences the table, so it depends on HasValidRows refusing the null
    // pointer passed when nothing was parsed.
    if (!RevoruzeDazerSequenceService::HasValidRows(table ? &*table : nullptr)) return std::nullopt;
    std::vector<RevoruzeDazerTableDataData> rows;
    for (const RevoruzeDazerTableDataJsonData& row : table->datas)
        rows.push_back(RevoruzeDazerTableDataSOParser::FromJson(row));
    return rows;
}

// Turns a parse exception into an empty optional. That lets a broken server text lead to the
// packed copy instead of ending the catalogue.
std::optional<RevoruzeDazerTableDataListWrapper> IAPManager::TryParseRevoruzeDazerTableJson(
    std::string_view json) {
    if (json.empty()) return std::nullopt;
    try {
        return engine::ReadJsonText<RevoruzeDazerTableDataListWrapper>(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace cb
