/*
 * Supplies the revival-specific parts of a windowed package offer: loading its rows, deciding when
 * the first window opens, which row may be sold, and what a purchase pays out. The window,
 * purchase counts and current row live in the shared base and its saved record, so these methods
 * mostly read that state and add conditions. InitializeAsync has to run before the others are
 * useful, because ActivateIfEligible gives up when there are no rows.
 */
#include "shop/packages/revival_package_manager.h"

#include "core/assets/resource_manager.h"
#include "core/data/static_tables.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/values/stable_sort.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "shop/packages/package_grant.h"
#include "shop/packages/package_save.h"
#include "shop/packages/windowed_popup_rule.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

const ManagerRegistration<RevivalPackageManager> kRow("RevivalPackageManager");
const SaveKindRecord<WindowedPackageSaveData> kKind(ESaveDataType::RevivalPackage);
engine::Task<> ApplyRevivalPackageManager(std::shared_ptr<WindowedPackageSaveData> record) {
    // A record arriving while no manager exists, or an empty one, is dropped without effect.
    if (auto packages = Managers::Find<RevivalPackageManager>(); packages && record)
        packages->LoadFromSaveData(std::move(record));
    co_return;
}
const SaveApplyRegistration<WindowedPackageSaveData> kApply(ESaveDataType::RevivalPackage, 74,
                                                            &ApplyRevivalPackageManager);
// The comma expression runs the registration during static initialisation and leaves true in the
// constant.
const bool kAlias = (ResourceManager::RegisterAlias(std::string(RevivalPackageManager::JSON_PATH),
                                                    "tables/packages/RevivalPackage"),
                     true);

}  // namespace

engine::Task<> RevivalPackageManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    // Rows that were handed over beforehand are kept, and the packed table is not read.
    if (!_rowsGiven) {
        try {
            const std::string text = StaticTables::PackedText(JSON_PATH);
            if (!text.empty()) {
                _packages = engine::ReadJsonText<RevivalPackageJsonRaw>(text).datas;
                // Rows with the same index keep their order from the table.
                engine::StableSortBy(_packages, &RevivalPackageData::index);
            }
        } catch (const std::exception& error) {
            // A parse failure is only logged. The rows stay as they were and the saved record is
            // still loaded below.
            engine::Log::Warn("the revival packages did not load: {}", error.what());
        }
    }
    _window.Replace(co_await LoadPackageRecordAsync<WindowedPackageSaveData>(ESaveDataType::RevivalPackage));
    co_await BaseManager::InitializeAsync();
}

void RevivalPackageManager::ActivateIfEligible() {
    auto player = Managers::Find<PlayerDataManager>();
    if (_packages.empty() || _window.Record().hasActivated || !player || player->GetLastRevivalCount() == 0)
        return;
    // Either a clear or a single attempt is enough: a player whose highest clear is 2002 qualifies
    // after one try at 2003.
    if (player->GetHighestClearedNormalStageID() < FIRST_ACTIVATION_STAGE_ID &&
        player->GetStageAttemptCount(FIRST_ACTIVATION_STAGE_ID) < 1)
        return;
    _window.Activate(GetActiveHours());
    _window.Save();
}

bool RevivalPackageManager::ShouldShowPopup(bool isAfterFailure) {
    // The window is refreshed first, so that the checks below judge its present state.
    RefreshWindow();
    if (!_window.IsOpen()) return false;
    EnsureCurrentPackageSelected();
    if (!_currentPackage) return false;
    return ShouldAutoShowPopup(_window.Record(), WindowedPopupRule::EveryWindow, isAfterFailure,
                               kAfterFailurePopupChance);
}

bool RevivalPackageManager::IsUnlocked(const RevivalPackageData* row) const {
    if (!row) return false;
    // A row naming itself as predecessor starts a chain, since it could otherwise never be bought
    // first. If B names A, B opens once A's purchase count reaches 1.
    return row->prevProductID.empty() || row->prevProductID == row->productId ||
           GetPurchaseCount(row->prevProductID) > 0;
}

bool RevivalPackageManager::CanPurchase(const RevivalPackageData& row) const {
    return !IsPurchaseLimitReached(row.productId) && IsUnlocked(&row);
}

bool RevivalPackageManager::Qualifies(const RevivalPackageData& row) const {
    // These are the same two tests as in CanPurchase, so a change to one usually belongs in both.
    return IsUnlocked(&row) && !IsPurchaseLimitReached(row.productId);
}

void RevivalPackageManager::GrantRewards(const RevivalPackageData& row) {
    PackageGrant grant;
    grant.AddCurrency(row.currencyType1, row.amount1, true);
    grant.AddCurrency(row.currencyType2, row.amount2, true);
    std::string title = UIText::Get("purchase_completed");
    std::string description = UIText::Get("purchase_completed_desc");
    // Both currencies share one grant and so one popup. A missing description is replaced by the
    // title.
    grant.ShowRewardPopup(title, description.empty() ? title : description);
}

}  // namespace cb
