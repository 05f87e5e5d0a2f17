/*
 * Runs an elite card offer from opening to close. InitializeAsync resets the offer's state and
 * loads the progress record. Each pick then goes through HandleEliteCardSelection, which turns the
 * card, applies its effect and checks for the two lucky outcomes: all cards, or one more pick.
 * Otherwise the picked cards fly to their slots, and the offer either stays open for advert picks
 * or is closed through the hideEliteSelection callback. Picks wait in selectedEliteCards until
 * they fly, and the trigger flags last for one offer.
 */
#include "battle/cardscreens/card_selection_elite_service.h"

#include <algorithm>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_screen_links.h"
#include "battle/cardscreens/card_selection_toast_service.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/random.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "player/profile/player_data_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "services/audio/audio_utils.h"
#include "services/review/store_review_manager.h"

namespace cb {

namespace {
bool IsFirstTryStage(int stageId) {
    return stageId == CardSelectionEliteService::STAGE_ID_FIRST_TRY_BONUS_STAGE1 ||
           stageId == CardSelectionEliteService::STAGE_ID_FIRST_TRY_BONUS_STAGE3 ||
           stageId == CardSelectionEliteService::STAGE_ID_FIRST_TRY_ALL_CARDS_STAGE5;
}
bool Lists(const ProgressSaveDataType& record, int stageId) {
    const auto& stages = record.eliteCardFirstTryBonusAppliedStages;
    return std::find(stages.begin(), stages.end(), stageId) != stages.end();
}
// The save cache's record as it stands now, without loading; none while it is not in memory.
std::shared_ptr<ProgressSaveDataType> CurrentProgressRecord() {
    engine::Ref<SaveDataManager> saves = Managers::Find<SaveDataManager>();
    return saves ? saves->CachedRecord(ESaveDataType::Progress).As<ProgressSaveDataType>() : nullptr;
}
}  // namespace

// Gives an empty reference for an index outside the elite range or past the widgets there are, so
// callers must test the result.
engine::Ref<CardChoiceUI> CardSelectionEliteService::EliteWidget(int index) const {
    if (index < kEliteFirst || index > kEliteLast || index >= static_cast<int>(_cards.size())) return {};
    return _cards[static_cast<size_t>(index)];
}

float CardSelectionEliteService::DrawPercent() {
    // The chances compare with less-than, so with the default draw a chance of 0 does not win, and
    // a chance of 25 wins on draws below 25. A drawPercent that has been set replaces the random
    // draw for both chances.
    return drawPercent ? drawPercent() : engine::Random::Global().Range(0.f, 100.f);
}

// ---- Start of an offer

engine::Task<> CardSelectionEliteService::InitializeAsync(const EliteRewardDataSO* newSettings,
                                                          bool bossKill) {
    // Set during the call itself, not when the returned task is awaited. HandleEliteCardSelection
    // ignores picks while settings is null.
    settings = newSettings;
    isBossKill = bossKill;
    return LoadProgressAsync();
}

engine::Task<> CardSelectionEliteService::LoadProgressAsync() {
    selectedCardCount = 0;
    bonusSelectionTriggered = allCardsTriggered = isProcessingEliteCard = false;
    selectedEliteCards.clear();
    currentStageID = CardScreenLinks::CurrentStageId();
    cachedProgressData = nullptr;
    isFirstTryBonusApplied = false;
    // Marks this load as belonging to this offer. If a second offer opens while the first still
    // loads, offerNumber becomes 2 and the first load, holding 1, drops its record.
    const uint64_t offer = ++offerNumber;
    engine::Ref<CardSelectionEliteService> self(this);
    if (engine::Ref<SaveDataManager> saves = Managers::Find<SaveDataManager>()) {
        // No record is held when none loads: an empty stand-in saved later would wipe the stages
        // and features recorded since.
        std::shared_ptr<ProgressSaveDataType> record =
            co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        // self is tested first, because offerNumber is a member and may be read only while the
        // service still exists.
        if (!self || offer != offerNumber) co_return;
        cachedProgressData = record;
    }
    // A pick that came before the record may have used the first try already.
    isFirstTryBonusApplied =
        isFirstTryBonusApplied ||
        (IsFirstTryStage(currentStageID) && cachedProgressData && Lists(*cachedProgressData, currentStageID));
}

// ---- A pick

void CardSelectionEliteService::ToastCongratulations(const char* textKey, ToastMessageType type) {
    if (_toasts)
        _toasts
            ->ShowToastMessage(LocalizationManager::GetLocalizedText("congratulations"),
                               LocalizationManager::GetLocalizedText(textKey), type)
            .Forget();
}

// The jackpot: every card of the offer is the player's.
void CardSelectionEliteService::AnnounceAllCards() {
    AudioUtils::PlaySFXUnscaled("allcards").Forget();
    ToastCongratulations("elite_allcard_chance", ToastMessageType::AllCards);
    if (engine::Ref<StoreReviewManager> review = Managers::Find<StoreReviewManager>())
        review->SetIsJackpot(true);
}

// One more pick, once an offer.
void CardSelectionEliteService::TakeBonusSelection() {
    AudioUtils::PlaySFXUnscaled("onemore").Forget();
    bonusSelectionTriggered = true;
    ToastCongratulations("elite_chance", ToastMessageType::BonusSelection);
    if (_callbacks.updateGuide) _callbacks.updateGuide();
}

engine::Task<> CardSelectionEliteService::HandleEliteCardSelection(int widgetIndex, bool isAdPick) {
    // A second tap during a reveal, flight or claim is dropped, not queued.
    if (!settings || isProcessingEliteCard) co_return;
    isProcessingEliteCard = true;
    struct Guard {
        CardSelectionEliteService* service;
        // Runs on every way out of the coroutine, exceptions included; a flag left set would block
        // the rest of the offer's picks.
        ~Guard() { service->isProcessingEliteCard = false; }
    } guard{this};

    engine::Ref<CardChoiceUI> widget = EliteWidget(widgetIndex);
    // A card already turned cannot be picked twice, which would apply its effect again.
    if (widget && widget->IsRevealed()) co_return;
    const CardDataSO* card = widget ? co_await widget->RevealCardAsync() : nullptr;
    if (card && _callbacks.cardsTurned) _callbacks.cardsTurned();
    // There are two ways to get here. An index without a widget is ignored and the offer stays
    // open; a widget that turned up no card ends the offer.
    if (!card) {
        // Nothing left to draw: whatever was picked flies home and the offer ends, rather than
        // leaving the battle stopped under an offer with no way out.
        if (widget) {
            co_await PlayAllSelectedCardsFlying();
            if (_callbacks.hideClaimButton) _callbacks.hideClaimButton();
            if (_callbacks.hideEliteSelection) _callbacks.hideEliteSelection();
        }
        co_return;
    }

    ++selectedCardCount;
    // A target of -1 means the card has no slot to fly to: its effect is still applied, and
    // PlayAllSelectedCardsFlying leaves it out.
    int target = _unitSlots ? _unitSlots->GetTargetSlotIndex(card) : -1;
    selectedEliteCards.push_back({widgetIndex, card, target});
    if (engine::Ref<CardManager> cards = CardManager::Find()) co_await cards->ApplyEliteCardEffect(card, -1);

    // A pick paid for with an advert draws neither chance. For the others the all-cards chance
    // comes first, and when it wins the bonus is not drawn.
    if (!isAdPick) {
        if (!allCardsTriggered && CheckAllCardsChance()) {
            AnnounceAllCards();
            co_await HandleAllCardsAcquired();
            co_return;
        }
        if (!bonusSelectionTriggered && CheckBonusSelectionChance()) {
            TakeBonusSelection();
            // Returns without a flight: the first card stays pending and the offer open. The
            // second pick brings selectedCardCount to 2, cannot win another bonus, and unless all
            // cards are won both cards then fly together.
            co_return;
        }
    }
    co_await ProcessEliteCardSelection();
}

engine::Task<> CardSelectionEliteService::ProcessEliteCardSelection() {
    if (!selectedEliteCards.empty()) co_await PlayAllSelectedCardsFlying();
    // Must come before the completion check, which reads the advert buttons set here; the other
    // way round, the offer would close before any advert pick could be offered.
    CheckAndShowAdButtons();
    co_await CheckEliteSelectionComplete();
}

// ---- Chances

bool CardSelectionEliteService::CheckAllCardsChance() {
    if (!settings) return false;
    // The tutorial's chest wins before the card manager is asked and without using up a first try.
    if (CardScreenLinks::IsTutorialEpicChest()) return true;
    engine::Ref<CardManager> cards = CardManager::Find();
    // Checked before the first try, so that the guaranteed win is not spent when no cards are left
    // to give.
    if (!cards || !cards->HasAvailableEliteCards()) return false;
    if (currentStageID == STAGE_ID_FIRST_TRY_ALL_CARDS_STAGE5 && IsFirstTryDue()) {
        // Marked as soon as it is granted, so later checks on this stage fall through to the
        // random draw.
        MarkFirstTryBonusApplied(currentStageID);
        return true;
    }
    return DrawPercent() < settings->allCardsChance;
}

bool CardSelectionEliteService::CheckBonusSelectionChance() {
    if (!settings) return false;
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards || !cards->HasAvailableEliteCards()) return false;
    // The first try on these two stages is a certain bonus; after that, and on other stages,
    // settings decide.
    if ((currentStageID == STAGE_ID_FIRST_TRY_BONUS_STAGE1 ||
         currentStageID == STAGE_ID_FIRST_TRY_BONUS_STAGE3) &&
        IsFirstTryDue()) {
        MarkFirstTryBonusApplied(currentStageID);
        return true;
    }
    return DrawPercent() < settings->bonusSelectionChance;
}

