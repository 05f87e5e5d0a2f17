/*
 * Runs a pick in which the player chooses nothing: cards are drawn, shown face down with the game
 * stopped, turned over, all selected automatically and granted when the claim button is pressed.
 * Opened and OnShowWhileOpen both lead through StartPick to OpenPick, which starts the reveal
 * coroutine; the claim button starts the claim coroutine. Both coroutines carry the value of
 * _pickGeneration they began with and give up their hold on the screen once it has moved on.
 * _reported keeps the end of a pick from being announced to the card manager twice, whichever of
 * claim, forced completion or close comes first.
 */
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"

#include <algorithm>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_events.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/ui/unit_slot_component.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_animation_service.h"
#include "battle/cardscreens/card_selection_card_setup_service.h"
#include "battle/cardscreens/card_selection_guide_service.h"
#include "battle/cardscreens/card_selection_refresh_service.h"
#include "battle/cardscreens/card_selection_toast_service.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(CardSelectionLuckyDungeonUI, "_toastTitleBackground", "_toastContentBackground",
                "_refreshCountText");

// While null, the count is rolled from the global random source. A replacement must return a value
// on the same 0 to 100 scale, and it is not asked when the event forces a count.
float (*CardSelectionLuckyDungeonUI::rollOverride)() = nullptr;

namespace {
constexpr const char* kGreedGuideKey = "card_greed_guide";
// The smallest count with a particle effect of its own; it maps to index 0 of _uiParticles.
constexpr int kFirstParticleCount = 3;
}  // namespace

// 37 % one card, 50 % two, 7.5 % three, 3 % four, 2.5 % five.
int CardSelectionLuckyDungeonUI::CardCountForRoll(float roll) {
    // Each bound belongs to the next band: a roll of exactly 37 gives two cards, 87 gives three,
    // and 97.5 up to and including 100 gives five.
    if (roll < 37) return 1;
    if (roll < 87) return 2;
    if (roll < 94.5f) return 3;
    if (roll < 97.5f) return 4;
    return 5;
}

// ---- Creation and lifetime

void CardSelectionLuckyDungeonUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = false;
    uiOptions.isDestroyOnHide = true;
    _uiManager = UIManager::Find();
    if (_cardSelectionPanel) _cardSelectionPanel->SetActive(false);
    if (_claimButton) _claimButton->OnClick(this, &CardSelectionLuckyDungeonUI::OnClaimButtonClicked);
    CardSelectionUnitSlotService::WireSlotPresses(_unitSlotComponents);
    // The services made from here on are used without null checks by the rest of the class, so
    // OnCreate has to run before Start, Opened or any pick.
    _toastService = engine::Ref<CardSelectionToastService>(new CardSelectionToastService(
        {_toastMessagePanel, _toastTitleText, _toastContentText, _toastCanvasGroup, _toastTitleBackground,
         _toastContentBackground, _bonusSelectionTitleSprite, _bonusSelectionContentSprite,
         _allCardsTitleSprite, _allCardsContentSprite}));
    // No button: this screen offers no refresh, only shows the count.
    _refreshService = engine::Ref<CardSelectionRefreshService>(new CardSelectionRefreshService({}));
    _unitSlotService = engine::Ref<CardSelectionUnitSlotService>(
        new CardSelectionUnitSlotService(_unitSlotsContainer, _unitSlotComponents));
    _guideService = engine::Ref<CardSelectionGuideService>(new CardSelectionGuideService(_guideText));
    _cardRow = engine::Ref<CardSelectionCardSetupService>(new CardSelectionCardSetupService(_cardChoiceUI));
    // Every card added refreshes the claim button and guide by itself. Only additions are
    // connected here, so clearing the list does not trigger a refresh through this handler.
    SelectedCards.onAdded.Connect(this, [this](CardChoiceUI*) { UpdateLuckySelectionUI(); });
}

