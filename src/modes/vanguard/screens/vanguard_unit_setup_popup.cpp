/*
 * Runs the screen where chips are moved between a bag and the unit or general slots, and where the
 * lineup is edited. Opened fetches the chip and deploy providers, connects to their signals,
 * initializes the panels and ends in SwitchTab, which draws everything for the first time. From
 * then on the providers' signals drive the redraws: RefreshAll draws the current tab's panel and
 * the bag, whose cells are pooled and reused. An equip takes its own path through OnChipEquipped,
 * which holds the bag's redraw back while the grid closes up. Closed disconnects, commits the
 * lineup and destroys the pool.
 */
#include "modes/vanguard/screens/vanguard_unit_setup_popup.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/values/stable_sort.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/screens/vanguard_chip_detail_popup.h"
#include "modes/vanguard/screens/vanguard_chip_slot.h"
#include "modes/vanguard/screens/vanguard_slot_purchase.h"
#include "modes/vanguard/screens/vanguard_unit_deploy_panel.h"
#include "modes/vanguard/vanguard_badges.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/grid_collapse_animator.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(VanguardUnitSetupPopup, "_closeButton", "_exclusiveTabDim", "_generalTabDim",
                "_deployDragGhostLayer", "_marineCardBox", "_dividerLineImg", "_emptyImg", "_bagScroll",
                "_inventoryHeader", "_deployTutorialFinger", "_inventoryScrollRect", "_filterButton",
                "_overviewButton");

namespace {

constexpr auto General = EVanguardChipKind::General;
constexpr auto Exclusive = EVanguardChipKind::Exclusive;
constexpr const char* kChipDetailVariant = "ChipDetailPopup Variant - Vanguard";

void Show(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

bool Keeps(const ChipFilterOptions& options, const Chip& chip) {
    return FilterService::KeepsChip(chip, options);
}

}  // namespace

void VanguardUnitSetupPopup::OnCreate() {
    VanguardPopupBase::OnCreate();
    // The buttons are connected once for the popup's life, however often this runs; the provider
    // connections are made and undone with each opening.
    if (_bound) return;
    _bound = true;
    if (_exclusiveTabButton) {
        _exclusiveTabButton->onClick.Connect(this, [this] { SwitchTab(Exclusive); });
        _exclusiveTabRedDot = RedDotComponent::GetOrAdd(_exclusiveTabButton->GetNode());
    }
    if (_generalTabButton) {
        _generalTabButton->onClick.Connect(this, [this] { SwitchTab(General); });
        _generalTabRedDot = RedDotComponent::GetOrAdd(_generalTabButton->GetNode());
    }
    if (_filterButton) _filterButton->OnClick(this, &VanguardUnitSetupPopup::OnClickFilter);
    if (_overviewButton) _overviewButton->OnClick(this, &VanguardUnitSetupPopup::OpenChipOverview);
    if (_deployButton) _deployButton->OnClick(this, &VanguardUnitSetupPopup::OpenDeployPanel);
    if (_marineCardBox) {
        auto* button = _marineCardBox->GetOrAddComponent<engine::Button>();
        // The button may already have been on the box with handlers of its own; after this the
        // click only opens the Marine's cards.
        button->onClick.Clear();
        button->OnClick(this, &VanguardUnitSetupPopup::OpenMarineCards);
    }
}

void VanguardUnitSetupPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    _manager = Managers::Find<VanguardManager>();
    engine::Ref<CurrencyManager> wallet = Managers::Find<CurrencyManager>();
    _provider = CurrentVanguardChipProvider();
    _deployProvider = _manager ? _manager->DeployProvider() : nullptr;
    if (_topCurrencyBox) {
        _topCurrencyBox->Initialize({ECurrencyType::VanguardStandardDS, ECurrencyType::VanguardSpecialDS},
                                    wallet.Get());
        _topCurrencyBox->Refresh();
    }
    // The ids are kept for Closed, which disconnects by them.
    _changedId = _provider->OnChanged().Connect(this, &VanguardUnitSetupPopup::RefreshAll);
    _equippedId = _provider->OnChipEquipped().Connect(this, &VanguardUnitSetupPopup::OnChipEquipped);
    if (_deployProvider)
        _deployChangedId =
            _deployProvider->OnChanged().Connect(this, &VanguardUnitSetupPopup::OnDeployChanged);
    if (_generalPanel)
        _generalPanel->Initialize(_provider.get(), [this](int owner) { OpenChipDetail(owner); });
    if (_exclusivePanel)
        _exclusivePanel->Initialize(
            _provider.get(), _deployProvider, [this](int index) { RequestUnlockSlot(Exclusive, index); },
            [this] { OpenDeployPanel(); });
    // Comes after the exclusive panel's setup because that panel's rows serve as the drop targets.
    // Without that panel the list is empty and there is nowhere to drop a unit.
    if (_unitDeployPanel)
        _unitDeployPanel->Initialize(
            _deployProvider, _provider.get(),
            _exclusivePanel ? _exclusivePanel->Rows() : std::vector<engine::Ref<VanguardExclusiveChipRow>>{},
            _deployDragGhostLayer.Get(), [this](bool visible) { OnDeployPanelVisibilityChanged(visible); });
    // Has to come last: it refreshes the panels initialized above.
    SwitchTab(Exclusive);
    RefreshTutorialPointer();
}

