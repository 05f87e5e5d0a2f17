/*
 * Runs the board from a button press to the reward popup. A click passes the guard in
 * TryHandleSpinConditions and starts a coroutine, which gets its result from the roulette service
 * first and only then sends the light to that result's cell. _isSpinning keeps a second spin out
 * until EndSpin; _skipRequested and the cancel source cut a chase short without changing a result
 * already received. The coroutines hold a Ref to the panel and test it after waiting, since the
 * panel can be destroyed meanwhile. Initialize comes first: without the service no cell is filled
 * and no spin starts.
 */
#include "events/lucky_minion/lucky_minion_board_panel.h"

#include <algorithm>
#include <exception>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/kit/ticket_wheel_parts.h"
#include "events/lucky_minion/lucky_minion_badges.h"
#include "events/lucky_minion/lucky_minion_board_slot_ui.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/lucky_minion/minion_event_shop_utility.h"
#include "meta/minions/minion_preview_renderer.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/detail/item_detail_popup_ui.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(LuckyMinionBoardPanel, "_spinButtonImage", "_multiSpinButtonImage", "_spinCostText",
                   "_multiSpinCostText", "_totalSpinCountText", "_minionNameText", "_minionPreviewRenderer",
                   "_skipAnimationToggle");

namespace {

constexpr float kToastSeconds = 1.5f;
constexpr const char* kSpinFailed = "Spin failed";
constexpr const char* kMultiSpinFailed = "Multi-spin failed";
constexpr const char* kStartSound = "3_RouletteStart";
constexpr const char* kStepSound = "Beep";
constexpr const char* kPlayBadge = "Lobby.Event.LuckyMinion.Play";
constexpr const char* kMultiPlayBadge = "Lobby.Event.LuckyMinion.MultiPlay";

void Toast(const std::string& text) { ToastManager::ShowToast(text, kToastSeconds, ToastType::Default); }

// Without a popup no fanfare sounds.
void ShowRewards(const RouletteObtained& rewards, const RouletteChips& chips,
                 const RouletteEquipment& equipment) {
    if (TicketWheel::ShowGranted(rewards, chips, equipment,
                                 LocalizationManager::GetLocalizedText("congratulations"),
                                 RewardClaimPopupUI::DefaultDescription(), nullptr))
        AudioUtils::RequestPlaySFXUnscaled(LuckyMinionBoardPanel::kResultSound);
}

}  // namespace

// Safe to repeat on each show, because the handlers are disconnected or cleared before they are
// connected again. A null manager leaves the service null, which the cell, spin and toggle methods
// test before they use it.
void LuckyMinionBoardPanel::Initialize(LuckyMinionManager* manager) {
    _manager = engine::Ref<LuckyMinionManager>(manager);
    _rouletteService = manager ? manager->RouletteService() : nullptr;
    SetupBoardSlots();
    BindButtons();
    ApplyRedDot();
    if (_minionPreviewRenderer) {
        _minionPreviewRenderer->OnMinionChanged.DisconnectOwner(this);
        _minionPreviewRenderer->OnMinionChanged.Connect(this, &LuckyMinionBoardPanel::HandleMinionChanged);
    }
    // A target from the manager replaces the featured id; with none, the id set on the component
    // stays. This has to precede ShowMinionPreview, which falls back to that id.
    if (manager && manager->GetTargetMinionId() > 0) _featuredMinionId = manager->GetTargetMinionId();
    ShowMinionPreview();
    RefreshUI();
}

// Cancelling first ends a chase that is still waiting. The cells, the buttons and the renderer are
// separate objects, so their links to this panel are cut here.
void LuckyMinionBoardPanel::OnDestroy() {
    CancelAnimation();
    if (_minionPreviewRenderer) {
        _minionPreviewRenderer->OnMinionChanged.DisconnectOwner(this);
        _minionPreviewRenderer->ClearAllPreviews();
    }
    for (auto& cell : _boardSlots)
        if (cell) cell->OnSlotClicked.DisconnectOwner(this);
    for (auto& button : {_spinButton, _multiSpinButton})
        if (button) button->onClick.Clear();
    if (_skipAnimationToggle) _skipAnimationToggle->onValueChanged.Clear();
}