void CardSelectionLuckyDungeonUI::OnEnable() {
    EventManager::Subscribe<UnitEventData>(GameEventType::UnitSpawned, this,
                                           &CardSelectionLuckyDungeonUI::OnUnitSpawned);
}

void CardSelectionLuckyDungeonUI::OnDisable() {
    // Mirrors the subscription in OnEnable, so a disabled screen receives no spawn events and
    // enabling it again does not subscribe twice.
    EventManager::Unsubscribe<UnitEventData>(GameEventType::UnitSpawned, this,
                                             &CardSelectionLuckyDungeonUI::OnUnitSpawned);
    if (_showSequence) _showSequence->Kill();
    _isSelectionActive = false;
}

void CardSelectionLuckyDungeonUI::OnDestroy() {
    if (_showSequence) _showSequence->Kill();
    _isSelectionActive = false;
    _currentChoices.clear();
    // The services belong to this screen and end with it. The null check covers a screen destroyed
    // before OnCreate made them.
    for (engine::Object* service :
         std::initializer_list<engine::Object*>{_toastService.Get(), _refreshService.Get(),
                                                _unitSlotService.Get(), _guideService.Get(), _cardRow.Get()})
        if (service) service->Destroy();
}

// The first frame of the new screen: it lifts the reveal's first touch block and hides the guide,
// which comes back with the selection display after the auto-select.
void CardSelectionLuckyDungeonUI::Start() {
    // Touch blocking works through this group. If neither the field nor the panel supplies one,
    // SetTouchBlocked does nothing and IsTouchBlocked reports false.
    if (!_mainCanvasGroup && _cardSelectionPanel)
        _mainCanvasGroup = UiTweens::GroupOf(_cardSelectionPanel.Get());
    SetTouchBlocked(false);
    _toastService->HideToastMessage();
    ShowClaimPanel(false);
    _refreshService->HideRefreshButton();
    if (_guideText) _guideText->GetNode()->SetActive(false);
    _unitSlotService->UpdateUnitSlots();
    AudioUtils::PlaySFXUnscaled("cardselect").Forget();
}

// ---- Opening

void CardSelectionLuckyDungeonUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _isCardFlipComplete = false;
    ShowClaimPanel(false);
    // A fresh opening owes the card manager one report, even if no pick starts; Closed delivers it
    // when nothing else has.
    _reported = false;
    engine::Ref<StageManager> stage = Managers::Find<StageManager>();
    if (!Managers::Instance() || !stage || !stage->IsStageActive) {
        // Not now. The close reports the pick as done, so the card logic does not wait on it.
        engine::Tweens::DelayedCall(this, 0, [this] {
            // A pick may have started through OnShowWhileOpen before this deferred call runs; the
            // screen must then stay open.
            if (!_isSelectionActive) HideViaUIManager();
        })->SetUnscaled();
        return;
    }
    StartPick(params);
}

// Reached when a new offer arrives while the screen is already up, so the previous pick may still
// be revealing or waiting for its claim.
void CardSelectionLuckyDungeonUI::OnShowWhileOpen(const UIParams& params) {
    _reported = false;
    StartPick(params);
}

void CardSelectionLuckyDungeonUI::StartPick(const UIParams& params) {
    // Ends the old pick without granting its cards. An animation in progress counts as well, which
    // includes the closing animation tracked by ClosedAsync.
    if (_isSelectionActive || _isAnimationInProgress) ForceCompleteCurrentSelectionAsync().Forget();
    // Forced completion marks the old pick as reported. The new pick needs its own report, so the
    // flag is cleared again; left set, the new claim would close without telling the card manager.
    _reported = false;
    // The event data must be the first parameter; without it no pick is started.
    if (const auto* data = params.Get<CardChoicesEventData>(0)) ShowEliteCardSelection(*data);
}