void VanguardUnitSetupPopup::Closed(const UIParams& params) {
    if (_provider) {
        _provider->OnChanged().Disconnect(_changedId);
        _provider->OnChipEquipped().Disconnect(_equippedId);
    }
    if (_deployProvider) {
        _deployProvider->OnChanged().Disconnect(_deployChangedId);
        // Not awaited, so the popup closes without waiting for the commit to finish.
        _deployProvider->CommitAsync().Forget();
    }
    ClearBag();
    _provider = nullptr;
    VanguardPopupBase::Closed(params);
}

void VanguardUnitSetupPopup::ClearBag() {
    for (auto& cell : _itemPool)
        if (cell) {
            // Disconnected first, so a cell on its way to destruction can't call back into the
            // popup.
            cell->OnChipClicked.DisconnectOwner(this);
            cell->GetNode()->Destroy();
        }
    _itemPool.clear();
    _visibleCount = 0;
    _selectedItem = {};
}

void VanguardUnitSetupPopup::RefreshTutorialPointer() {
    // The finger shows only during the deploy step of the first-visit tutorial; without a manager
    // it is hidden.
    Show(_deployTutorialFinger,
         _manager && _manager->FirstEnterTutorialStep() == VanguardManager::VanguardTutorialStepDeploy);
}

// ---- tabs ----

void VanguardUnitSetupPopup::SwitchTab(EVanguardChipKind kind) {
    _currentKind = kind;
    if (_generalPanel) _generalPanel->GetNode()->SetActive(kind == General);
    if (_exclusivePanel) _exclusivePanel->GetNode()->SetActive(kind == Exclusive);
    Show(_exclusiveTabDim, kind != Exclusive);
    Show(_generalTabDim, kind != General);
    if (_deployButton) {
        _deployButton->GetNode()->SetActive(kind == Exclusive);
        // Showing or hiding the button changes the space its neighbours get, so the parent is laid
        // out again at once.
        if (engine::Node* parent = _deployButton->GetNode()->Parent()) engine::UiLayout::RebuildNow(parent);
    }
    Show(_dividerLineImg, kind == Exclusive);
    RefreshAll();
}

void VanguardUnitSetupPopup::RefreshAll() {
    if (!_provider) return;
    // Only the visible tab's panel is redrawn. The other one may be out of date meanwhile, and
    // catches up when SwitchTab comes through here.
    if (_currentKind == General && _generalPanel) _generalPanel->Refresh();
    if (_currentKind == Exclusive && _exclusivePanel) _exclusivePanel->Refresh();
    RefreshBag();
}

// ---- the bag ----

