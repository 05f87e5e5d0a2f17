/*
 * Runs the lineup editor, where units are dragged from a grid into rows of cells. Opened fetches
 * the deploy and chip providers, builds the cell views, and hands VanguardDeployEditor a host of
 * callbacks through which it finds cells and reports changes. Pointer events on a cell go to that
 * editor, which calls back into RefreshSlots after an assign, a remove or a swap. _slotViews,
 * keyed by cell index, is shared by drawing, drop targeting and unlocking. ClosePopup commits the
 * lineup first and hides the popup only if that succeeds.
 */
#include "modes/vanguard/screens/vanguard_lineup_deploy_popup.h"

#include <algorithm>

#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "core/assets/resource_manager.h"
#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/invariant_text.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/screens/vanguard_lineup_row.h"
#include "modes/vanguard/screens/vanguard_slot_purchase.h"
#include "modes/vanguard/screens/vanguard_stage_resist_tooltip.h"
#include "modes/vanguard/screens/vanguard_unit_icon_slot.h"
#include "modes/vanguard/vanguard_manager.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

REGISTER_SCREEN(VanguardLineupDeployPopup, "_closeButton", "_guideText", "_dragGhostLayer");

namespace {

constexpr float kToastSeconds = 2;

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }

void Toast(std::string_view key) { ToastManager::ShowToast(Text(key), kToastSeconds, ToastType::Default); }

}  // namespace

// ---- opening and closing ----

void VanguardLineupDeployPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    _manager = Managers::Find<VanguardManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _deployProvider = _manager ? _manager->DeployProvider() : nullptr;
    // Falls back to the shared stub when there is no chip service, so _chipProvider is set for as
    // long as the popup is open.
    _chipProvider = _manager && _manager->ChipService()
                        ? static_cast<IVanguardChipProvider*>(_manager->ChipService())
                        : &VanguardChipProviderStub::Shared();
    _chipChangedId = _chipProvider->OnChanged().Connect(this, &VanguardLineupDeployPopup::RefreshSlots);
    _committing = false;
    if (_guideText) _guideText->SetText(Text("vanguard_deploy_drag_hint"));
    // The cells must exist before WireSlots and RefreshSlots run, since both walk _slotViews.
    BuildSlotViews();
    VanguardDeployEditor::Host host;
    host.owner = this;
    host.iconTemplate = _unitIconTemplate;
    host.gridContent = _unitGridContent.Get();
    // Without a layer of its own, the drag ghost is placed under the popup's node.
    host.ghostLayer = _dragGhostLayer ? _dragGhostLayer.Get() : GetNode();
    host.cells = [this] { return CellIndices(); };
    // Counts the full grid, including missing rows and cells, so it can be larger than the number
    // of indices CellIndices returns.
    host.cellCount = static_cast<int>(_rows.size()) * Columns;
    host.findDropTarget = [this](const engine::PointerEvent& e) { return FindDropTarget(e); };
    // Assigning or removing a unit changes which units are free, so the grid is refreshed too. A
    // swap only moves units between cells and needs the cells alone.
    host.afterAssign = host.afterRemove = [this] {
        RefreshSlots();
        _editor.RefreshGridAvailability();
    };
    host.afterSwap = [this] { RefreshSlots(); };
    _editor.Setup(std::move(host), _deployProvider, _chipProvider);
    WireSlots();
    RefreshSlots();
    // Not awaited, so the popup can be used while the enemy icons are still loading.
    LoadEnemyPreviewAsync().Forget();
    _editor.BuildUnitGrid();
    _editor.RefreshGridAvailability();
    _editor.DestroyGhost();
}

std::vector<int> VanguardLineupDeployPopup::CellIndices() const {
    std::vector<int> cells;
    for (const auto& [index, view] : _slotViews) cells.push_back(index);
    return cells;
}

void VanguardLineupDeployPopup::Closed(const UIParams& params) {
    // The provider can outlive this opening, so the handler is taken off while the pointer is
    // still known. Left connected, it would add up with each opening.
    if (_chipProvider) _chipProvider->OnChanged().Disconnect(_chipChangedId);
    _chipProvider = nullptr;
    if (_enemyResistTooltip) _enemyResistTooltip->HideImmediate();
    _editor.CancelDrag();
    _editor.ClearUnitGrid();
    VanguardPopupBase::Closed(params);
}