void CardSelectionLuckyDungeonUI::ShowEliteCardSelection(const CardChoicesEventData& data) {
    engine::Ref<StageManager> stage = Managers::Find<StageManager>();
    if (!stage || !stage->IsStageActive) return;
    // A positive forced count wins but is capped at kMaxCards; zero or a negative value means roll
    // for it.
    int count =
        data.ForceCardCount > 0
            ? std::min(data.ForceCardCount, kMaxCards)
            : CardCountForRoll(rollOverride ? rollOverride() : engine::Random::Global().Range(0.f, 100.f));
    _isEliteSelection = true;
    _isBossKill = data.IsBossKill;
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) return;
    std::vector<const CardDataSO*> drawn = DrawCards(*cards, count);
    // Counts the cards that really came, because the banner must show that number. If three were
    // rolled and the third draw failed, drawn has three places but drawnCount is 2.
    const int drawnCount =
        static_cast<int>(std::count_if(drawn.begin(), drawn.end(), [](auto* card) { return card; }));
    // Nothing to show: the selection is reported as complete and the screen closed, before the
    // game has been stopped.
    if (drawnCount == 0) {
        HideEliteCardSelection();
        return;
    }
    OpenPick(std::move(drawn), drawnCount);
}

// `count` places, each card drawn knowing those before it; the places after the first card that
// does not come stay empty.
std::vector<const CardDataSO*> CardSelectionLuckyDungeonUI::DrawCards(CardManager& cards, int count) {
    // Sized to the full count up front so that index i in the result always matches card widget i;
    // unfilled places are null.
    std::vector<const CardDataSO*> drawn(static_cast<size_t>(count), nullptr);
    std::vector<const CardDataSO*> taken;
    for (int i = 0; i < count; ++i) {
        const CardDataSO* card = cards.SelectLuckyDungeonCardAtSelection(i, taken);
        // Stopping at the first failed draw keeps the real cards together at the front, with no
        // gap in the row.
        if (!card) break;
        drawn[static_cast<size_t>(i)] = card;
        taken.push_back(card);
    }
    return drawn;
}

// The pick's screen with its drawn cards face down, the game stopped under it, and its entrance.
void CardSelectionLuckyDungeonUI::OpenPick(std::vector<const CardDataSO*> drawn, int drawnCount) {
    // A new number makes any reveal or claim still suspended from an earlier pick see itself as
    // outdated.
    ++_pickGeneration;
    _currentChoices = std::move(drawn);
    _isSelectionActive = true;
    _isAnimationInProgress = true;
    // From here scaled time stands still, which is why the waits and tweens of this screen run on
    // real or unscaled time. Closed and forced completion restore the scale.
    engine::Time::SetScale(0);
    if (_cardSelectionPanel) _cardSelectionPanel->SetActive(true);
    SelectedCards.Clear();
    // Reads _currentChoices, so it has to follow the assignment above.
    SetupFlippedCards();
    _isCardFlipComplete = false;
    ShowClaimPanel(false);
    // Must come before UpdateCardCountText: it switches the count text off, and the update then
    // switches it on again for the new count.
    StopAllCardCountEffects();
    UpdateCardCountText(drawnCount);
    _guideService->UpdateGuideForLucky();
    _unitSlotService->UpdateUnitSlots();
    CardSelectionUnitSlotService::PlaceSlotRow(_unitSlotsContainer, _unitSlotsBackground,
                                               ELITE_CARD_UNIT_SLOT_Y);
    _refreshService->HideRefreshButton();
    ShowEliteAnimationAsync(_pickGeneration).Forget();
}

void CardSelectionLuckyDungeonUI::SetupFlippedCards() {
    // All widgets are reset and hidden first, since the previous pick may have used more of them
    // than this one will.
    for (const engine::Ref<CardChoiceUI>& card : _cardChoiceUI) {
        if (!card) continue;
        card->ResetToInitialState();
        card->GetNode()->SetActive(false);
    }
    for (int i = 0; i < static_cast<int>(_currentChoices.size()) && i < kMaxCards &&
                    i < static_cast<int>(_cardChoiceUI.size());
         ++i) {
        const engine::Ref<CardChoiceUI>& card = _cardChoiceUI[static_cast<size_t>(i)];
        const CardDataSO* hidden = _currentChoices[static_cast<size_t>(i)];
        // A place whose draw failed keeps its widget hidden.
        if (!card || !hidden) continue;
        card->GetNode()->SetActive(true);
        card->SetBossSelectionMode(_isBossKill);
        card->SetupAsFlippedCard(i, hidden, true);
        card->UpdateOriginalPosition();
    }
    _cardRow->LayOutLuckyRange(0, kMaxCards - 1);
}

