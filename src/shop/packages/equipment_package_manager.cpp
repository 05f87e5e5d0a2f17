/*
 * Offers bundles of equipment, with optional currency, inside a time window that opens once the
 * player has reached or tried a set stage. Table rows are turned into packages with item lists of
 * equal length, and _window holds the saved record and tells whether the offer is open. A popup
 * request passes the platform switch, the window, the selected package and the shared popup rule
 * in that order, and stops at the first refusal. Whether a row can be sold depends on its purchase
 * limit, stage, previous product and the gear the player wears.
 */
#include "shop/packages/equipment_package_manager.h"

#include <algorithm>

#include "battle/flow/stage/stage_unlock_manager.h"
#include "core/assets/resource_manager.h"
#include "core/data/remote_config_manager.h"
#include "core/data/static_tables.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/packages/package_grant.h"
#include "shop/packages/package_save.h"
#include "shop/packages/windowed_popup_rule.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

const ManagerRegistration<EquipmentPackageManager> kRow("EquipmentPackageManager");
const SaveKindRecord<WindowedPackageSaveData> kKind(ESaveDataType::EquipmentPackage);
// Passes the shared record itself on; nothing happens when either the manager or the record is
// absent.
engine::Task<> ApplyEquipmentPackageManager(std::shared_ptr<WindowedPackageSaveData> record) {
    if (auto packages = Managers::Find<EquipmentPackageManager>(); packages && record)
        packages->LoadFromSaveData(std::move(record));
    co_return;
}
const SaveApplyRegistration<WindowedPackageSaveData> kApply(ESaveDataType::EquipmentPackage, 73,
                                                            &ApplyEquipmentPackageManager);
const bool kAlias = (ResourceManager::RegisterAlias(std::string(EquipmentPackageManager::JSON_PATH),
                                                    "tables/packages/EquipmentPackage"),
                     true);

// Texts that name no value of E are left out silently, so the result can be shorter than the
// input. ConvertRows compares the list lengths after parsing for this reason.
template <class E>
std::vector<E> ParseAll(const std::vector<std::string>& texts) {
    std::vector<E> out;
    for (const std::string& text : texts)
        if (auto value = engine::ParseEnum<E>(text)) out.push_back(*value);
    return out;
}

}  // namespace

engine::Task<> EquipmentPackageManager::InitializeAsync() {
    // A repeated call would put a freshly loaded record in place of the one the window is using.
    if (IsInitialized()) co_return;
    if (!_rowsGiven) LoadPackageData();
    _window.Replace(
        co_await LoadPackageRecordAsync<WindowedPackageSaveData>(ESaveDataType::EquipmentPackage));
    co_await BaseManager::InitializeAsync();
}

