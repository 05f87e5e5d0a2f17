// The multi-pick offer (mark two, claim), the auto-pick timers, the recommended mark and the dim of
// the first-card tutorial.
#include <algorithm>
#include <cmath>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_screen_links.h"
#include "battle/cardscreens/card_selection_card_setup_service.h"
#include "battle/cardscreens/card_selection_refresh_service.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "battle/mode/battle_modes.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"

namespace cb {

namespace {
// A card with no data counts as not a spawn card, so callers can pass a widget that has not been
// filled yet.
bool IsSpawnCard(const CardChoiceUI& card) {
    return card.GetCardData() && card.GetCardData()->cardType == ECardType::Spawn;
}
// Without a card manager this gives 0, which makes spawn cards unmarkable instead of promising
// slots nobody can confirm.
int FreeSlotCount() {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) return 0;
    int free = 0;
    for (const auto& slot : cards->GetUnitsInfoBySlot())
        if (!slot) ++free;
    return free;
}
}  // namespace

// ---- Layout and counting

void CardSelectionUI::SetupHordeCards(const std::vector<const CardDataSO*>& choices) {
    // The first pass switches off the whole widget list, including the normal and elite ranges,
    // and clears the horde mode on it. The second pass then turns on just the widgets this offer
    // needs, so nothing from an earlier offer stays in view.
    for (const engine::Ref<CardChoiceUI>& card : _cardChoiceUIs) {
        if (!card) continue;
        card->GetNode()->SetActive(false);
        card->SetHordeMode(false);
    }
    // Choices beyond the width of the range are dropped. With a range of three widgets, five
    // choices show the first three.
    int count = std::min(static_cast<int>(choices.size()), HORDE_CARD_END_INDEX - HORDE_CARD_START_INDEX + 1);
    for (int i = 0; i < count; ++i) {
        // Choice i sits on the widget at HORDE_CARD_START_INDEX + i. The marks, the claim and the
        // recommended mark all convert between the two numbers by this same offset, so it has to
        // stay the same everywhere.
        int index = HORDE_CARD_START_INDEX + i;
        if (index >= static_cast<int>(_cardChoiceUIs.size())) break;
        const engine::Ref<CardChoiceUI>& card = _cardChoiceUIs[static_cast<size_t>(index)];
        if (!card) continue;
        card->GetNode()->SetActive(true);
        card->SetCardData(choices[static_cast<size_t>(i)]);
        card->SetHordeMode(true);
    }
    // Centring comes last because it works on the cards that are shown, and that is settled only
    // after the loop.
    _cardSetupService->CenterShownCards(HORDE_CARD_START_INDEX, HORDE_CARD_END_INDEX);
}

// Cards that can be marked, counting no more spawn cards than there are free slots for them.
int CardSelectionUI::GetSelectableHordeCardCount() const {
    int others = 0, spawns = 0;
    for (int i = HORDE_CARD_START_INDEX;
         i <= HORDE_CARD_END_INDEX && i < static_cast<int>(_cardChoiceUIs.size()); ++i) {
        const engine::Ref<CardChoiceUI>& card = _cardChoiceUIs[static_cast<size_t>(i)];
        // Hidden widgets and those that refuse selection are left out, so the count follows what
        // the player can press now.
        if (!card || !card->GetNode()->ActiveSelf() || !card->CanBeSelected()) continue;
        (IsSpawnCard(*card) ? spawns : others) += 1;
    }
    // With one free slot, three spawn cards and one other card on offer, this gives 1 + min(3, 1)
    // = 2.
    return others + std::min(spawns, FreeSlotCount());
}

// The number of marks a claim needs. It drops to 1 when the offer cannot supply the full number,
// and it stays 1 even if nothing can be marked, so a claim with no marks is refused in every case.
int CardSelectionUI::GetEffectiveRequiredSelections() const {
    return GetSelectableHordeCardCount() < HORDE_REQUIRED_SELECTIONS ? 1 : HORDE_REQUIRED_SELECTIONS;
}

// ---- Marks