void VanguardUnitSetupPopup::RefreshBag() {
    std::vector<std::shared_ptr<Chip>> bag;
    if (_provider) bag = _provider->GetBag(_currentKind);
    Show(_emptyImg, bag.empty());
    bool attention = false;
    if (_inventoryItemTemplate.Empty() || !_inventoryContent || !_provider) {
        // The pool is kept for a later refresh and only hidden.
        for (auto& cell : _itemPool)
            if (cell) cell->GetNode()->SetActive(false);
        _visibleCount = 0;
    } else {
        // Highest rarity first. The sort is stable, so chips of equal rarity keep the provider's
        // order: rarities 1, 3, 1 become 3, 1, 1 with the two 1s as they stood.
        engine::StableSort(bag, [](const std::shared_ptr<Chip>& a, const std::shared_ptr<Chip>& b) {
            return a->rarity > b->rarity;
        });
        for (size_t i = 0; i < bag.size(); ++i) {
            const std::shared_ptr<Chip>& chip = bag[i];
            // Cells are reused by position. If the bag shrinks from five chips to three, cells 0
            // to 2 get new chips and cells 3 and 4 are hidden below; if it grows, the missing ones
            // are created.
            ChipInventoryItem* cell = i < _itemPool.size() ? _itemPool[i].Get() : nullptr;
            if (cell) {
                // Undoes what the last use left behind, such as the SetInactive of an equipped
                // chip's cell and the selection frame.
                cell->SetActive();
                cell->SetSelected(false);
            } else {
                engine::Node* node = _inventoryItemTemplate.Instantiate(_inventoryContent.Get());
                cell = node ? node->GetComponent<ChipInventoryItem>() : nullptr;
                if (!cell) continue;
                cell->OnChipClicked.Connect(this, &VanguardUnitSetupPopup::OnBagItemClicked);
                _itemPool.emplace_back(cell);
            }
            // Named by its chip, as the choice lists name theirs.
            cell->GetNode()->SetName("Chip_" + chip->chipId);
            // The grid's child order has to follow the sorted bag, both for the display and for
            // the index that OnChipEquipped counts from it.
            cell->GetNode()->SetSiblingIndex(static_cast<int>(i));
            cell->Initialize(chip, true, _currentKind == Exclusive);
            bool blocked = false;
            const bool worth = _provider->CanChipTriggerAttention(chip.get(), blocked);
            cell->SetBlocked(blocked);
            cell->SetAttention(worth);
            // A chip that the filter rejects still gets a filled cell, only a hidden one, so a
            // changed filter can bring it back without a rebuild.
            cell->GetNode()->SetActive(Keeps(_filterOptions, *chip));
            // Counts filtered-out chips too, so the tab's red dot doesn't depend on the filter.
            attention = attention || chip->IsNew || worth;
        }
        _visibleCount = static_cast<int>(bag.size());
        for (size_t i = bag.size(); i < _itemPool.size(); ++i)
            if (_itemPool[i]) _itemPool[i]->GetNode()->SetActive(false);
    }
    // The cells may hold other chips now, so the old selection means nothing any more.
    _selectedItem = {};
    // The loop has already answered for this tab, which spares a second pass over its bag; the
    // other tab is worked out afresh.
    RefreshTabRedDots(_currentKind, attention);
}

bool VanguardUnitSetupPopup::BagHasAttention(EVanguardChipKind kind) {
    if (!_provider) return false;
    bool blocked = false;
    for (const std::shared_ptr<Chip>& chip : _provider->GetBag(kind))
        if (chip->IsNew || _provider->CanChipTriggerAttention(chip.get(), blocked)) return true;
    return false;
}

void VanguardUnitSetupPopup::RefreshTabRedDots(std::optional<EVanguardChipKind> knownKind,
                                               bool knownAttention) {
    auto shown = [&](EVanguardChipKind kind) {
        // An empty knownKind equals no kind, so both tabs are then worked out from their bags.
        return knownKind == kind ? knownAttention : BagHasAttention(kind);
    };
    if (_exclusiveTabRedDot) _exclusiveTabRedDot->SetRedDotActive(shown(Exclusive));
    if (_generalTabRedDot) _generalTabRedDot->SetRedDotActive(shown(General));
}

