/*
 * Runs the pyramid's spins on screen: it checks the tickets, asks the manager for the result,
 * plays a scan over the spun floor's slots, lights the won one and shows the rewards. The manager
 * decides every outcome before any animation starts, so a skip shortens only what is seen.
 * _isSpinning admits one spin or series at a time, and a SpinEnd guard clears it on every way out
 * of the coroutines. RefreshSlotItems rebuilds _floorSlotMap, which the scan and the highlights
 * read. As the panel can be destroyed during a wait, each coroutine checks its own reference after
 * resuming.
 */
#include "events/burger_pyramid/burger_pyramid_roulette_panel.h"

#include <string>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "events/burger_pyramid/burger_pyramid_floor_row_ui.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/burger_pyramid/burger_pyramid_target_display.h"
#include "events/kit/ticket_wheel_parts.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(BurgerPyramidRoulettePanel, "_spinButtonImage", "_multiSpinButtonImage",
                   "_totalSpinCountText", "_targetDisplay", "_floorPromotionText");

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr const char* kPlayBadge = "Lobby.Event.BurgerPyramid.Play";
constexpr const char* kMultiPlayBadge = "Lobby.Event.BurgerPyramid.MultiPlay";
// Shown by name through the ScreenRegistry, so the string must match the class name registered for
// that popup.
constexpr const char* kPackagePopup = "BurgerPyramidPackagePopup";

void ShowGranted(const BurgerPyramidObtained& rewards, const std::string& description) {
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(rewards, LocalizationManager::GetLocalizedText("congratulations"),
                                         description, nullptr);
}

}  // namespace

void BurgerPyramidRoulettePanel::Initialize(BurgerPyramidManager* manager) {
    // The manager must be stored before RefreshUI at the end, which does nothing without one.
    _manager = engine::Ref<BurgerPyramidManager>(manager);
    if (_targetDisplay) _targetDisplay->Initialize(manager);
    TicketWheel::BindSpinButtons(_spinButton, _multiSpinButton, this,
                                 &BurgerPyramidRoulettePanel::OnSpinClicked,
                                 &BurgerPyramidRoulettePanel::OnMultiSpinClicked);
    if (_spinButton) TicketWheel::AttachSpinBadge(_spinButtonRedDot, _spinButton->GetNode(), kPlayBadge);
    if (_multiSpinButton)
        TicketWheel::AttachSpinBadge(_multiSpinButtonRedDot, _multiSpinButton->GetNode(), kMultiPlayBadge);
    RefreshUI();
}

void BurgerPyramidRoulettePanel::OnDestroy() {
    for (auto& button : {_spinButton, _multiSpinButton})
        if (button) button->onClick.DisconnectOwner(this);
}

// Only floors 1 to 4 have a row; any other number, the top floor 5 included, gives null, which
// callers must expect.
BurgerPyramidFloorRowUI* BurgerPyramidRoulettePanel::GetFloorRow(int32_t floor) const {
    switch (floor) {
        case 1:
            return _floor1Row.Get();
        case 2:
            return _floor2Row.Get();
        case 3:
            return _floor3Row.Get();
        case 4:
            return _floor4Row.Get();
        default:
            return nullptr;
    }
}

// The pointer leads into the map and dangles once RefreshSlotItems clears it, so it must not be
// held across a wait.
const std::vector<BurgerPyramidSlotItemUI*>* BurgerPyramidRoulettePanel::FloorSlots(int32_t floor) const {
    auto found = _floorSlotMap.find(floor);
    return found == _floorSlotMap.end() ? nullptr : &found->second;
}

void BurgerPyramidRoulettePanel::ForceRebuildPyramidLayout() {
    // The parent of the first floor's row is taken as the container of the whole pyramid; without
    // that row there is nothing to rebuild.
    engine::Node* pyramid = _floor1Row ? _floor1Row->GetNode()->Parent() : nullptr;
    if (!pyramid) return;
    engine::UiLayout::RebuildNow(pyramid);
    engine::UiLayout::RebuildNow(pyramid);
}

