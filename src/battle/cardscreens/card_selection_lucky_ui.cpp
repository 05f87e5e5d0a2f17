/*
 * Runs one pick of face-down cards from opening to close. Opened stops the game clock and starts a
 * plain or an elite pick; each press then turns a card through the lucky service and adds it to
 * SelectedCards, whose size sets the chance. A claim rolls for each turned card, plays the
 * outcomes, flies the winners to their unit slots, applies their effects and hides the screen.
 * Entrances and claims carry the pick number they started with, and forced completion and closing
 * raise it, so late work can tell that its pick is over. The screen is reused, so closing must
 * reset the cards, flags and time scale.
 */
#include "battle/cardscreens/card_selection_lucky_ui.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_events.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/ui/unit_slot_component.h"
#include "battle/cardscreens/card_choice_lucky_ui.h"
#include "battle/cardscreens/card_selection_animation_service.h"
#include "battle/cardscreens/card_selection_card_setup_service.h"
#include "battle/cardscreens/card_selection_guide_service.h"
#include "battle/cardscreens/card_selection_refresh_service.h"
#include "battle/cardscreens/card_selection_toast_service.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "battle/cardscreens/chance_utils.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(CardSelectionLuckyUI, "_titleContainer", "_toastTitleBackground", "_toastContentBackground",
                "_refreshCountText", "_membershipButton", "_refreshButton", "_refreshButtonPanel");

int (*CardSelectionLuckyUI::drawOverride)() = nullptr;

namespace {
constexpr const char* kLevelUpTitleKey = "card_selection_level_up";
constexpr const char* kGreedGuideKey = "card_greed_guide";
}  // namespace

// ---- The turn of one card

void CardSelectionLuckyService::Initialize(const EliteRewardDataSO* settings, bool isBossKill) {
    _settings = settings;
    _isBossKill = isBossKill;
    // A new pick or a refresh starts with no turn running; a flag left over from before would make
    // OnClaimButtonClicked ignore the claim.
    _isProcessingEliteCard = false;
}

engine::Task<const CardDataSO*> CardSelectionLuckyService::RevealLuckyCard(int position) {
    // With five cards, position 5 or -1 gives a null card, and so does an empty entry in the
    // layout list, so callers must be ready for no card.
    if (position < 0 || position >= static_cast<int>(_cards.size()) || !_cards[static_cast<size_t>(position)])
        co_return nullptr;
    co_return co_await _cards[static_cast<size_t>(position)]->RevealCardAsync();
}

engine::Task<> CardSelectionLuckyService::HandleLuckyCardSelection(int position) {
    _isProcessingEliteCard = true;
    // Remembers the newest turn. If position 1 starts and then position 3, the end of turn 1 finds
    // 3 stored here and leaves the flag set until turn 3 ends.
    _lastProcessingLuckyCard = position;
    try {
        // A card that already shows its face is not revealed again, so a second press cannot draw
        // another card for it. A bad position counts as not turned and ends in RevealLuckyCard's
        // null result.
        bool turned = position >= 0 && position < static_cast<int>(_cards.size()) &&
                      _cards[static_cast<size_t>(position)] &&
                      _cards[static_cast<size_t>(position)]->IsRevealed();
        if (!turned) co_await RevealLuckyCard(position);
    } catch (...) {
        // A failed turn must release the flag too, or claims would stay refused; the error still
        // goes on to OnCardChoiceSelected, which logs it.
        if (_lastProcessingLuckyCard == position) _isProcessingEliteCard = false;
        throw;
    }
    // A later turn that started meanwhile keeps the flag.
    if (_lastProcessingLuckyCard == position) _isProcessingEliteCard = false;
}

// ---- Creation and lifetime

void CardSelectionLuckyUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = false;
    // The same object serves later picks, so whatever a pick changes has to be put back in Closed
    // or set afresh when the next one is shown.
    uiOptions.isDestroyOnHide = false;
    _uiManager = UIManager::Find();
    if (_cardSelectionPanel) _cardSelectionPanel->SetActive(false);
    if (_claimButton) _claimButton->OnClick(this, &CardSelectionLuckyUI::OnClaimButtonClicked);
    CardSelectionUnitSlotService::WireSlotPresses(_unitSlotComponents);
    for (size_t i = 0; i < _cardChoiceUIs.size(); ++i) {
        if (!_cardChoiceUIs[i]) continue;
        // The position is the index in the full list, empty entries included, because the lucky
        // service looks cards up in the same list by that index. It is captured by value, as the
        // loop variable is gone when the press comes.
        int position = static_cast<int>(i);
        _cardChoiceUIs[i]->OnCardSelected.Connect(
            this, [this, position] { OnCardChoiceSelected(position).Forget(); });
    }
    if (_membershipButton) _membershipButton->OnClick(this, &CardSelectionLuckyUI::OnMembershipButtonClicked);
    UpdateMembershipButton();

    CreateServices();
    // After the refresh service's own press, which it wires as it is made.
    if (_refreshButton) _refreshButton->OnClick(this, &CardSelectionLuckyUI::OnRefreshClicked);
    if (_unitSlotsContainer) _unitSlotsCanvasGroup = UiTweens::GroupOf(_unitSlotsContainer.Get());
    // This is what brings up the claim panel: the turn code only adds to SelectedCards, and the
    // buttons follow from the list.
    SelectedCards.onAdded.Connect(this, [this](CardChoiceLuckyUI*) { UpdateLuckySelectionUI(); });
}

void CardSelectionLuckyUI::CreateServices() {
    // The services take copies of the references set in the layout, so the layout fields must be
    // filled before this runs. The order below matters where one service is handed to another.
    _toastService = engine::Ref<CardSelectionToastService>(new CardSelectionToastService(
        {_toastMessagePanel, _toastTitleText, _toastContentText, _toastCanvasGroup, _toastTitleBackground,
         _toastContentBackground, _bonusSelectionTitleSprite, _bonusSelectionContentSprite,
         _allCardsTitleSprite, _allCardsContentSprite}));
    CardSelectionRefreshService::Setup refresh;
    refresh.refreshButton = _refreshButton;
    refresh.refreshButtonPanel = _refreshButtonPanel;
    refresh.rewardedAdManager = Managers::Find<RewardedAdManager>();
    // The refreshed list itself is ignored, since here a card is drawn only when it is turned; the
    // callback just lays the row face down again.
    refresh.onChoicesRefreshed = [this](const std::vector<const CardDataSO*>&) { OnRefreshedChoices(); };
    refresh.reuseMode = true;
    _refreshService =
        engine::Ref<CardSelectionRefreshService>(new CardSelectionRefreshService(std::move(refresh)));
    // Must exist before the lucky service below, which receives this reference.
    _unitSlotService = engine::Ref<CardSelectionUnitSlotService>(
        new CardSelectionUnitSlotService(_unitSlotsContainer, _unitSlotComponents));
    // The animation service works on the base card type, so it gets a list of base references to
    // the same widgets.
    std::vector<engine::Ref<CardChoiceUI>> asCards(_cardChoiceUIs.begin(), _cardChoiceUIs.end());
    // Made after the refresh service, which it needs for bringing in the refresh button.
    _animationService =
        engine::Ref<CardSelectionAnimationService>(CardSelectionAnimationService::ForLuckyCards(
            {_mainCanvasGroup, _titleText, _titleContainer, _unitSlotsContainer, _cardAnimationDelay,
             _refreshService},
            asCards));
    _cardSetupService =
        engine::Ref<CardSelectionCardSetupService>(new CardSelectionCardSetupService(_cardChoiceUIs));
    _guideService = engine::Ref<CardSelectionGuideService>(new CardSelectionGuideService(_guideText));
    _luckyService = engine::Ref<CardSelectionLuckyService>(
        new CardSelectionLuckyService(_cardChoiceUIs, _unitSlotService));
}

void CardSelectionLuckyUI::Start() {
    // Falls back to the panel's own group when the layout names none. Without a group
    // SetTouchBlocked does nothing and IsTouchBlocked reports false.
    if (!_mainCanvasGroup && _cardSelectionPanel)
        _mainCanvasGroup = UiTweens::GroupOf(_cardSelectionPanel.Get());
}

void CardSelectionLuckyUI::OnEnable() {
    // Each subscription here has its counterpart in OnDisable; add or remove them in pairs, or a
    // disabled screen would go on receiving events.
    EventManager::Subscribe<UnitEventData>(GameEventType::UnitSpawned, this,
                                           &CardSelectionLuckyUI::OnUnitSpawned);
    EventManager::Subscribe(GameEventType::MembershipActivated, this,
                            &CardSelectionLuckyUI::UpdateMembershipButton);
    EventManager::Subscribe(GameEventType::MembershipExpired, this,
                            &CardSelectionLuckyUI::UpdateMembershipButton);
}

