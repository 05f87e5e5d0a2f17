/*
 * Runs the wheel from button press to reward popup. A press passes the checks for skin choices and
 * tickets, then starts a coroutine that asks the roulette service for the result, turns the wheel
 * to it and shows what was won. The spinning flag keeps a second spin from starting meanwhile, and
 * the skip flag shortens the one under way. Each coroutine holds a reference to the panel and
 * tests it after a wait, because the page can be destroyed while a request or an animation runs.
 */
#include "events/lucky_roll/lucky_roll_roulette_panel.h"

#include <exception>

#include "core/managers/managers.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/kit/roulette_wheel.h"
#include "events/kit/ticket_wheel_parts.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/lucky_roll/lucky_roll_slot_item_ui.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(LuckyRollRoulettePanel, "_rouletteController", "_rouletteBoardView", "_spinButtonImage",
                   "_multiSpinButtonImage", "_totalSpinCountText");

namespace {

constexpr float kToastSeconds = 1.5f;
constexpr const char* kSpinFailed = "Spin failed";
constexpr const char* kMultiSpinFailed = "Multi-spin failed";
constexpr const char* kStartSound = "3_RouletteStart";
constexpr const char* kResultSound = "VictoryResult";

// No manager counts as the first edition, so callers need no null check of their own.
bool IsSecondEdition(const LuckyRollManager* manager) {
    return manager && manager->ActiveEventType() == EEventType::LuckyRoll2;
}

// Amounts of the same type add up: 50 already there and 30 more give 80, while a type not yet
// there starts from zero.
void AddRewards(RouletteObtained& into, const RouletteObtained& rewards) {
    for (const auto& [type, amount] : rewards) into[type] += amount;
}

// Gives the delay as a task, which the list of waits in PlaySpinAnimationAsync can hold.
engine::Task<> WaitRealMs(int milliseconds) { co_await engine::RealDelayMs(milliseconds); }

}  // namespace

// The probability data exists from the start but is empty until the service's rows are copied in.
LuckyRollRoulettePanel::LuckyRollRoulettePanel()
    : _rouletteProbabilityData(std::make_shared<RouletteProbabilityDataSO>()) {}

// May be called again, and accepts a null manager, which leaves the panel without a service and
// its spins refused. The slot rows and the key prefix are set before RefreshUI draws the slots.
void LuckyRollRoulettePanel::Initialize(LuckyRollManager* manager) {
    _luckyRollManager = engine::Ref<LuckyRollManager>(manager);
    // A plain pointer to the manager's service; it has to be fetched again when the manager
    // replaces that service.
    _rouletteService = manager ? manager->RouletteService() : nullptr;
    _skipAnimation = manager && manager->IsSkipAnimationEnabled();
    if (_rouletteController) InitializeRouletteController();
    ApplySlotKeyPrefix();
    SubscribeToSlotEvents();
    BindButtons();
    ApplyRedDot();
    RefreshUI();
}

// Fetches the service again and copies its rows before the wheel and the slots are set up from
// them.
void LuckyRollRoulettePanel::ReinitializeFromService() {
    _rouletteService = _luckyRollManager ? _luckyRollManager->RouletteService() : nullptr;
    PopulateRouletteDataFromService();
    if (_rouletteController) GiveControllerItsParts();
    RefreshUI();
}

// Removes the panel's handlers from the slots and the wheel, which could otherwise call into a
// destroyed panel.
void LuckyRollRoulettePanel::OnDestroy() {
    UnsubscribeFromSlotEvents();
    if (_rouletteController) {
        _rouletteController->OnResult.DisconnectOwner(this);
        _rouletteController->OnFinish.DisconnectOwner(this);
    }
}

void LuckyRollRoulettePanel::InitializeRouletteController() {
    PopulateRouletteDataFromService();
    GiveControllerItsParts();
    // Disconnecting first keeps a repeated Initialize from connecting the handlers twice. Both
    // handlers are empty: the panel learns of the wheel's stop from the callback it passes to
    // SpinToIndex.
    _rouletteController->OnResult.DisconnectOwner(this);
    _rouletteController->OnFinish.DisconnectOwner(this);
    _rouletteController->OnResult.Connect(this, &LuckyRollRoulettePanel::OnRouletteResult);
    _rouletteController->OnFinish.Connect(this, &LuckyRollRoulettePanel::OnRouletteFinish);
}

