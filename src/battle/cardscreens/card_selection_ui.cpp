// The card selection screen's frame: creation, opening and routing of the offer, battle time,
// forced completion and closing.
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/cardscreens/initial_selection_data.h"

#include "battle/cards/card_events.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/ui/unit_slot_component.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_marks_note.h"
#include "battle/cardscreens/card_screen_links.h"
#include "battle/cardscreens/card_selection_animation_service.h"
#include "battle/cardscreens/card_selection_card_setup_service.h"
#include "battle/cardscreens/card_selection_elite_service.h"
#include "battle/cardscreens/card_selection_guide_service.h"
#include "battle/cardscreens/card_selection_normal_service.h"
#include "battle/cardscreens/card_selection_refresh_service.h"
#include "battle/cardscreens/card_selection_toast_service.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/configurators/game_mode_configurator.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(CardSelectionUI, "_titleContainer", "_toastTitleBackground", "_toastContentBackground",
                "_hordeGuideText", "_marksNoteText", "_membershipButton2", "_refreshCountText",
                "_unitSlotsBackground");

namespace {
// Also the title of the elite offer when IsTutorialEpicChest holds.
constexpr const char* kLevelUpTitleKey = "card_selection_level_up";
constexpr const char* kPickWaitsTitleKey = "elite_pick_waits";
// The screens under which a battle stands still; time is not given back while one is open.
constexpr const char* kBattleStoppers[] = {"RaceTowerSpecialCardSelectionUI", "GameRetryUI", "ArkGameRetryUI",
                                           "GameResultUI", "PauseUI"};
}  // namespace

// ---- Creation

void CardSelectionUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = false;
    // The screen outlives a hide, so the wiring below is done once, and everything that belongs to
    // one offer has to be cleared in Closed.
    uiOptions.isDestroyOnHide = false;
    _rewardedAdManager = Managers::Find<RewardedAdManager>();
    _uiManager = UIManager::Find();
    if (_cardSelectionPanel) _cardSelectionPanel->SetActive(false);

    for (size_t i = 0; i < _cardChoiceUIs.size(); ++i) {
        const engine::Ref<CardChoiceUI>& card = _cardChoiceUIs[i];
        if (!card) continue;
        // The handler carries the card's position in _cardChoiceUIs. A missing entry is skipped
        // without shifting the others: with a gap at 1, the third card still reports 2.
        int index = static_cast<int>(i);
        card->OnCardSelected.Connect(
            this, [this, index](bool isAd) { OnCardChoiceSelected(index, isAd).Forget(); });
        card->OnCardSelectionChanged.Connect(this, &CardSelectionUI::OnCardSelectionChanged);
    }
    if (_claimButton) _claimButton->OnClick(this, &CardSelectionUI::OnClaimButtonClicked);
    if (_membershipButton) _membershipButton->OnClick(this, &CardSelectionUI::OnMembershipButtonClicked);
    if (_membershipButton2) _membershipButton2->OnClick(this, &CardSelectionUI::OnMembershipButtonClicked);
    UpdateMembershipButtons();
    for (size_t i = 0; i < _unitSlotComponents.size(); ++i)
        if (_unitSlotComponents[i])
            _unitSlotComponents[i]->Initialize(
                static_cast<int>(i), [this](int slot) { OnUnitSlotClicked(slot); },
                [this](int slot) { OnSelectedCardsInfoClicked(slot); });
    // Comes last because the services are handed the advert manager found above.
    CreateServices();
}