void CardSelectionLuckyUI::OnDisable() {
    EventManager::Unsubscribe<UnitEventData>(GameEventType::UnitSpawned, this,
                                             &CardSelectionLuckyUI::OnUnitSpawned);
    EventManager::Unsubscribe(GameEventType::MembershipActivated, this,
                              &CardSelectionLuckyUI::UpdateMembershipButton);
    EventManager::Unsubscribe(GameEventType::MembershipExpired, this,
                              &CardSelectionLuckyUI::UpdateMembershipButton);
    // With both flags down, card presses and spawn events are ignored, and the next Opened does
    // not take the old pick for one still running.
    _isSelectionActive = false;
    _isAnimationInProgress = false;
}

void CardSelectionLuckyUI::OnDestroy() {
    _isSelectionActive = false;
    _currentChoices.clear();
    // The services are engine objects made with new in CreateServices, so the screen ends them
    // itself. The null test covers a screen destroyed before they were made.
    for (engine::Object* service : std::initializer_list<engine::Object*>{
             _toastService.Get(), _refreshService.Get(), _unitSlotService.Get(), _animationService.Get(),
             _cardSetupService.Get(), _guideService.Get(), _luckyService.Get()})
        if (service) service->Destroy();
}

// ---- Opening

bool CardSelectionLuckyUI::IsGameActive() const {
    // Both the managers and a running stage are required; without them no pick starts and the time
    // scale is left alone.
    engine::Ref<StageManager> stage = Managers::Find<StageManager>();
    return Managers::Instance() && stage && stage->IsStageActive;
}

void CardSelectionLuckyUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    GetNode()->SetActive(true);
    if (!IsGameActive()) {
        engine::Ref<CardSelectionLuckyUI> self(this);
        // The hide is handed to a delayed call rather than made in the middle of opening. It is
        // unscaled so that it also fires while the game clock stands still, and it is dropped if a
        // pick has become active by then.
        engine::Tweens::DelayedCall(this, 0, [this] {
            if (!_isSelectionActive) HideViaUIManager();
        })->SetUnscaled();
        return;
    }
    // The old pick has to be reset before the new one sets its state, because the reset clears the
    // same flags, hides the same panel and lets the game clock run again.
    if (_isSelectionActive || _isAnimationInProgress) ForceCompleteCurrentSelectionAsync().Forget();
    // The first parameter may be the full event data or a bare list of cards; a bare list always
    // means a plain pick. With neither, the screen opens without starting a pick.
    if (const auto* data = params.Get<CardChoicesEventData>(0)) {
        if (data->IsEliteSelection)
            ShowEliteCardSelection(*data);
        else
            ShowCardSelection(data->Choices);
    } else if (const auto* choices = params.Get<std::vector<const CardDataSO*>>(0)) {
        ShowCardSelection(*choices);
    }
}

void CardSelectionLuckyUI::ShowCardSelection(std::vector<const CardDataSO*> choices) {
    if (!IsGameActive() || choices.empty()) return;
    // From here on, entrances and claims of earlier picks fail IsCurrent and leave the flags and
    // the screen to this one.
    ++_pickGeneration;
    _currentChoices = std::move(choices);
    _isSelectionActive = _isAnimationInProgress = true;
    SelectedCards.Clear();
    // The battle stands still during the pick, so waits and sounds on this screen use real or
    // unscaled time. Closed and the forced completion both restore the scale.
    engine::Time::SetScale(0);
    if (_cardSelectionPanel) _cardSelectionPanel->SetActive(true);
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText(kLevelUpTitleKey));
    // The row has five cards however long the list of choices is; the list only has to be
    // non-empty for the pick to start.
    _cardSetupService->SetupLuckyCards(kLuckyCards, false);
    _guideService->UpdateGuideForLucky();
    _unitSlotService->UpdateUnitSlots();
    CardSelectionUnitSlotService::PlaceSlotRow(_unitSlotsContainer, _unitSlotsBackground,
                                               ELITE_CARD_UNIT_SLOT_Y);
    // The refresh button comes in with the row: it shows its count from the start.
    UpdateRefreshCountText();
    _animationService->SetupInitialAnimationStateForLuckyMode();
    ShowAnimationAsync(_pickGeneration).Forget();
}

