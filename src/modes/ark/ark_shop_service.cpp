/*
 * Sells the Ark shop's rows, restocks its advert items over time and applies the skip package.
 * Rows are loaded on first use and cached in index order, while counts, stock and charge times
 * live in the save record reached through the links. Advert purchases end in OnPurchaseSuccess
 * directly; store purchases reach it later through GrantPurchaseByProductId. Reading the stock
 * recharges nothing, so CheckAdCharge has to run for spent units to come back.
 */
#include "modes/ark/ark_shop_service.h"

#include <algorithm>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_save_data.h"
#include "modes/ark/ark_schedule_service.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr std::string_view kShopRows = "ScriptableObjects/ArkShopData";
constexpr const char* kAdPlacement = "ark_shop_purchase";
// The skip package pays one rare key for each skipped stage up to this number.
constexpr int32_t kRareKeyStages = 20;
constexpr float kPurchaseToastSeconds = 1.0f;
// The initialiser runs for its effect: the alias must be registered before PackedRows asks for the
// rows, and its first text must stay equal to kShopRows.
const bool kRegistered = [] {
    ResourceManager::RegisterAlias("ScriptableObjects/ArkShopData", "tables/ark/shop");
    return true;
}();

std::vector<ArkShopDataSO> PackedRows() {
    std::vector<ArkShopDataSO> rows;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return rows;
    // Rows are copied out, so the service's list does not depend on the resource cache keeping
    // them. Null entries are skipped.
    for (const auto& row : resources->LoadAllCached<ArkShopDataSO>(kShopRows))
        if (row) rows.push_back(*row);
    return rows;
}

int64_t DeviceUtcTicks() { return engine::DateTime::SystemUtcNow().Ticks(); }

}  // namespace

ArkShopService::ArkShopService(Links links) : _links(std::move(links)) {}

// ---- rows and counts ----

void ArkShopService::LoadArkShopData() {
    std::vector<ArkShopDataSO> rows = _links.loadRows ? _links.loadRows() : PackedRows();
    // An empty load leaves the present list standing. If that is empty too, GetArkShopDataList
    // tries again on its next call.
    if (rows.empty()) return;
    // Stable, so rows sharing an index keep their loaded order and Row() finds the first of them.
    engine::StableSort(rows,
                       [](const ArkShopDataSO& a, const ArkShopDataSO& b) { return a.index < b.index; });
    _arkShopDataList = std::move(rows);
}

const std::vector<ArkShopDataSO>& ArkShopService::GetArkShopDataList() {
    if (_arkShopDataList.empty()) LoadArkShopData();
    return _arkShopDataList;
}

// The pointer leads into the cached list and is good only until LoadArkShopData replaces it.
const ArkShopDataSO* ArkShopService::Row(int32_t itemIndex) {
    for (const ArkShopDataSO& row : GetArkShopDataList())
        if (row.index == itemIndex) return &row;
    return nullptr;
}

// The pointer leads into the record's vector, and adding an entry may move that vector. Callers
// that append therefore take the entry again from back().
ArkShopPurchaseSaveData* ArkShopService::Entry(int32_t itemIndex) const {
    ArkSaveDataType* record = _links.getSaveData ? _links.getSaveData() : nullptr;
    if (!record) return nullptr;
    for (ArkShopPurchaseSaveData& entry : record->shopPurchaseData)
        if (entry.itemIndex == itemIndex) return &entry;
    return nullptr;
}

// None without a server clock, and the callers differ: recharging stops, while the countdown and a
// purchase fall back to the device's UTC clock.
std::optional<int64_t> ArkShopService::ServerNow() const {
    engine::Ref<ServerTimeManager> clock =
        _links.getServerTimeManager ? _links.getServerTimeManager() : nullptr;
    if (!clock) return std::nullopt;
    return clock->NowUnscaledTick();
}

int32_t ArkShopService::GetArkShopPurchaseCount(int32_t itemIndex) const {
    const ArkShopPurchaseSaveData* entry = Entry(itemIndex);
    return entry ? entry->purchaseCount : 0;
}

// An item never touched counts as full.
int32_t ArkShopService::GetArkShopStock(int32_t itemIndex) {
    const ArkShopDataSO* row = Row(itemIndex);
    if (!_links.getSaveData() || !row) return 0;
    const ArkShopPurchaseSaveData* entry = Entry(itemIndex);
    return entry ? entry->currentStock : row->maxCount;
}

bool ArkShopService::IsArkShopAdCoolTime(int32_t itemIndex) {
    const ArkShopDataSO* row = Row(itemIndex);
    // Cooling down means sold out. An item with 1 of 3 left is still recharging but can be bought,
    // so this is false.
    return row && row->isAd && row->adCoolTime > 0 && GetArkShopStock(itemIndex) < 1;
}