// ---- the cells

// Cell i shows row i in slot order; cells beyond the rows keep what they showed.
void LuckyMinionBoardPanel::SetupBoardSlots() {
    if (_boardSlots.empty() || !_rouletteService) return;
    const std::vector<LuckyMinionTableDataSO> rows = _rouletteService->GetAllSlotData();
    for (size_t i = 0; i < _boardSlots.size() && i < rows.size(); ++i) {
        LuckyMinionBoardSlotUI* cell = _boardSlots[i].Get();
        if (!cell) continue;
        // Setup runs on every show, so the old link goes first; otherwise one touch would open the
        // detail popup several times.
        cell->OnSlotClicked.DisconnectOwner(this);
        cell->Setup(rows[i]);
        cell->OnSlotClicked.Connect(this, &LuckyMinionBoardPanel::OnBoardSlotClicked);
    }
}

// Fills the cells again without touching the click links. Setup also turns off the light and the
// won-cell effect, so a refresh clears whatever a spin left on the filled cells.
void LuckyMinionBoardPanel::RefreshSlots() {
    if (_boardSlots.empty() || !_rouletteService) return;
    const std::vector<LuckyMinionTableDataSO> rows = _rouletteService->GetAllSlotData();
    for (size_t i = 0; i < _boardSlots.size() && i < rows.size(); ++i)
        if (_boardSlots[i]) _boardSlots[i]->Setup(rows[i]);
}

void LuckyMinionBoardPanel::BindButtons() {
    TicketWheel::BindSpinButtons(_spinButton, _multiSpinButton, this,
                                 &LuckyMinionBoardPanel::OnSpinButtonClicked,
                                 &LuckyMinionBoardPanel::OnMultiSpinButtonClicked);
    if (_skipAnimationToggle) {
        _skipAnimationToggle->onValueChanged.Clear();
        _skipAnimationToggle->onValueChanged.Connect(this, &LuckyMinionBoardPanel::OnSkipToggleChanged);
    }
}

void LuckyMinionBoardPanel::ApplyRedDot() {
    if (_spinButton) TicketWheel::AttachSpinBadge(_spinButtonRedDot, _spinButton->GetNode(), kPlayBadge);
    if (_multiSpinButton)
        TicketWheel::AttachSpinBadge(_multiSpinButtonRedDot, _multiSpinButton->GetNode(), kMultiPlayBadge);
}

// Brings the cells, buttons, season count and toggle in line with the service and manager. The
// badges are recomputed here as well, since a spin changes the tickets and perhaps the guarantee.
void LuckyMinionBoardPanel::RefreshUI() {
    RefreshSlots();
    RefreshSpinButtons();
    if (_totalSpinCountText && _manager)
        _totalSpinCountText->SetText(std::to_string(_manager->GetSeasonTotalSpins()));
    if (_skipAnimationToggle && _rouletteService)
        _skipAnimationToggle->SetIsOn(_rouletteService->IsSkipEnabled(), false);
    if (auto* badges = FeatureBadges::Find<LuckyMinionBadges>()) badges->CheckAll();
}

void LuckyMinionBoardPanel::RefreshSpinButtons() {
    TicketWheel::ShowSpinning(_isSpinning, _spinButton, _multiSpinButton, _spinButtonImage,
                              _multiSpinButtonImage);
    if (_spinCostText) _spinCostText->SetText(std::to_string(SingleSpinCost));
    // The series shows its number of spins as its price, which holds because one spin costs one
    // ticket.
    if (_multiSpinCostText) _multiSpinCostText->SetText(std::to_string(_multiSpinCount));
}

// ---- the featured minion

