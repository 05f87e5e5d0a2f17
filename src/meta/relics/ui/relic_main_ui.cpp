/*
 * Runs a screen of two tabs over the relic manager's data, with only the current tab kept up to
 * date. Opening subscribes to relic and currency events, binds the buttons and slots and then
 * fills the current tab through SwitchTab; closing undoes the subscriptions and the button
 * bindings. The warehouse tab sorts all relics and shows them with icons pooled by grade, where an
 * inactive icon is a free one. The equipped tab feeds the slots by position and the cards in a
 * sorted order. Taps hand over to other screens, and relic events bring changes back through
 * RefreshCurrentTab.
 */
#include "meta/relics/ui/relic_main_ui.h"

#include <array>
#include <tuple>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/relics/relic_manager.h"
#include "meta/relics/ui/relic_description_popup.h"
#include "meta/relics/ui/relic_equip_picker_ui.h"
#include "meta/relics/ui/relic_upgrade_ui.h"
#include "meta/relics/ui/relic_utility.h"
#include "meta/relics/ui/relic_widgets.h"
#include "modes/race_tower/race_tower_utility.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/info/all_stat_popup.h"

namespace cb {

REGISTER_SCREEN(RelicMainUI);

namespace {

constexpr std::array kRelicEvents = {GameEventType::RelicAcquired, GameEventType::RelicEnhanced,
                                     GameEventType::RelicRankedUp};

// Without a record a relic counts as not owned, rank 1, level 0.
struct WarehouseKey {
    int32_t grade, owned, rank, level, id;
};
WarehouseKey KeyOf(const RelicData& row, const RelicSaveData* record) {
    // Owned maps to 0 so that an ascending sort puts owned relics before the others of their
    // grade. A record that is not owned still supplies its own rank and level.
    const bool owned = record && record->isOwned;
    return {static_cast<int32_t>(row.grade), owned ? 0 : 1, record ? record->currentRank : 1,
            record ? record->enhanceLevel : 0, row.id};
}

}  // namespace

void RelicMainUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::SubUI;
    // New icons each (TakeIcon would hand back the one just made and hidden): a row's first built
    // from its template, the others copied from it before anything has shown it, which costs less
    // than half the building. The screen is made again at each opening.
    for (int32_t grade = -1; grade <= 2; ++grade) {
        // Stays null until an icon is made, so if a build from the template fails, the next pass
        // tries the template again instead of copying nothing.
        const RelicDisplayComponent* first = nullptr;
        for (int32_t i = 0; i < POOL_PER_GRADE; ++i) {
            RelicDisplayComponent* icon = AddIcon(grade, first);
            if (!icon) continue;
            // Hidden means free to TakeIcon, so the pool must start out with its icons inactive.
            icon->GetNode()->SetActive(false);
            if (!first) first = icon;
        }
    }
    if (_warehouseTabButton) {
        _warehouseTabRedDot =
            engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_warehouseTabButton->GetNode()));
        if (_warehouseTabRedDot) _warehouseTabRedDot->SetNodeID(kWarehouseBadge);
    }
}

void RelicMainUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!_relicManager) _relicManager = Managers::Find<RelicManager>();
    // Closed must unsubscribe the same keys and handlers; both loops share kRelicEvents, so an
    // event added there is covered on both sides.
    for (GameEventType key : kRelicEvents)
        EventManager::Subscribe<RelicEventData>(key, this, &RelicMainUI::OnRelicChanged);
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &RelicMainUI::OnCurrencyChanged);
    Bind(true);
    // Each slot is told its own index and passes it back on a tap, which is how the equip picker
    // learns the slot to fill.
    for (size_t i = 0; i < _equippedSlots.size(); ++i)
        if (_equippedSlots[i])
            _equippedSlots[i]->Initialize(static_cast<int32_t>(i),
                                          [this](int32_t slot) { OnEquippedSlotClicked(slot); });
    const ERelicMainTab tab = _currentTab;
    _currentTab = tab == ERelicMainTab::Warehouse ? ERelicMainTab::Equipped : ERelicMainTab::Warehouse;
    SwitchTab(tab);
}

void RelicMainUI::Closed(const UIParams& params) {
    for (GameEventType key : kRelicEvents)
        EventManager::Unsubscribe<RelicEventData>(key, this, &RelicMainUI::OnRelicChanged);
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &RelicMainUI::OnCurrencyChanged);
    Bind(false);
    HideAllIcons();
    UIBase::Closed(params);
}