// ---- the pyramid, the buttons and the texts

bool BurgerPyramidRoulettePanel::IsTargetClaimedOrPending() const {
    if (!_manager) return false;
    // The manager may have no save data yet, so that is asked before the record is read.
    const bool claimed = _manager->HasSaveData() && _manager->GetSaveData()->bpTargetItemClaimed;
    return claimed || _manager->IsTargetPendingClaim();
}

void BurgerPyramidRoulettePanel::RefreshUI() {
    if (!_manager) return;
    RefreshSlotItems();
    // At the end of a spin this still runs with _isSpinning set, so the buttons stay closed here;
    // EndSpin opens them once the coroutine leaves.
    RefreshSpinButtons();
    if (_totalSpinCountText) _totalSpinCountText->SetText(std::to_string(_manager->GetSeasonTotalSpins()));
    RefreshFloorPromotionText();
}

// Every row is laid again from the table; only the current floor's marks move between refreshes.
void BurgerPyramidRoulettePanel::RefreshSlotItems() {
    BurgerPyramidRouletteService* roulette = _manager ? _manager->RouletteService() : nullptr;
    if (!roulette) return;
    // Clearing first drops the slot pointers of the last layout, and a floor without a row is left
    // with no entry, so FloorSlots gives null for it.
    _floorSlotMap.clear();
    const int32_t current = _manager->GetCurrentFloor();
    for (int32_t floor = 1; floor <= kRowFloors; ++floor) {
        BurgerPyramidFloorRowUI* row = GetFloorRow(floor);
        if (!row) continue;
        _floorSlotMap[floor] = row->SetupSlots(roulette->GetFloorItems(floor), true);
        // With the current floor at 3, floors 1 and 2 are marked as passed, 3 as current and 4 as
        // neither.
        row->SetFloorState(floor == current, floor < current);
    }
    if (!_targetDisplay) return;
    _targetDisplay->GetNode()->SetActive(true);
    if (IsTargetClaimedOrPending()) _targetDisplay->PlayClaimedEffect();
}

// The buttons rest while a target waits or the season's climb is done; the grey follows the spin.
void BurgerPyramidRoulettePanel::RefreshSpinButtons() {
    const bool open = _manager && _manager->IsEventActive() && !IsTargetClaimedOrPending() && !_isSpinning;
    for (auto& button : {_spinButton, _multiSpinButton})
        if (button) button->SetInteractable(open);
    for (auto& image : {_spinButtonImage, _multiSpinButtonImage})
        if (image) image->color = _isSpinning ? TicketWheel::kDimColor : TicketWheel::kNormalColor;
}

void BurgerPyramidRoulettePanel::RefreshFloorPromotionText() {
    if (!_floorPromotionText || !_manager) return;
    const int32_t floor = _manager->GetCurrentFloor();
    // A threshold below 1 means the floor has no guarantee to count down to, so the line is
    // hidden, as it is above the last row.
    const bool shown = floor <= kRowFloors && _manager->GetFloorPityThreshold(floor) >= 1;
    _floorPromotionText->GetNode()->SetActive(shown);
    if (shown)
        _floorPromotionText->SetText(LocalizationManager::GetLocalizedTextFormat(
            "burger_pyramid_rull_desc", _manager->GetRemainingSpinsForFloorPity(floor)));
}

// ---- starting a spin

// The start sound plays even when the tickets fall short.
void BurgerPyramidRoulettePanel::OnSpinClicked() {
    if (_isSpinning) return;
    AudioUtils::RequestPlaySFXUnscaled(kStartSound);
    // The coroutine runs on its own after Forget, so it has to report its errors and restore the
    // buttons itself. The ticket check is only a first gate; the manager can still refuse the
    // spin.
    if (CheckTickets(1)) SpinSingleAsync().Forget();
}