// The wheel never starts a spin of its own: only the panel's buttons do.
void LuckyRollRoulettePanel::GiveControllerItsParts() {
    if (_rouletteProbabilityData)
        _rouletteController->Initialize(_rouletteBoardView, _rouletteProbabilityData);
    else
        _rouletteController->Initialize(_rouletteBoardView);
    // Done after Initialize, so that a handler the controller has put on the board's button by
    // then is removed too.
    if (_rouletteBoardView && _rouletteBoardView->spinButton)
        _rouletteBoardView->spinButton->onClick.DisconnectOwner(_rouletteController.Get());
}

void LuckyRollRoulettePanel::PopulateRouletteDataFromService() {
    if (!_rouletteProbabilityData || !_rouletteService) return;
    const std::vector<LuckyRollTableSO> rows = _rouletteService->GetAllSlotData();
    // An empty answer keeps the rows from before instead of clearing the wheel.
    if (!rows.empty()) _rouletteProbabilityData->PopulateFromLuckyRollData(rows);
}

void LuckyRollRoulettePanel::ApplySlotKeyPrefix() {
    if (_slotItems.empty() || !_luckyRollManager) return;
    // In season 3 this gives "luckyroll_s3" for the first edition and "luckyroll2_s3" for the
    // second.
    const std::string prefix =
        engine::Compose(IsSecondEdition(_luckyRollManager.Get()) ? "luckyroll2_s{0}" : "luckyroll_s{0}",
                        _luckyRollManager->CurrentSeasonNumber());
    for (auto& slot : _slotItems)
        if (slot) slot->SetKeyPrefix(prefix);
}

// Each handler once, however often the host initialises the panel.
void LuckyRollRoulettePanel::SubscribeToSlotEvents() {
    UnsubscribeFromSlotEvents();
    for (auto& slot : _slotItems)
        if (slot) slot->OnSkinSelected.Connect(this, &LuckyRollRoulettePanel::OnSlotItemSkinSelected);
}

void LuckyRollRoulettePanel::UnsubscribeFromSlotEvents() {
    for (auto& slot : _slotItems)
        if (slot) slot->OnSkinSelected.DisconnectOwner(this);
}

void LuckyRollRoulettePanel::BindButtons() {
    TicketWheel::BindSpinButtons(_spinButton, _multiSpinButton, this,
                                 &LuckyRollRoulettePanel::OnSpinButtonClicked,
                                 &LuckyRollRoulettePanel::OnMultiSpinButtonClicked);
}

void LuckyRollRoulettePanel::ApplyRedDot() {
    // Both buttons are needed: if one is missing, neither gets a badge.
    if (!_spinButton || !_multiSpinButton) return;
    // The second edition's badges hang on "Lobby.Event.LuckyRoll2.Play" and
    // "Lobby.Event.LuckyRoll2.MultiPlay", apart from the first's.
    const std::string prefix =
        IsSecondEdition(_luckyRollManager.Get()) ? "Lobby.Event.LuckyRoll2" : "Lobby.Event.LuckyRoll";
    TicketWheel::AttachSpinBadge(spinButtonRedDot, _spinButton->GetNode(), prefix + ".Play");
    TicketWheel::AttachSpinBadge(multiSpinButtonRedDot, _multiSpinButton->GetNode(), prefix + ".MultiPlay");
}

ECurrencyType LuckyRollRoulettePanel::SpinCostCurrency() const {
    return IsSecondEdition(_luckyRollManager.Get()) ? ECurrencyType::LuckyRoll2Currency
                                                    : ECurrencyType::LuckyRollCurrency;
}

void LuckyRollRoulettePanel::RefreshUI() {
    RefreshSlots();
    RefreshSpinButtons();
    RefreshTotalSpinCount();
    if (_luckyRollManager) _luckyRollManager->RefreshEventBadges();
}

void LuckyRollRoulettePanel::RefreshSlots() {
    if (!_rouletteProbabilityData) return;
    // Widgets and rows are paired by position as far as both reach: with 8 widgets and 6 rows the
    // first 6 are set up and the last 2 are left as they were.
    const int32_t count =
        std::min(static_cast<int32_t>(_slotItems.size()), _rouletteProbabilityData->SlotCount());
    for (int32_t i = 0; i < count; ++i)
        if (_slotItems[i]) _slotItems[i]->Setup(_rouletteProbabilityData->GetProbability(i));
}

void LuckyRollRoulettePanel::RefreshSpinButtons() {
    TicketWheel::ShowSpinning(_isSpinning, _spinButton, _multiSpinButton, _spinButtonImage,
                              _multiSpinButtonImage);
}

void LuckyRollRoulettePanel::RefreshTotalSpinCount() {
    if (_totalSpinCountText && _luckyRollManager)
        _totalSpinCountText->SetText(std::to_string(_luckyRollManager->GetSeasonTotalSpins()));
}