// Drops this screen's handlers before adding any, so binding twice does not make one tap run a
// handler twice. Bind(false) stops after the drop.
void RelicMainUI::Bind(bool bind) {
    for (engine::Button* button : {_warehouseTabButton.Get(), _equippedTabButton.Get(), _closeButton.Get(),
                                   _detailButton.Get(), _descriptionButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    if (!bind) return;
    if (_warehouseTabButton) _warehouseTabButton->OnClick(this, &RelicMainUI::OnWarehouseTabClicked);
    if (_equippedTabButton) _equippedTabButton->OnClick(this, &RelicMainUI::OnEquippedTabClicked);
    if (_closeButton) _closeButton->OnClick(this, &RelicMainUI::OnCloseButtonClicked);
    if (_detailButton) _detailButton->OnClick(this, &RelicMainUI::OnDetailButtonClicked);
    if (_descriptionButton) _descriptionButton->OnClick(this, &RelicMainUI::OnDescriptionButtonClicked);
}

// ---------------------------------------------------------------- tabs

void RelicMainUI::OnWarehouseTabClicked() {
    // A tap on the tab already shown does nothing, not even the click sound.
    if (_currentTab == ERelicMainTab::Warehouse) return;
    AudioUtils::PlayButtonClick(1);
    SwitchTab(ERelicMainTab::Warehouse);
}

void RelicMainUI::OnEquippedTabClicked() {
    if (_currentTab == ERelicMainTab::Equipped) return;
    AudioUtils::PlayButtonClick(1);
    SwitchTab(ERelicMainTab::Equipped);
}

// Does not test whether the tab really changes, unlike the tap handlers, so Opened can use it to
// set the panels and fill the tab that was already current.
void RelicMainUI::SwitchTab(ERelicMainTab tab) {
    _currentTab = tab;
    const bool warehouse = tab == ERelicMainTab::Warehouse;
    if (_warehousePanel) _warehousePanel->SetActive(warehouse);
    if (_equippedPanel) _equippedPanel->SetActive(!warehouse);
    if (_warehouseTabBg) _warehouseTabBg->color = warehouse ? _activeTabColor : _inactiveTabColor;
    if (_equippedTabBg) _equippedTabBg->color = warehouse ? _inactiveTabColor : _activeTabColor;
    RefreshCurrentTab();
}

void RelicMainUI::RefreshCurrentTab() {
    if (_currentTab == ERelicMainTab::Warehouse)
        RefreshWarehouseTab();
    else
        RefreshEquippedTab();
}

// The hidden tab is left stale here; SwitchTab refreshes it when it is next shown.
void RelicMainUI::OnRelicChanged(const RelicEventData&) { RefreshCurrentTab(); }

// A currency change touches only the red dots of the icons in use, which spares a full re-sort and
// refill. The equipped tab shows none of these icons, and a later switch to the warehouse
// initializes them anew.
void RelicMainUI::OnCurrencyChanged(const CurrencyChangedEventData&) {
    if (_currentTab != ERelicMainTab::Warehouse) return;
    for (auto* pool : {&_rarePool, &_epicPool, &_legendaryPool, &_mythicPool})
        for (const auto& icon : *pool)
            if (icon && icon->GetNode()->ActiveSelf()) icon->RefreshRedDot();
}

// ---------------------------------------------------------------- warehouse

std::vector<engine::Ref<RelicDisplayComponent>>& RelicMainUI::PoolOf(int32_t grade) {
    // A grade outside the three named cases falls to the rare pool. ContentOf must map grades the
    // same way, since AddIcon puts the node in one's row and the icon in the other's pool.
    switch (static_cast<ERelicGrade>(grade)) {
        case ERelicGrade::Epic:
            return _epicPool;
        case ERelicGrade::Legendary:
            return _legendaryPool;
        case ERelicGrade::Mythic:
            return _mythicPool;
        default:
            return _rarePool;
    }
}

engine::Node* RelicMainUI::ContentOf(int32_t grade) const {
    switch (static_cast<ERelicGrade>(grade)) {
        case ERelicGrade::Epic:
            return _epicContent.Get();
        case ERelicGrade::Legendary:
            return _legendaryContent.Get();
        case ERelicGrade::Mythic:
            return _mythicContent.Get();
        default:
            return _rareContent.Get();
    }
}

// The first hidden icon of the grade's pool, or a new one.
RelicDisplayComponent* RelicMainUI::TakeIcon(int32_t grade) {
    // The active flag alone marks an icon as taken. The caller must activate the icon before
    // asking for the next one, or the same icon comes back.
    for (const auto& icon : PoolOf(grade))
        if (icon && !icon->GetNode()->ActiveSelf()) return icon.Get();
    // With 11 icons pooled for a grade, a twelfth relic of it lands here. The added icon stays in
    // the pool, so later refreshes reuse it.
    return AddIcon(grade);
}

// A new icon at the end of the grade's row and pool: a copy of `unshown`, an icon that nothing has
// filled or shown yet, or else one built from the template.
RelicDisplayComponent* RelicMainUI::AddIcon(int32_t grade, const RelicDisplayComponent* unshown) {
    engine::Node* content = ContentOf(grade);
    // A grade without a row on the screen gets no icon, and callers have to skip the null.
    if (!content) return nullptr;
    engine::Node* node = nullptr;
    if (unshown) {
        node = unshown->GetNode()->Clone(content);
        node->SetActive(true);  // woken, as a built one is as it is made
    } else {
        node = engine::TemplateLibrary::Main().Instantiate(_displayPrefab, content);
    }
    RelicDisplayComponent* icon = node ? node->GetComponent<RelicDisplayComponent>() : nullptr;
    if (icon) PoolOf(grade).emplace_back(icon);
    return icon;
}

void RelicMainUI::HideAllIcons() {
    for (auto* pool : {&_rarePool, &_epicPool, &_legendaryPool, &_mythicPool})
        for (const auto& icon : *pool)
            if (icon) icon->GetNode()->SetActive(false);
}

void RelicMainUI::RefreshWarehouseTab() {
    // Hiding comes first because it frees the icons for TakeIcon; otherwise each refresh would
    // build a new set beside the old one.
    HideAllIcons();
    // Cleared before the manager check, so without a manager no order from an earlier refresh is
    // left behind.
    _sortedRelicIds.clear();
    if (!_relicManager) return;
    std::vector<const RelicData*> rows = _relicManager->GetAllRelicData();
    auto lessThan = [this](const RelicData* a, const RelicData* b) {
        // Rank and level are taken from the opposite side, which makes them descend while grade,
        // ownership and id ascend. Within one grade, an owned relic of rank 3, level 0 comes
        // before an owned one of rank 2, level 9, since 2 < 3 settles it before the levels are
        // compared. The id comes last, so equal relics keep a fixed order.
        const WarehouseKey ka = KeyOf(*a, _relicManager->GetSaveData(a->id).get());
        const WarehouseKey kb = KeyOf(*b, _relicManager->GetSaveData(b->id).get());
        return std::tie(ka.grade, ka.owned, kb.rank, kb.level, ka.id) <
               std::tie(kb.grade, kb.owned, ka.rank, ka.level, kb.id);
    };
    engine::StableSort(rows, lessThan);
    // Pools hold their icons in the order they were added to the row, and TakeIcon gives the first
    // free one, so walking the sorted relics fills each grade's row in sorted order.
    for (const RelicData* row : rows) {
        // Recorded before the icon is taken, so a relic that gets no icon is still in the list the
        // upgrade screen walks.
        _sortedRelicIds.push_back(row->id);
        RelicDisplayComponent* icon = TakeIcon(static_cast<int32_t>(row->grade));
        if (!icon) continue;
        icon->GetNode()->SetActive(true);
        icon->GetNode()->SetName(engine::Compose("Relic{0}", row->id));
        icon->Initialize(
            row, _relicManager->GetSaveData(row->id),
            [this](const RelicData* r, std::shared_ptr<RelicSaveData> s) { OnWarehouseClicked(r, s); });
    }
    if (_totalRelicDamageText)
        _totalRelicDamageText->SetText(engine::Compose("{0:F0}", _relicManager->GetTotalRelicAtkBonus()));
}

// The upgrade screen walks a copy of the warehouse order: a later refresh here re-sorts ours.
void RelicMainUI::OnWarehouseClicked(const RelicData* row, std::shared_ptr<RelicSaveData> record) {
    if (!row) return;
    // Remembered now because the next step replaces a missing record, after which the pointer no
    // longer tells the two cases apart.
    const bool hadRecord = record != nullptr;
    if (!record) {
        // A relic without a record gets a temporary one carrying only its id, so the upgrade
        // screen is always handed a record. Nothing here adds it to the manager's data.
        record = std::make_shared<RelicSaveData>();
        record->relicId = row->id;
    }
    auto ui = UIManager::Find();
    if (!ui) return;
    RelicUpgradeUI* upgrade = ui->Show<RelicUpgradeUI>({record, std::vector<int32_t>(_sortedRelicIds)});
    // A relic that can rank up opens on tab 1 instead of the screen's own first tab. The temporary
    // record made above never qualifies.
    if (upgrade && hadRecord && record->isOwned && _relicManager && _relicManager->CanRankUp(row->id))
        upgrade->ChangeTab(1);
}

// ---------------------------------------------------------------- equipped

void RelicMainUI::RefreshEquippedTab() {
    if (!_relicManager) return;
    const RelicManager::Slots slots = _relicManager->GetEquippedRelics();
    std::vector<std::pair<const RelicData*, std::shared_ptr<RelicSaveData>>> cards;
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& record = slots[i];
        const RelicData* row = record ? _relicManager->GetRelicData(record->relicId) : nullptr;
        // Slots are refreshed by position, and an empty one is passed nulls so that it drops the
        // relic it showed before. Cards are gathered only for slots whose relic data is found, so
        // they close up over the gaps.
        if (i < _equippedSlots.size() && _equippedSlots[i]) _equippedSlots[i]->Refresh(row, record.get());
        if (row) cards.emplace_back(row, record);
    }
    if (_equippedDescContent) _equippedDescContent->SetActive(!cards.empty());
    // Swapping a and b in the first three fields puts the highest grade, rank and level first,
    // with the lower id winning a tie. Of two relics of one grade, rank 2 level 0 comes before
    // rank 1 level 5. Grade runs the other way in the warehouse.
    engine::StableSort(cards, [](const auto& a, const auto& b) {
        return std::tie(b.first->grade, b.second->currentRank, b.second->enhanceLevel, a.first->id) <
               std::tie(a.first->grade, a.second->currentRank, a.second->enhanceLevel, b.first->id);
    });
    // Goes over all the card widgets, not just the cards: with two relics equipped, the first two
    // widgets are filled and the rest are passed nulls, which replaces what they held.
    for (size_t i = 0; i < _equippedDescs.size(); ++i) {
        if (!_equippedDescs[i]) continue;
        if (i < cards.size())
            _equippedDescs[i]->Refresh(cards[i].first, cards[i].second.get());
        else
            _equippedDescs[i]->Refresh(nullptr, nullptr);
    }
}

void RelicMainUI::OnEquippedSlotClicked(int32_t slotIndex) {
    auto ui = UIManager::Find();
    if (!ui) return;
    // The picker keeps this callback and may run it after this screen is gone, so it holds a Ref
    // and tests it rather than capturing the bare pointer.
    UIAction refresh = [self = engine::Ref<RelicMainUI>(this)] {
        if (self) self->RefreshEquippedTab();
    };
    ui->Show<RelicEquipPickerUI>({refresh, slotIndex});
}

// ---------------------------------------------------------------- buttons

void RelicMainUI::OnDetailButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    if (!_relicManager) return;
    // Lines are added in a fixed order: total attack, then the bonus per race, then the unit
    // bonuses of equipped relics. A bonus of zero gets no line, so the list can be empty.
    AllStatPopup::Stats stats;
    if (const int32_t attack = _relicManager->GetTotalRelicAtkBonus(); attack > 0)
        stats.emplace_back(LocalizationManager::GetLocalizedText("ui_attack"),
                           engine::Compose("+{0}", attack));
    for (EUnitRaceType race : RaceTowerUtility::AllRaceTypes) {
        if (const float bonus = _relicManager->GetTypeDamageBonus(race); bonus > 0)
            stats.emplace_back(LocalizationManager::GetLocalizedText(RelicUtility::GetRaceAtkKey(race)),
                               engine::Compose("+{0:F0}", bonus));
    }
    for (const auto& record : _relicManager->GetEquippedRelics()) {
        const RelicData* row = record ? _relicManager->GetRelicData(record->relicId) : nullptr;
        // Only grades above Epic get a line of their own; the comparison relies on the order of
        // the ERelicGrade values.
        if (!row || row->grade <= ERelicGrade::Epic) continue;
        if (const float bonus = row->GetUnitDamageBonus(record->currentRank); bonus > 0)
            stats.emplace_back(
                LocalizationManager::GetLocalizedText(row->nameKey),
                RelicUtility::UnitDamageText(row->unitType, bonus, RelicUtility::kHeldUnitDamageFormat));
    }
    if (auto ui = UIManager::Find())
        ui->Show<AllStatPopup>({stats, LocalizationManager::GetLocalizedText(STAT_POPUP_TITLE_KEY)});
}

void RelicMainUI::OnDescriptionButtonClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Show<RelicDescriptionPopup>();
}

void RelicMainUI::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