// ---- The count banner

void CardSelectionLuckyDungeonUI::UpdateCardCountText(int count) {
    if (!_uiText) return;
    // Counts outside 1 to kMaxCards have no banner; text and panel are then switched off and the
    // method ends.
    bool shown = count >= 1 && count <= kMaxCards;
    if (_uiTextPanel) {
        _uiTextPanel->SetActive(shown);
        // Starts the panel at nothing, so it stays invisible through the banner delay until the
        // tween scales it to full size.
        _uiTextPanel->SetLocalScale(0);
    }
    _uiText->GetNode()->SetActive(shown);
    if (!shown) return;
    // The count becomes the last digit of the key: 3 looks up dungeon_greed_toast03.
    _uiText->SetText(
        LocalizationManager::GetLocalizedText(engine::Compose("dungeon_greed_toast0{0}", count)));
    if (!_uiTextPanel) return;
    engine::Node* panel = _uiTextPanel.Get();
    engine::Tween* pop =
        engine::Tweens::ScaleTo(panel, {1, 1}, kBannerPopSeconds)->SetEase(engine::Ease::OutQuad);
    pop->SetDelay(kBannerDelaySeconds)->SetUnscaled();
    // Uses the same delay as the pop, so the particles start together with the banner.
    engine::Tweens::DelayedCall(this, kBannerDelaySeconds, [this, count] {
        // Three cards give index 0 and five give index 2. One or two cards give a negative index
        // and so no effect, as does a count beyond the end of the list.
        int particle = count - kFirstParticleCount;
        if (particle < 0 || particle >= static_cast<int>(_uiParticles.size())) return;
        const engine::Ref<engine::Node>& effect = _uiParticles[static_cast<size_t>(particle)];
        if (!effect) return;
        effect->SetActive(true);
        if (auto* emitter = effect->GetComponent<engine::ParticleEmitter>()) emitter->Play();
    })->SetUnscaled();
}

void CardSelectionLuckyDungeonUI::StopAllCardCountEffects() {
    if (_uiText) _uiText->GetNode()->SetActive(false);
    for (const engine::Ref<engine::Node>& effect : _uiParticles) {
        if (!effect) continue;
        if (auto* emitter = effect->GetComponent<engine::ParticleEmitter>()) emitter->Stop(true);
        effect->SetActive(false);
    }
}

// ---- Reveal and auto-select

engine::Task<> CardSelectionLuckyDungeonUI::ShowEliteAnimationAsync(uint64_t pick) {
    // The screen can be destroyed during a wait, so self is tested before members are touched
    // again after the waits below.
    engine::Ref<CardSelectionLuckyDungeonUI> self(this);
    try {
        SetTouchBlocked(true);
        co_await engine::RealDelayMs(kRevealDelayMs);
        // The pick may have been closed, forced to end or replaced during the wait; a stale reveal
        // must not turn the new pick's cards.
        if (!self || !IsCurrent(pick)) co_return;
        co_await PlaySequentialCardFlipAnimationAsync();
        if (!self || !IsCurrent(pick)) co_return;
        // Has to be set before the auto-select, because UpdateLuckySelectionUI ignores selected
        // cards until the flips are done.
        _isCardFlipComplete = true;
        SetTouchBlocked(false);
        co_await AutoSelectLuckyCardsAsync(pick);
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Warn("Lucky dungeon reveal: {}", e.what());
    }
    // Reached after a normal end, a cancellation or an error alike, so a failed reveal does not
    // leave touches blocked. An outdated reveal skips it, or it would lift the block of the pick
    // that replaced it.
    if (self && IsCurrent(pick)) {
        _isAnimationInProgress = false;
        SetTouchBlocked(false);
    }
}