void CardSelectionLuckyUI::ShowEliteCardSelection(const CardChoicesEventData& data) {
    if (!IsGameActive() || data.ChoiceCount < 1) return;
    ++_pickGeneration;
    _isEliteSelection = true;
    _isBossKill = data.IsBossKill;
    // Comes before the cards can be pressed, as it also clears the running-turn flag.
    _luckyService->Initialize(data.EliteSettings, _isBossKill);
    _currentChoices.clear();
    _isSelectionActive = _isAnimationInProgress = true;
    engine::Time::SetScale(0);
    if (_cardSelectionPanel) _cardSelectionPanel->SetActive(true);
    // A count of 3 lays out three cards and a count of 7 is cut to five; counts below 1 were
    // turned away above.
    _cardSetupService->SetupLuckyCards(std::min(data.ChoiceCount, kLuckyCards), _isBossKill);
    _guideService->UpdateGuideForLucky();
    _unitSlotService->UpdateUnitSlots();
    CardSelectionUnitSlotService::PlaceSlotRow(_unitSlotsContainer, _unitSlotsBackground,
                                               ELITE_CARD_UNIT_SLOT_Y);
    // An elite pick comes in without the refresh and membership buttons; the entrance played for
    // it does not bring them in either.
    _refreshService->HideRefreshButton();
    if (_membershipButton) _membershipButton->GetNode()->SetActive(false);
    _animationService->SetupInitialAnimationStateForLuckyMode();
    ShowEliteAnimationAsync(_pickGeneration).Forget();
}

// ---- Entrances

engine::Task<> CardSelectionLuckyUI::ShowAnimationAsync(uint64_t pick) {
    engine::Ref<CardSelectionLuckyUI> self(this);
    SetTouchBlocked(true);
    try {
        // The three parts run side by side, and touches stay blocked until the longest has
        // finished.
        co_await engine::WhenAll(_animationService->PlayMainCanvasGroupFadeIn(),
                                 _animationService->PlayTitleEntranceAnimation(),
                                 _animationService->PlayRefreshButtonWithDelay(_isEliteSelection));
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Warn("Lucky entrance: {}", e.what());
    }
    // Reached after a cancelled or failed entrance too, so the player can still turn cards. If a
    // newer pick has begun, its own entrance decides about touches and the flag.
    if (self && IsCurrent(pick)) {
        _isAnimationInProgress = false;
        SetTouchBlocked(false);
    }
}

engine::Task<> CardSelectionLuckyUI::ShowEliteAnimationAsync(uint64_t pick) {
    engine::Ref<CardSelectionLuckyUI> self(this);
    SetTouchBlocked(true);
    AudioUtils::PlaySFXUnscaled("cardchoice").Forget();
    try {
        co_await engine::WhenAll(_animationService->PlayMainCanvasGroupFadeIn(),
                                 _animationService->PlayTitleEntranceAnimation(),
                                 _animationService->PlayEliteCardEntranceAnimationForLucky(),
                                 _animationService->PlayEliteUnitSlotWithDelay());
        // A wait in real time, because the game clock is at scale 0 and a scaled wait would not
        // end.
        co_await engine::RealDelayMs(kEliteSettleMs);
        if (self && IsCurrent(pick)) SetTouchBlocked(false);
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Warn("Lucky elite entrance: {}", e.what());
    }
    // The pick is tested again since it may have been replaced during the waits above; a late
    // entrance must not open touches on the next pick's cards.
    if (self && IsCurrent(pick)) {
        _isAnimationInProgress = false;
        SetTouchBlocked(false);
    }
}

// ---- Turning cards and the selection

engine::Task<> CardSelectionLuckyUI::OnCardChoiceSelected(int position) {
    // Presses that arrive after the pick was closed or forced to complete are dropped before a
    // card is turned.
    if (!_isSelectionActive) co_return;
    try {
        co_await _luckyService->HandleLuckyCardSelection(position);
        if (position >= 0 && position < static_cast<int>(_cardChoiceUIs.size())) {
            CardChoiceLuckyUI* card = _cardChoiceUIs[static_cast<size_t>(position)].Get();
            // A turn that drew nothing still counts towards the chance of the others.
            if (card && !SelectedCards.Contains(card)) SelectedCards.Add(card);
        }
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Warn("Lucky card press: {}", e.what());
    }
    SetTouchBlocked(false);
}