void VanguardUnitSetupPopup::OnBagItemClicked(ChipInventoryItem* cell) {
    if (!cell || !cell->GetChip()) return;
    if (_selectedItem) _selectedItem->SetSelected(false);
    _selectedItem = engine::Ref<ChipInventoryItem>(cell);
    cell->SetSelected(true);
    const std::shared_ptr<Chip>& chip = cell->GetChip();
    // The mark goes in three places: on the chip, on the cell's icon and, through the manager, on
    // the record of seen chips. The dots are then worked out again, since this may have been the
    // last new chip.
    if (chip->IsNew) {
        chip->IsNew = false;
        cell->SetNewIconState(false);
        if (_manager) _manager->MarkChipSeen(chip->chipId);
        RefreshTabRedDots(std::nullopt, false);
    }
    engine::Ref<UIManager> ui = UIManager::Find();
    if (!ui) return;
    // A detail popup still open for another chip is hidden first, so two never stand over each
    // other.
    if (ChipDetailPopup* open = ui->IsOpened<ChipDetailPopup>()) ui->Hide(open, UIParams{});
    // Named as the main game's popup, so that paths to it read the same in both.
    if (ChipDetailPopup* popup =
            ui->ShowWithPrefab<ChipDetailPopup>(kChipDetailVariant, UIParams{chip, _provider}))
        popup->GetNode()->SetName("ChipDetailPopup");
}

void VanguardUnitSetupPopup::OnClickFilter() {
    // Spelled out as a std::function because the parameter carries the type it is given; with auto
    // it would be the lambda's own. The reference inside covers a filter popup that outlasts this
    // one.
    std::function<void(const ChipFilterOptions&)> confirmed =
        [self = engine::Ref<VanguardUnitSetupPopup>(this)](const ChipFilterOptions& options) {
            if (self) self->OnFilterConfirmed(options);
        };
    ScreenRegistry::ShowByName("ChipFilterPopupUI", UIParams{confirmed, _filterOptions});
}

void VanguardUnitSetupPopup::OnFilterConfirmed(const ChipFilterOptions& options) {
    // Kept, so later bag refreshes apply the same filter.
    _filterOptions = options;
    // Goes over the cells in use, hidden ones included, and stops short of the spare cells that
    // belong to no chip in the bag.
    for (int i = 0; i < _visibleCount && i < static_cast<int>(_itemPool.size()); ++i)
        if (ChipInventoryItem* cell = _itemPool[static_cast<size_t>(i)].Get())
            cell->GetNode()->SetActive(cell->GetChip() && Keeps(_filterOptions, *cell->GetChip()));
}

// ---- an equip's feedback ----