engine::Task<> CardSelectionLuckyDungeonUI::PlaySequentialCardFlipAnimationAsync() {
    std::vector<engine::Task<>> flips;
    for (int i = 0; i < static_cast<int>(_currentChoices.size()) && i < kMaxCards &&
                    i < static_cast<int>(_cardChoiceUI.size());
         ++i)
        if (_cardChoiceUI[static_cast<size_t>(i)])
            flips.push_back(_cardChoiceUI[static_cast<size_t>(i)]->ExecuteAutoFlipAnimation());
    // All flips are awaited as a group, so the reveal goes on only when the slowest has finished.
    co_await engine::WhenAll(std::move(flips));
}

engine::Task<> CardSelectionLuckyDungeonUI::AutoSelectLuckyCardsAsync(uint64_t pick) {
    if (_currentChoices.empty()) co_return;
    co_await engine::RealDelayMs(kAutoSelectDelayMs);
    if (!IsCurrent(pick)) co_return;
    for (int i = 0;
         i < static_cast<int>(_currentChoices.size()) && i < static_cast<int>(_cardChoiceUI.size()); ++i) {
        CardChoiceUI* card = _cardChoiceUI[static_cast<size_t>(i)].Get();
        // Widgets without a card, such as those of failed draws, are not selected and so cannot
        // reach the claim.
        if (!card || !card->GetCardData()) continue;
        // Adding fires onAdded, which already refreshes the display for each card. The Contains
        // check keeps a card from being queued, and so granted, twice.
        if (!SelectedCards.Contains(card)) SelectedCards.Add(card);
        card->SetSelected(true);
    }
    UpdateLuckySelectionUI();
    ShowClaimPanel(true);
}

void CardSelectionLuckyDungeonUI::UpdateLuckySelectionUI() {
    size_t count = SelectedCards.Count();
    // The empty state: no claim is possible, and the guide shows the greed text instead.
    if (count == 0) {
        _refreshService->HideRefreshButton();
        UpdateRefreshCountText();
        ShowClaimPanel(false);
        if (_guideText) {
            _guideText->SetText(LocalizationManager::GetLocalizedText(kGreedGuideKey));
            _guideText->GetNode()->SetActive(true);
        }
        return;
    }
    // A claim is offered only for 1 to kMaxCards selected cards and only once they are face up;
    // otherwise the display stays as it was.
    if (count > static_cast<size_t>(kMaxCards) || !_isCardFlipComplete) return;
    _refreshService->ShowRefreshButtonForLucky();
    UpdateRefreshCountText();
    ShowClaimPanel(true);
    if (_claimButton) _claimButton->interactable = true;
    if (_guideText) _guideText->GetNode()->SetActive(true);
}

void CardSelectionLuckyDungeonUI::UpdateRefreshCountText() {
    CardSelectionRefreshService::WriteRefreshCount(_refreshCountText);
}

// ---- Claim: every card granted, all flights first, then all grants

void CardSelectionLuckyDungeonUI::OnClaimButtonClicked() {
    // The current generation goes along, so the claim can tell after its waits whether it still
    // speaks for the pick on screen.
    if (SelectedCards.Count() > 0) ProcessLuckyCardSelection(_pickGeneration).Forget();
}

