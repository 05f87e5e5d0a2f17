/*
 * Fills one day cell and answers its presses. Initialize asks the package manager whether the day
 * is claimed or claimable, then builds one display cell per reward it can show. A press on the
 * claim button only starts the claim. The new look arrives when the owner, on the manager's
 * events, calls Initialize again, so Initialize has to replace whatever an earlier call left
 * behind.
 */
#include "shop/packages/screens/newbie_package_day_reward.h"

#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/skins/unit_skin_records.h"
#include "player/currency/currency_families.h"
#include "shop/packages/newbie_package_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/widgets/claimed_overlay.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(NewbiePackageDayReward, "_claimButton", "_dayText");

namespace {

// Passes false as well as true, so the overlay is set both ways. A cell without an overlay is left
// as it is.
void ShowClaimedLook(engine::Node* cell, bool claimed) {
    if (auto* overlay = cell ? cell->GetComponentInChildren<ClaimedOverlay>(true) : nullptr)
        overlay->SetClaimedState(claimed);
}

template <class Rows, class Matches>
bool AnyRow(const Rows& rows, Matches matches) {
    for (const auto* row : rows)
        if (row && matches(*row)) return true;
    return false;
}

}  // namespace

void NewbiePackageDayReward::Initialize(const std::string& productId, int32_t day,
                                        const std::vector<NewbiePackageRewardData>& rewards,
                                        NewbiePackageManager* packageManager) {
    _productId = productId;
    _day = day;
    _rewards = rewards;
    _packageManager = engine::Ref<NewbiePackageManager>(packageManager);
    // A snapshot for drawing only: the press handler asks the manager again instead. Without a
    // manager the day shows as neither claimed nor claimable.
    _isClaimed = _packageManager && _packageManager->IsDayClaimed(productId, day);
    if (_claimableIndicator)
        _claimableIndicator->SetActive(_packageManager && _packageManager->CanClaimDay(productId, day));
    if (_dayText) _dayText->SetText(LocalizationManager::GetLocalizedTextFormat("newbie_day", day));
    if (_claimButton) {
        // Initialize runs again on every redraw, so without this clearing the handlers would pile
        // up and one press would run the claim several times.
        _claimButton->onClick.Clear();
        _claimButton->OnClick(this, &NewbiePackageDayReward::OnClaimButtonClicked);
    }
    // The cells of the previous call go first, or each redraw would add a second set to the
    // container.
    DestroyItems();
    for (const NewbiePackageRewardData& row : _rewards) {
        engine::Node* cell = nullptr;
        if (row.IsChipReward()) {
            if (auto* chip =
                    PackageCells::AddChip(_chipItemTemplate, _rewardContainer.Get(), row.chipId, this))
                cell = chip->GetNode();
        } else if (row.IsCurrencyReward() && row.GetCurrencyType() != ECurrencyType::None) {
            if (auto* item = PackageCells::AddCurrency(_currencyItemTemplate, _rewardContainer.Get(),
                                                       row.GetCurrencyType(), row.amount)) {
                // The cell's own popup is turned off because the handler connected next picks the
                // popup itself.
                item->SetShowDetailPopup(false);
                item->OnItemClicked.Connect(
                    this, [](ECurrencyType type, int amount) { OnCurrencyItemClicked(type, amount); });
                cell = item->GetNode();
            }
        }
        // A row that is neither a chip nor a real currency, or whose template gave no cell, is
        // skipped and never enters _rewardObjects.
        if (!cell) continue;
        ShowClaimedLook(cell, _isClaimed);
        _rewardObjects.emplace_back(cell);
    }
}

// The first match wins: skin box, hero skin, weapon skin, unit skin, then the plain item popup. A
// missing manager just skips its own check, so some popup is always asked for.
void NewbiePackageDayReward::OnCurrencyItemClicked(ECurrencyType currencyType, int32_t amount) {
    if (IsSkinBoxType(currencyType))
        return void(ScreenRegistry::ShowByName("SkinBoxDetailPopupUI", UIParams{currencyType, amount}));
    auto matchesRankUp = [&](const SkinDataSO& skin) { return skin.RankUpCurrencyType() == currencyType; };
    if (auto skins = Managers::Find<SkinManager>()) {
        if (AnyRow(skins->GetAllSkinsData(ESkinType::Hero), matchesRankUp))
            return void(ScreenRegistry::ShowByName("HeroSkinDetailPopup", UIParams{currencyType}));
        if (AnyRow(skins->GetAllSkinsData(ESkinType::Weapon), matchesRankUp))
            return void(ScreenRegistry::ShowByName("WeaponSkinDetailPopup", UIParams{currencyType}));
    }
    if (auto unitSkins = Managers::Find<UnitSkinManager>()) {
        // A unit skin matches through either of its two cost currencies.
        if (AnyRow(unitSkins->GetAllSkinsData(std::nullopt), [&](const UnitSkinDataSO& skin) {
                return skin.costType1 == currencyType || skin.costType2 == currencyType;
            }))
            return void(ScreenRegistry::ShowByName("UnitSkinDetailPopup", UIParams{currencyType}));
    }
    ScreenRegistry::ShowByName("ItemDetailPopupUI", UIParams{currencyType, amount});
}

void NewbiePackageDayReward::OnClaimButtonClicked() {
    // Asked again at the press, since the day's state may have changed after the cell was drawn.
    if (!_packageManager || !_packageManager->CanClaimDay(_productId, _day)) return;
    _packageManager->ClaimDayReward(_productId, _day, true).Forget();
    PackageCells::PlayClick();
}

void NewbiePackageDayReward::DestroyItems() {
    for (auto& cell : _rewardObjects)
        if (cell) cell->Destroy();
    // Emptying the list makes a second call harmless, as when OnDestroy follows a rebuild.
    _rewardObjects.clear();
}

void NewbiePackageDayReward::OnDestroy() {
    if (_claimButton) _claimButton->onClick.Clear();
    DestroyItems();
}

}  // namespace cb