void VanguardLineupDeployPopup::ClosePopup() {
    // A second close request during a pending save is ignored, so only one commit runs at a time.
    if (_committing) return;
    CommitAndCloseAsync().Forget();
}

void VanguardLineupDeployPopup::HideThis() {
    if (_uiManager) _uiManager->Hide(this, UIParams{});
}

// Only this way of closing saves the lineup; the popup stays open when the save cannot be made.
engine::Task<> VanguardLineupDeployPopup::CommitAndCloseAsync() {
    // The popup may be destroyed while the save is awaited, so self is tested before any member is
    // touched again.
    engine::Ref<VanguardLineupDeployPopup> self(this);
    // With no provider there is nothing to save, and the popup closes at once.
    if (!_deployProvider) {
        HideThis();
        co_return;
    }
    _committing = true;
    bool committed = false;
    ServerLoadingPopupUI::Show(Text("loading"));
    try {
        committed = co_await _deployProvider->CommitAsync();
    } catch (...) {
        ServerLoadingPopupUI::Hide();
        // Without this reset, a failed save would make ClosePopup ignore every later request.
        if (self) _committing = false;
        throw;
    }
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    _committing = false;
    if (committed)
        HideThis();
    else
        Toast("maintenance_message");
}

// ---- the cells ----

void VanguardLineupDeployPopup::BuildSlotViews() {
    // The views are built on the first opening and reused afterwards; a second build would add
    // another icon to each cell.
    if (!_slotViews.empty()) return;
    for (size_t r = 0; r < _rows.size(); ++r) {
        VanguardLineupRow* row = _rows[r].Get();
        if (!row) continue;
        const auto& cells = row->Slots();
        for (size_t j = 0; j < cells.size(); ++j) {
            engine::RectTransform* cell = cells[j].Get();
            if (!cell) continue;
            engine::Node* node = cell->GetNode();
            auto* image = node->GetComponent<engine::UiImage>();
            // A cell needs a graphic to receive pointer events. Where it has none, a fully
            // transparent one is added, so its look does not change.
            if (!image) {
                image = node->AddComponent<engine::UiImage>();
                image->color = engine::Color{1, 1, 1, 0};
            }
            image->raycastTarget = true;
            SlotView view;
            view.container = engine::Ref<engine::RectTransform>(cell);
            view.group = engine::Ref<engine::UiGroup>(node->GetOrAddComponent<engine::UiGroup>());
            if (engine::Node* icon =
                    _unitIconTemplate.Empty() ? nullptr : _unitIconTemplate.Instantiate(node)) {
                if (auto* rect = icon->GetComponent<engine::RectTransform>()) {
                    // Anchors at opposite corners with a zero size delta stretch the icon over the
                    // whole cell, whatever the cell's size.
                    rect->SetAnchors({0, 0}, {1, 1});
                    rect->SetSizeDelta({0, 0});
                    rect->SetAnchoredPosition({0, 0});
                }
                icon->SetName("Unit");
                // Stays hidden until RefreshSlots finds a unit to show in this cell.
                icon->SetActive(false);
                view.icon = engine::Ref<VanguardUnitIconSlot>(icon->GetComponent<VanguardUnitIconSlot>());
            }
            // Cells are numbered row by row: row 2, cell 1 becomes 2 * Columns + 1. A row with
            // more than Columns cells would run into the numbers of the next row.
            _slotViews[static_cast<int>(r) * Columns + static_cast<int>(j)] = std::move(view);
        }
    }
}