// The order counts, since services receive references to those built before them: the animation
// service takes the refresh service, the elite service takes the unit slot and toast services, and
// the normal service takes the unit slot service. Built earlier, they would be given an empty
// reference.
void CardSelectionUI::CreateServices() {
    // These values fill Parts by position, and the four sprite names share one type, so a swapped
    // pair would still compile. The last one is the guide line that fades while the banner shows.
    _toastService = engine::Ref<CardSelectionToastService>(new CardSelectionToastService(
        {_toastMessagePanel, _toastTitleText, _toastContentText, _toastCanvasGroup, _toastTitleBackground,
         _toastContentBackground, _bonusSelectionTitleSprite, _bonusSelectionContentSprite,
         _allCardsTitleSprite, _allCardsContentSprite,
         engine::Ref<engine::Node>(_guideText ? _guideText->GetNode() : nullptr)}));
    // currentChoices and reuseMode keep their defaults, so a refresh takes the normal path and
    // reads the new offer from CardManager.
    CardSelectionRefreshService::Setup refresh;
    refresh.refreshButton = _refreshButton;
    refresh.refreshButtonPanel = _refreshButtonPanel;
    refresh.rewardedAdManager = _rewardedAdManager;
    refresh.onChoicesRefreshed = [this](const std::vector<const CardDataSO*>& offer) {
        OnRefreshedChoices(offer);
    };
    refresh.onRefreshStarted = [this] {
        // Both countdowns stop: a pick while the advert plays would close the offer under it.
        CancelRaceTowerAutoSelectTimer();
        CancelArkAutoSelectTimer();
    };
    _refreshService =
        engine::Ref<CardSelectionRefreshService>(new CardSelectionRefreshService(std::move(refresh)));
    _unitSlotService = engine::Ref<CardSelectionUnitSlotService>(
        new CardSelectionUnitSlotService(_unitSlotsContainer, _unitSlotComponents));
    _animationService = engine::Ref<CardSelectionAnimationService>(
        new CardSelectionAnimationService({_mainCanvasGroup, _titleText, _titleContainer, _unitSlotsContainer,
                                           _cardAnimationDelay, _refreshService},
                                          _cardChoiceUIs));
    CardSelectionEliteService::Callbacks elite;
    // The services are tested when the callback runs, not now: _guideService is built at the end
    // of this method, and _eliteService is only assigned once this callback has been moved into
    // it.
    elite.updateGuide = [this] {
        if (_guideService) _guideService->UpdateGuide(_isEliteSelection);
        // The bonus banner fades after a moment; the title goes on saying that a pick waits.
        if (_titleText && _eliteService && !_eliteService->IsAllBonusSelectionsDone())
            _titleText->SetText(LocalizationManager::GetLocalizedText(kPickWaitsTitleKey));
    };
    elite.hideEliteSelection = [this] { HideIfStillPicking(); };
    elite.showClaimButton = [this] { ShowClaimPanel(true); };
    elite.hideClaimButton = [this] { ShowClaimPanel(false); };
    elite.cardsTurned = [this] { CardMarksNote::UpdateAfterTurn(_marksNoteText, _cardChoiceUIs); };
    _eliteService = engine::Ref<CardSelectionEliteService>(
        new CardSelectionEliteService(_cardChoiceUIs, _unitSlotService, _toastService, std::move(elite)));
    // The pick service blocks touches and closes the screen through these two callbacks. The close
    // goes through HideIfStillPicking, so a late pick cannot shut a newer offer.
    _normalService = engine::Ref<CardSelectionNormalService>(new CardSelectionNormalService(
        _cardChoiceUIs, _unitSlotService, [this](bool blocked) { SetTouchBlocked(blocked); },
        [this] { HideIfStillPicking(); }));
    _cardSetupService =
        engine::Ref<CardSelectionCardSetupService>(new CardSelectionCardSetupService(_cardChoiceUIs));
    _guideService = engine::Ref<CardSelectionGuideService>(new CardSelectionGuideService(_guideText));
}

// Each subscription made here has its removal in OnDisable with the same event and handler; a new
// one needs both.
void CardSelectionUI::OnEnable() {
    EventManager::Subscribe<UnitEventData>(GameEventType::UnitSpawned, this, &CardSelectionUI::OnUnitSpawned);
    EventManager::Subscribe(GameEventType::MembershipActivated, this,
                            &CardSelectionUI::UpdateMembershipButtons);
    EventManager::Subscribe(GameEventType::MembershipExpired, this,
                            &CardSelectionUI::UpdateMembershipButtons);
}