// Each selected card with the slot it goes to: a spawn card takes the next free slot, any other
// card its unit's slot; a card with no slot to go to is left out.
std::vector<CardSelectionLuckyDungeonUI::Grant> CardSelectionLuckyDungeonUI::QueueGrants() {
    std::vector<Grant> queue;
    // Spawn slots are handed out in advance, before any card takes effect. Several spawn cards
    // would otherwise all aim at the same first free slot.
    int nextSpawnSlot = CardSelectionUnitSlotService::FirstFreeSpawnSlot();
    for (CardChoiceUI* widget : SelectedCards.Items()) {
        const CardDataSO* card = widget ? widget->GetCardData() : nullptr;
        if (!card) continue;
        bool spawn = card->cardType == ECardType::Spawn;
        int target = -1;
        if (spawn) {
            target = nextSpawnSlot;
            // With slots 2 and 4 free, the first spawn card gets 2 and the second 4; cards of
            // other types in between do not use one up.
            nextSpawnSlot = CardSelectionUnitSlotService::FreeSpawnSlotAfter(target);
        } else {
            target = _unitSlotService->GetTargetSlotIndex(card);
        }
        // A card left out here gets neither flight nor effect, since the claim works from this
        // queue alone.
        if (target < 0) continue;
        queue.push_back({engine::Ref<CardChoiceUI>(widget), card, target, spawn});
    }
    return queue;
}

engine::Task<> CardSelectionLuckyDungeonUI::ProcessLuckyCardSelection(uint64_t pick) {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) co_return;
    engine::Ref<CardSelectionLuckyDungeonUI> self(this);
    // Keeps a second press of the claim button from granting the same cards again while the
    // flights run.
    SetTouchBlocked(true);
    try {
        ShowClaimPanel(false);
        // Taken before anything is granted; the particles at the end need the earlier state to
        // find the slots that changed.
        std::vector<UnitSlotState> captured = _unitSlotService->CaptureUnitSlotStates();
        const std::vector<Grant> queue = QueueGrants();
        AudioUtils::PlaySFXUnscaled("lucky_selection").Forget();
        std::vector<engine::Task<>> flights;
        for (const Grant& grant : queue)
            flights.push_back(_unitSlotService->PlayCardFlyToSlotAnimation(grant.widget, grant.slot));
        // Every card has to land before the first effect is applied.
        co_await engine::WhenAll(std::move(flights));
        if (!self) co_return;
        _unitSlotService->UpdateUnitSlots();
        std::vector<engine::Task<>> grants;
        // Only a spawn card passes its reserved slot on, so it lands where its flight went; all
        // others pass -1.
        for (const Grant& grant : queue)
            grants.push_back(cards->ApplyEliteCardEffect(grant.card, grant.spawn ? grant.slot : -1));
        co_await engine::WhenAll(std::move(grants));
        co_await _unitSlotService->PlayParticleForChangedSlots(captured);
        co_await engine::RealDelayMs(kClaimPauseMs);
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Error("Lucky dungeon claim: {}", e.what());
    }
    if (!self) co_return;
    // Errors and cancellations arrive here too, so a failed claim still reports and the card logic
    // is not left waiting. If a forced completion came in between, it has already reported and the
    // generation no longer matches.
    if (!_reported && IsCurrent(pick)) {
        _reported = true;
        if (engine::Ref<CardManager> manager = CardManager::Find())
            manager->NotifyLuckyCardSelectionComplete();
    }
    SetTouchBlocked(false);
    if (IsCurrent(pick)) HideViaUIManager();
}

// ---- Forced completion and closing

void CardSelectionLuckyDungeonUI::ForceHide() { ForceCompleteCurrentSelectionAsync().Forget(); }

engine::Task<> CardSelectionLuckyDungeonUI::ForceCompleteCurrentSelectionAsync() {
    // The flag stays set through the pause at the end, so repeated calls in that time do nothing.
    if (_isForceCompleting) co_return;
    _isForceCompleting = true;
    try {
        if (_showSequence) _showSequence->Kill();
        for (const engine::Ref<CardChoiceUI>& card : _cardChoiceUI) {
            if (!card) continue;
            // Running animations are finished before the reset, so none of them goes on moving a
            // card that is back in its initial state.
            card->ForceCompleteAnimations();
            card->ResetToInitialState();
        }
        // Only the panel is hidden. The screen itself stays open, which lets StartPick put the
        // next pick on it straight away.
        if (_cardSelectionPanel) _cardSelectionPanel->SetActive(false);
        _toastService->HideToastMessage();
        ShowClaimPanel(false);
        if (_guideText) _guideText->GetNode()->SetActive(false);
        _isSelectionActive = _isAnimationInProgress = false;
        _currentChoices.clear();
        _isEliteSelection = _isBossKill = false;
        // The running reveal or claim finds its pick gone and stops.
        ++_pickGeneration;
        // Set before the notification, so a close that follows does not announce the same pick
        // again.
        if (!_reported) {
            _reported = true;
            if (engine::Ref<CardManager> cards = CardManager::Find())
                cards->NotifyLuckyCardSelectionComplete();
        }
        GameSpeedConstants::RestoreTimeScale();
        SetTouchBlocked(false);
        co_await engine::RealDelayMs(kForceCompletePauseMs);
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        engine::Log::Warn("Lucky dungeon force completion: {}", e.what());
    }
    _isForceCompleting = false;
}

