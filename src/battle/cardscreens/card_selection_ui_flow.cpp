// The card selection screen's entrances, its pick dispatch and the refreshed offer.
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_marks_note.h"
#include "battle/cardscreens/card_screen_links.h"
#include "battle/cardscreens/card_selection_animation_service.h"
#include "battle/cardscreens/card_selection_card_setup_service.h"
#include "battle/cardscreens/card_selection_elite_service.h"
#include "battle/cardscreens/card_selection_guide_service.h"
#include "battle/cardscreens/card_selection_normal_service.h"
#include "battle/cardscreens/card_selection_refresh_service.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {
// The offer takes no touches while it comes in, but its buttons are drawn as they will stand: a
// button waiting for the entrance is not a disabled one.
void HoldForEntrance(const engine::Ref<engine::UiGroup>& group, bool held) {
    if (group) group->HoldForEntrance(held);
}

// In the fight from the middle every tap on the field aims, and the offer opens under the tapping
// finger: it stays held a moment longer, so that the taps meant for the field pick no card that the
// player has not read.
constexpr int kAimingTapsGraceMs = 700;

engine::Task<> HoldOffAimingTaps() {
    auto stages = Managers::Find<StageManager>();
    if (stages && stages->Is360AttackModeEnabled) co_await engine::RealDelayMs(kAimingTapsGraceMs);
}
}  // namespace

// ---- Normal and multi-pick entrance

engine::Task<> CardSelectionUI::ShowAnimationAsync(uint64_t offer) {
    HoldForEntrance(_mainCanvasGroup, true);
    AudioUtils::PlaySFXUnscaled("cardchoice").Forget();
    int first = _isHordeMode ? HORDE_CARD_START_INDEX : NORMAL_CARD_START_INDEX;
    int last = _isHordeMode ? HORDE_CARD_END_INDEX : NORMAL_CARD_END_INDEX;
    // The refresh button stays away during the tutorial's forced first pick.
    bool keepsRefreshAway = _isEliteSelection || (!_isHordeMode && CardScreenLinks::ShouldForceFirstChoice());
    _animationService->PlayRefreshButtonWithDelay(keepsRefreshAway).Forget();
    try {
        co_await engine::WhenAll(_animationService->PlayMainCanvasGroupFadeIn(),
                                 _animationService->PlayTitleEntranceAnimation(),
                                 _animationService->PlayCardBacksideEntranceAnimation(first, last),
                                 _animationService->PlayCardFlipAndUnitSlotAnimation(first, last));
        if (!IsCurrent(offer)) co_return;
        _isAnimationInProgress = false;
        if (_isHordeMode) {
            SetGuideShown(_guideText, false);
            UpdateHordeGuideText(0);
            if (GetSelectableHordeCardCount() == 0) {
                HoldForEntrance(_mainCanvasGroup, false);
                SetTouchBlocked(false);
                ProcessHordeCardSelection(offer).Forget();
                co_return;
            }
        } else {
            _guideService->UpdateGuide(false);
            SetGuideShown(_hordeGuideText, false);
        }
        co_await ShowFirstCardSelectionTutorialIfNeededAsync();
        if (!IsCurrent(offer)) co_return;
        co_await HoldOffAimingTaps();
        if (!IsCurrent(offer)) co_return;
        if (CardScreenLinks::ShouldForceFirstChoice() && !_isEliteSelection && !_isHordeMode)
            ApplyFirstCardTutorialDim();
        HoldForEntrance(_mainCanvasGroup, false);
        SetTouchBlocked(false);
        StartAutoPick();
        UpdateRefreshCountText();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& e) {
        engine::Log::Warn("Card selection entrance: {}", e.what());
        if (offer == _offerGeneration) {
            _isAnimationInProgress = false;
            HoldForEntrance(_mainCanvasGroup, false);
            SetTouchBlocked(false);
        }
    }
}

// ---- Elite entrance

