/*
 * Shows the slots of the player's level group, with claimed ones dimmed and the jackpot in its own
 * display, and plays the light that runs over the board. The manager settles a spin first; the
 * animation then leads to a result that is already paid and recorded. Initialize connects the
 * manager's state signal, and SetupAfterPrepare fills the cells once the season is prepared.
 * During a spin _isSpinning bars a second one, and FinishSpin releases it on the animated, skipped
 * and hidden paths alike.
 */
#include "events/zozavuzu/zozavuzu_roulette_panel.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "events/kit/light_chase_schedule.h"
#include "events/zozavuzu/zozavuzu_manager.h"
#include "meta/minions/minion_preview_renderer.h"
#include "meta/relics/ui/relic_icon.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "shop/selection/selection_box_data.h"
#include "shop/shop_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(ZozavuzuSlotItemUI, "_highlightVFX", "_winVFX", "_dimOverlay");
REGISTER_COMPONENT(ZozavuzuTargetDisplayComponent, "_heroSkinRoot", "_heroSkinDisplay", "_unitSkinRoot",
                   "_unitSkinImage", "_minionPreviewRoot", "_minionPreviewRenderer", "_relicIconRoot",
                   "_relicIcon", "_itemDisplay", "_currencyRoot", "_displayButton", "_targetEffect",
                   "_rouletteHighlightEffect");
REGISTER_COMPONENT(ZozavuzuRoulettePanel, "_targetItemDisplay");

namespace {

void Show(const engine::Ref<engine::Node>& node, bool on) {
    if (node) node->SetActive(on);
}

// The same test as in ZozavuzuManager::Spin, so a jackpot shown as a box of skins is also paid as
// one.
bool IsSkinBox(const JackpotTableData& row) { return row.isSkinBox && row.rewardBoxId > 0; }

}  // namespace

// ---------------------------------------------------------------- cells

void ZozavuzuSlotItemUI::Setup(const JackpotTableData& row, bool isClaimed) {
    // CellShowing and the chase find a cell by this index, which is the row's own index and not
    // the cell's place in _slots.
    _dataIndex = row.index;
    if (_itemDisplay) {
        _itemDisplay->SetupItem(row.currencyType, row.amount);
        _itemDisplay->SetShowDetailPopup(true);
    }
    SetHighlight(false);
    SetWinEffect(false);
    SetClaimed(isClaimed);
}

void ZozavuzuSlotItemUI::SetHighlight(bool on) { Show(_highlightVFX, on); }
void ZozavuzuSlotItemUI::SetWinEffect(bool on) { Show(_winVFX, on); }
void ZozavuzuSlotItemUI::SetClaimed(bool on) { Show(_dimOverlay, on); }

void ZozavuzuTargetDisplayComponent::PlayTargetEffect() { Show(_targetEffect, true); }
void ZozavuzuTargetDisplayComponent::StopTargetEffect() { Show(_targetEffect, false); }
void ZozavuzuTargetDisplayComponent::PlayRouletteHighlight() { Show(_rouletteHighlightEffect, true); }
void ZozavuzuTargetDisplayComponent::StopRouletteHighlight() { Show(_rouletteHighlightEffect, false); }

// ---------------------------------------------------------------- the board

void ZozavuzuRoulettePanel::Initialize(ZozavuzuManager* manager) {
    // Leaves the earlier manager first, so a repeated call does not connect the panel twice. A
    // null manager just disconnects it.
    if (_manager) _manager->OnStateChanged.DisconnectOwner(this);
    _manager = engine::Ref<ZozavuzuManager>(manager);
    if (_manager) _manager->OnStateChanged.Connect(this, &ZozavuzuRoulettePanel::RefreshSlotStates);
}

void ZozavuzuRoulettePanel::OnDestroy() {
    _animCts.Cancel();
    if (_manager) _manager->OnStateChanged.DisconnectOwner(this);
    if (_targetItemDisplay) {
        _targetItemDisplay->StopCycle();
        _targetItemDisplay->StopTargetEffect();
        _targetItemDisplay->StopRouletteHighlight();
    }
}

void ZozavuzuRoulettePanel::SetContentVisible(bool visible) { Show(_contentRoot, visible); }

// Needs the season prepared, since the rows depend on the start level taken there. The content is
// shown last, after the cells hold their rows.
void ZozavuzuRoulettePanel::SetupAfterPrepare() {
    InitializeSlots();
    SetupTargetItemDisplay();
    SetContentVisible(true);
}

void ZozavuzuRoulettePanel::InitializeSlots() {
    if (!_manager || !_manager->RouletteService() || !_manager->RouletteService()->IsDataLoaded()) return;
    const std::vector<JackpotTableData>& rows = _manager->GetSlotDataForCurrentLevel();
    // Stops at the shorter of the two lists: with 12 rows and 10 cells the last two rows get no
    // cell, and with fewer rows the spare cells are left as they are.
    for (size_t i = 0; i < rows.size() && i < _slots.size(); ++i)
        if (_slots[i]) _slots[i]->Setup(rows[i], _manager->IsIndexClaimed(rows[i].index));
    OnSpinStateChanged.Emit();
}