void CardSelectionLuckyUI::UpdateLuckySelectionUI() {
    size_t count = SelectedCards.Count();
    if (count == 0) {
        _refreshService->HideRefreshButton();
        if (_membershipButton) _membershipButton->GetNode()->SetActive(false);
        UpdateRefreshCountText();
        ShowClaimPanel(false);
        if (_guideText) {
            _guideText->SetText(LocalizationManager::GetLocalizedText(kGreedGuideKey));
            _guideText->GetNode()->SetActive(true);
        }
        return;
    }
    if (count > static_cast<size_t>(kLuckyCards)) return;
    // From the first turned card on, the player can choose between claiming, refreshing and
    // turning another card.
    _refreshService->ShowRefreshButtonForLucky();
    // Uses the cached _hasAdRemoval, which UpdateMembershipButton renews at creation and on
    // membership events.
    if (_membershipButton) _membershipButton->GetNode()->SetActive(!_hasAdRemoval);
    UpdateRefreshCountText();
    ShowClaimPanel(true);
    if (_claimButton) _claimButton->interactable = true;
    if (_guideText) _guideText->GetNode()->SetActive(true);
}

void CardSelectionLuckyUI::UpdateRefreshCountText() {
    CardSelectionRefreshService::WriteRefreshCount(_refreshCountText);
}

void CardSelectionLuckyUI::UpdateMembershipButton() {
    if (!_membershipButton) return;
    engine::Ref<MembershipManager> membership = Managers::Find<MembershipManager>();
    // A missing membership manager counts as no ad removal, so the button is then shown.
    _hasAdRemoval = membership && membership->HasAdRemoval();
    _membershipButton->GetNode()->SetActive(!_hasAdRemoval);
}

void CardSelectionLuckyUI::OnMembershipButtonClicked() {
    AudioUtils::RequestPlaySFX("ButtonClick");
    ScreenRegistry::ShowByName("MembershipUI");
}

// The refresh service's own click spends the refresh; this one forgets the turned cards.
void CardSelectionLuckyUI::OnRefreshClicked() { SelectedCards.Clear(); }

void CardSelectionLuckyUI::OnRefreshedChoices() {
    if (!_isSelectionActive) return;
    // A refresh carries no elite settings, so they are cleared, while the boss-kill mark of the
    // pick is kept.
    _luckyService->Initialize(nullptr, _isBossKill);
    _currentChoices.clear();
    _cardSetupService->SetupLuckyCards(kLuckyCards, _isBossKill);
    _guideService->UpdateGuideForLucky();
    _animationService->SetupInitialAnimationStateForLuckyMode();
    // The pick number stays the same, because a refresh continues the current pick rather than
    // opening a new one.
    ShowAnimationAsync(_pickGeneration).Forget();
}

// ---- Claim: each card against the chance of the number turned

void CardSelectionLuckyUI::OnClaimButtonClicked() {
    // A claim must wait for a running turn, as that card is added to SelectedCards only when its
    // turn ends and would otherwise miss the roll and the count.
    if (_luckyService->IsProcessingEliteCard() || SelectedCards.Count() == 0) return;
    ProcessLuckyCardSelection(_pickGeneration).Forget();
}

engine::Task<> CardSelectionLuckyUI::ProcessLuckyCardSelection(uint64_t pick) {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) co_return;
    engine::Ref<CardSelectionLuckyUI> self(this);
    SetTouchBlocked(true);
    try {
        // Hiding the panel first takes the claim button away, so a second press cannot roll and
        // grant the same cards again.
        ShowClaimPanel(false);
        // Taken before anything is granted, since the particles at the end go to the slots that
        // differ from this state.
        std::vector<UnitSlotState> captured = _unitSlotService->CaptureUnitSlotStates();
        LuckyDraws draws = DrawLuckyCards();
        // The grants are copied out because draws is moved into the animation step on the way.
        std::vector<LuckyGrant> grants = draws.grants;
        AudioUtils::PlaySFXUnscaled("lucky_selection").Forget();
        // Strict order: the outcomes are shown first, then the cards are granted, then the changed
        // slots are marked.
        co_await PlayLuckyDrawsAsync(std::move(draws));
        co_await GrantLuckyCardsAsync(std::move(grants), cards);
        co_await _unitSlotService->PlayParticleForChangedSlots(captured);
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Error("Lucky claim: {}", e.what());
    }
    // The waits may outlast the screen, so it is tested before any member is used again.
    if (!self) co_return;
    // Also sent when the claim failed with an error, so the card manager still hears that the
    // selection is over. The manager is looked up anew, as it may have gone during the waits.
    if (engine::Ref<CardManager> manager = CardManager::Find()) manager->NotifyLuckyCardSelectionComplete();
    SetTouchBlocked(false);
    // Only the pick that made the claim may hide the screen; after a forced completion or a new
    // pick, hiding would close something else.
    if (IsCurrent(pick)) HideViaUIManager();
}