// The stage's first try is still to come. The record is asked anew: it may have arrived, or been
// replaced by a later load, since the offer opened.
bool CardSelectionEliteService::IsFirstTryDue() {
    if (isFirstTryBonusApplied) return false;
    if (std::shared_ptr<ProgressSaveDataType> record = CurrentProgressRecord()) {
        cachedProgressData = record;
        if (Lists(*record, currentStageID)) isFirstTryBonusApplied = true;
    }
    // With no record in memory the answer rests on the flag alone, so the try counts as due unless
    // this offer has already seen or used it.
    return !isFirstTryBonusApplied;
}

void CardSelectionEliteService::MarkFirstTryBonusApplied(int stageId) {
    if (stageId < 1) return;
    // Set at once, while the save runs on unawaited; a further pick during the save must not find
    // the first try still due.
    isFirstTryBonusApplied = true;
    RememberFirstTryAsync(stageId).Forget();
}

// Written into the save cache's own record as it stands when it is written, so nothing recorded
// since the offer opened is lost. A record not yet in memory is waited for; when none comes,
// nothing is saved: an empty stand-in would replace the stored stages and features.
engine::Task<> CardSelectionEliteService::RememberFirstTryAsync(int stageId) {
    try {
        engine::Ref<SaveDataManager> saves = Managers::Find<SaveDataManager>();
        if (!saves) co_return;
        std::shared_ptr<ProgressSaveDataType> record =
            co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        // The manager may have gone away during the load, and it is needed again for the save.
        if (!saves) co_return;
        if (!record) {
            engine::Log::Warn("The first elite try on stage {} is not remembered: no progress record loaded",
                              stageId);
            co_return;
        }
        // Already listed means nothing to write, which also keeps the list free of duplicates.
        if (Lists(*record, stageId)) co_return;
        record->eliteCardFirstTryBonusAppliedStages.push_back(stageId);
        if (engine::Ref<PlayerDataManager> player = Managers::Find<PlayerDataManager>()) {
            // The whole record is saved, so its clear data is first brought up to what the player
            // data holds now.
            record->clearedStages = player->ClearedStages();
            record->stageClearRecords = player->StageClearRecords();
        }
        co_await saves->SaveDataAsync(ESaveDataType::Progress, engine::ShareRecord(record));
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on and not logged as a failed save.
        throw;
    } catch (const std::exception& e) {
        // The task is started with Forget, so no caller is there to handle the error; it is logged
        // and play goes on.
        engine::Log::Warn("The first elite try on stage {} was not saved: {}", stageId, e.what());
    }
}