void VanguardUnitSetupPopup::OnChipEquipped(EVanguardChipKind kind, int32_t ownerKey, int32_t socket,
                                            std::shared_ptr<Chip> chip) {
    VanguardChipSlot* slot = nullptr;
    // The owner key is a unit for an exclusive chip and a slot index for a general one.
    if (kind == Exclusive && _exclusivePanel)
        slot = _exclusivePanel->GetSlot(static_cast<EUnitType>(ownerKey));
    if (kind == General && _generalPanel) slot = _generalPanel->GetSlot(ownerKey);
    if (!slot || !chip) return;
    ChipInventoryItem* removed = nullptr;
    int removedIndex = -1;
    if (_inventoryContent) {
        int active = 0;
        for (size_t i = 0; i < _inventoryContent->ChildCount() && !removed; ++i) {
            engine::Node* child = _inventoryContent->Child(i);
            // Hidden cells don't count, because the index is a place among the visible ones: with
            // children shown, hidden and then the equipped chip, it is 1 and not 2.
            if (!child || !child->ActiveSelf()) continue;
            auto* cell = child->GetComponent<ChipInventoryItem>();
            if (cell && cell->GetChip() && cell->GetChip()->chipId == chip->chipId) {
                removed = cell;
                removedIndex = active;
            } else {
                ++active;
            }
        }
    }
    // Read before the cell is made inactive. If the chip has no visible cell, because it is
    // filtered out for instance, the animation starts at the slot itself.
    const engine::Vec2 from = removed ? removed->GetNode()->Position() : slot->GetNode()->Position();
    // The socket is shown empty while the chip flies to it; the callback then draws its real
    // state.
    slot->SetIndicatorState(socket, EChipSlotState::Empty, nullptr);
    engine::Ref<VanguardUnitSetupPopup> self(this);
    slot->PlayChipEquipAnimation(from, socket, chip, [self, kind, ownerKey] {
        if (!self) return;
        if (kind == Exclusive && self->_exclusivePanel)
            self->_exclusivePanel->RefreshSlot(static_cast<EUnitType>(ownerKey));
        if (kind == General && self->_generalPanel) self->_generalPanel->RefreshSlot(ownerKey);
    });
    auto* collapse = _inventoryContent ? _inventoryContent->GetComponent<GridCollapseAnimator>() : nullptr;
    if (removed) removed->SetInactive();
    // When the collapse starts, the bag is redrawn only at its end, because reusing the cells now
    // would change them in the middle of their movement. When it doesn't start, or there is no
    // cell to close up over, the redraw follows right away.
    if (removed && removedIndex >= 0 && collapse &&
        collapse->PlayShiftRowsAfterAnimation(removedIndex, removed->GetNode(), [self] {
            if (self) self->RefreshBag();
        }))
        return;
    RefreshBag();
}

// ---- the lineup ----

void VanguardUnitSetupPopup::OnDeployChanged() {
    // The exclusive panel shows the deployed units, and the bag's attention marks are worked out
    // again with it.
    if (_exclusivePanel) _exclusivePanel->Refresh();
    RefreshBag();
    if (auto* badges = FeatureBadges::Find<VanguardBadges>()) badges->CheckVanguardChipAvailability();
}

void VanguardUnitSetupPopup::OpenDeployPanel() {
    // The step has to advance before the pointer is refreshed, or the finger would stay.
    if (_manager) _manager->AdvanceFirstEnterTutorial(VanguardManager::VanguardTutorialStepDeploy);
    RefreshTutorialPointer();
    if (_unitDeployPanel) _unitDeployPanel->Open();
}

void VanguardUnitSetupPopup::OnDeployPanelVisibilityChanged(bool visible) {
    Show(_bagScroll, !visible);
    Show(_inventoryHeader, !visible);
    // The panel reports false only after it has slid out, so one visit gives one commit here
    // however many units were moved. Closed commits as well, which covers closing the popup with
    // the panel still up.
    if (!visible && _deployProvider) _deployProvider->CommitAsync().Forget();
}

void VanguardUnitSetupPopup::RequestUnlockSlot(EVanguardChipKind kind, int index) {
    if (!_provider) return;
    // The purchase holds its own share of the provider, because Closed drops the popup's while the
    // request may still be waiting.
    std::shared_ptr<IVanguardChipProvider> provider = _provider;
    VanguardSlotPurchase::Request(provider->GetSlotUnlockCost(kind, index),
                                  [provider, kind, index] { return provider->UnlockSlotAsync(kind, index); });
}

// ---- other buttons ----

void VanguardUnitSetupPopup::OpenChipOverview() {
    // Without a provider the overview opens with an empty list.
    VanguardChipAllStatPopupUI::Show(_provider ? _provider->GetAllEquippedChips() : std::vector<Chip>{});
}

void VanguardUnitSetupPopup::OpenChipDetail(int ownerIndex) {
    ScreenRegistry::ShowByName("VanguardChipDetailPopup",
                               UIParams{static_cast<EquipmentType>(ownerIndex), _provider});
}

void VanguardUnitSetupPopup::OpenMarineCards() {
    // The Marine uses the same popup as the other units, which draws its sockets as unequippable
    // and lists its cards.
    ScreenRegistry::ShowByName("VanguardUnitDetailPopup", UIParams{EUnitType::Marine});
}

}  // namespace cb