void CardSelectionUI::OnDisable() {
    EventManager::Unsubscribe<UnitEventData>(GameEventType::UnitSpawned, this,
                                             &CardSelectionUI::OnUnitSpawned);
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this,
                              &CardSelectionUI::UpdateMembershipButtons);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this,
                              &CardSelectionUI::UpdateMembershipButtons);
    // With both flags down, the next Opened does not force the completion of an offer that is no
    // longer on screen.
    _isSelectionActive = false;
    _isAnimationInProgress = false;
}

void CardSelectionUI::OnDestroy() {
    // The countdowns are stopped before the services they could still call into are destroyed.
    CancelRaceTowerAutoSelectTimer();
    CancelArkAutoSelectTimer();
    _isSelectionActive = false;
    _currentChoices.clear();
    // A service is null here if CreateServices never ran, so each one is tested.
    for (engine::Object* service : std::initializer_list<engine::Object*>{
             _toastService.Get(), _refreshService.Get(), _unitSlotService.Get(), _animationService.Get(),
             _eliteService.Get(), _normalService.Get(), _cardSetupService.Get(), _guideService.Get()})
        if (service) service->Destroy();
}

// ---- Opening

void CardSelectionUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    GetNode()->SetActive(true);
    AudioUtils::PlaySFXUnscaled("cardselect").Forget();
    // Runs before the offer is looked at, so even an opening that is refused starts with touches
    // open, no old banner and _closedReported down. Its close is then reported like any other.
    ApplyInitialState();
    if (_unitSlotService) _unitSlotService->UpdateUnitSlots();

    const UIParam* first = params.Count() > 0 ? &params.At(0) : nullptr;
    // The opening rounds of these three modes are shown whatever IsGameActiveForUI says;
    // ShowCardSelection makes the same exception.
    bool initialRound =
        first && (first->Get<PunchKingInitialSelectionData>() ||
                  first->Get<GuildRaidInitialSelectionData>() || first->Get<RaceTowerInitialSelectionData>());
    if (!initialRound && !IsGameActiveForUI()) {
        // Not now: the close one frame later reports the offer as done, so the queue moves on.
        HideNextFrameAsync().Forget();
        return;
    }
    // Has to come before DispatchOffer. Forced completion clears the choices, hides the panel and
    // gives time back, which would undo the new offer if it came second.
    if (_isSelectionActive || _isAnimationInProgress) ForceCompleteCurrentSelectionAsync().Forget();
    if (!first) return;
    if (!DispatchOffer(params)) HideNextFrameAsync().Forget();
}

void CardSelectionUI::ApplyInitialState() {
    // The group is looked up from the panel only when none is set yet. Touch blocking does nothing
    // without it, so this comes before SetTouchBlocked.
    if (!_mainCanvasGroup && _cardSelectionPanel)
        _mainCanvasGroup = UiTweens::GroupOf(_cardSelectionPanel.Get());
    SetTouchBlocked(false);
    if (_toastService) _toastService->HideToastMessage();
    ShowClaimPanel(false);
    if (_refreshService) _refreshService->HideRefreshButton();
    SetGuideShown(_guideText, false);
    _closedReported = false;
}

// The first parameter decides the offer; false when it holds none that can be shown.
bool CardSelectionUI::DispatchOffer(const UIParams& params) {
    const UIParam& first = params.At(0);
    // The types are tried in turn and the first match decides. A plain list of cards is treated as
    // a normal offer.
    if (const auto* data = first.Get<CardChoicesEventData>()) {
        if (data->IsEliteSelection) {
            ShowEliteCardSelection(*data);
        } else {
            ShowCardSelection(data->Choices);
        }
    } else if (const auto* choices = first.Get<std::vector<const CardDataSO*>>()) {
        ShowCardSelection(*choices);
    } else if (const auto* punchKing = first.Get<PunchKingInitialSelectionData>()) {
        // The mode flag and the rounds are set before ShowCardSelection, which reads them to skip
        // the active-game test and to choose title and layout. The flag stays up until Closed,
        // which needs it to choose the report.
        _isPunchKingInitialMode = true;
        _punchKingCurrentRound = punchKing->CurrentRound;
        _punchKingTotalRounds = punchKing->TotalRounds;
        ShowCardSelection(punchKing->Choices);
    } else if (const auto* raceTower = first.Get<RaceTowerInitialSelectionData>()) {
        _isRaceTowerInitialMode = true;
        _raceTowerInitialCurrentRound = raceTower->CurrentRound;
        _raceTowerInitialTotalRounds = raceTower->TotalRounds;
        ShowCardSelection(raceTower->Choices);
    } else if (const auto* guildRaid = first.Get<GuildRaidInitialSelectionData>()) {
        _isGuildRaidInitialMode = true;
        _guildRaidInitialCurrentRound = guildRaid->CurrentRound;
        _guildRaidInitialTotalRounds = guildRaid->TotalRounds;
        ShowCardSelection(guildRaid->Choices);
    } else {
        return false;
    }
    // An offer that could not be shown (empty, no cards to turn) is closed and reported rather than
    // left as an idle open screen that the card logic's queue would wait on.
    return _isSelectionActive;
}