std::vector<EquipmentPackageData> EquipmentPackageManager::ConvertRows(
    const std::vector<EquipmentPackageRaw>& raw) {
    std::vector<EquipmentPackageRaw> sorted = raw;
    // Sorts a copy, as the input is const; rows with the same index keep their table order.
    engine::StableSortBy(sorted, &EquipmentPackageRaw::index);
    std::vector<EquipmentPackageData> rows;
    for (const EquipmentPackageRaw& source : sorted) {
        EquipmentPackageData row;
        row.index = source.index;
        row.productId = source.productId;
        row.productName = source.productName;
        row.productDesc = source.productDesc;
        row.equipmentTypes = ParseAll<EquipmentType>(source.equipmentTypes);
        row.equipmentRaritys = ParseAll<EquipmentRarity>(source.equipmentRaritys);
        row.equipmentTiers = ParseAll<EquipmentTier>(source.equipmentTiers);
        row.currencyType = source.currencyType;
        row.amount = source.amount;
        row.prevProductID = source.prevProductID;
        row.requiredStageId = source.requiredStageId;
        // The two restrictions arrive as numbers and are cast, unlike the lists above, which are
        // parsed from names. IsBlockedByRestriction compares them as integers again.
        row.rarityRestriction = static_cast<EquipmentRarity>(source.rarityRestriction);
        row.tierRestriction = static_cast<EquipmentTier>(source.tierRestriction);
        row.countRestriction = source.countRestriction;
        row.activeHours = source.activeHours;
        row.cooldownHours = source.cooldownHours;
        row.purchaseLimit = source.purchaseLimit;
        row.labelValue = source.labelValue;
        // The i-th entries of the three lists make one item; lists that disagree drop the row.
        const size_t count = row.equipmentTypes.size();
        // Two types, two rarities and one tier drop the row. So does a row with no equipment at
        // all, even if it carries currency, because its count is 0.
        if (count == 0 || row.equipmentRaritys.size() != count || row.equipmentTiers.size() != count)
            continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

void EquipmentPackageManager::LoadPackageData() {
    try {
        const std::string text = StaticTables::PackedText(JSON_PATH);
        if (text.empty()) return;
        // Assigned only after parsing and conversion succeed, so an empty text or an exception
        // leaves _packages as it was.
        _packages = ConvertRows(engine::ReadJsonText<EquipmentPackageJsonRaw>(text).datas);
    } catch (const std::exception& error) {
        engine::Log::Warn("the equipment packages did not load: {}", error.what());
    }
}

// Without a remote config manager the packages are allowed; otherwise its flag decides.
bool EquipmentPackageManager::IsPlatformAllowed() const {
    auto remote = Managers::Find<RemoteConfigManager>();
    return !remote || remote->EquipmentPackageIos();
}

// Opens the window once per record, as hasActivated stops later calls. Either a clear at or past
// the activation stage or a single attempt at it is enough, so a player who lost there qualifies
// as well.
void EquipmentPackageManager::ActivateIfEligible() {
    auto player = Managers::Find<PlayerDataManager>();
    if (_packages.empty() || _window.Record().hasActivated || !IsPlatformAllowed() || !player) return;
    if (player->GetHighestClearedNormalStageID() < FIRST_ACTIVATION_STAGE_ID &&
        player->GetStageAttemptCount(FIRST_ACTIVATION_STAGE_ID) < 1)
        return;
    // Activate comes first so that the record being saved already holds the opened window.
    _window.Activate(GetActiveHours());
    _window.Save();
}

// Not a plain question: it may refresh the window and choose the current package. RefreshWindow
// has to come before IsOpen, and the selection before the null check, because each check reads
// what the call ahead of it may have changed.
bool EquipmentPackageManager::ShouldShowPopup(bool isAfterFailure) {
    if (!IsPlatformAllowed()) return false;
    RefreshWindow();
    if (!_window.IsOpen()) return false;
    EnsureCurrentPackageSelected();
    if (!_currentPackage) return false;
    return ShouldAutoShowPopup(_window.Record(), WindowedPopupRule::FirstEverWindow, isAfterFailure,
                               kAfterFailurePopupChance);
}

// A row is free when it names no previous product or names itself; without the second case it
// would wait for its own purchase. Otherwise, a row B whose previous product is A opens once A has
// been bought at least once.
bool EquipmentPackageManager::IsUnlocked(const EquipmentPackageData* row) const {
    if (!row) return false;
    return row->prevProductID.empty() || row->prevProductID == row->productId ||
           GetPurchaseCount(row->prevProductID) > 0;
}

bool EquipmentPackageManager::IsStageConditionMet(const EquipmentPackageData* row) const {
    auto stages = Managers::Find<StageUnlockManager>();
    return row && stages && stages->IsStageUnlocked(row->requiredStageId);
}

// Turns away players whose worn gear is already good enough. One item has to reach both limits:
// with count 2, rarity 3 and tier 1, items of rarity and tier (3, 1), (4, 2) and (2, 5) give worn
// = 2, which blocks the row, as the third fails on rarity. A count below 1 switches the rule off,
// and so does wearing nothing.
bool EquipmentPackageManager::IsBlockedByRestriction(const EquipmentPackageData* row) const {
    auto gear = Managers::Find<EquipmentManager>();
    if (!row || row->countRestriction < 1 || !gear || gear->EquippedItems().empty()) return false;
    int32_t worn = 0;
    for (const auto& [slot, item] : gear->EquippedItems())
        if (item && static_cast<int32_t>(item->rarity) >= static_cast<int32_t>(row->rarityRestriction) &&
            static_cast<int32_t>(item->tier) >= static_cast<int32_t>(row->tierRestriction))
            ++worn;
    return worn >= row->countRestriction;
}

// The same four row conditions as in Qualifies plus the platform switch; a new condition for rows
// belongs in both.
bool EquipmentPackageManager::CanPurchase(const EquipmentPackageData& row) const {
    return IsPlatformAllowed() && !IsPurchaseLimitReached(row.productId) && IsStageConditionMet(&row) &&
           IsUnlocked(&row) && !IsBlockedByRestriction(&row);
}

// Leaves the platform out, so a row can qualify here while CanPurchase still refuses it.
bool EquipmentPackageManager::Qualifies(const EquipmentPackageData& row) const {
    return IsStageConditionMet(&row) && IsUnlocked(&row) && !IsPurchaseLimitReached(row.productId) &&
           !IsBlockedByRestriction(&row);
}

// Only hands out the contents and shows them; the purchase count is not touched here.
void EquipmentPackageManager::GrantRewards(const EquipmentPackageData& row) {
    PackageGrant grant;
    if (row.currencyType != ECurrencyType::None && row.amount >= 1)
        grant.AddCurrency(row.currencyType, row.amount, true);
    // Rows from ConvertRows have three lists of equal length; the minimum keeps the index in range
    // for rows built any other way.
    const size_t count =
        std::min({row.equipmentTypes.size(), row.equipmentRaritys.size(), row.equipmentTiers.size()});
    // The i-th entries form one item. AddEquipment takes the rarity before the type, unlike the
    // order of the lists in the row.
    for (size_t i = 0; i < count; ++i)
        grant.AddEquipment(row.equipmentRaritys[i], row.equipmentTypes[i], row.equipmentTiers[i]);
    std::string title = UIText::Get("purchase_completed");
    std::string description = UIText::Get("purchase_completed_desc");
    grant.ShowRewardPopup(title, description.empty() ? title : description);
}

}  // namespace cb