void VanguardLineupDeployPopup::WireSlots() {
    for (auto& [index, view] : _slotViews) {
        engine::Node* node = view.container ? view.container->GetNode() : nullptr;
        if (!node) continue;
        // The handlers run long after the loop has ended, so they capture a copy of the index.
        const int slot = index;
        VanguardDeployEditor::Wire(node, 0, this, [this, slot](engine::PointerEvent&) {
            auto found = _slotViews.find(slot);
            // The lock is read at the time of the click, so a cell bought meanwhile no longer asks
            // for a purchase.
            if (found != _slotViews.end() && !found->second.unlocked) RequestUnlockSlot(slot);
        });
        VanguardDeployEditor::Wire(node, 1, this, [this, slot](engine::PointerEvent& e) {
            if (!_deployProvider) return;
            // An empty cell has no unit to carry, so no drag begins.
            if (std::optional<EUnitType> unit = _deployProvider->GetSlotUnit(slot))
                _editor.BeginDrag(*unit, slot, e);
        });
        VanguardDeployEditor::Wire(node, 2, this, [this](engine::PointerEvent& e) { _editor.OnDrag(e); });
        VanguardDeployEditor::Wire(node, 3, this, [this](engine::PointerEvent& e) { _editor.OnDrop(e); });
    }
    for (size_t r = 0; r < _rows.size(); ++r) {
        VanguardLineupRow* row = _rows[r].Get();
        if (!row) continue;
        const int rowIndex = static_cast<int>(r);
        row->OnCardInfoClicked = [this, rowIndex] { OpenRowCardInfo(rowIndex); };
        row->OnEnemyClicked = [this, rowIndex, row] {
            // The icon is read at the click, so the tooltip is anchored to the one the row has
            // then.
            engine::UiImage* icon = row->EnemyIcon();
            ShowEnemyResistTooltipAsync(rowIndex, engine::Ref<engine::Node>(icon ? icon->GetNode() : nullptr))
                .Forget();
        };
    }
}

// A locked cell never shows what is stored for it, though that unit still counts as deployed.
void VanguardLineupDeployPopup::RefreshSlots() {
    if (!_chipProvider) return;
    for (auto& [index, view] : _slotViews) {
        view.unlocked = _chipProvider->IsSlotUnlocked(EVanguardChipKind::Exclusive, index);
        if (view.group) view.group->alpha = view.unlocked ? 1 : LockedSlotAlpha;
        std::optional<EUnitType> unit =
            view.unlocked && _deployProvider ? _deployProvider->GetSlotUnit(index) : std::nullopt;
        // The icon is touched only when its unit changes, so frequent refreshes do not set up
        // unchanged icons again.
        if (unit != view.shownUnit) {
            view.shownUnit = unit;
            if (view.icon) {
                view.icon->GetNode()->SetActive(unit.has_value());
                if (unit) view.icon->Setup(engine::EnumName(*unit));
            }
        }
        // Reverses the numbering of BuildSlotViews: index 2 * Columns + 1 gives row 2 and column
        // 1.
        const size_t row = static_cast<size_t>(index / Columns);
        if (row < _rows.size() && _rows[row]) _rows[row]->SetSlotLocked(index % Columns, !view.unlocked);
    }
}

// Climbs from each node under the pointer to its ancestors, so a hit on the icon inside a cell
// counts as that cell. The first match wins, and -1 means that no cell was hit.
int VanguardLineupDeployPopup::FindDropTarget(const engine::PointerEvent& event) const {
    for (const engine::EventSystem::Hit& hit : engine::EventSystem::Get().RaycastAll(event.position))
        for (engine::Node* n = hit.node; n; n = n->Parent())
            for (const auto& [index, view] : _slotViews)
                if (view.container && view.container->GetNode() == n) return index;
    return -1;
}

// ---- buying a cell ----

void VanguardLineupDeployPopup::RequestUnlockSlot(int index) {
    if (!_chipProvider) return;
    const int32_t cost = _chipProvider->GetSlotUnlockCost(EVanguardChipKind::Exclusive, index);
    // A negative cost means the cell cannot be bought now, and a cost of zero leaves nothing to
    // buy.
    if (cost < 0) return Toast("vanguard_slot_locked");
    if (cost == 0) return;
    // The balance must cover the full cost: at a cost of 100, holding 99 is refused and holding
    // 100 goes on to the purchase.
    if (!_currencyManager || _currencyManager->GetCurrency(ECurrencyType::VanguardStandardDS) < cost)
        return Toast("insufficient_currency");
    engine::Ref<VanguardLineupDeployPopup> self(this);
    VanguardSlotPurchase::Request(cost, [self, index]() -> engine::Task<bool> {
        // The provider is read when the purchase runs, not when it is requested. Closed sets it to
        // null, and the purchase then reports false instead of using a stale pointer.
        IVanguardChipProvider* chips = self ? self->_chipProvider : nullptr;
        return chips ? chips->UnlockSlotAsync(EVanguardChipKind::Exclusive, index)
                     : engine::Task<bool>::FromResult(false);
    });
}