CardSelectionLuckyUI::LuckyDraws CardSelectionLuckyUI::DrawLuckyCards() {
    LuckyDraws draws;
    int nextSpawnSlot = CardSelectionUnitSlotService::FirstFreeSpawnSlot();
    std::map<int, int> chances = ChanceUtils::AcquireChanceByCount();
    int count = static_cast<int>(SelectedCards.Count());
    // The chance depends on all turned cards, including those that drew nothing; a count missing
    // from the table gives 0, so every roll fails. For example, three turned cards of which one is
    // empty give two rolls, both against the chance for three.
    int chance = chances.contains(count) ? chances.at(count) : 0;
    for (CardChoiceLuckyUI* widget : SelectedCards.Items()) {
        const CardDataSO* card = widget ? widget->GetCardData() : nullptr;
        if (!card) continue;
        // The upper bound is exclusive, so rolls run from 1 to 100. With a chance of 40, rolls 1
        // to 40 win and 41 to 100 lose; at 100 no roll can lose.
        int roll = drawOverride ? drawOverride() : engine::Random::Global().Range(1, 101);
        if (roll > chance) {
            draws.failures.emplace_back(widget);
            continue;
        }
        draws.successes.emplace_back(widget);
        bool spawn = card->cardType == ECardType::Spawn;
        // A spawn card takes the next free spawn slot, while other cards go to the slot the unit
        // slot service names for them.
        int target = spawn ? nextSpawnSlot : _unitSlotService->GetTargetSlotIndex(card);
        // The slots are not filled until the effects run, so the draw itself has to move on;
        // otherwise two winning spawn cards would get the same slot.
        if (spawn) nextSpawnSlot = CardSelectionUnitSlotService::FreeSpawnSlotAfter(target);
        // A winner without a slot still plays its success animation, but it gets neither flight
        // nor effect.
        if (target >= 0)
            draws.grants.push_back({engine::Ref<CardChoiceLuckyUI>(widget), card, target, spawn});
    }
    return draws;
}

engine::Task<> CardSelectionLuckyUI::PlayLuckyDrawsAsync(LuckyDraws draws) {
    // Wins and losses play together, and the step ends when the slowest is done. The draws are
    // taken by value so that the widget references last across the wait.
    std::vector<engine::Task<>> outcomes;
    for (const auto& widget : draws.successes)
        if (widget) outcomes.push_back(widget->PlaySuccessAnimation());
    for (const auto& widget : draws.failures)
        if (widget) outcomes.push_back(widget->PlayFailAnimation());
    co_await engine::WhenAll(std::move(outcomes));
}

engine::Task<> CardSelectionLuckyUI::GrantLuckyCardsAsync(std::vector<LuckyGrant> grants,
                                                          engine::Ref<CardManager> cards) {
    std::vector<engine::Task<>> flights;
    for (const LuckyGrant& grant : grants)
        flights.push_back(_unitSlotService->PlayCardFlyToSlotAnimation(
            engine::Ref<CardChoiceUI>(grant.widget.Get()), grant.slot));
    co_await engine::WhenAll(std::move(flights));
    // The row is refreshed once the cards have landed and again after the effects, so that it
    // shows what they changed.
    _unitSlotService->UpdateUnitSlots();
    std::vector<engine::Task<>> effects;
    for (const LuckyGrant& grant : grants)
        effects.push_back(cards->ApplyLuckyCardEffect(grant.card, grant.spawn ? grant.slot : -1));
    co_await engine::WhenAll(std::move(effects));
    _unitSlotService->UpdateUnitSlots();
}

// ---- Forced completion and closing

void CardSelectionLuckyUI::ForceHide() { ForceCompleteCurrentSelectionAsync().Forget(); }