void LuckyMinionBoardPanel::SetFeaturedMinionId(int32_t minionId) {
    // An unchanged id returns early, so the preview is not started again. An id below 1 is stored
    // but shows nothing.
    if (minionId == _featuredMinionId) return;
    _featuredMinionId = minionId;
    if (minionId >= 1 && _minionPreviewRenderer) _minionPreviewRenderer->ShowPreview(minionId);
}

// The exchange shop's minions in turn, else the featured one.
void LuckyMinionBoardPanel::ShowMinionPreview() {
    if (!_minionPreviewRenderer) return;
    int32_t named = 0;
    const std::vector<int32_t> rotation =
        _useMinionRotation ? MinionEventShopUtility::GetRotationMinionIds(EEventType::LuckyMinion)
                           : std::vector<int32_t>{};
    // Two or more minions rotate, and later names arrive through OnMinionChanged. A single one is
    // shown without rotation. With none, the featured minion is used, and if its id is below 1 the
    // preview and name stay as they were.
    if (rotation.size() >= 2) {
        _minionPreviewRenderer->StartRotation(rotation);
        named = rotation.front();
    } else if (rotation.size() == 1) {
        _minionPreviewRenderer->ShowPreview(rotation.front());
        named = rotation.front();
    } else {
        if (_featuredMinionId < 1) return;
        _minionPreviewRenderer->ShowPreview(_featuredMinionId);
        named = _featuredMinionId;
    }
    // The name is set here directly, so it does not depend on the renderer raising its signal for
    // the first minion. If the signal comes too, the id check in HandleMinionChanged drops the
    // repeat.
    if (named > 0) HandleMinionChanged(named);
}

void LuckyMinionBoardPanel::HandleMinionChanged(int32_t minionId) {
    // The last id is remembered only once there is a text to write to, so a missing label does not
    // mark a name as shown.
    if (minionId < 1 || !_minionNameText || minionId == _lastNameMinionId) return;
    _lastNameMinionId = minionId;
    // Minion 7 gives the text key "MinionPiece_7_name".
    _minionNameText->SetText(LocalizationManager::GetLocalizedText(
        engine::Compose("{0}{1}{2}", MINION_PIECE_NAME_PREFIX, minionId, MINION_PIECE_NAME_SUFFIX)));
}

// ---- spinning

// The start sound plays even when the guard refuses.
void LuckyMinionBoardPanel::OnSpinButtonClicked() {
    if (_isSpinning) return;
    AudioUtils::RequestPlaySFXUnscaled(kStartSound);
    if (TryHandleSpinConditions(SingleSpinCost)) HandleSingleSpinAsync().Forget();
}

void LuckyMinionBoardPanel::OnMultiSpinButtonClicked() {
    if (_isSpinning) return;
    AudioUtils::RequestPlaySFXUnscaled(kStartSound);
    if (TryHandleSpinConditions(_multiSpinCount)) HandleMultiSpinAsync().Forget();
}

// A waiting guarantee is claimed before any spin; short tickets lead to the packages.
bool LuckyMinionBoardPanel::TryHandleSpinConditions(int32_t requiredTickets) {
    // The guarantee is tested before the tickets, so a player who lacks both sees the toast and is
    // not sent to the packages.
    if (_manager && _manager->CanClaimGuaranteedReward()) {
        Toast(LocalizationManager::GetLocalizedText("luckyroll_claim_guaranteed_first"));
        return false;
    }
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    // A series needs its full price up front: with a count of 10, a player holding 9 tickets gets
    // the package popup and no spin at all. A missing wallet refuses without a message.
    if (wallet->GetCurrencyAmount(ECurrencyType::LuckyMinionCurrency) >= requiredTickets) return true;
    OnRequestShowPackagePopup.Emit();
    return false;
}

// The common end of a single spin and a series. The flag must fall before RefreshSpinButtons,
// which draws the buttons from it.
void LuckyMinionBoardPanel::EndSpin() {
    _isSpinning = false;
    _skipRequested = false;
    ResetAllSlotStates();
    RefreshSpinButtons();
}