void ZozavuzuRoulettePanel::RefreshSlotStates() {
    // SpinAsync sets the suppress flag around Spin, whose state signal arrives before the light
    // has moved. Refreshing then would dim the winning cell and give the result away.
    if (_suppressStateRefresh || !_manager || !_manager->RouletteService()) return;
    const std::vector<JackpotTableData>& rows = _manager->GetSlotDataForCurrentLevel();
    for (size_t i = 0; i < rows.size() && i < _slots.size(); ++i)
        if (_slots[i]) _slots[i]->SetClaimed(_manager->IsIndexClaimed(rows[i].index));
    OnSpinStateChanged.Emit();
}

void ZozavuzuRoulettePanel::SetupTargetItemDisplay() {
    if (!_targetItemDisplay || !_manager) return;
    if (const JackpotTableData* target = _manager->GetTargetItem())
        SetTargetItemDisplay(target->currencyType, target);
}

// A skin-box jackpot cycles through the box's skins; anything else stands still.
void ZozavuzuRoulettePanel::SetTargetItemDisplay(ECurrencyType rewardType, const JackpotTableData* target) {
    if (!_targetItemDisplay) return;
    // FinishSpin passes no target, so the manager's current jackpot decides between cycling and
    // standing still.
    if (!target && _manager) target = _manager->GetTargetItem();
    if (target && IsSkinBox(*target))
        if (auto shop = Managers::Find<ShopManager>()) {
            SelectionBoxDataSO box;
            if (shop->TryGetSkinSelectionBox(target->rewardBoxId, box)) {
                const auto& entries = shop->GetSkinSelectionEntries(box.groupId);
                if (!entries.empty()) {
                    _cycleTargets.clear();
                    for (const auto& entry : entries) _cycleTargets.push_back(entry.currencyType);
                    // The display is handed a pointer to a member, not to a local list that would
                    // end with this call. OnHide and OnDestroy stop the cycle.
                    _targetItemDisplay->StartCycle(&_cycleTargets);
                    return;
                }
            }
        }
    _targetItemDisplay->SetFixed(rewardType, 1);
}

ZozavuzuSlotItemUI* ZozavuzuRoulettePanel::CellShowing(int32_t index) const {
    for (const auto& slot : _slots)
        if (slot && slot->DataIndex() == index) return slot.Get();
    return nullptr;
}

// ---------------------------------------------------------------- spins

void ZozavuzuRoulettePanel::TriggerSpin() {
    if (_isSpinning || !_manager || !_manager->CanSpin()) return;
    SpinAsync().Forget();
}

engine::Task<> ZozavuzuRoulettePanel::SpinAsync() {
    // Tells after the wait whether the panel still exists; members may be touched only while it is
    // set.
    engine::Ref<ZozavuzuRoulettePanel> self(this);
    _isSpinning = true;
    OnSpinStateChanged.Emit();
    const auto record = _manager->GetSaveData();
    // Taken before Spin, which adds the winner to the claimed rows, or empties them on a jackpot.
    // With the later list the light would pass over the winning cell.
    const std::set<int32_t> preSpinClaimed(record->gbClaimedIndexes.begin(), record->gbClaimedIndexes.end());

    _suppressStateRefresh = true;
    const ZozavuzuSpinResult result = _manager->Spin();
    _suppressStateRefresh = false;
    if (!result.Success) {
        _isSpinning = false;
        OnSpinStateChanged.Emit();
        co_return;
    }

    const JackpotTableData* target = _manager->GetTargetItem();
    const int32_t targetIndex = target ? target->index : -1;
    const bool targetWasClaimed = preSpinClaimed.contains(targetIndex);
    // The jackpot's display joins the chase when the jackpot has no cell of its own and was still
    // open before the spin.
    const bool includeTargetDisplay = !CellShowing(targetIndex) && _targetItemDisplay && !targetWasClaimed;
    int32_t open = 0;
    for (const auto& slot : _slots)
        if (slot && slot->DataIndex() != targetIndex && !preSpinClaimed.contains(slot->DataIndex())) ++open;

    // With the jackpot as the one open row there is nothing to chase: ten cells with nine claimed
    // and the jackpot in the tenth give open = 0, and the spin goes straight to FinishSpin. The
    // skip setting takes the same way.
    if ((targetWasClaimed || open > 0) && !_manager->GetSaveData()->gbSkipAnimationEnabled) {
        _animCts.Cancel();
        // A new source for each animation, so a cancel meant for an earlier spin does not end this
        // one.
        _animCts = engine::CancelSource();
        try {
            co_await PlayRouletteAnimation(result.WinningIndex, preSpinClaimed, includeTargetDisplay,
                                           _animCts.Token());
        } catch (const engine::TaskCanceled&) {
            // A cancel with the panel gone passes on without touching members. With the panel
            // merely hidden, the lights go out and FinishSpin still runs, or _isSpinning would
            // stay set and block later spins.
            if (!self) throw;
            StopAllLights();
        }
    }
    if (!self) co_return;
    FinishSpin(result);
}