int64_t ArkShopService::GetArkShopAdRemainingTicks(int32_t itemIndex) {
    const ArkShopDataSO* row = Row(itemIndex);
    const ArkShopPurchaseSaveData* entry = Entry(itemIndex);
    if (!row || !entry || !row->isAd || row->adCoolTime <= 0) return 0;
    const int64_t interval = row->adCoolTime * kTicksPerHour;
    const int64_t now = ServerNow().value_or(DeviceUtcTicks());
    // Charged at 08:00 with a 4-hour interval, the item shows 1 hour 30 at 10:30. The clamp gives
    // 0 once the interval has passed and at most one whole interval when the clock stands before
    // the last charge.
    return std::clamp(entry->lastChargeTime + interval - now, int64_t{0}, interval);
}

// ---- advert stock ----

int64_t ArkShopService::GetLastIntervalTime(int64_t now, int64_t interval) {
    // Rounds down to a multiple of the interval counted from tick 0: now 47 with interval 10 gives
    // 40. An interval of 0 or less returns now and avoids a division by zero.
    return interval > 0 ? now / interval * interval : now;
}

int64_t ArkShopService::GetSeasonStartTicks(const ArkSaveDataType& record, int64_t fallback,
                                            int64_t interval) {
    // A readable season start is used exactly as it is; only the fallback is rounded to a
    // boundary.
    if (std::optional<engine::DateTime> start = ParseArkSeasonInstant(record.lastSeasonStartDate))
        return start->Ticks();
    return GetLastIntervalTime(fallback, interval);
}

// Turns elapsed time into stock. With a 4-hour interval, a limit of 3, no stock and the last
// charge at 00:00, a call at 09:00 finds 2 whole intervals, raises the stock to 2 and moves the
// charge time to 08:00, so the odd hour counts towards the next unit. True means that stock was
// added.
bool ArkShopService::TryRechargeAdStock(ArkShopPurchaseSaveData* entry, const ArkShopDataSO* row, int64_t now,
                                        int64_t interval) {
    if (!entry || !row || interval <= 0) return false;
    const int64_t elapsed = now - entry->lastChargeTime;
    // Also stops a clock that stands before the last charge, where elapsed is negative.
    if (elapsed < interval) return false;
    const auto units = static_cast<int32_t>(elapsed / interval);
    if (units <= 0) return false;
    bool added = false;
    if (entry->currentStock < row->maxCount) {
        const int32_t gain = std::min(units, row->maxCount - entry->currentStock);
        entry->currentStock += gain;
        added = gain > 0;
    }
    // Every elapsed interval is used up, those that found the stock full too.
    entry->lastChargeTime += units * interval;
    // A full stock saves up no waiting time: its charge time follows the clock's latest boundary.
    // When nothing was added this move is not reported as a change, and a later call works out the
    // boundary afresh.
    if (entry->currentStock >= row->maxCount) entry->lastChargeTime = GetLastIntervalTime(now, interval);
    return added;
}

void ArkShopService::CheckAdCharge() {
    ArkSaveDataType* record = _links.getSaveData ? _links.getSaveData() : nullptr;
    std::optional<int64_t> now = ServerNow();
    // Recharging needs the server's time; the device clock is not accepted in its place here.
    if (!record || !now) return;
    bool changed = false;
    for (const ArkShopDataSO& row : GetArkShopDataList()) {
        if (!row.isAd || row.adCoolTime <= 0) continue;
        const int64_t interval = row.adCoolTime * kTicksPerHour;
        ArkShopPurchaseSaveData* entry = Entry(row.index);
        if (!entry) {
            // A new entry starts empty but dated from the season's start, so the recharge below
            // pays for the time since then at once. Twelve hours into a season, a 4-hour item with
            // a limit of 2 has 3 intervals behind it and is filled to 2.
            record->shopPurchaseData.push_back(
                {row.index, 0, 0, 0, GetSeasonStartTicks(*record, *now, interval)});
            entry = &record->shopPurchaseData.back();
            changed = true;
        }
        // The recharge stands left of the || on purpose: the other way round, the first change
        // would short-circuit the call and leave the later rows uncharged.
        changed = TryRechargeAdStock(entry, &row, *now, interval) || changed;
    }
    if (!changed) return;
    // One save and one signal cover all rows changed in this pass.
    _links.save();
    OnShopItemCharged.Emit();
}

// ---- buying ----

bool ArkShopService::IsArkCurrency(ECurrencyType type) { return ArkManager::IsArkWalletCurrency(type); }