engine::Task<> LuckyMinionBoardPanel::HandleSingleSpinAsync() {
    if (!_rouletteService || _isSpinning) co_return;
    engine::Ref<LuckyMinionBoardPanel> self(this);
    // Set before the first wait, so a second click during the service call is already refused. The
    // skip flag is cleared with it, so a skip asked for in an earlier spin cannot carry over.
    _isSpinning = true;
    _skipRequested = false;
    RefreshSpinButtons();
    try {
        LuckyMinionSpinResult result = co_await _rouletteService->SpinAsync(SingleSpinCost, std::nullopt);
        if (!self) co_return;
        if (!result.Success) {
            Toast(result.ErrorMessage.empty() ? kSpinFailed : result.ErrorMessage);
        } else {
            // Both are read after the service has answered: the lasting setting and a skip
            // requested during the call. Either one leads straight to the popup.
            if (!_rouletteService->IsSkipEnabled() && !_skipRequested) {
                const int32_t target = FindBoardSlotIndexByData(result.SlotIndex);
                const bool finished = co_await PlayBoardAnimationAsync(target, GetAnimationToken());
                if (!self) co_return;
                // A cancelled chase gets no effect, sound or pause. The flag is tested too,
                // because a skip can arrive when the chase has just finished and there is no wait
                // left to cancel.
                if (finished && !_skipRequested) {
                    PlayRewardVFXOnSlot(target);
                    AudioUtils::RequestPlaySFXUnscaled(kResultSound);
                    co_await engine::RealDelayMs(kResultPauseMs);
                    if (!self) co_return;
                }
                ResetAllSlotStates();
            }
            ShowRewardClaimPopup(result);
            OnSpinCompleted.Emit(result);
            RefreshUI();
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        Toast(kSpinFailed);
    }
    if (self) EndSpin();
}

// A skip performs the spins left at once; a guarantee that becomes due ends the series.
engine::Task<> LuckyMinionBoardPanel::HandleMultiSpinAsync() {
    if (!_rouletteService || _isSpinning) co_return;
    engine::Ref<LuckyMinionBoardPanel> self(this);
    // The count is fixed at the start, so the remaining spins are worked out from one number even
    // if the field changes during the series.
    const int32_t count = _multiSpinCount;
    _isSpinning = true;
    _skipRequested = false;
    RefreshSpinButtons();
    try {
        std::vector<LuckyMinionSpinResult> results;
        // A plain function that passes on the service's task. It is used for the whole series when
        // skipping is on, and for the remainder when a skip comes midway.
        auto rest = [&](int32_t spins) -> engine::Task<std::vector<LuckyMinionSpinResult>> {
            return _rouletteService->MultiSpinAsync(spins, std::nullopt);
        };
        if (_rouletteService->IsSkipEnabled()) {
            results = co_await rest(count);
            if (!self) co_return;
        } else {
            for (int32_t i = 0; i < count; ++i) {
                // Spin i has not been made yet at this point, so it belongs to the remainder: with
                // count 10 and i = 3, spins 0 to 2 are done and 7 are left.
                if (_skipRequested) {
                    auto more = co_await rest(count - i);
                    if (!self) co_return;
                    results.insert(results.end(), more.begin(), more.end());
                    break;
                }
                LuckyMinionSpinResult result =
                    co_await _rouletteService->SpinAsync(SingleSpinCost, std::nullopt);
                if (!self) co_return;
                if (!result.Success) {
                    Toast(result.ErrorMessage.empty() ? kSpinFailed : result.ErrorMessage);
                    // Ends the series but keeps the earlier results: if the fifth spin is refused,
                    // the popup still shows the four before it.
                    break;
                }
                // Stored before the chase starts, so a skip or a cancelled chase cannot lose a
                // reward that was already decided.
                results.push_back(result);
                // A skip that came during the service call goes back to the loop's head, which
                // takes the remainder in one call. After the last spin the loop simply ends.
                if (_skipRequested) continue;
                const int32_t target = FindBoardSlotIndexByData(result.SlotIndex);
                const bool finished = co_await PlayBoardAnimationAsync(target, GetAnimationToken());
                if (!self) co_return;
                if (!finished) {
                    ResetAllSlotStates();
                    // Spin i is already in the results here, so one less remains than at the
                    // loop's head: with count 10 and i = 3 that is 6. On the last spin it is 0 and
                    // the service is not called.
                    if (count - i - 1 >= 1) {
                        auto more = co_await rest(count - i - 1);
                        if (!self) co_return;
                        results.insert(results.end(), more.begin(), more.end());
                    }
                    break;
                }
                if (_skipRequested) {
                    ResetAllSlotStates();
                    continue;
                }
                PlayRewardVFXOnSlot(target);
                AudioUtils::RequestPlaySFXUnscaled(kResultSound);
                co_await engine::RealDelayMs(kResultPauseMs);
                if (!self) co_return;
                ResetAllSlotStates();
                // Tested after the result has been shown and before the next ticket is spent, so
                // the player can claim the guarantee first.
                if (_manager && _manager->CanClaimGuaranteedReward()) break;
                // The pause only separates two spins; after the last one, or once a skip is
                // requested, it would just delay the popup.
                if (i < count - 1 && !_skipRequested) {
                    co_await engine::RealDelayMs(kSeriesPauseMs);
                    if (!self) co_return;
                }
            }
        }
        // One popup covers the whole series, while listeners receive only the last result. If the
        // first spin was refused, neither happens.
        if (!results.empty()) {
            ShowMultiSpinResults(results);
            OnSpinCompleted.Emit(results.back());
        }
        RefreshUI();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        Toast(kMultiSpinFailed);
    }
    if (self) EndSpin();
}

// ---- the light

LightChaseSchedule LuckyMinionBoardPanel::MakeChaseSchedule(int32_t target) const {
    engine::Random& random = engine::Random::Global();
    // The +1 lets the upper limit itself be drawn: limits 3 and 4 give Range(3, 5), so 3 or 4
    // laps. The max keeps the range valid when _maxCycles is set below _minCycles; 3 and 2 give
    // Range(3, 4).
    const int32_t cycles = random.Range(_minCycles, std::max(_minCycles, _maxCycles) + 1);
    const float duration = random.Range(_minDuration, _maxDuration);
    return LightChaseSchedule(static_cast<int32_t>(_boardSlots.size()), target, cycles, duration,
                              {_initialInterval, _finalInterval});
}

// Real time throughout: the game's speed does not stretch the chase.
engine::Task<bool> LuckyMinionBoardPanel::PlayBoardAnimationAsync(int32_t target, engine::CancelToken token) {
    // With no cells there is nothing to light, and true lets the caller go on as after a finished
    // chase.
    if (_boardSlots.empty()) co_return true;
    engine::Ref<LuckyMinionBoardPanel> self(this);
    const LightChaseSchedule chase = MakeChaseSchedule(target);
    // -1 means that no cell has been lit yet, so the first step has nothing to switch off.
    int32_t previous = -1;
    for (int32_t step = 0; step < chase.TotalSteps(); ++step) {
        if (token.IsCancelled()) co_return false;
        if (previous >= 0 && _boardSlots[previous]) _boardSlots[previous]->SetHighlight(false);
        previous = chase.CellOf(step);
        if (_boardSlots[previous]) _boardSlots[previous]->SetHighlight(true);
        AudioUtils::RequestPlaySFXUnscaled(kStepSound, 1, chase.PitchOf(step));
        // A cancelled wait comes back as false instead of an exception, so a skip takes the normal
        // return path. The cell lit last stays on; the caller clears it with ResetAllSlotStates.
        if (!co_await engine::Quietly(engine::RealDelayMs(chase.WaitMs(step), token))) co_return false;
        if (!self) co_return false;
    }
    // The last step leaves its cell lit. If that is not the target, it is switched off, so that
    // only the won cell shines at the end.
    if (previous >= 0 && previous != chase.Target() && _boardSlots[previous])
        _boardSlots[previous]->SetHighlight(false);
    if (_boardSlots[chase.Target()]) _boardSlots[chase.Target()]->SetHighlight(true);
    co_return true;
}

int32_t LuckyMinionBoardPanel::FindBoardSlotIndexByData(int32_t slotIndex) const {
    // Besides giving a default, this keeps the clamp below valid: with no cells its upper bound
    // would be -1, under the lower bound 0.
    if (_boardSlots.empty()) return 0;
    for (size_t i = 0; i < _boardSlots.size(); ++i)
        if (_boardSlots[i] && _boardSlots[i]->SlotIndex() == slotIndex) return static_cast<int32_t>(i);
    // When no cell shows the slot, the result still has to be a usable position: with 12 cells,
    // slot 15 becomes 11 and slot -1 becomes 0.
    return std::clamp(slotIndex, 0, static_cast<int32_t>(_boardSlots.size()) - 1);
}

void LuckyMinionBoardPanel::PlayRewardVFXOnSlot(int32_t position) {
    if (position < 0 || position >= static_cast<int32_t>(_boardSlots.size())) return;
    if (_boardSlots[position]) _boardSlots[position]->PlayRewardVFX();
}

void LuckyMinionBoardPanel::ResetAllSlotStates() {
    for (auto& cell : _boardSlots)
        if (cell) cell->ResetState();
}

// ---- popups

void LuckyMinionBoardPanel::ShowRewardClaimPopup(const LuckyMinionSpinResult& result) {
    if (!result.Success) return;
    RouletteObtained rewards;
    AddSpinRewards(rewards, result);
    ShowRewards(rewards, result.GeneratedChips, result.GeneratedEquipments);
}

void LuckyMinionBoardPanel::ShowMultiSpinResults(const std::vector<LuckyMinionSpinResult>& results) {
    // The results are summed first, so the series ends in one popup. An empty sum opens none.
    const TicketWheel::SpinHaul haul = TicketWheel::SumSpins(results);
    if (!haul.Empty()) ShowRewards(haul.rewards, haul.chips, haul.equipment);
}

// ---- skipping

engine::CancelToken LuckyMinionBoardPanel::GetAnimationToken() {
    // Each chase gets a fresh source, and the previous one is cancelled first, so at most one
    // chase can be running on a live token.
    CancelAnimation();
    _animationCts.emplace();
    return _animationCts->Token();
}

void LuckyMinionBoardPanel::CancelAnimation() {
    if (!_animationCts) return;
    _animationCts->Cancel();
    // Dropping the source makes a second call do nothing until GetAnimationToken creates another.
    _animationCts.reset();
}

void LuckyMinionBoardPanel::RequestSkipOnce() {
    if (!_isSpinning) return;
    // The flag is raised before the cancel, so a coroutine that resumes because of it already sees
    // the skip. If no chase is running, as during a service call, the flag alone carries the
    // request.
    _skipRequested = true;
    CancelAnimation();
}

// The board's toggle keeps the setting and skips the running spin too.
void LuckyMinionBoardPanel::OnSkipToggleChanged(bool isOn) {
    if (!_rouletteService) return;
    _rouletteService->SetSkipEnabled(isOn);
    // Switching the toggle off only stores the setting; a skip already requested for the running
    // spin stays in force.
    if (isOn && _isSpinning) {
        _skipRequested = true;
        CancelAnimation();
    }
}

void LuckyMinionBoardPanel::OnBoardSlotClicked(LuckyMinionBoardSlotUI* cell) {
    // A cell that was never given a row has no data and opens nothing. While a spin runs, touches
    // are ignored, so no detail popup covers the chase.
    if (_isSpinning || !cell || !cell->SlotData()) return;
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find())
        ui->Show<ItemDetailPopupUI>(UIParams{cell->SlotData()->rewardType, cell->SlotData()->rewardAmount});
}

}  // namespace cb