void CardSelectionUI::OnCardSelectionChanged(CardChoiceUI* card) {
    // The widget has already changed its own selected state when this runs. The method either
    // records the change in _selectedHordeCardIndices or turns the widget back.
    if (!_isHordeMode || !card) return;
    int index = -1;
    for (size_t i = 0; i < _cardChoiceUIs.size(); ++i)
        if (_cardChoiceUIs[i].Get() == card) index = static_cast<int>(i);
    // A card that is not in the list leaves index at -1, and it falls out here along with the
    // normal and elite cards.
    if (index < HORDE_CARD_START_INDEX || index > HORDE_CARD_END_INDEX) return;
    int position = index - HORDE_CARD_START_INDEX;
    auto listed = std::find(_selectedHordeCardIndices.begin(), _selectedHordeCardIndices.end(), position);
    if (card->IsSelected()) {
        // Counts the spawn cards marked before this one, since the new card is not added to the
        // list until it has passed the checks. With one free slot and one spawn card marked, 1 >=
        // 1 refuses the second.
        int markedSpawns = 0;
        for (int marked : _selectedHordeCardIndices) {
            const engine::Ref<CardChoiceUI>& other =
                _cardChoiceUIs[static_cast<size_t>(HORDE_CARD_START_INDEX + marked)];
            if (other && IsSpawnCard(*other)) ++markedSpawns;
        }
        // Two spawn cards would otherwise share the last free slot, and the second unit never comes.
        bool noSlotLeft = IsSpawnCard(*card) && markedSpawns >= FreeSlotCount();
        if (static_cast<int>(_selectedHordeCardIndices.size()) >= GetEffectiveRequiredSelections() ||
            noSlotLeft) {
            // A refused mark is taken off the widget again. The list has not changed, so the claim
            // button and the guide text are still right and need no update.
            card->SetSelected(false);
            return;
        }
        // Positions are appended in the order the player marks them, and StartHordeClaims later
        // hands out the free slots in that order.
        if (listed == _selectedHordeCardIndices.end()) _selectedHordeCardIndices.push_back(position);
    } else if (listed != _selectedHordeCardIndices.end()) {
        _selectedHordeCardIndices.erase(listed);
    }
    UpdateHordeSelectionUI();
}

// Brings the buttons in line with the marks and has to run after each change to the list. From the
// first mark on, the refresh and membership buttons give way to the claim panel, and they return
// when the last mark is removed.
void CardSelectionUI::UpdateHordeSelectionUI() {
    int marks = static_cast<int>(_selectedHordeCardIndices.size());
    if (marks >= 1) {
        _refreshService->HideRefreshButton();
        if (_membershipButton) _membershipButton->GetNode()->SetActive(false);
        ShowClaimPanel(true);
        // The panel appears with the first mark, but the button works only once enough are marked.
        // With two required, one mark shows it disabled.
        if (_claimButton) _claimButton->interactable = marks >= GetEffectiveRequiredSelections();
    } else {
        _refreshService->ShowRefreshButton(false);
        // The membership button comes back only for players without ad removal.
        if (_membershipButton) _membershipButton->GetNode()->SetActive(!_hasAdRemoval);
        UpdateRefreshCountText();
        ShowClaimPanel(false);
    }
    UpdateHordeGuideText(marks);
}

// With no marks the text depends on how many cards can be marked at all; with some marks it
// depends on how many are still needed. With two required and several markable cards, the keys run
// select_two_cards, select_one_more, press_acquire_button.
void CardSelectionUI::UpdateHordeGuideText(int marks) {
    if (!_hordeGuideText) return;
    int markable = GetSelectableHordeCardCount();
    const char* key = "press_acquire_button";
    if (marks == 0)
        key = markable < HORDE_REQUIRED_SELECTIONS ? "select_one_more" : "select_two_cards";
    else if (marks < GetEffectiveRequiredSelections())
        key = "select_one_more";
    _hordeGuideText->SetText(LocalizationManager::GetLocalizedText(LocalizationManager::kTableName, key));
    _hordeGuideText->GetNode()->SetActive(true);
    // The ordinary guide is hidden so that the two texts do not show together.
    SetGuideShown(_guideText, false);
}

// ---- Claiming the marked cards