// Choices come in slot order, without the boxes still undecided; two boxes with the same skin give
// it twice.
std::vector<ECurrencyType> LuckyRollRoulettePanel::GetSelectedSkinBoxSkins() const {
    std::vector<ECurrencyType> skins;
    for (const auto& slot : _slotItems)
        if (slot && slot->IsSkinBox() && slot->GetSelectedSkin() != ECurrencyType::None)
            skins.push_back(slot->GetSelectedSkin());
    return skins;
}

ECurrencyType LuckyRollRoulettePanel::GetFirstSelectedSkinBoxSkin() const {
    const auto skins = GetSelectedSkinBoxSkins();
    return skins.empty() ? ECurrencyType::None : skins.front();
}

void LuckyRollRoulettePanel::OnSlotItemSkinSelected(int32_t slotIndex, ECurrencyType skin) {
    OnSlotSkinSelected.Emit(slotIndex, skin);
    RefreshSpinButtons();
}

// The start sound plays even when the checks refuse.
void LuckyRollRoulettePanel::OnSpinButtonClicked() {
    if (_isSpinning) return;
    AudioUtils::RequestPlaySFXUnscaled(kStartSound);
    if (TryHandleSpinConditions(SingleSpinCost)) SpinAsync(SingleSpinCost).Forget();
}

void LuckyRollRoulettePanel::OnMultiSpinButtonClicked() {
    if (_isSpinning) return;
    AudioUtils::RequestPlaySFXUnscaled(kStartSound);
    // The same number serves as the tickets required and the spins made, which holds as long as a
    // single spin costs 1.
    if (TryHandleSpinConditions(_multiSpinCount)) MultiSpinAsync(_multiSpinCount).Forget();
}

// A skin box without a choice refuses before the tickets are looked at.
bool LuckyRollRoulettePanel::TryHandleSpinConditions(int32_t requiredTickets) {
    if (!AllSkinBoxSlotsSelected()) {
        ToastManager::ShowToast(UIText::Get("luckyroll_select_skinbox_first"), kToastSeconds,
                                ToastType::Default);
        HighlightUnselectedSkinBoxSlots();
        return false;
    }
    auto wallet = Managers::Find<CurrencyManager>();
    // Without a wallet the tickets cannot be counted, and the spin is refused without a message.
    if (!wallet) return false;
    // Exactly enough is enough: 10 tickets allow a series of 10, while 9 lead to the package
    // request below. The panel only signals that request and leaves the popup to its host.
    if (wallet->GetCurrency(SpinCostCurrency()) >= requiredTickets) return true;
    OnRequestShowPackagePopup.Emit();
    return false;
}

bool LuckyRollRoulettePanel::AllSkinBoxSlotsSelected() const {
    return !TicketWheel::FirstSlotWithoutChoice(TicketWheel::SlotsOf(_slotItems, false));
}

void LuckyRollRoulettePanel::HighlightUnselectedSkinBoxSlots() {
    TicketWheel::HighlightSlotsWithoutChoice(TicketWheel::SlotsOf(_slotItems, false));
    HideSlotHighlightsAfterDelayAsync().Forget();
}

// Clears the highlights after 2 seconds, unless the panel is gone by then.
engine::Task<> LuckyRollRoulettePanel::HideSlotHighlightsAfterDelayAsync() {
    engine::Ref<LuckyRollRoulettePanel> self(this);
    co_await engine::RealDelayMs(kUnselectedHighlightMs);
    if (self) HideAllSlotHighlights();
}

void LuckyRollRoulettePanel::HideAllSlotHighlights() {
    TicketWheel::HideHighlights(TicketWheel::SlotsOf(_slotItems, false));
}

RouletteSkinChoices LuckyRollRoulettePanel::CollectSkinBoxSelections() const {
    return TicketWheel::SkinChoicesOf(TicketWheel::SlotsOf(_slotItems, false));
}

// Clears the skip request with the spinning flag, so a skip asked for in one spin does not carry
// over to the next.
void LuckyRollRoulettePanel::EndSpin() {
    _isSpinning = false;
    _skipRequested = false;
    RefreshSpinButtons();
}