void CardSelectionLuckyDungeonUI::HideEliteCardSelection() {
    // Reporting before the hide leaves Closed nothing to report.
    if (!_reported) {
        _reported = true;
        if (engine::Ref<CardManager> cards = CardManager::Find()) cards->NotifyCardSelectionComplete();
    }
    _isEliteSelection = _isBossKill = false;
    HideViaUIManager();
}

void CardSelectionLuckyDungeonUI::HideViaUIManager() {
    if (_uiManager) _uiManager->Hide<CardSelectionLuckyDungeonUI>();
}

void CardSelectionLuckyDungeonUI::Closed(const UIParams& params) {
    // The cards are reset so that no face or selection state is carried over if the screen is
    // shown again.
    for (const engine::Ref<CardChoiceUI>& card : _cardChoiceUI)
        if (card) card->ResetToInitialState();
    _isSelectionActive = false;
    _currentChoices.clear();
    _isEliteSelection = _isCardFlipComplete = false;
    // Outdates any reveal or claim still waiting, so it neither reports nor hides anything after
    // the close.
    ++_pickGeneration;
    _toastService->HideToastMessage();
    ShowClaimPanel(false);
    StopAllCardCountEffects();
    if (_guideText) _guideText->GetNode()->SetActive(false);
    if (_unitSlotsContainer) _unitSlotsContainer->SetActive(false);
    // Every way of closing passes through here, so the game does not stay stopped after the screen
    // is gone.
    GameSpeedConstants::RestoreTimeScale();
    UIBase::Closed(params);
    // A close that nothing else reported (the game was not active) still ends the selection.
    if (!_reported) {
        _reported = true;
        if (engine::Ref<CardManager> cards = CardManager::Find()) cards->NotifyCardSelectionComplete();
    }
}

engine::Task<> CardSelectionLuckyDungeonUI::ClosedAsync(UIParams params) {
    // Covers the whole closing animation, so an offer arriving meanwhile makes StartPick complete
    // the old state first.
    _isAnimationInProgress = true;
    co_await UIBase::ClosedAsync(params);
    _isAnimationInProgress = false;
}

// ---- Touches and the slot row

bool CardSelectionLuckyDungeonUI::IsTouchBlocked() const {
    return _mainCanvasGroup && !_mainCanvasGroup->blocksRaycasts;
}

void CardSelectionLuckyDungeonUI::SetTouchBlocked(bool blocked) {
    // The group blocks touches for everything beneath it by letting raycasts pass, hence the
    // inverted flag.
    if (_mainCanvasGroup) _mainCanvasGroup->blocksRaycasts = !blocked;
}

void CardSelectionLuckyDungeonUI::ShowClaimPanel(bool shown) {
    if (_claimButtonPanel) _claimButtonPanel->SetActive(shown);
}

void CardSelectionLuckyDungeonUI::OnUnitSpawned(const UnitEventData&) {
    // A unit that appears during a pick changes the slot row; outside a pick the row is left
    // alone, and OpenPick refreshes it anyway.
    if (_isSelectionActive) _unitSlotService->UpdateUnitSlots();
}

}  // namespace cb