void CardSelectionUI::OnHordeClaimButtonClicked() {
    // The count is checked again here, so the claim does not rely on the button's state alone. The
    // offer number goes along so that the claim can tell at its end whether the screen has moved
    // on to another offer.
    if (static_cast<int>(_selectedHordeCardIndices.size()) >= GetEffectiveRequiredSelections())
        ProcessHordeCardSelection(_offerGeneration).Forget();
}

int CardSelectionUI::GetNextAvailableSlotIndex() {
    return CardSelectionUnitSlotService::FirstFreeSpawnSlot();
}

int CardSelectionUI::GetNextSlotAfter(int slot) {
    return CardSelectionUnitSlotService::FreeSpawnSlotAfter(slot);
}

// Each marked card flies to its slot, and its grant starts; spawn cards take the free slots in turn.
void CardSelectionUI::StartHordeClaims(CardManager& cards, std::vector<engine::Task<>>& flights,
                                       std::vector<engine::Task<>>& grants) {
    // The slots are chosen up front because a spawn card's unit may not be placed yet when the
    // next card needs a slot. If 2, 0 and 1 are free, the first spawn card gets 2 and the second
    // gets 0.
    int nextSpawnSlot = GetNextAvailableSlotIndex();
    // The loop works on copies, because the grants and flights it starts run code at once and the
    // members may change under it.
    std::vector<int> marked = _selectedHordeCardIndices;
    std::vector<const CardDataSO*> choices = _currentChoices;
    for (int position : marked) {
        int index = HORDE_CARD_START_INDEX + position;
        if (position >= static_cast<int>(choices.size()) || index >= static_cast<int>(_cardChoiceUIs.size()))
            continue;
        engine::Ref<CardChoiceUI> widget = _cardChoiceUIs[static_cast<size_t>(index)];
        const CardDataSO* card = choices[static_cast<size_t>(position)];
        if (!widget || !card) continue;
        bool spawn = card->cardType == ECardType::Spawn;
        // A target of -1 means no flight, but the card is still granted below. This happens
        // without a slot service, or when no slot holds the unit that a non-spawn card is for.
        int target = -1;
        if (_unitSlotService) {
            if (spawn) {
                target = nextSpawnSlot;
                nextSpawnSlot = GetNextSlotAfter(target);
            } else {
                target = _unitSlotService->GetTargetSlotIndex(card);
            }
            if (target >= 0) flights.push_back(_unitSlotService->PlayCardFlyToSlotAnimation(widget, target));
        }
        // Each grant runs up to its first wait here, while the cards are still flying.
        grants.push_back(spawn ? cards.ApplyEliteCardEffect(card, target)
                               : cards.ApplyEliteCardEffect(card, -1));
    }
}

// Runs one claim from start to finish: block touches, start flights and grants together, refresh
// the row when the cards land, wait for the grants, burst the changed slots, pause, then close.
engine::Task<> CardSelectionUI::ProcessHordeCardSelection(uint64_t offer) {
    engine::Ref<CardManager> cards = CardManager::Find();
    // Leaves before touches are blocked, so this early exit has nothing to undo.
    if (!cards) co_return;
    SetTouchBlocked(true);
    ShowClaimPanel(false);
    try {
        std::vector<UnitSlotState> captured;
        bool capturedStates = false;
        if (_unitSlotService) {
            // The snapshot must come before StartHordeClaims, as the grants already begin inside
            // that call. Taken later, it could hold the new ranks, and the changed slots would not
            // burst.
            captured = _unitSlotService->CaptureUnitSlotStates();
            capturedStates = true;
        }
        std::vector<engine::Task<>> flights;
        std::vector<engine::Task<>> grants;
        StartHordeClaims(*cards, flights, grants);
        co_await engine::WhenAll(std::move(flights));
        if (_unitSlotService) _unitSlotService->UpdateUnitSlots();
        co_await engine::WhenAll(std::move(grants));
        if (capturedStates && _unitSlotService)
            co_await _unitSlotService->PlayParticleForChangedSlots(captured);
        co_await engine::RealDelayMs(kHordeClosePauseMs);
    } catch (const engine::TaskCanceled&) {
        // Caught ahead of the general handler, so a cancelled claim is not logged as a failure and
        // does not go on to close the screen.
        throw;
    } catch (const std::exception& e) {
        // Any other failure is logged and the flow carries on below, so touches are released and
        // the screen can still close.
        engine::Log::Warn("Multi-pick claim: {}", e.what());
    }
    SetTouchBlocked(false);
    // If a newer offer has replaced this one during the waits, the screen now belongs to that
    // offer and stays open.
    if (offer == _offerGeneration) HideViaUIManager();
}