engine::Task<> LuckyRollRoulettePanel::SpinAsync(int32_t ticketCount) {
    if (!_rouletteService || _isSpinning) co_return;
    engine::Ref<LuckyRollRoulettePanel> self(this);
    _skipRequested = false;
    _isSpinning = true;
    // The setting is read once per spin: switching it while the wheel turns takes effect with the
    // next spin, whereas RequestSkipOnce acts on this one.
    const bool skip = _skipAnimation;
    RefreshSpinButtons();
    try {
        // Collected before the first wait, so a choice changed while the request runs does not
        // alter this spin.
        const RouletteSkinChoices choices = CollectSkinBoxSelections();
        LuckyRollSpinResult result = co_await _rouletteService->SpinAsync(ticketCount, choices);
        if (!self) co_return;
        if (!result.Success) {
            ToastManager::ShowToast(result.ErrorMessage.empty() ? kSpinFailed : result.ErrorMessage,
                                    kToastSeconds, ToastType::Warning);
        } else {
            // Claimed before the animation, so the claim does not depend on the page staying open
            // until the wheel stops. The reward is held back for the popup.
            const auto guaranteed = TryAutoClaimGuaranteedReward();
            if (!skip && !_skipRequested) {
                co_await PlaySpinAnimationAsync(result.SlotIndex);
                if (!self) co_return;
                // Asked again because the skip may have come while the wheel was turning; then the
                // highlight and the half-second pause are left out.
                if (!_skipRequested) {
                    ShowSpinResultHighlight(result);
                    co_await engine::RealDelayMs(kResultPauseMs);
                    if (!self) co_return;
                }
                HideAllSlotHighlights();
            }
            ShowRewardClaimPopup(result, guaranteed);
            OnSpinCompleted.Emit(result);
            RefreshUI();
        }
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on and shows no failure toast.
        throw;
    } catch (const std::exception&) {
        ToastManager::ShowToast(kSpinFailed, kToastSeconds, ToastType::Warning);
    }
    // A refused spin and a caught exception end here as well, which frees the buttons again.
    if (self) EndSpin();
}

// Has two ways to the same list of results: with animations off, one request for the whole series;
// otherwise one request per spin, so that each can be shown before the next. The choices made at
// the start hold for all the spins.
engine::Task<> LuckyRollRoulettePanel::MultiSpinAsync(int32_t spinCount) {
    if (!_rouletteService || _isSpinning) co_return;
    engine::Ref<LuckyRollRoulettePanel> self(this);
    _skipRequested = false;
    _isSpinning = true;
    RefreshSpinButtons();
    try {
        const RouletteSkinChoices choices = CollectSkinBoxSelections();
        std::vector<LuckyRollSpinResult> collected;
        if (_skipAnimation) {
            collected = co_await _rouletteService->MultiSpinAsync(spinCount, choices);
            if (!self) co_return;
        } else {
            for (int32_t i = 0; i < spinCount; ++i) {
                // A season that changed during the series took its service with it.
                if (!_luckyRollManager || _luckyRollManager->RouletteService() != _rouletteService) break;
                if (_skipRequested) {
                    // Asks for the spins left in one request. If the skip comes during the fourth
                    // of 10 spins (i = 3), that result is already collected, the loop goes on to i
                    // = 4 and the remaining 6 are fetched here, 10 in all.
                    auto rest = co_await _rouletteService->MultiSpinAsync(spinCount - i, choices);
                    if (!self) co_return;
                    collected.insert(collected.end(), rest.begin(), rest.end());
                    break;
                }
                LuckyRollSpinResult result = co_await _rouletteService->SpinAsync(SingleSpinCost, choices);
                if (!self) co_return;
                if (!result.Success) {
                    ToastManager::ShowToast(result.ErrorMessage.empty() ? kSpinFailed : result.ErrorMessage,
                                            kToastSeconds, ToastType::Warning);
                    // Ends the series but keeps the results collected so far, which are still
                    // shown below.
                    break;
                }
                // Collected before the wheel turns, so a skip during the animation cannot lose a
                // result already made.
                collected.push_back(result);
                if (_skipRequested) continue;
                co_await PlaySpinAnimationAsync(result.SlotIndex);
                if (!self) co_return;
                if (_skipRequested) {
                    HideAllSlotHighlights();
                    continue;
                }
                ShowSpinResultHighlight(result);
                co_await engine::RealDelayMs(kResultPauseMs);
                if (!self) co_return;
                HideAllSlotHighlights();
                // The guaranteed reward ends the series: the spins left are not made.
                if (_luckyRollManager && _luckyRollManager->CanClaimGuaranteedReward()) break;
                // No pause follows the last spin (i = 9 of 10), nor one after which a skip was
                // requested.
                if (i < spinCount - 1 && !_skipRequested) {
                    co_await engine::RealDelayMs(kSeriesPauseMs);
                    if (!self) co_return;
                }
            }
        }
        // A series cut short still shows what it won. The guaranteed reward is claimed once for
        // the whole series, and listeners hear of the last result alone, not of each spin.
        if (!collected.empty()) {
            const auto guaranteed = TryAutoClaimGuaranteedReward();
            ShowMultiSpinResults(collected, guaranteed);
            OnSpinCompleted.Emit(collected.back());
        }
        RefreshUI();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        ToastManager::ShowToast(kMultiSpinFailed, kToastSeconds, ToastType::Warning);
    }
    if (self) EndSpin();
}

