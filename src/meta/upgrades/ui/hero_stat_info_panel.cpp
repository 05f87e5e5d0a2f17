/*
 * Builds two lists of cloned rows each time the panel opens: the hero's stats and the cards his
 * rank has unlocked. Opened looks up the managers first, since ValueOf and both refresh methods
 * read them, and then rebuilds the lists from the stat table and the card manager. The created
 * rows are kept in two vectors, which are emptied before a rebuild, on closing and on destruction.
 * A missing manager, parent or template leaves a list empty instead of failing.
 */
#include "meta/upgrades/ui/hero_stat_info_panel.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/upgrades/hero_stat_info.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/ui/card_unlock_rows.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/stat_rows.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(HeroStatInfoPanel, "_backgroundButton");

namespace {
constexpr int32_t kBaseDamageIndex = 1;
constexpr int32_t kAuxiliaryIndex = 7;
}  // namespace

void HeroStatInfoPanel::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto& button : {_backgroundButton, _closeButton}) {
        if (!button) continue;
        button->onClick.Clear();
        button->OnClick(this, &HeroStatInfoPanel::Close);
    }
}

void HeroStatInfoPanel::OnDestroy() {
    // Repeats the cleanup of Closed for the case where the panel is destroyed while still open.
    ClearRows();
    for (auto& button : {_backgroundButton, _closeButton})
        if (button) button->onClick.DisconnectOwner(this);
}

void HeroStatInfoPanel::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<HeroStatInfoPanel>();
}

void HeroStatInfoPanel::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _heroUpgradeManager = Managers::Find<HeroUpgradeManager>();
    _damageCalculationManager = Managers::Find<DamageCalculationManager>();
    _cardManager = CardManager::Find();
    RefreshStats();
    RefreshCards();
}

void HeroStatInfoPanel::Closed(const UIParams& params) {
    ClearRows();
    UIBase::Closed(params);
}

void HeroStatInfoPanel::ClearRows() {
    DestroyAll(_statItems);
    DestroyAll(_cardItems);
}

// Index 1 is the base damage as a plain number. Indices 2 to 7 map to entries 0 to 5 of
// GetCurrentUpgradeStats, so index 4 reads entry 2, the critical damage, and 12.5 shows as
// "+12.50%". The range test must match the length of that list, as the lookup itself is unchecked.
// Other indices, or a missing manager, give "0".
std::string HeroStatInfoPanel::ValueOf(int32_t index) const {
    if (!_heroUpgradeManager || !_damageCalculationManager) return "0";
    if (index == kBaseDamageIndex)
        return engine::Compose("{0:F2}", _damageCalculationManager->CalculateBaseDamageOnly(
                                             EUnitType::Marine, 1, 0, {0, 0}, false, false));
    if (index < kBaseDamageIndex || index > kAuxiliaryIndex) return "0";
    const std::vector<float> stats = _heroUpgradeManager->GetCurrentUpgradeStats();
    return engine::Compose("+{0:F2}%", stats[static_cast<size_t>(index - 2)]);
}

void HeroStatInfoPanel::RefreshStats() {
    DestroyAll(_statItems);
    auto resources = Managers::Find<ResourceManager>();
    if (!resources || !_statContentParent || !_statItemTemplate) return;
    std::vector<const StatInfoDataSO*> rows;
    for (const auto& row : resources->LoadAllCached<StatInfoDataSO>(StatInfoDataSO::kTablePath))
        if (row) rows.push_back(row.get());
    engine::StableSortBy(rows, [](const StatInfoDataSO* row) { return row->index; });
    for (const StatInfoDataSO* row : rows) {
        // A table row with index 0 gets no line in the list.
        if (row->index == 0) continue;
        engine::Node* node = _statItemTemplate->Clone(_statContentParent.Get());
        node->SetName("Stat" + std::to_string(row->index));
        node->SetActive(true);
        auto* item = node->GetOrAddComponent<StatInfoItem>();
        item->SetData(row->titleText, ValueOf(row->index));
        _statItems.emplace_back(item);
    }
}

void HeroStatInfoPanel::RefreshCards() {
    DestroyAll(_cardItems);
    if (!_cardManager || !_heroUpgradeManager || !_cardContentParent || !_cardItemTemplate) return;
    const HeroUpgradeDataSO* current = _heroUpgradeManager->CurrentRankData();
    // Without a rank row the rank counts as 0, which no card passes in the filter below.
    const int32_t rank = current ? current->rankID : 0;
    std::vector<const CardDataSO*> cards;
    // Cards with a level limit of 1 or less are left out, as they need no rank to open. At rank 3
    // the list holds the cards with limits 2 and 3, lowest first after the sort.
    for (const CardDataSO* card : _cardManager->GetUnitCards(EUnitType::Marine))
        if (card && card->unitLevelLimit > 1 && card->unitLevelLimit <= rank) cards.push_back(card);
    engine::StableSortBy(cards, [](const CardDataSO* card) { return card->unitLevelLimit; });
    for (const CardDataSO* card : cards) {
        engine::Node* node = _cardItemTemplate->Clone(_cardContentParent.Get());
        node->SetActive(true);
        auto* item = node->GetComponent<CardUnlockStatItem>();
        if (!item) continue;
        item->SetData(card);
        _cardItems.emplace_back(item);
    }
}

}  // namespace cb