engine::Task<> CardSelectionUI::ShowEliteAnimationAsync(uint64_t offer) {
    HoldForEntrance(_mainCanvasGroup, true);
    try {
        co_await engine::WhenAll(
            _animationService->PlayMainCanvasGroupFadeIn(), _animationService->PlayTitleEntranceAnimation(),
            _animationService->PlayEliteCardEntranceAnimation(ELITE_CARD_START_INDEX, ELITE_CARD_END_INDEX),
            _animationService->PlayEliteUnitSlotWithDelay());
        if (IsCurrent(offer)) {
            co_await engine::RealDelayMs(kEliteSettleMs);
            if (IsCurrent(offer)) co_await HoldOffAimingTaps();
            if (IsCurrent(offer)) {
                _isAnimationInProgress = false;
                if (CardScreenLinks::IsTutorialEpicChest())
                    SetGuideShown(_guideText, false);
                else
                    _guideService->UpdateGuide(true);
                SetGuideShown(_hordeGuideText, false);
                HoldForEntrance(_mainCanvasGroup, false);
                SetTouchBlocked(false);
                StartAutoPick();
            }
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& e) {
        engine::Log::Warn("Elite card entrance: {}", e.what());
    }
    // An entrance that outlived its offer leaves the next offer's own entrance to let it go: let go
    // here, a bonus offer closed as it came in freed the next offer's cards while they turned over.
    if (offer != _offerGeneration) co_return;
    HoldForEntrance(_mainCanvasGroup, false);
    SetTouchBlocked(false);
}

// ---- Auto-pick: the first that applies, once per entrance

void CardSelectionUI::StartAutoPick() {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (cards && cards->IsAutoCardSelect()) {
        ExecuteAutoSelectAsync(_offerGeneration).Forget();
        return;
    }
    if (BattleModes::Of(GameModeType::RaceTower).IsAutoSelectEnabled()) {
        StartRaceTowerAutoSelectTimer();
        return;
    }
    if (BattleModes::Of(GameModeType::Ark).IsAutoSelectEnabled()) StartArkAutoSelectTimer();
}

// ---- Pick dispatch

engine::Task<> CardSelectionUI::OnCardChoiceSelected(int widgetIndex, bool isAd) {
    if (!_isSelectionActive) co_return;
    CancelRaceTowerAutoSelectTimer();
    CancelArkAutoSelectTimer();
    SetTouchBlocked(true);
    _pickingOffer = _offerGeneration;
    try {
        if (_isEliteSelection) {
            if (_currentEliteSettings && widgetIndex >= ELITE_CARD_START_INDEX &&
                widgetIndex <= ELITE_CARD_END_INDEX)
                co_await _eliteService->HandleEliteCardSelection(widgetIndex, isAd);
        } else if (!_isHordeMode && !_currentChoices.empty() && widgetIndex >= NORMAL_CARD_START_INDEX &&
                   widgetIndex <= NORMAL_CARD_END_INDEX && !_isNormalCardSelected) {
            _isNormalCardSelected = true;
            // A copy: the card logic clears its own offer in the middle of the pick.
            std::vector<const CardDataSO*> offer = _currentChoices;
            co_await _normalService->HandleNormalCardSelection(widgetIndex, std::move(offer));
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& e) {
        engine::Log::Warn("Card pick: {}", e.what());
    }
    SetTouchBlocked(false);
}

// ---- A refreshed offer

void CardSelectionUI::OnRefreshedChoices(const std::vector<const CardDataSO*>& choices) {
    if (choices.empty() || !_isSelectionActive) return;
    _currentChoices = choices;
    if (_isHordeMode) {
        _selectedHordeCardIndices.clear();
        SetupHordeCards(_currentChoices);
        UpdateRecommendedCardIndicator();
        _animationService->SetupInitialAnimationState(false, HORDE_CARD_START_INDEX, HORDE_CARD_END_INDEX,
                                                      ELITE_CARD_START_INDEX, ELITE_CARD_END_INDEX);
        UpdateHordeSelectionUI();
    } else {
        _cardSetupService->SetupNormalCards(_currentChoices, NORMAL_CARD_START_INDEX, NORMAL_CARD_END_INDEX);
        UpdateRecommendedCardIndicator();
        CardMarksNote::Update(_marksNoteText, _cardChoiceUIs);
        _animationService->SetupInitialAnimationState(false, NORMAL_CARD_START_INDEX, NORMAL_CARD_END_INDEX,
                                                      ELITE_CARD_START_INDEX, ELITE_CARD_END_INDEX);
    }
    UpdateRefreshCountText();
    _guideService->UpdateGuide(false);
    ShowAnimationAsync(_offerGeneration).Forget();
}

}  // namespace cb