void BurgerPyramidRoulettePanel::OnMultiSpinClicked() {
    if (_isSpinning) return;
    AudioUtils::RequestPlaySFXUnscaled(kStartSound);
    if (CheckTickets(_multiSpinCount)) SpinMultiAsync().Forget();
}

bool BurgerPyramidRoulettePanel::CheckTickets(int32_t required) {
    auto wallet = Managers::Find<CurrencyManager>();
    // A missing wallet counts as no tickets. With 7 tickets and 10 required, the package popup
    // opens and the caller starts nothing.
    const int32_t have = wallet ? wallet->GetCurrencyAmount(ECurrencyType::BurgerPyramidCurrency) : 0;
    if (have >= required) return true;
    if (UIManager::Find()) ScreenRegistry::ShowByName(kPackagePopup);
    return false;
}

void BurgerPyramidRoulettePanel::RequestSkipOnce() {
    // Outside a spin the request is dropped. During one it is only a flag, read between waits, so
    // a delay already running finishes first.
    if (_isSpinning) _skipRequested = true;
}

void BurgerPyramidRoulettePanel::EndSpin() {
    // The flag must be cleared before the refresh, since RefreshSpinButtons reads it to open the
    // buttons and lift the grey.
    _isSpinning = false;
    _skipRequested = false;
    RefreshSpinButtons();
}

namespace {

// Ends a spin however its task leaves: the flags cleared and the buttons open again.
struct SpinEnd {
    // Tested in the destructor because the panel may be gone by the time the coroutine ends.
    engine::Ref<BurgerPyramidRoulettePanel> panel;
    void (BurgerPyramidRoulettePanel::*end)();
    ~SpinEnd() {
        if (panel) ((*panel).*end)();
    }
};

}  // namespace

// ---- one spin

engine::Task<> BurgerPyramidRoulettePanel::SpinSingleAsync() {
    if (_isSpinning || !_manager) co_return;
    // Checked after each co_await before any member is touched, because the panel may have been
    // destroyed meanwhile.
    engine::Ref<BurgerPyramidRoulettePanel> self(this);
    engine::Ref<BurgerPyramidManager> manager = _manager;
    _skipRequested = false;
    _isSpinning = true;
    RefreshSpinButtons();
    // Built only after the early return above, so a call refused because another spin is running
    // cannot clear that spin's flags.
    SpinEnd end{self, &BurgerPyramidRoulettePanel::EndSpin};
    // Read before the spin, because the spin itself may move the player up a floor, and the
    // animation belongs to the floor that was spun.
    const int32_t spinFloor = manager->GetCurrentFloor();
    const BurgerPyramidSpinResult result = co_await manager->SpinAsync(1);
    if (!self) co_return;
    if (!result.Success) {
        ShowSpinError(result.ErrorReason);
        co_return;
    }
    // The result is already settled here; skipping leaves out the scan and the light but still
    // leads to the reward popup.
    if (!_skipAnimation && !_skipRequested) {
        co_await PresentSpinAsync(result.Item.slotIndex, spinFloor, kResultPauseMs);
        if (!self) co_return;
    }
    ShowRewardPopup(result);
    OnSpinCompleted.Emit(result);
    RefreshUI();
}

// ---- a series