// ---- Auto-pick

void CardSelectionUI::StartRaceTowerAutoSelectTimer() { StartAutoSelectTimer(_raceTowerAutoSelect, true); }
void CardSelectionUI::StartArkAutoSelectTimer() { StartAutoSelectTimer(_arkAutoSelect, false); }
void CardSelectionUI::CancelRaceTowerAutoSelectTimer() { CancelAutoSelectTimer(_raceTowerAutoSelect); }
void CardSelectionUI::CancelArkAutoSelectTimer() { CancelAutoSelectTimer(_arkAutoSelect); }

void CardSelectionUI::StartAutoSelectTimer(AutoSelectTimer& timer, bool isRaceTower) {
    // Cancelling first puts the real title back, so the text saved on the next line is not a
    // number left by an earlier countdown.
    CancelAutoSelectTimer(timer);
    if (_titleText) timer.originalTitle = _titleText->text;
    timer.cts = std::make_shared<engine::CancelSource>();
    RunAutoSelectTimerAsync(isRaceTower, timer.cts->Token(), _offerGeneration).Forget();
}

// Can be called at any time, also with no timer running. The saved title is dropped after use, so
// a second call cannot write an old title over a newer one.
void CardSelectionUI::CancelAutoSelectTimer(AutoSelectTimer& timer) {
    if (timer.cts) {
        timer.cts->Cancel();
        timer.cts.reset();
    }
    if (timer.originalTitle && _titleText) _titleText->SetText(*timer.originalTitle);
    timer.originalTitle.reset();
}

engine::Task<> CardSelectionUI::RunAutoSelectTimerAsync(bool isRaceTower, engine::CancelToken token,
                                                        uint64_t offer) {
    auto isFast = [isRaceTower] {
        if (isRaceTower) {
            return BattleModes::Of(GameModeType::RaceTower).IsFastAutoProgress();
        }
        return BattleModes::Of(GameModeType::Ark).IsFastAutoProgress();
    };
    try {
        // In fast progress there is no countdown: the pick follows after a frame's wait.
        if (isFast()) {
            co_await engine::NextFrame(token);
            if (!token.IsCancelled()) co_await ExecuteAutoSelectAsync(offer);
            co_return;
        }
        float remaining = kAutoSelectSeconds;
        while (remaining > 0 && !token.IsCancelled()) {
            // Rounding up shows 3 for 2.3 seconds left and 1 for 0.4, so the countdown never reads
            // 0 while it is running.
            if (_titleText) _titleText->SetText(std::to_string(static_cast<int>(std::ceil(remaining))));
            co_await engine::NextFrame(token);
            // Unscaled time keeps the countdown going while the battle is slowed or paused through
            // the time scale.
            remaining -= engine::Time::UnscaledDelta();
        }
        if (token.IsCancelled()) co_return;
        // A countdown that runs out switches its mode to fast progress, so while that lasts the
        // next timers take the short branch above.
        if (isRaceTower) {
            BattleModes::Of(GameModeType::RaceTower).EnterFastAutoProgress();
        } else {
            BattleModes::Of(GameModeType::Ark).EnterFastAutoProgress();
        }
        ExecuteAutoSelectAsync(offer).Forget();
    } catch (const engine::TaskCanceled&) {
    }
}