bool ArkShopService::IsAdRemovalActive() const {
    engine::Ref<MembershipManager> membership =
        _links.getMembershipManager ? _links.getMembershipManager() : nullptr;
    // Either entitlement is enough. Without a membership manager adverts are still shown.
    return membership && (membership->HasAdRemoval() || membership->IsArkAdRemovalActive());
}

void ArkShopService::PurchaseArkShopItem(const ArkShopDataSO& row, bool isAd) {
    if (isAd) {
        // Checked before the advert, so that nobody watches one for an item that is sold out.
        if (GetArkShopStock(row.index) < 1) return;
        if (IsAdRemovalActive()) {
            OnPurchaseSuccess(row);
            return;
        }
        engine::Ref<RewardedAdManager> adverts =
            _links.getRewardedAdManager ? _links.getRewardedAdManager() : nullptr;
        if (!adverts) return;
        // The advert calls back later, when the caller's row may be gone, so the callback holds
        // its own copy. It also holds this service by plain pointer, which must still be alive by
        // then.
        const ArkShopDataSO bought = row;
        adverts->ShowRewardedAd(kAdPlacement, [this, bought] { OnPurchaseSuccess(bought); }, [] {});
        return;
    }
    // The goods come with the store's confirmation, through the manager's grant. The store leaves
    // its waiting popup to the buyer, which ends it on every answer: held behind it after a
    // success, the player could touch nothing.
    engine::Ref<IAPManager> store = _links.getIAPManager ? _links.getIAPManager() : nullptr;
    if (store)
        store->PurchaseProduct(row.productId, [](bool, const std::string&) { ServerLoadingPopupUI::Hide(); });
}

// Ark currencies go to the Ark manager when there is one. Other currencies, and Ark ones without a
// manager, are sent to the main wallet.
void ArkShopService::Grant(ECurrencyType type, int32_t amount) const {
    ArkManager* ark = _links.getArkManager ? _links.getArkManager() : nullptr;
    if (ark && IsArkCurrency(type)) {
        ark->AddCurrency(type, amount);
        return;
    }
    if (engine::Ref<CurrencyManager> wallet =
            _links.getCurrencyManager ? _links.getCurrencyManager() : nullptr)
        wallet->ModifyCurrency(type, amount, false, true);
}

// The common end of advert, ad-free and store purchases. The reward is granted first; the
// bookkeeping and the popup are each left out when the record or the UI is missing, and the result
// is true even so.
bool ArkShopService::OnPurchaseSuccess(const ArkShopDataSO& row) {
    Grant(row.productType, row.rewardAmount);
    if (ArkSaveDataType* record = _links.getSaveData ? _links.getSaveData() : nullptr) {
        const std::optional<int64_t> server = ServerNow();
        const int64_t interval = row.adCoolTime * kTicksPerHour;
        const bool timed = row.isAd && row.adCoolTime > 0;
        ArkShopPurchaseSaveData* entry = Entry(row.index);
        if (!entry) {
            // A first purchase creates a full entry. A timed advert is dated to an interval
            // boundary of the server clock, other rows to the device's time.
            const int64_t charged =
                timed && server ? GetLastIntervalTime(*server, interval) : DeviceUtcTicks();
            record->shopPurchaseData.push_back({row.index, 0, 0, row.maxCount, charged});
            entry = &record->shopPurchaseData.back();
        }
        // Only adverts with a cooldown use up stock; other rows just count their purchases.
        if (timed && entry->currentStock > 0) {
            // Has to be read before the decrement, as it asks about the stock this purchase found.
            const bool wasFull = entry->currentStock >= row.maxCount;
            entry->currentStock -= 1;
            // The first unit of a full stock starts a whole interval; a later one keeps the boundary.
            entry->lastChargeTime = !server   ? DeviceUtcTicks()
                                    : wasFull ? *server
                                              : GetLastIntervalTime(*server, interval);
        }
        entry->purchaseCount += 1;
        entry->lastPurchaseTime = DeviceUtcTicks();
        _links.save();
        OnShopItemCharged.Emit();
    }
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>()) {
            // For display only, since the amount was credited at the top.
            Rewards shown;
            shown[row.productType] = std::max(0, row.rewardAmount);
            popup->ShowAlreadyClaimedRewards(shown, UIText::Get("ARK_SHOP_PURCHASE_SUCCESS_TITLE"),
                                             UIText::Get("ark_shop_reward_desc"), nullptr);
        }
    return true;
}

// The first row with the product id is granted; an unknown id gives false and changes nothing.
bool ArkShopService::GrantPurchaseByProductId(const std::string& productId) {
    for (const ArkShopDataSO& row : GetArkShopDataList())
        if (row.productId == productId) return OnPurchaseSuccess(row);
    return false;
}

// ---- the skip package ----