// A skip hands the spins left to the manager's series; a floor advance or a refusal ends it.
engine::Task<> BurgerPyramidRoulettePanel::SpinMultiAsync() {
    if (_isSpinning || !_manager) co_return;
    engine::Ref<BurgerPyramidRoulettePanel> self(this);
    engine::Ref<BurgerPyramidManager> manager = _manager;
    _skipRequested = false;
    _isSpinning = true;
    RefreshSpinButtons();
    SpinEnd end{self, &BurgerPyramidRoulettePanel::EndSpin};
    // Copied once so that a change to the setting during the series cannot alter its length.
    const int32_t count = _multiSpinCount;
    std::vector<BurgerPyramidSpinResult> all;
    // With animations off the whole series is one call to the manager, with nothing shown in
    // between.
    if (_skipAnimation) {
        all = co_await manager->MultiSpinAsync(count);
        if (!self) co_return;
    } else {
        for (int32_t i = 0; i < count; ++i) {
            if (_skipRequested) {
                // Only the spins not yet made are asked for: in a series of 10, a skip during the
                // third spin reaches this point with i at 3 and requests 7.
                std::vector<BurgerPyramidSpinResult> rest = co_await manager->MultiSpinAsync(count - i);
                if (!self) co_return;
                all.insert(all.end(), rest.begin(), rest.end());
                break;
            }
            const int32_t spinFloor = manager->GetCurrentFloor();
            BurgerPyramidSpinResult result = co_await manager->SpinAsync(1);
            if (!self) co_return;
            // Unlike a single spin, a refusal here shows no error; the rewards won so far are
            // still presented below.
            if (!result.Success) break;
            all.push_back(result);
            if (!_skipRequested) {
                co_await PresentSpinAsync(result.Item.slotIndex, spinFloor, kSeriesResultPauseMs);
                if (!self) co_return;
            }
            // Laid again after each spin so that a change of floor shows at once and the next scan
            // finds the slots of the current layout.
            RefreshSlotItems();
            // A target ends the series even with spins left over, and those are never requested.
            if (result.IsTarget || result.IsTargetItem) break;
            // The gap separates two spins, so none follows the last: a full series of 10 has 9
            // gaps.
            if (i < count - 1 && !_skipRequested) {
                co_await engine::RealDelayMs(kSeriesGapMs);
                if (!self) co_return;
            }
        }
    }
    ShowMultiSpinResults(all);
    // Listeners hear once per series and receive only its last result, not one signal per spin.
    if (!all.empty()) OnSpinCompleted.Emit(all.back());
    RefreshUI();
}

// ---- the scan and the win

// The scan, then the won slot's light held for the pause; a skip asked meanwhile drops the light.
engine::Task<> BurgerPyramidRoulettePanel::PresentSpinAsync(int32_t wonSlot, int32_t spinFloor, int pauseMs) {
    engine::Ref<BurgerPyramidRoulettePanel> self(this);
    co_await PlayScanAnimationAsync(spinFloor);
    // Leaving here also leaves out the result sound, which ShowResultHighlight plays.
    if (!self || _skipRequested) co_return;
    ShowResultHighlight(wonSlot, spinFloor);
    co_await engine::RealDelayMs(pauseMs);
    if (self) HideAllHighlights();
}

// A light hops between the spun floor's slots, slowing by a step each hop; it never aims at the
// won slot, which the highlight shows after.
engine::Task<> BurgerPyramidRoulettePanel::PlayScanAnimationAsync(int32_t spinFloor) {
    engine::Ref<BurgerPyramidRoulettePanel> self(this);
    const std::vector<BurgerPyramidSlotItemUI*>* slots = FloorSlots(spinFloor);
    // A floor without slots gets a plain pause in place of the scan. Spins on the top floor come
    // this way, since it has no row.
    if (!slots || slots->empty()) {
        co_await engine::RealDelayMs(kNoScanPauseMs);
        co_return;
    }
    // A copy, because RefreshSlotItems may clear the map during one of the delays below and
    // destroy the original vector.
    const std::vector<BurgerPyramidSlotItemUI*> list = *slots;
    const auto size = static_cast<uint32_t>(list.size());
    int32_t last = -1;
    for (int32_t i = 0; i < _scanStepCount; ++i) {
        if (_skipRequested) break;
        HideAllHighlights();
        // Drawn again while it repeats the last slot, so the light visibly moves on each hop. The
        // size check keeps a floor with a single slot from looping forever; last starts at -1, so
        // the first draw always stands.
        auto pick = static_cast<int32_t>(_scanRandom.Below(size));
        while (pick == last && size > 1) pick = static_cast<int32_t>(_scanRandom.Below(size));
        last = pick;
        list[static_cast<size_t>(pick)]->ShowScanVFX();
        // The wait grows in a straight line: with a base of 60 ms and a growth of 10, for
        // instance, the hops would last 60, 70, 80 and so on.
        co_await engine::RealDelayMs(_scanStepDelayMs + kScanStepGrowthMs * i);
        if (!self) co_return;
    }
    HideAllHighlights();
}