void ZozavuzuRoulettePanel::LightAt(const ZozavuzuChaseCells& cells, int32_t position, bool on) {
    // A position counts along the chase, not along _slots; -1 is the step before the first. With
    // active cells 0, 2 and 3, position 1 lights slot 2, and position 3 can be the jackpot's
    // display.
    if (position < 0) return;
    if (position == cells.displayPosition) {
        if (!_targetItemDisplay) return;
        if (on)
            _targetItemDisplay->PlayRouletteHighlight();
        else
            _targetItemDisplay->StopRouletteHighlight();
        return;
    }
    if (position < static_cast<int32_t>(cells.activeCells.size()))
        if (const auto& slot = _slots[cells.activeCells[position]]) slot->SetHighlight(on);
}

void ZozavuzuRoulettePanel::StopAllLights() {
    for (const auto& slot : _slots)
        if (slot) slot->SetHighlight(false);
    if (_targetItemDisplay) _targetItemDisplay->StopRouletteHighlight();
}

engine::Task<> ZozavuzuRoulettePanel::PlayRouletteAnimation(int32_t winningIndex,
                                                            std::set<int32_t> preSpinClaimed,
                                                            bool includeTargetDisplay,
                                                            engine::CancelToken token) {
    if (_slots.empty()) co_return;
    ZozavuzuChaseCells cells;
    for (size_t i = 0; i < _slots.size(); ++i) {
        const auto& slot = _slots[i];
        // Example: cells holding rows 11, 12, 13 and 14, with 12 claimed and 14 winning, give
        // active cells 0, 2 and 3 and winning position 2. The display, if included, becomes
        // position 3 and the count 4.
        if (!slot || slot->DataIndex() < 0 || preSpinClaimed.contains(slot->DataIndex())) continue;
        if (slot->DataIndex() == winningIndex)
            cells.winningPosition = static_cast<int32_t>(cells.activeCells.size());
        cells.activeCells.push_back(static_cast<int32_t>(i));
    }
    cells.count = static_cast<int32_t>(cells.activeCells.size());
    if (includeTargetDisplay) {
        cells.displayPosition = cells.count++;
        // A winner found on no cell ends on the jackpot's display. Without that display there is
        // no place to stop, and the chase is left out.
        if (cells.winningPosition < 0) cells.winningPosition = cells.displayPosition;
    }
    if (cells.count == 0 || cells.winningPosition < 0) co_return;
    auto& random = engine::Random::Global();
    // The larger of the two limits is used, so a maximum set below the minimum still gives a valid
    // range: 3 and 2 ask for Range(3, 4).
    const int32_t cycles = random.Range(_minCycles, std::max(_minCycles, _maxCycles) + 1);
    const float duration = random.Range(_minDuration, _maxDuration);
    const LightChaseSchedule schedule(cells.count, cells.winningPosition, cycles, duration,
                                      {_initialInterval, _finalInterval});
    int32_t previous = -1;
    for (int32_t step = 0; step < schedule.TotalSteps(); ++step) {
        if (token.IsCancelled()) break;
        // The old light goes out before the next comes on, so one position is lit at a time.
        LightAt(cells, previous, false);
        previous = schedule.CellOf(step);
        LightAt(cells, previous, true);
        co_await engine::RealDelayMs(schedule.WaitMs(step), token);
    }
    // Puts out the light of the last step too, and also runs after a break.
    for (int32_t position = 0; position < cells.count; ++position) LightAt(cells, position, false);
}

void ZozavuzuRoulettePanel::FinishSpin(const ZozavuzuSpinResult& result) {
    if (_targetItemDisplay) _targetItemDisplay->StopRouletteHighlight();
    // Reads the flag and clears it in one step, so a hidden spin does not silence the next. A
    // silent finish skips the effects and OnSpinCompleted; the reward was already paid in Spin.
    const bool silent = std::exchange(_silentFinish, false);
    if (!silent) {
        if (ZozavuzuSlotItemUI* cell = CellShowing(result.WinningIndex)) {
            cell->SetWinEffect(true);
            if (!result.IsTargetItem) cell->SetClaimed(true);
        }
        if (result.IsTargetItem) {
            // The manager has already cleared the claims for the new field, and this brings the
            // dimmed cells in line with it.
            for (const auto& slot : _slots)
                if (slot) slot->SetClaimed(false);
            SetTargetItemDisplay(result.RewardType, nullptr);
            if (_targetItemDisplay) _targetItemDisplay->PlayTargetEffect();
        }
    }
    // Released before the signals, so their listeners already find the panel ready for another
    // spin.
    _isSpinning = false;
    OnSpinStateChanged.Emit();
    if (!silent) OnSpinCompleted.Emit(result);
}

void ZozavuzuRoulettePanel::OnHide() {
    if (_isSpinning) {
        // Set before the cancel, which may resume the waiting spin at once and bring it to
        // FinishSpin. Without a running spin the flag stays off, or the next result would go
        // unannounced.
        _silentFinish = true;
        _animCts.Cancel();
    }
    if (_targetItemDisplay) {
        _targetItemDisplay->StopCycle();
        _targetItemDisplay->StopTargetEffect();
        _targetItemDisplay->StopRouletteHighlight();
    }
}

}  // namespace cb