engine::Task<> CardSelectionLuckyUI::ForceCompleteCurrentSelectionAsync() {
    // A second call during the pause at the end returns at once, so the card manager is not told
    // twice about the same completion.
    if (_isForceCompleting) co_return;
    _isForceCompleting = true;
    try {
        // The base widget's operations, as the screen holds its cards here.
        for (const engine::Ref<CardChoiceLuckyUI>& card : _cardChoiceUIs) {
            if (!card) continue;
            // Running animations are finished before the reset; the other way round, their end
            // states could overwrite the reset card.
            static_cast<CardChoiceUI*>(card.Get())->ForceCompleteAnimations();
            static_cast<CardChoiceUI*>(card.Get())->ResetToInitialState();
        }
        // Only the panel is switched off here; the UI manager is not asked to hide the screen, so
        // Closed does not follow from this.
        if (_cardSelectionPanel) _cardSelectionPanel->SetActive(false);
        _toastService->HideToastMessage();
        ShowClaimPanel(false);
        if (_guideText) _guideText->GetNode()->SetActive(false);
        _isSelectionActive = _isAnimationInProgress = false;
        _currentChoices.clear();
        _isEliteSelection = _isBossKill = false;
        // Makes running entrances and claims stale: when they resume, they fail IsCurrent, and a
        // late claim does not hide the screen.
        ++_pickGeneration;
        if (engine::Ref<CardManager> cards = CardManager::Find()) cards->NotifyLuckyCardSelectionComplete();
        // Undoes the scale of 0 set when the pick was shown; without it the battle would stay
        // frozen.
        GameSpeedConstants::RestoreTimeScale();
        SetTouchBlocked(false);
        co_await engine::RealDelayMs(kForceCompletePauseMs);
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Warn("Lucky force completion: {}", e.what());
    }
    // Stands after the try block so that a cancelled or failed completion also clears the guard
    // and later ones can run.
    _isForceCompleting = false;
}

void CardSelectionLuckyUI::HideViaUIManager() {
    if (_uiManager) _uiManager->Hide<CardSelectionLuckyUI>();
}

void CardSelectionLuckyUI::Closed(const UIParams& params) {
    // The widgets live on with the screen, so they are returned to their first state here for the
    // next pick.
    for (const engine::Ref<CardChoiceLuckyUI>& card : _cardChoiceUIs)
        if (card) static_cast<CardChoiceUI*>(card.Get())->ResetToInitialState();
    _isSelectionActive = false;
    _currentChoices.clear();
    _isEliteSelection = false;
    // An entrance or claim still waiting when the screen closes is cut off from the state of later
    // picks.
    ++_pickGeneration;
    _toastService->HideToastMessage();
    ShowClaimPanel(false);
    if (_guideText) _guideText->GetNode()->SetActive(false);
    // The slot row is made fully opaque again, so a fade stopped halfway does not carry over into
    // the next opening.
    if (_unitSlotsCanvasGroup) _unitSlotsCanvasGroup->alpha = 1;
    if (_unitSlotsContainer) _unitSlotsContainer->SetActive(false);
    // Needed on this path as well, since a normal claim closes the screen without passing through
    // the forced completion.
    GameSpeedConstants::RestoreTimeScale();
    UIBase::Closed(params);
}

engine::Task<> CardSelectionLuckyUI::ClosedAsync(UIParams params) {
    // While the closing runs, IsAnimationInProgress reports true, and an Opened in that time goes
    // through the forced completion first.
    _isAnimationInProgress = true;
    co_await UIBase::ClosedAsync(params);
    _isAnimationInProgress = false;
}

// ---- Touches and the slot row

bool CardSelectionLuckyUI::IsTouchBlocked() const {
    return _mainCanvasGroup && !_mainCanvasGroup->blocksRaycasts;
}

void CardSelectionLuckyUI::SetTouchBlocked(bool blocked) {
    // The group's flag has the opposite sense: blocked means that raycasts pass the panel by, so
    // none of its cards or buttons can be pressed.
    if (_mainCanvasGroup) _mainCanvasGroup->blocksRaycasts = !blocked;
}

void CardSelectionLuckyUI::ShowClaimPanel(bool shown) {
    if (_claimButtonPanel) _claimButtonPanel->SetActive(shown);
}

void CardSelectionLuckyUI::OnUnitSpawned(const UnitEventData&) {
    // Units may also appear while the screen is idle; the row is brought up to date only during a
    // pick, and each new pick refreshes it at the start.
    if (_isSelectionActive) _unitSlotService->UpdateUnitSlots();
}

}  // namespace cb