void BurgerPyramidRoulettePanel::ShowResultHighlight(int32_t wonSlot, int32_t spinFloor) {
    const std::vector<BurgerPyramidSlotItemUI*>* slots = FloorSlots(spinFloor);
    if (!slots) return;
    // The slot is matched by its own index, not by its place in the list. If none matches, no
    // light appears but the sound still plays.
    for (BurgerPyramidSlotItemUI* slot : *slots)
        if (slot->SlotIndex() == wonSlot) {
            slot->ShowHighlight();
            break;
        }
    AudioUtils::RequestPlaySFXUnscaled(kResultSound);
}

void BurgerPyramidRoulettePanel::HideAllHighlights() {
    // Goes over every floor in the map, so no caller needs to know which one was lit.
    for (auto& [floor, slots] : _floorSlotMap)
        for (BurgerPyramidSlotItemUI* slot : slots) {
            slot->HideScanVFX();
            slot->HideHighlight();
        }
}

// ---- what a spin shows

BurgerPyramidObtained BurgerPyramidRoulettePanel::RewardsOf(const BurgerPyramidSpinResult& result) {
    // Sources are tried in order: a granted target first, then the listed rewards, then the single
    // type and amount. A skin box target without a grant gives an empty map, which callers take as
    // nothing to show.
    const bool hasTargetGrant = result.TargetItemObtained && !result.TargetItemObtained->empty();
    if (result.IsSkinBox && result.IsTargetItem && !hasTargetGrant) return {};
    if (hasTargetGrant) return *result.TargetItemObtained;
    if (result.ObtainedRewards && !result.ObtainedRewards->empty()) return *result.ObtainedRewards;
    BurgerPyramidObtained single;
    single[result.RewardType] = result.RewardAmount;
    return single;
}

void BurgerPyramidRoulettePanel::ShowRewardPopup(const BurgerPyramidSpinResult& result) {
    if (!result.Success) return;
    const BurgerPyramidObtained rewards = RewardsOf(result);
    if (rewards.empty()) return;
    ShowGranted(rewards, LocalizationManager::GetLocalizedText("burger_pyramid_spin_reward"));
}

void BurgerPyramidRoulettePanel::ShowMultiSpinResults(const std::vector<BurgerPyramidSpinResult>& results) {
    BurgerPyramidObtained total;
    for (const BurgerPyramidSpinResult& result : results) {
        if (!result.Success) continue;
        // Amounts of the same type are merged: wins of 100 and 50 of one currency show as 150. A
        // type met for the first time starts from zero.
        for (const auto& [type, amount] : RewardsOf(result)) total[type] += amount;
    }
    if (total.empty()) return;
    ShowGranted(total, LocalizationManager::GetLocalizedTextFormat("burger_pyramid_multi_spin_reward",
                                                                   static_cast<int32_t>(results.size())));
    AudioUtils::RequestPlaySFXUnscaled(kResultSound);
}

const char* BurgerPyramidRoulettePanel::SpinErrorKey(const std::string& reason) {
    // Only two reasons have a text of their own; any other, an empty one included, falls through
    // to the general failure message.
    if (reason == BurgerPyramidManager::kInsufficientTickets)
        return "burger_pyramid_error_insufficient_tickets";
    if (reason == BurgerPyramidManager::kSeasonCleared) return "burger_pyramid_error_season_cleared";
    return "purchase_failed";
}

void BurgerPyramidRoulettePanel::ShowSpinError(const std::string& reason) {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(SpinErrorKey(reason)), kToastSeconds,
                            ToastType::Default);
}

}  // namespace cb