// Ends when the wheel reports its stop, or after 10 s of real time whatever the wheel does.
engine::Task<> LuckyRollRoulettePanel::PlaySpinAnimationAsync(int32_t position) {
    if (!_rouletteController) co_return;
    auto stopped = std::make_shared<engine::CompletionSource<>>();
    // The callback shares ownership of the completion source, so a wheel that stops after the time
    // limit still finds it alive.
    _rouletteController->SpinToIndex(position, [stopped](int32_t) { stopped->TrySetResult(); });
    // The wheel may report its stop within the call itself, and then there is nothing to wait for.
    if (stopped->IsDone()) co_return;
    std::vector<engine::Task<>> waits;
    waits.push_back(stopped->GetTask());
    waits.push_back(WaitRealMs(LuckyRollRoulettePanel::kWheelWaitMs));
    co_await engine::WhenAny(std::move(waits));
}

// Applies to the spin or series under way and does nothing when there is none. The flag covers the
// moments between turns; a wheel that is turning has to be told as well.
void LuckyRollRoulettePanel::RequestSkipOnce() {
    if (!_isSpinning) return;
    _skipRequested = true;
    if (_rouletteController && _rouletteController->IsSpinning()) _rouletteController->SkipToResult();
}

// Gives nothing when no reward is due or the manager refuses the claim, so a value means the claim
// went through.
std::optional<RouletteObtained> LuckyRollRoulettePanel::TryAutoClaimGuaranteedReward() {
    if (!_luckyRollManager || !_luckyRollManager->CanClaimGuaranteedReward()) return std::nullopt;
    ECurrencyType type = ECurrencyType::None;
    int32_t amount = 0;
    if (!_luckyRollManager->ClaimGuaranteedReward(type, amount)) return std::nullopt;
    // Sent without waiting: the reward is returned whatever becomes of the record.
    _luckyRollManager->SendGuaranteedRewardRecordAsync(type, amount).Forget();
    RouletteObtained reward;
    reward[type] = amount;
    return reward;
}

void LuckyRollRoulettePanel::ShowSpinResultHighlight(const LuckyRollSpinResult& result) {
    // Matched by the index the slot reports, not by its place in the list. The sound plays even if
    // no slot matches.
    for (auto& slot : _slotItems)
        if (slot && slot->SlotIndex() == result.SlotIndex) {
            slot->ShowHighlight();
            break;
        }
    AudioUtils::RequestPlaySFXUnscaled(kResultSound);
}

void LuckyRollRoulettePanel::ShowRewardClaimPopup(const LuckyRollSpinResult& result,
                                                  const std::optional<RouletteObtained>& guaranteed) {
    if (!result.Success) return;
    RouletteObtained rewards;
    AddSpinRewards(rewards, result);
    // Joined with the spin's own rewards, so a guaranteed reward in the same currency appears as
    // one sum.
    if (guaranteed) AddRewards(rewards, *guaranteed);
    TicketWheel::ShowGranted(rewards, result.GeneratedChips, result.GeneratedEquipments,
                             UIText::Get("congratulations"), UIText::Get("luckyroll_spin_reward"), nullptr);
    AudioUtils::RequestPlaySFXUnscaled(kResultSound);
}

// One popup for the series; a failed last result adds nothing but is counted.
void LuckyRollRoulettePanel::ShowMultiSpinResults(const std::vector<LuckyRollSpinResult>& results,
                                                  const std::optional<RouletteObtained>& guaranteed) {
    TicketWheel::SpinHaul haul = TicketWheel::SumSpins(results);
    if (guaranteed) AddRewards(haul.rewards, *guaranteed);
    // Tested after the guaranteed reward is added, so that reward alone is enough to open the
    // popup.
    if (haul.Empty()) return;
    // The text names the number of results, not of spins asked for: a series of 10 that ended
    // after 4 says 4.
    TicketWheel::ShowGranted(haul.rewards, haul.chips, haul.equipment, UIText::Get("congratulations"),
                             UIText::Format("luckyroll_multi_spin_reward", {std::to_string(results.size())}),
                             nullptr);
    AudioUtils::RequestPlaySFXUnscaled(kResultSound);
}

}  // namespace cb