engine::Task<> CardSelectionUI::HideNextFrameAsync() {
    // The number is remembered across the frame. If this is offer 4 and another one is shown
    // before the frame ends, the count is 5 and the close is dropped, so the new offer stays open.
    uint64_t offer = _offerGeneration;
    co_await engine::NextFrame();
    if (offer != _offerGeneration || _isSelectionActive) co_return;
    HideViaUIManager();
}

// Tells whether a battle is running that an offer may interrupt. A missing stage manager means no,
// while a missing base manager is no obstacle. An exception on the way counts as no.
bool CardSelectionUI::IsGameActiveForUI() {
    try {
        if (!Managers::Instance()) return false;
        engine::Ref<StageManager> stage = Managers::Find<StageManager>();
        if (!stage || !stage->IsStageActive) return false;
        engine::Ref<BaseSystemManager> base = Managers::Find<BaseSystemManager>();
        if (base && !base->IsBaseActive()) return false;
        // A shorter list than kBattleStoppers: an open pause screen does not refuse an offer, it
        // only keeps time from coming back.
        for (const char* screen : {"GameRetryUI", "ArkGameRetryUI", "GameResultUI"})
            if (CardScreenLinks::IsScreenOpen(screen)) return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string CardSelectionUI::InitialRoundTitle() const {
    // Round 2 of 3 gives the localized text followed by (2/3).
    auto format = [](int current, int total) {
        return engine::Compose("{0} ({1}/{2})", LocalizationManager::GetLocalizedText("select_card"), current,
                               total);
    };
    if (_isPunchKingInitialMode) return format(_punchKingCurrentRound, _punchKingTotalRounds);
    if (_isRaceTowerInitialMode) return format(_raceTowerInitialCurrentRound, _raceTowerInitialTotalRounds);
    // The guild raid is the remaining case and is not tested, so this method is meant to be called
    // only while one of the three flags is up.
    return format(_guildRaidInitialCurrentRound, _guildRaidInitialTotalRounds);
}

// ---- Showing an offer

void CardSelectionUI::ShowCardSelection(std::vector<const CardDataSO*> choices) {
    bool initialRound = _isPunchKingInitialMode || _isRaceTowerInitialMode || _isGuildRaidInitialMode;
    // Both refusals leave before any state changes. _isSelectionActive is then still down,
    // DispatchOffer returns false and Opened closes the screen.
    if (!initialRound && !IsGameActiveForUI()) return;
    if (choices.empty()) return;
    // From here on, closes and picks that remember an older number no longer apply.
    ++_offerGeneration;
    _currentChoices = std::move(choices);
    _isNormalCardSelected = false;
    _isSelectionActive = true;
    _isAnimationInProgress = true;
    ClearTutorialDim();
    engine::Ref<CardManager> cards = CardManager::Find();
    // Punch king and guild raid opening rounds use the horde layout even if the card manager is
    // not in horde mode. The race tower's opening rounds do not.
    _isHordeMode = (cards && cards->IsHordeMode()) || _isPunchKingInitialMode || _isGuildRaidInitialMode;
    _selectedHordeCardIndices.clear();
    // Stops the battle under the offer. Delays and tweens on this screen therefore have to run on
    // real or unscaled time, or they would never finish. RestoreGameSpeed gives time back on
    // closing or forced completion.
    engine::Time::SetScale(0);
    if (_cardSelectionPanel) _cardSelectionPanel->SetActive(true);
    if (_titleText)
        _titleText->SetText(initialRound ? InitialRoundTitle()
                                         : LocalizationManager::GetLocalizedText(kLevelUpTitleKey));
    // The two layouts use different index ranges of the same card widgets, so the setup here and
    // the animation state below must choose by the same flag.
    if (_isHordeMode)
        SetupHordeCards(_currentChoices);
    else
        _cardSetupService->SetupNormalCards(_currentChoices, NORMAL_CARD_START_INDEX, NORMAL_CARD_END_INDEX);
    UpdateRecommendedCardIndicator();
    // The multi-pick's lower cards stand where the note does.
    PlaceMarksNote(kMarksNoteLevelUpY);
    if (_isHordeMode)
        CardMarksNote::Hide(_marksNoteText);
    else
        CardMarksNote::Update(_marksNoteText, _cardChoiceUIs);
    _unitSlotService->UpdateUnitSlots();
    AdjustUnitSlotPosition(NORMAL_CARD_UNIT_SLOT_Y);
    // The horde range takes the place of the normal one; the elite range is passed in both cases.
    if (_isHordeMode)
        _animationService->SetupInitialAnimationState(false, HORDE_CARD_START_INDEX, HORDE_CARD_END_INDEX,
                                                      ELITE_CARD_START_INDEX, ELITE_CARD_END_INDEX);
    else
        _animationService->SetupInitialAnimationState(false, NORMAL_CARD_START_INDEX, NORMAL_CARD_END_INDEX,
                                                      ELITE_CARD_START_INDEX, ELITE_CARD_END_INDEX);
    // The animation runs on after this method returns, so it is told which offer it belongs to.
    ShowAnimationAsync(_offerGeneration).Forget();
}

void CardSelectionUI::ShowEliteCardSelection(const CardChoicesEventData& data) {
    // No exception for opening rounds here: an elite offer needs a running battle and at least one
    // card.
    if (!IsGameActiveForUI() || data.ChoiceCount < 1) return;
    ++_offerGeneration;
    // Set before the services are called, since the guide callback given to the elite service
    // reads it.
    _isEliteSelection = true;
    _currentEliteSettings = data.EliteSettings;
    _isBossKill = data.IsBossKill;
    _eliteService->InitializeAsync(_currentEliteSettings, _isBossKill).Forget();
    // An elite offer arrives as a count and settings, not as a list of cards, so the choices of an
    // earlier offer must not linger here.
    _currentChoices.clear();
    _isSelectionActive = true;
    _isAnimationInProgress = true;
    engine::Time::SetScale(0);
    if (_cardSelectionPanel) _cardSelectionPanel->SetActive(true);
    if (_titleText)
        _titleText->SetText(CardScreenLinks::IsTutorialEpicChest()
                                ? LocalizationManager::GetLocalizedText(kLevelUpTitleKey)
                                : LocalizationManager::GetLocalizedText(LocalizationManager::kTableName,
                                                                        "additional_chance"));
    // Only the number of cards is known at this point; the widgets are prepared from the count.
    _cardSetupService->SetupEliteCards(data.ChoiceCount, _isBossKill, ELITE_CARD_START_INDEX,
                                       ELITE_CARD_END_INDEX);
    _unitSlotService->UpdateUnitSlots();
    AdjustUnitSlotPosition(ELITE_CARD_UNIT_SLOT_Y);
    // Refresh, membership button, horde guide and marks note belong to the normal offer and may
    // still be showing from one. The note is moved as well as hidden, because the cardsTurned
    // callback updates it once cards are face up.
    _refreshService->HideRefreshButton();
    if (_membershipButton) _membershipButton->GetNode()->SetActive(false);
    SetGuideShown(_hordeGuideText, false);
    CardMarksNote::Hide(_marksNoteText);
    PlaceMarksNote(kMarksNoteBonusY);
    // The first argument marks the elite layout; both index ranges are passed either way.
    _animationService->SetupInitialAnimationState(true, NORMAL_CARD_START_INDEX, NORMAL_CARD_END_INDEX,
                                                  ELITE_CARD_START_INDEX, ELITE_CARD_END_INDEX);
    ShowEliteAnimationAsync(_offerGeneration).Forget();
}

// ---- Touches and time

bool CardSelectionUI::IsTouchBlocked() const { return _mainCanvasGroup && !_mainCanvasGroup->blocksRaycasts; }

// The block is kept nowhere but in the group's blocksRaycasts, with the sense reversed, and
// IsTouchBlocked reads it from there. Without a group nothing is ever blocked.
void CardSelectionUI::SetTouchBlocked(bool blocked) {
    if (_mainCanvasGroup) _mainCanvasGroup->blocksRaycasts = !blocked;
}

// Time comes back only when nothing else holds the battle: under the defeat offer, the result, the
// pause or the roulette chest it stays where that screen put it.
void CardSelectionUI::RestoreGameSpeed() {
    // One open screen from the list is enough to leave the time scale alone.
    for (const char* screen : kBattleStoppers)
        if (CardScreenLinks::IsScreenOpen(screen)) return;
    GameSpeedConstants::RestoreTimeScale();
}

// ---- Forced completion, hiding, closing

engine::Task<> CardSelectionUI::ForceCompleteCurrentSelectionAsync() {
    // A second call during the closing pause returns at once, as the first has already cleared
    // everything.
    if (_isForceCompleting) co_return;
    _isForceCompleting = true;
    try {
        for (const engine::Ref<CardChoiceUI>& card : _cardChoiceUIs) {
            if (!card) continue;
            // A running animation is ended before the reset; otherwise it could go on changing a
            // card that has just been put back.
            card->ForceCompleteAnimations();
            card->ResetToInitialState();
        }
        if (_cardSelectionPanel) _cardSelectionPanel->SetActive(false);
        if (_toastService) _toastService->HideToastMessage();
        ShowClaimPanel(false);
        SetGuideShown(_guideText, false);
        // Unlike Closed, this leaves the three opening-round flags as they are and sends no
        // report.
        _isSelectionActive = _isAnimationInProgress = _isNormalCardSelected = false;
        _currentChoices.clear();
        _isEliteSelection = false;
        _currentEliteSettings = nullptr;
        _isBossKill = _isHordeMode = false;
        _selectedHordeCardIndices.clear();
        // A pick still under way now holds an old number, so its HideIfStillPicking does nothing.
        ++_offerGeneration;
        if (_refreshService) _refreshService->AbandonPendingAdvert();
        // Time and touches are restored before the pause, not after it. An offer shown during the
        // pause sets the scale to 0, and a late restore would let the battle run under it.
        RestoreGameSpeed();
        SetTouchBlocked(false);
        co_await engine::RealDelayMs(kForceCompletePauseMs);
    } catch (const engine::TaskCanceled&) {
        // Lowered on every way out, since a flag left up would make later forced completions
        // return at the first line.
        _isForceCompleting = false;
        throw;
    } catch (const std::exception& e) {
        SetTouchBlocked(false);
        engine::Log::Warn("Card selection force completion: {}", e.what());
    }
    _isForceCompleting = false;
}

void CardSelectionUI::ForceHide() { HideViaUIManager(); }

// A pick that outlived its offer (forced completion, a new offer shown) must not close the next.
void CardSelectionUI::HideIfStillPicking() {
    // If the pick began in offer 4 and the count is now 5, the screen on show belongs to another
    // offer and stays open.
    if (_pickingOffer == _offerGeneration) HideViaUIManager();
}

void CardSelectionUI::HideViaUIManager() {
    if (_uiManager) _uiManager->Hide<CardSelectionUI>();
}

void CardSelectionUI::Closed(const UIParams& params) {
    // Stopped first, so that no countdown can pick a card from an offer that is being cleared.
    CancelRaceTowerAutoSelectTimer();
    CancelArkAutoSelectTimer();
    // Copied before they are cleared: the report at the end needs the old values, while an offer
    // opened by that report has to find the flags down.
    bool punchKing = _isPunchKingInitialMode, raceTower = _isRaceTowerInitialMode,
         guildRaid = _isGuildRaidInitialMode;
    _isPunchKingInitialMode = _isRaceTowerInitialMode = _isGuildRaidInitialMode = false;
    _isAnimationInProgress = _isForceCompleting = _isSelectionActive = false;
    // Late closes, late picks and a pending advert are all cut off from the next offer by these
    // two steps.
    ++_offerGeneration;
    if (_refreshService) _refreshService->AbandonPendingAdvert();
    ClearOffer();
    // Comes before the report. If the report opens the next offer, that offer stops time again,
    // and a restore after it would undo the stop.
    RestoreGameSpeed();

    // The report comes last, also when the base close fails: it may open the next offer at once.
    std::exception_ptr failure;
    try {
        UIBase::Closed(params);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!_closedReported) {
        // Raised before the report, not after. The report may open the next offer, whose
        // ApplyInitialState lowers the flag; raising it afterwards would mark that new offer as
        // reported, and its own close would stay silent.
        _closedReported = true;
        ReportSelectionComplete(punchKing, raceTower, guildRaid);
    }
    // The caller still learns of the failed base close, but only after the queue has been told
    // that the offer is over.
    if (failure) std::rethrow_exception(failure);
}

// The screen forgets the offer and stands ready, hidden, for the next.
void CardSelectionUI::ClearOffer() {
    // A card that throws ends this loop, not the clearing: the steps below still run, so the
    // choices, flags and panel are reset in any case.
    try {
        for (const engine::Ref<CardChoiceUI>& card : _cardChoiceUIs)
            if (card) card->ResetToInitialState();
    } catch (const std::exception&) {
    }
    _currentChoices.clear();
    _isEliteSelection = false;
    _currentEliteSettings = nullptr;
    _isNormalCardSelected = _isBossKill = _isHordeMode = false;
    _selectedHordeCardIndices.clear();
    if (_toastService) _toastService->HideToastMessage();
    ShowClaimPanel(false);
    SetGuideShown(_guideText, false);
    SetGuideShown(_hordeGuideText, false);
    CardMarksNote::Hide(_marksNoteText);
    if (_cardSelectionPanel) _cardSelectionPanel->SetActive(false);
    if (_mainCanvasGroup) {
        // Whatever an entrance or a pick left behind, faded, held or blocked, is undone here,
        // because the same group serves the next offer.
        _mainCanvasGroup->alpha = 1;
        _mainCanvasGroup->interactable = true;
        _mainCanvasGroup->HoldForEntrance(false);
        _mainCanvasGroup->blocksRaycasts = true;
    }
    if (_unitSlotsContainer) {
        // The slot row gets its full alpha back before it is hidden, so it is not left transparent
        // when it is next activated.
        UiTweens::GroupOf(_unitSlotsContainer.Get())->alpha = 1;
        _unitSlotsContainer->SetActive(false);
    }
}

// The opening rounds of the punch king, the race tower and the guild raid end with their mode's
// event; any other offer tells the card manager.
void CardSelectionUI::ReportSelectionComplete(bool punchKing, bool raceTower, bool guildRaid) {
    // Exactly one branch runs, so an opening round never reaches the card manager's completion as
    // well. Without a card manager an ordinary offer ends with no report.
    if (punchKing)
        EventManager::Dispatch(GameEventType::PunchKingCardSelectionComplete);
    else if (raceTower)
        EventManager::Dispatch(GameEventType::RaceTowerCardSelectionComplete);
    else if (guildRaid)
        EventManager::Dispatch(GameEventType::GuildRaidInitialCardSelectionComplete);
    else if (engine::Ref<CardManager> cards = CardManager::Find())
        cards->NotifyCardSelectionComplete();
}

engine::Task<> CardSelectionUI::ClosedAsync(UIParams params) {
    // While the base close is running the screen counts as animating, so an Opened that arrives in
    // that time goes through forced completion first.
    _isAnimationInProgress = true;
    co_await UIBase::ClosedAsync(params);
    _isAnimationInProgress = false;
}

}  // namespace cb