bool ArkShopService::GrantSkipPackagePurchase(const std::string& productId) {
    ArkManager* ark = _links.getArkManager ? _links.getArkManager() : nullptr;
    if (!ark) return false;
    const ArkSkipPackageDataSO* package = ark->GetArkSkipPackageDataByProductId(productId);
    return package && ApplySkipPackage(*package, *ark);
}

// Filters out empty reward fields, and adds up amounts of the same currency so that each is
// granted and shown once.
void ArkShopService::AddSkipPackageReward(Rewards& rewards, ECurrencyType type, int32_t amount) {
    if (type == ECurrencyType::None || amount <= 0) return;
    rewards[type] += amount;
}

bool ArkShopService::ApplySkipPackage(const ArkSkipPackageDataSO& package, ArkManager& manager) {
    ArkSaveDataType* record = _links.getSaveData ? _links.getSaveData() : nullptr;
    // The flag lets one package through; while it is set, a repeated confirmation grants nothing.
    if (!record || record->hasPurchasedArkSkipPackage) return false;
    int32_t cleared = record->maxClearedStage;
    // The stage being played counts as cleared.
    auto stages = Managers::Find<StageManager>();
    if (stages && manager.IsArkMode())
        if (const ArkStageDataSO* playing = stages->CurrentArkStageData();
            playing && ArkManager::IsArkStageID(playing->stageID))
            cleared = std::max(cleared, ArkManager::GetArkStageNumber(playing->stageID));
    // Half the best earlier stage, rounded down: 45 gives 22. Without an earlier best the target
    // is 0 and no stage is skipped.
    const int32_t target = std::max(0, record->prevSeasonHighestClearedStage / 2);
    Rewards rewards;
    if (cleared < target && stages)
        for (int32_t stage = cleared + 1; stage <= target; ++stage)
            if (const ArkStageDataSO* row = stages->GetArkStageData(ArkManager::GetArkStageID(stage))) {
                AddSkipPackageReward(rewards, row->rewardType1, row->rewardAmount1);
                AddSkipPackageReward(rewards, row->rewardType2, row->rewardAmount2);
            }
    // With 5 stages cleared and a target of 22, stages 6 to 22 pay their own rewards, and stages 6
    // to 20 add 15 rare keys. Once 20 stages are cleared, low exceeds high and no such keys are
    // added.
    const int32_t low = std::max(cleared + 1, 1), high = std::min(target, kRareKeyStages);
    if (high >= low) AddSkipPackageReward(rewards, ECurrencyType::ArkRareGachaKey, high - low + 1);
    // The package's fixed contents come on top, even when the player is already past the target.
    AddSkipPackageReward(rewards, ECurrencyType::ArkRareGachaKey, package.rewardArkRareGachaKey);
    AddSkipPackageReward(rewards, ECurrencyType::ArkGem, package.rewardArkGem);
    AddSkipPackageReward(rewards, ECurrencyType::ArkEpicGachaKey, package.rewardArkEpicGachaKey);
    // A stage reward outside the Ark wallet goes to the main wallet: announced only, it would be lost.
    for (const auto& [type, amount] : rewards)
        if (amount > 0) Grant(type, amount);
    // Recorded only when the target lies ahead, so a player who is further on is not handed an
    // earlier stage.
    if (cleared < target) manager.RecordStageClear(ArkManager::GetArkStageID(target));
    // Set before the save, so that the stored record also turns away a second grant.
    record->hasPurchasedArkSkipPackage = true;
    _links.save();
    // Not awaited: the popup and toast below do not wait for the refresh.
    manager.EnsureArkPassAndRefreshAsync().Forget();
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>(); popup && !rewards.empty())
            popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("purchase_completed"),
                                             UIText::Get("reward_obtained_desc"), nullptr);
    ToastManager::ShowToast(UIText::Get("purchase_completed"), kPurchaseToastSeconds, ToastType::Default);
    return true;
}

// The same refresh as after a purchase, for callers that bought nothing; without a manager it does
// nothing.
void ArkShopService::RefreshSkipPackageUI() {
    if (ArkManager* ark = _links.getArkManager ? _links.getArkManager() : nullptr)
        ark->EnsureArkPassAndRefreshAsync().Forget();
}

void ArkShopService::ResetArkShopSeasonal() {
    bool reset = false;
    for (const ArkShopDataSO& row : GetArkShopDataList()) {
        if (row.shopCycleType != EShopCycleType::Seasonal) continue;
        if (ArkShopPurchaseSaveData* entry = Entry(row.index)) {
            // Only the purchase count starts again; stock and charge time stay as they are. Rows
            // without an entry already count 0, so they need no save.
            entry->purchaseCount = 0;
            reset = true;
        }
    }
    if (reset) _links.save();
}

}  // namespace cb