// Takes no cancel token, so cancelling the timer does not stop a pick that has begun. The offer
// number is what stops a late one.
engine::Task<> CardSelectionUI::ExecuteAutoSelectAsync(uint64_t offer) {
    co_await engine::NextFrame();
    // The check follows the frame's wait because the offer may have changed during it. Multi-pick
    // offers are not picked automatically.
    if (!IsCurrent(offer) || _isHordeMode) co_return;
    int first = _isEliteSelection ? ELITE_CARD_START_INDEX : NORMAL_CARD_START_INDEX;
    int last = _isEliteSelection ? ELITE_CARD_END_INDEX : NORMAL_CARD_END_INDEX;
    // Collects the indices of the widgets in view, so the draw cannot land on a hidden one. With
    // widgets 3 and 5 shown, it picks entry 0 or 1 of this list and so card 3 or 5.
    std::vector<int> shown;
    for (int i = first; i <= last && i < static_cast<int>(_cardChoiceUIs.size()); ++i)
        if (_cardChoiceUIs[static_cast<size_t>(i)] &&
            _cardChoiceUIs[static_cast<size_t>(i)]->GetNode()->ActiveSelf())
            shown.push_back(i);
    if (shown.empty()) co_return;
    int pick = shown[engine::Random::Global().Below(static_cast<uint32_t>(shown.size()))];
    co_await OnCardChoiceSelected(pick, false);
}

// ---- Recommended mark

void CardSelectionUI::HideAllRecommendedIndicators() {
    for (const engine::Ref<CardChoiceUI>& card : _cardChoiceUIs)
        if (card) card->HideRecommendedIndicator();
}

void CardSelectionUI::UpdateRecommendedCardIndicator() {
    // While the tutorial decides the cards, no recommendation is shown, and marks from before are
    // removed.
    if (CardScreenLinks::IsTutorialCardPolicyActive()) {
        HideAllRecommendedIndicators();
        return;
    }
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards || _currentChoices.empty()) return;
    // The manager answers with a position in _currentChoices, not a widget index. Anything outside
    // the list counts as no recommendation.
    int position = cards->GetRecommendedCardIndex(_currentChoices);
    if (position < 0 || position >= static_cast<int>(_currentChoices.size())) {
        HideAllRecommendedIndicators();
        return;
    }
    int first = _isHordeMode        ? HORDE_CARD_START_INDEX
                : _isEliteSelection ? ELITE_CARD_START_INDEX
                                    : NORMAL_CARD_START_INDEX;
    int last = _isHordeMode        ? HORDE_CARD_END_INDEX
               : _isEliteSelection ? ELITE_CARD_END_INDEX
                                   : NORMAL_CARD_END_INDEX;
    for (int i = first; i <= last && i < static_cast<int>(_cardChoiceUIs.size()); ++i) {
        const engine::Ref<CardChoiceUI>& card = _cardChoiceUIs[static_cast<size_t>(i)];
        if (!card || !card->GetNode()->ActiveSelf()) continue;
        // The position is shifted by the start of the range in use: with a range starting at 3,
        // position 1 marks widget 4. The other shown cards lose their mark in the same pass, so
        // one at most remains.
        if (i == first + position)
            card->ShowRecommendedIndicator();
        else
            card->HideRecommendedIndicator();
    }
}

// ---- First-card tutorial

engine::Task<> CardSelectionUI::ShowFirstCardSelectionTutorialIfNeededAsync() {
    if (_isEliteSelection || _isHordeMode) co_return;
    co_await CardScreenLinks::ShowFirstCardSelectionTutorialAsync();
}

// Dims the offered cards that are not the tutorial's first choice. The widget index is used
// directly on _currentChoices, so this relies on the normal cards starting at index 0.
void CardSelectionUI::ApplyFirstCardTutorialDim() {
    for (int i = NORMAL_CARD_START_INDEX;
         i <= NORMAL_CARD_END_INDEX && i < static_cast<int>(_cardChoiceUIs.size()); ++i) {
        const engine::Ref<CardChoiceUI>& card = _cardChoiceUIs[static_cast<size_t>(i)];
        if (!card || !card->GetNode()->ActiveSelf() || i >= static_cast<int>(_currentChoices.size()))
            continue;
        const CardDataSO* offered = _currentChoices[static_cast<size_t>(i)];
        if (offered && !CardScreenLinks::IsFirstChoiceCard(offered)) card->SetTutorialDimmed(true);
    }
}

void CardSelectionUI::ClearTutorialDim() {
    // Goes over all widgets, not just the normal range, so no dim is carried into an offer with
    // another layout.
    for (const engine::Ref<CardChoiceUI>& card : _cardChoiceUIs)
        if (card) card->SetTutorialDimmed(false);
}

}  // namespace cb