// ---- a row's cards and its enemy ----

void VanguardLineupDeployPopup::OpenRowCardInfo(int row) {
    // Units are gathered from left to right, and one that stands in several cells of the row is
    // listed once.
    std::vector<EUnitType> units;
    if (_deployProvider)
        for (int column = 0; column < Columns; ++column)
            if (std::optional<EUnitType> unit = _deployProvider->GetSlotUnit(row * Columns + column);
                unit && std::find(units.begin(), units.end(), *unit) == units.end())
                units.push_back(*unit);
    if (units.empty()) return Toast("vanguard_no_deployed_unit");
    ScreenRegistry::ShowByName("VanguardCardInfoPopup", UIParams{units});
}

engine::Task<> VanguardLineupDeployPopup::LoadEnemyPreviewAsync() {
    engine::Ref<VanguardLineupDeployPopup> self(this);
    engine::Ref<ResourceManager> resources = Managers::Find<ResourceManager>();
    if (_rows.empty() || !_manager || !resources) co_return;
    const std::vector<int32_t> stages = _manager->GetMatchStageIds();
    for (size_t r = 0; r < _rows.size(); ++r) {
        // The popup may have gone during the previous row's load, so this is tested before _rows
        // is read.
        if (!self) co_return;
        engine::UiImage* icon = _rows[r] ? _rows[r]->EnemyIcon() : nullptr;
        if (!icon) continue;
        // Zero stands for no enemy. It remains for a row beyond the stage list or a stage without
        // enemies, and the icon is then switched off.
        int32_t enemyId = 0;
        if (r < stages.size()) {
            const std::vector<int32_t> enemies = VanguardStagePlayService::GetStageEnemyIds(stages[r]);
            // Only the stage's first enemy represents the row.
            enemyId = enemies.empty() ? 0 : enemies.front();
        }
        if (enemyId <= 0) {
            icon->SetEnabled(false);
            continue;
        }
        std::shared_ptr<EnemyDataSO> enemy = co_await resources->LoadResourceAsync<EnemyDataSO>(
            engine::Compose("ScriptableObjects/EnemyData/{0}", enemyId));
        // The wait may have outlived the popup or the row, so both are tested and the icon is
        // fetched again.
        if (!self || !_rows[r]) co_return;
        icon = _rows[r]->EnemyIcon();
        if (!icon) continue;
        std::optional<Sprite> sprite;
        // The type is lowercased to form the path: "Cobra" would load
        // "Sprites/Snake/Normal/cobra_head_Lv1".
        if (enemy && !enemy->snakeType.empty())
            sprite = ResourceUtility::LoadSprite("Sprites/Snake/Normal/" +
                                                 engine::AsciiLower(enemy->snakeType) + "_head_Lv1");
        if (sprite) icon->SetSprite(sprite->path);
        // An icon whose sprite is missing is switched off, so it does not keep showing an earlier
        // picture.
        icon->SetEnabled(sprite.has_value());
    }
}

engine::Task<> VanguardLineupDeployPopup::ShowEnemyResistTooltipAsync(int row,
                                                                      engine::Ref<engine::Node> anchor) {
    engine::Ref<VanguardLineupDeployPopup> self(this);
    // The tooltip is created on the first click and reused for every row after that.
    if (!_enemyResistTooltip && !_tooltipTemplate.Empty())
        if (engine::Node* made = _tooltipTemplate.Instantiate(GetNode()))
            _enemyResistTooltip = engine::Ref<InputDismissTooltip>(made->GetComponent<InputDismissTooltip>());
    if (!_enemyResistTooltip) co_return;
    const std::string message = co_await VanguardStageResistTooltip::BuildRoundMessageAsync(row);
    // Both the popup and the tooltip may have gone while the text was built. An empty message
    // shows no tooltip at all.
    if (!self || !_enemyResistTooltip || message.empty()) co_return;
    _enemyResistTooltip->Show(message, anchor.Get());
}

}  // namespace cb