// ---- Flights, adverts, the end

engine::Task<> CardSelectionEliteService::PlayAllSelectedCardsFlying() {
    // Makes repeated calls cheap: ProcessEliteCardSelection flies the picks first, and the calls
    // in CheckEliteSelectionComplete then return here without another settling delay.
    if (selectedEliteCards.empty()) co_return;
    std::vector<engine::Task<>> flights;
    for (const PendingPick& pick : selectedEliteCards) {
        engine::Ref<CardChoiceUI> widget = EliteWidget(pick.widgetIndex);
        if (pick.targetSlot >= 0 && widget && _unitSlots)
            flights.push_back(_unitSlots->PlayCardFlyToSlotAnimation(widget, pick.targetSlot));
    }
    co_await engine::WhenAll(std::move(flights));
    // The slots are refreshed only after the flights have ended, so they do not change before the
    // cards arrive.
    if (_unitSlots) _unitSlots->UpdateUnitSlots();
    co_await engine::RealDelayMs(kFlightSettleMs);
    // Clears picks without a slot too. While a pick is being handled, isProcessingEliteCard keeps
    // another from being added during the waits above, where it would be lost here.
    selectedEliteCards.clear();
}

void CardSelectionEliteService::CheckAndShowAdButtons() {
    // After a bonus or an all-cards win no advert picks are offered, so the buttons are left
    // untouched.
    if (!settings || bonusSelectionTriggered || allCardsTriggered) return;
    engine::Ref<CardManager> cards = CardManager::Find();
    bool offered = cards && cards->CanUseAdForEliteSelection();
    for (int i = kEliteFirst; i <= kEliteLast; ++i) {
        engine::Ref<CardChoiceUI> widget = EliteWidget(i);
        if (!widget) continue;
        // Waiting means shown, flipped and not yet revealed. Only these get an advert button or,
        // when no advert can be used, the inactive look.
        bool waiting = widget->GetNode()->ActiveSelf() && widget->IsFlipped() && !widget->IsRevealed();
        if (!offered) {
            widget->HideAdButton();
            if (waiting) widget->SetInactiveVisualState();
        } else if (waiting) {
            widget->ShowAdButton();
        }
    }
    if (offered) {
        if (_callbacks.showClaimButton) _callbacks.showClaimButton();
    } else if (_callbacks.hideClaimButton) {
        _callbacks.hideClaimButton();
    }
}

bool CardSelectionEliteService::HasActiveAdButtons() const {
    for (int i = kEliteFirst; i <= kEliteLast; ++i) {
        engine::Ref<CardChoiceUI> widget = EliteWidget(i);
        // A button on a card that has been revealed does not count, or the offer would stay open
        // for a card already taken.
        if (widget && widget->GetNode()->ActiveSelf() && widget->IsAdButtonActive() && !widget->IsRevealed())
            return true;
    }
    return false;
}

engine::Task<> CardSelectionEliteService::CheckEliteSelectionComplete() {
    // An advert pick is still possible, so the picks fly but the offer stays open.
    if (HasActiveAdButtons()) {
        co_await PlayAllSelectedCardsFlying();
        co_return;
    }
    // A bonus owes the player a second pick: with a count of 1 the offer waits, with 2 it may
    // close.
    if (bonusSelectionTriggered && selectedCardCount < 2) co_return;
    co_await PlayAllSelectedCardsFlying();
    if (_callbacks.hideEliteSelection) _callbacks.hideEliteSelection();
}

engine::Task<> CardSelectionEliteService::HandleAllCardsAcquired() {
    allCardsTriggered = true;
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards || !cards->HasAvailableEliteCards()) co_return;
    std::vector<ClaimFlight> flights;
    std::vector<engine::Ref<CardChoiceUI>> reveals;
    for (int i = kEliteFirst; i <= kEliteLast; ++i) {
        engine::Ref<CardChoiceUI> widget = EliteWidget(i);
        if (!widget || !widget->GetNode()->ActiveSelf()) continue;
        // Turned by an earlier pick, which has already applied its effect, so the card only joins
        // the flights.
        if (widget->IsRevealed()) {
            const CardDataSO* shown = widget->GetCardData();
            int slot = shown && _unitSlots ? _unitSlots->GetTargetSlotIndex(shown) : -1;
            if (slot >= 0) flights.push_back({widget, slot});
            continue;
        }
        const CardDataSO* drawn = cards ? cards->SelectEliteCardAtSelection(i) : nullptr;
        if (!drawn) continue;
        int slot = _unitSlots ? _unitSlots->GetTargetSlotIndex(drawn) : -1;
        if (slot >= 0) flights.push_back({widget, slot});
        widget->SetFlippedState(drawn, i);
        // Each card is applied before the next is drawn, so the next draw sees the cards as this
        // one left them.
        co_await cards->ApplyEliteCardEffect(drawn, -1);
        reveals.push_back(widget);
        co_await engine::RealDelayMs(kAllCardsStaggerMs);
        // Fetched again after the waits, because the manager may have gone; the remaining
        // face-down cards are then passed over and those already drawn still turn and fly.
        cards = CardManager::Find();
    }
    // With three cards shown and one already picked, two are turned here and up to three fly,
    // depending on which have a slot.
    co_await TurnAndFlyAllAsync(std::move(reveals), std::move(flights));
    // The picked card was pending its flight; it has flown with the others.
    selectedEliteCards.clear();
    if (_unitSlots) _unitSlots->UpdateUnitSlots();
    co_await engine::RealDelayMs(kFlightSettleMs);
    if (_callbacks.hideEliteSelection) _callbacks.hideEliteSelection();
}

// The cards drawn for the claim turn over together; then every card that has a slot flies to it.
engine::Task<> CardSelectionEliteService::TurnAndFlyAllAsync(std::vector<engine::Ref<CardChoiceUI>> reveals,
                                                             std::vector<ClaimFlight> flights) {
    std::vector<engine::Task<const CardDataSO*>> turning;
    for (const engine::Ref<CardChoiceUI>& widget : reveals)
        if (widget) turning.push_back(widget->RevealCardAsync());
    for (auto& turn : turning) co_await turn;
    // Called once for the whole batch and not per card, after the last one has turned; when
    // nothing had to be turned it is not called.
    if (!reveals.empty() && _callbacks.cardsTurned) _callbacks.cardsTurned();
    std::vector<engine::Task<>> flying;
    for (const ClaimFlight& flight : flights)
        if (flight.widget && _unitSlots)
            flying.push_back(_unitSlots->PlayCardFlyToSlotAnimation(flight.widget, flight.slot));
    co_await engine::WhenAll(std::move(flying));
}

}  // namespace cb
