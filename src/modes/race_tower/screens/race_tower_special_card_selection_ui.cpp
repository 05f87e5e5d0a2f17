/*
 * Fixes a batch of cards first and then scrolls the reels until card r of the batch stands in the
 * centre of reel r. Opening and each reroll go through RefreshSlots, which chooses the batch,
 * cancels the spin before it and starts a task for each live reel; a reel scrolls, snaps to the
 * centre and sets off the shine. The flags _isAnimating, _isProcessingAd and _isClosing turn
 * clicks away during a spin, an advert or the closing. Confirming grants the cards in order, flies
 * copies to the unit slots, restores the time scale and hides the screen.
 */
#include "modes/race_tower/screens/race_tower_special_card_selection_ui.h"

#include <algorithm>
#include <cmath>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/ui/unit_slot_component.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_screen_links.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "battle/flow/field/game_speed_constants.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "modes/race_tower/screens/race_tower_card_detail_panel_view.h"
#include "modes/race_tower/screens/race_tower_roulette_item_ui.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(RaceTowerSpecialCardSelectionUI, "_slotAnimator", "_VFX_onAllSlotSpinning", "_VFX_onSpinEnd");

bool RaceTowerSpecialCardSelectionUI::IsInMotion() const {
    return _isAnimating || (_VFX_onSpinEnd && _VFX_onSpinEnd->ActiveSelf());
}

namespace {
// How far below the centre, in item steps, an item may sink before it is sent back to the top.
// With the default step of 180 + 10 = 190 the limit is 285, so the neighbour resting at -190 stays
// where it is.
constexpr float kRecycleBelowSteps = 1.5f;
// A result left further than this from the centre after the snap is moved there by hand.
constexpr float kSnapTolerance = 0.001f;
constexpr const char* kFlightSound = "cardeffect";

// Height of an item within its reel: 0 is the centre, where the result has to stop, and larger
// values lie higher.
float Y(const engine::Ref<RaceTowerRouletteItemUI>& item) { return CardPlace::Get(item->GetNode()).y; }
void SetY(const engine::Ref<RaceTowerRouletteItemUI>& item, float y) {
    engine::Vec2 place = CardPlace::Get(item->GetNode());
    CardPlace::Set(item->GetNode(), {place.x, y});
}
// Reels that are missing, switched off or without items are left out of the spin, since the code
// that prepares and scrolls a reel indexes its items without asking whether there are any.
bool IsLiveReel(const engine::Ref<SlotMachineItemUI>& reel) {
    return reel && reel->GetNode()->ActiveSelf() && !reel->items.empty();
}
}  // namespace

// ---- Creation and opening

void RaceTowerSpecialCardSelectionUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = false;
    // Hiding also destroys the screen, so OnDestroy stops the spin and restores the time scale
    // even when something other than the confirmation hides it.
    uiOptions.isDestroyOnHide = true;
    if (_confirmButton)
        _confirmButton->OnClick(this, &RaceTowerSpecialCardSelectionUI::OnConfirmButtonClicked);
    if (_watchAdButton)
        _watchAdButton->OnClick(this, &RaceTowerSpecialCardSelectionUI::OnWatchAdButtonClicked);
    if (_cardDetailPanel)
        _cardDetailPanel->OnPanelClosed.Connect(this,
                                                &RaceTowerSpecialCardSelectionUI::OnCardDetailPanelClosed);
    // Null reels get an entry too, so that one index r serves both _slotItems and _reels.
    _reels.assign(_slotItems.size(), Reel{});
    for (const engine::Ref<SlotMachineItemUI>& reel : _slotItems) {
        if (!reel) continue;
        for (const engine::Ref<RaceTowerRouletteItemUI>& item : reel->items)
            if (item) item->OnClicked.Connect(this, &RaceTowerSpecialCardSelectionUI::OnRouletteItemClicked);
    }
}

void RaceTowerSpecialCardSelectionUI::OnDestroy() {
    CancelSpin();
    GameSpeedConstants::RestoreTimeScale();
}

void RaceTowerSpecialCardSelectionUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Freezes the battle; whatever moves on this screen must therefore run unscaled, or it would
    // never advance.
    engine::Time::SetScale(0);
    _cardManager = CardManager::Find();
    _rewardedAdManager = Managers::Find<RewardedAdManager>();
    _isClosing = false;
    _adRerollCount = 0;
    // Sends each reel through PrepareFirstSpin, which lays it out afresh instead of going on from
    // old positions. This and the reroll count have to be reset before RefreshSlots reads them.
    for (Reel& reel : _reels) reel.hasSpun = false;
    if (_title) _title->SetText(LocalizationManager::GetLocalizedText("roulette_title"));
    ShowUnitSlots();
    RefreshSlots();
}

// Paints the slots from the card manager's present state, on opening and again after the grants. A
// null entry means an empty slot; components beyond the manager's list keep their look.
void RaceTowerSpecialCardSelectionUI::ShowUnitSlots() {
    if (_unitSlotsContainer) _unitSlotsContainer->SetActive(true);
    if (!_cardManager) return;
    auto slots = _cardManager->GetUnitsInfoBySlot();
    bool ark = _cardManager->IsArkMode();
    for (size_t i = 0; i < _unitSlotComponents.size() && i < slots.size(); ++i) {
        if (!_unitSlotComponents[i]) continue;
        if (slots[i])
            _unitSlotComponents[i]->SetUnitInfo(slots[i]->unitType, slots[i]->rank, slots[i]->selectionCount,
                                                ark);
        else
            _unitSlotComponents[i]->SetEmptyState();
    }
}

// ---- Counting

int RaceTowerSpecialCardSelectionUI::CalculateRouletteCardCount() {
    // The upper bound is exclusive, so this gives 1 or 2.
    int drawn = engine::Random::Global().Range(1, 3);
    // After the first reroll this is 1 + 2 = 3, which beats any draw, so rerolls ask for exactly
    // 3, 4 and 5 cards. Before it, 0 leaves the draw as it is.
    int least = _adRerollCount == 0 ? 0 : _adRerollCount + 2;
    return std::max(drawn, least);
}

// Looks one reroll ahead for the hint text: with none used it gives 0 + 3 = 3. After the third, 3
// + 3 = 6 is cut to 5, the largest batch.
int RaceTowerSpecialCardSelectionUI::GetNextRerollMinCardCount() const {
    return std::min(_adRerollCount + 3, 5);
}

// ---- Drawing the batch

void RaceTowerSpecialCardSelectionUI::RefreshSlots() {
    if (_VFX_onAllSlotSpinning) _VFX_onAllSlotSpinning->SetActive(false);
    std::vector<const CardDataSO*> tutorialCards = CardScreenLinks::IsTutorialRouletteChest()
                                                       ? CardScreenLinks::TutorialRouletteCards()
                                                       : std::vector<const CardDataSO*>{};
    if (!tutorialCards.empty()) {
        // The tutorial's cards replace the draw altogether, and the reroll controls are hidden
        // along with it.
        _pendingCardData = tutorialCards;
        for (engine::Node* hidden : {_watchAdButton ? _watchAdButton->GetNode() : nullptr,
                                     _adRemainingText ? _adRemainingText->GetNode() : nullptr,
                                     _refreshFixCountText ? _refreshFixCountText->GetNode() : nullptr})
            if (hidden) hidden->SetActive(false);
    } else {
        for (engine::Node* shown : {_watchAdButton ? _watchAdButton->GetNode() : nullptr,
                                    _adRemainingText ? _adRemainingText->GetNode() : nullptr,
                                    _refreshFixCountText ? _refreshFixCountText->GetNode() : nullptr})
            if (shown) shown->SetActive(true);
        // Reads _adRerollCount, so a reroll must be counted before this runs. With one used, the
        // labels below receive 2 of 3 remaining and a next minimum of 4.
        int count = CalculateRouletteCardCount();
        if (_adRemainingText)
            _adRemainingText->SetText(LocalizationManager::GetLocalizedTextFormat(
                KEY_REMAINING_REFRESH_COUNT, MaxAdRerolls - _adRerollCount, MaxAdRerolls));
        if (_refreshFixCountText)
            _refreshFixCountText->SetText(
                LocalizationManager::GetLocalizedTextFormat(KEY_ROULLETE_GIUDE, GetNextRerollMinCardCount()));
        _pendingCardData =
            _cardManager ? _cardManager->GetBatchGrantCards(count) : std::vector<const CardDataSO*>{};
    }
    // The number of cards received, not the number asked for, decides how many reels end on a
    // card. Without a card manager it is 0 and the reels land empty.
    _currentCardCount = static_cast<int>(_pendingCardData.size());
    _batchDrawn = true;
    // Has to come before the new source is made, because it cancels and drops whatever _spinCts
    // holds.
    CancelSpin();
    _spinCts = std::make_shared<engine::CancelSource>();
    SpinAllSlotsAsync(_spinCts->Token()).Forget();
}

// Cancelling the sources is not enough: the scroll tweens do not watch the token, so they are
// killed here, and SpinEndEffectAsync leaves its effect showing when cancelled, so it is hidden
// here. Calling this with no spin under way is harmless to the sources, which may be null.
void RaceTowerSpecialCardSelectionUI::CancelSpin() {
    if (_spinCts) _spinCts->Cancel();
    if (_spinEndVfxCts) _spinEndVfxCts->Cancel();
    _spinCts.reset();
    _spinEndVfxCts.reset();
    if (_VFX_onAllSlotSpinning) _VFX_onAllSlotSpinning->SetActive(false);
    if (_VFX_onSpinEnd) _VFX_onSpinEnd->SetActive(false);
    for (size_t r = 0; r < _slotItems.size(); ++r) {
        if (!_slotItems[r]) continue;
        if (r < _reels.size() && _reels[r].scroll) _reels[r].scroll->Kill();
        for (const engine::Ref<RaceTowerRouletteItemUI>& item : _slotItems[r]->items) {
            if (!item) continue;
            item->SetSpinning(false);
            engine::Tweens::Kill(item->GetNode());
        }
    }
}

// Even with `clickable` true, only the item its reel last stopped on answers, and only if it holds
// a card. The filler items above and below stay inert.
void RaceTowerSpecialCardSelectionUI::SetItemsClickable(bool clickable) {
    for (size_t r = 0; r < _slotItems.size(); ++r) {
        if (!_slotItems[r]) continue;
        const auto& items = _slotItems[r]->items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i]) continue;
            bool centre = r < _reels.size() && static_cast<int>(i) == _reels[r].targetCardIndex;
            items[i]->SetInteractable(clickable && centre && !items[i]->IsEmpty());
        }
    }
}

void RaceTowerSpecialCardSelectionUI::UpdateAdButton() {
    if (_watchAdButton) _watchAdButton->interactable = CanReroll();
}

// ---- Spinning

engine::Task<> RaceTowerSpecialCardSelectionUI::SpinAllSlotsAsync(engine::CancelToken token) {
    _isAnimating = true;
    SetItemsClickable(false);
    if (_watchAdButton) _watchAdButton->interactable = false;
    // With five reels, a batch of 5 earns the special sound and effect, while a batch of 4 gets
    // the ordinary spin sound.
    bool everyReelGetsACard = _currentCardCount >= static_cast<int>(_slotItems.size());
    if (!everyReelGetsACard) {
        PlaySound(_spinSoundClip);
    } else {
        PlaySound(_allSpinSoundClip);
        if (_VFX_onAllSlotSpinning) _VFX_onAllSlotSpinning->SetActive(true);
    }
    std::vector<engine::Task<>> spins;
    for (size_t r = 0; r < _slotItems.size(); ++r) {
        if (!IsLiveReel(_slotItems[r])) continue;
        // A later spin starts from where the reel stopped, so it needs extra distance to bring its
        // new result item down to the centre.
        const float extra =
            _reels[r].hasSpun ? PrepareSlotForRefresh(static_cast<int>(r)) : PrepareFirstSpin(r);
        spins.push_back(SpinSingleSlotAsync(static_cast<int>(r), extra, token));
    }
    // Cancellation is swallowed so that the flags below are still brought up to date.
    try {
        co_await engine::WhenAll(std::move(spins));
    } catch (const engine::TaskCanceled&) {
    }
    // From now on the items stand where a spin left them, and the next batch must carry on from
    // there.
    for (Reel& reel : _reels) reel.hasSpun = true;
    _isAnimating = false;
    // A cancelled spin leaves the buttons alone; only one that ran to its end opens them again.
    if (token.IsCancelled()) co_return;
    UpdateAdButton();
    SetItemsClickable(true);
}

// A reel ready for its first spin: its items emptied, its filler cards drawn and the reel laid out;
// the first spin takes no extra distance.
float RaceTowerSpecialCardSelectionUI::PrepareFirstSpin(size_t r) {
    Reel& reel = _reels[r];
    // The result item starts empty as well and gets its card when ScrollReel first sends it back
    // to the top, so a first spin needs at least one full scroll cycle.
    for (const auto& item : _slotItems[r]->items)
        if (item) item->SetEmpty();
    reel.fillerCards =
        _cardManager ? _cardManager->GetCardChoicesArray(static_cast<int32_t>(_slotItems[r]->items.size()))
                     : std::vector<const CardDataSO*>{};
    reel.fillerIndex = 0;
    // Item 0 is laid out at the centre, and a scroll of whole cycles brings it back there.
    reel.resultItemIndex = 0;
    LayOutReel(static_cast<int>(r));
    return 0;
}

// Puts item k at k steps below the centre: 0, -190, -380 and so on with the default sizes. The
// first scroll update then lifts those past the recycling limit to the top.
void RaceTowerSpecialCardSelectionUI::LayOutReel(int r) {
    const auto& reel = _slotItems[static_cast<size_t>(r)];
    if (reel->content)
        if (auto* rect = reel->content->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0, 0});
    for (size_t k = 0; k < reel->items.size(); ++k) {
        const auto& item = reel->items[k];
        if (!item) continue;
        if (auto* rect = item->GetNode()->GetComponent<engine::RectTransform>()) {
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect->SetPivot({0.5f, 0.5f});
        }
        SetY(item, -static_cast<float>(k) * ItemStep());
    }
}

// Picks the highest item as the next result and returns its height as the extra distance. With
// five items at rest between -190 and 570, the top one is at 570; scrolling 570 plus whole cycles
// ends with it at 0.
float RaceTowerSpecialCardSelectionUI::PrepareSlotForRefresh(int r) {
    const auto& items = _slotItems[static_cast<size_t>(r)]->items;
    Reel& reel = _reels[static_cast<size_t>(r)];
    int top = 0;
    for (size_t k = 1; k < items.size(); ++k)
        if (items[k] && items[static_cast<size_t>(top)] && Y(items[k]) > Y(items[static_cast<size_t>(top)]))
            top = static_cast<int>(k);
    reel.resultItemIndex = top;
    float topY = items[static_cast<size_t>(top)] ? Y(items[static_cast<size_t>(top)]) : 0;
    // Dressed at once, because this item scrolls into view before ScrollReel has recycled it for
    // the first time.
    DressItem(r, *items[static_cast<size_t>(top)], true);
    // Still the item of the previous spin, as targetCardIndex changes only after a reel has
    // landed.
    float centreY = items[static_cast<size_t>(reel.targetCardIndex)]
                        ? Y(items[static_cast<size_t>(reel.targetCardIndex)])
                        : 0;
    for (size_t k = 0; k < items.size(); ++k) {
        if (!items[k] || static_cast<int>(k) == top) continue;
        // The items near the centre keep their old cards until they scroll away.
        if (std::abs(Y(items[k]) - centreY) >= kRecycleBelowSteps * ItemStep()) items[k]->SetEmpty();
    }
    reel.fillerCards = _cardManager ? _cardManager->GetCardChoicesArray(static_cast<int32_t>(items.size()))
                                    : std::vector<const CardDataSO*>{};
    reel.fillerIndex = 0;
    return topY;
}

// Card r of the batch belongs to reel r: with two cards, reels 0 and 1 show them and the others
// land empty. Items that are not the result take the reel's filler cards in turn.
void RaceTowerSpecialCardSelectionUI::DressItem(int r, RaceTowerRouletteItemUI& item, bool isResult) {
    Reel& reel = _reels[static_cast<size_t>(r)];
    if (isResult) {
        if (r < _currentCardCount && _pendingCardData[static_cast<size_t>(r)])
            item.SetCardData(_pendingCardData[static_cast<size_t>(r)]);
        else
            item.SetEmpty();
        return;
    }
    if (reel.fillerCards.empty()) {
        item.SetEmpty();
        return;
    }
    const CardDataSO* filler =
        reel.fillerCards[static_cast<size_t>(reel.fillerIndex) % reel.fillerCards.size()];
    // Wraps round, so a long spin reuses the same fillers without asking the card manager for
    // more.
    reel.fillerIndex = (reel.fillerIndex + 1) % static_cast<int>(reel.fillerCards.size());
    if (filler)
        item.SetCardData(filler);
    else
        item.SetEmpty();
}

// Every item moves down; those below the window go back to the top, dressed anew.
void RaceTowerSpecialCardSelectionUI::ScrollReel(int r, float delta) {
    const auto& items = _slotItems[static_cast<size_t>(r)]->items;
    Reel& reel = _reels[static_cast<size_t>(r)];
    float highest = -1e9f;
    for (const auto& item : items)
        if (item) {
            SetY(item, Y(item) - delta);
            highest = std::max(highest, Y(item));
        }
    for (size_t k = 0; k < items.size(); ++k) {
        if (!items[k] || Y(items[k]) >= -kRecycleBelowSteps * ItemStep()) continue;
        // Raising `highest` with each recycled item keeps two items moved in the same update from
        // landing on one spot. In a full, evenly spaced reel of n items the distance round is n
        // steps, which is why whole cycles return an item to its place.
        highest += ItemStep();
        SetY(items[k], highest);
        // The result item gets the same card again on each pass, so it arrives with the right one
        // however many cycles are set.
        DressItem(r, *items[k], static_cast<int>(k) == reel.resultItemIndex);
    }
}

engine::Task<> RaceTowerSpecialCardSelectionUI::SpinSingleSlotAsync(int r, float extraDistance,
                                                                    engine::CancelToken token) {
    // With the default delay, reel 4 starts 4 * 0.12 = 0.48 seconds after reel 0. As the reels
    // scroll for equal times, they also stop from first to last.
    if (r > 0) co_await engine::RealDelay(r * _slotStaggerDelaySeconds, token);
    const auto& items = _slotItems[static_cast<size_t>(r)]->items;
    for (const auto& item : items)
        if (item) item->SetSpinning(true);
    StopSpinEffectsBeforeTheEnd(r);

    engine::Tween* scroll = StartReelScroll(r, extraDistance);
    // Kept so that CancelSpin can kill the scroll while this task is waiting for it.
    _reels[static_cast<size_t>(r)].scroll = scroll;
    co_await scroll->AsTask();
    _reels[static_cast<size_t>(r)].scroll = {};
    for (const auto& item : items)
        if (item) item->SetSpinning(false);
    // The tween's task is not given the token, so cancellation has to be checked after each wait.
    // The exception is caught in SpinAllSlotsAsync.
    if (token.IsCancelled()) throw engine::TaskCanceled();

    Reel& reel = _reels[static_cast<size_t>(r)];
    // Set only after the scroll, since SetItemsClickable, StoppedCardPosition and the next
    // PrepareSlotForRefresh take this index as the item standing in the centre.
    reel.targetCardIndex = reel.resultItemIndex;
    const auto& result = items[static_cast<size_t>(reel.resultItemIndex)];
    co_await SnapReel(r, result ? Y(result) : 0)->AsTask();
    if (token.IsCancelled()) throw engine::TaskCanceled();
    // Takes the same remainder off each item, which centres the result exactly and keeps the
    // spacing even for the next spin.
    if (result && std::abs(Y(result)) > kSnapTolerance) {
        float remainder = Y(result);
        for (const auto& item : items)
            if (item) SetY(item, Y(item) - remainder);
    }
    // Each landing replaces the shine of the reel before it, so the 1500 ms are counted from the
    // last reel to land.
    if (_spinEndVfxCts) _spinEndVfxCts->Cancel();
    _spinEndVfxCts = std::make_shared<engine::CancelSource>();
    SpinEndEffectAsync(_spinEndVfxCts->Token()).Forget();
}

// The reel's spinning looks, and for the first reel the spin sound, end a little before the reel
// stops.
void RaceTowerSpecialCardSelectionUI::StopSpinEffectsBeforeTheEnd(int r) {
    // Counted from this reel's own start: 1.7 - 0.3 = 1.4 seconds by default. The lower bound of 0
    // covers an early stop set longer than the spin itself.
    float stopEffectsAfter = std::max(0.f, _spinDuration - _spinEffectStopEarlySeconds);
    engine::Tweens::DelayedCall(this, stopEffectsAfter, [this, r] {
        if (static_cast<size_t>(r) >= _slotItems.size() || !_slotItems[static_cast<size_t>(r)]) return;
        for (const auto& item : _slotItems[static_cast<size_t>(r)]->items)
            if (item) item->SetSpinning(false);
        // Each reel makes this call, but the sound belongs to the whole machine and is changed
        // over once.
        if (r == 0) {
            AudioUtils::StopSFX(_spinSoundClip);
            PlaySound(_spinEndClip);
        }
    })->SetUnscaled();
}

// The reel scrolls its cycles and the extra distance that brings its result to the centre.
engine::Tween* RaceTowerSpecialCardSelectionUI::StartReelScroll(int r, float extraDistance) {
    const auto& items = _slotItems[static_cast<size_t>(r)]->items;
    // With five items and the default sizes, three cycles make 190 * 5 * 3 = 2850, on top of the
    // extra distance.
    float total =
        extraDistance + ItemStep() * static_cast<float>(items.size()) * static_cast<float>(_spinScrollCycles);
    // Shared by both lambdas, which the tween goes on calling after this function has returned.
    auto travelled = std::make_shared<float>(0.f);
    engine::Tween* scroll = engine::Tweens::To<float>(
        this, [travelled] { return *travelled; },
        [this, r, travelled](const float& value) {
            // The tween hands over the total distance so far, while ScrollReel wants only the part
            // added since the last update, because recycling changes the items' positions in
            // between.
            float delta = value - *travelled;
            *travelled = value;
            ScrollReel(r, delta);
        },
        total, _spinDuration);
    scroll->SetEase(engine::Ease::InOutQuart)->SetUnscaled();
    return scroll;
}

// Every card of the reel moves back by the result's offset from the centre, overshooting a little.
engine::Sequence* RaceTowerSpecialCardSelectionUI::SnapReel(int r, float offset) {
    // All the moves are inserted at time 0, so the reel shifts as one piece. A result resting at 4
    // gives an offset of 4, and each item's target is then 4 lower.
    engine::Sequence* snap = engine::Tweens::MakeSequence(this);
    for (const auto& item : _slotItems[static_cast<size_t>(r)]->items)
        if (item)
            snap->Insert(0, UiTweens::AnchoredPosition(
                                item->GetNode()->GetComponent<engine::RectTransform>(),
                                CardPlace::Get(item->GetNode()) - engine::Vec2{0, offset}, _snapDuration)
                                ->SetEase(engine::Ease::OutBack));
    snap->SetUnscaled();
    return snap;
}

engine::Task<> RaceTowerSpecialCardSelectionUI::SpinEndEffectAsync(engine::CancelToken token) {
    if (_VFX_onSpinEnd) _VFX_onSpinEnd->SetActive(true);
    PlaySound(_snapSoundClip);
    try {
        co_await engine::RealDelayMs(kSpinEndEffectMs, token);
    } catch (const engine::TaskCanceled&) {
        // Leaves the effect showing: a newer landing has taken it over, or CancelSpin hides it
        // itself. Hiding it here could cut the newer shine short.
        co_return;
    }
    if (_VFX_onSpinEnd) _VFX_onSpinEnd->SetActive(false);
}

// ---- Looking, rerolling, confirming

void RaceTowerSpecialCardSelectionUI::OnRouletteItemClicked(RaceTowerRouletteItemUI* item) {
    if (_isAnimating || _isProcessingAd || !item || item->IsEmpty() || !_cardDetailPanel ||
        !item->GetCardData())
        return;
    PlaySound(_cardInfoOpenClip);
    _cardDetailPanel->Show(item->GetCardData());
}

void RaceTowerSpecialCardSelectionUI::OnCardDetailPanelClosed() { PlaySound(_cardInfoCloseClip); }

void RaceTowerSpecialCardSelectionUI::OnWatchAdButtonClicked() {
    if (_isAnimating || _isProcessingAd || !CanReroll()) return;
    // Both flags go up before the advert is requested, so further clicks are refused until a
    // callback comes. After a successful advert _isAnimating stays up and is lowered by the end of
    // the new spin.
    _isAnimating = true;
    _isProcessingAd = true;
    AudioUtils::PlayButtonClick();
    // With no advert manager the reroll goes ahead at once and is counted like any other.
    if (!_rewardedAdManager) {
        _isProcessingAd = false;
        ApplyReroll();
        return;
    }
    // The callbacks may arrive after the screen is gone, so they hold a reference they can test
    // instead of a bare pointer.
    engine::Ref<RaceTowerSpecialCardSelectionUI> self(this);
    _rewardedAdManager->ShowRewardedAd(
        AD_PLACEMENT_KEY,
        [self] {
            if (!self) return;
            self->_isProcessingAd = false;
            self->ApplyReroll();
        },
        [self] {
            if (!self) return;
            // This outcome counts no reroll and starts no spin, so the flag has to be lowered here
            // for the buttons to answer again.
            self->_isAnimating = false;
            self->_isProcessingAd = false;
            self->UpdateAdButton();
        });
}

void RaceTowerSpecialCardSelectionUI::ApplyReroll() {
    // Must come first: RefreshSlots takes the batch size and the label numbers from the new count.
    ConsumeReroll();
    RefreshSlots();
    if (_slotAnimator) _slotAnimator->SetTrigger("Next");
}

void RaceTowerSpecialCardSelectionUI::OnConfirmButtonClicked() {
    if (_isAnimating || _isProcessingAd || _isClosing) return;
    PlaySound(kFlightSound);
    GrantCardsAndClose().Forget();
}

// Finds the slot a card will affect, or -1 for none. A card that is not a spawn goes to the first
// slot holding its target unit.
int RaceTowerSpecialCardSelectionUI::GetTargetSlotIndex(const CardDataSO* card) const {
    if (!card || !_cardManager) return -1;
    auto slots = _cardManager->GetUnitsInfoBySlot();
    if (card->cardType != ECardType::Spawn) {
        for (size_t s = 0; s < slots.size(); ++s)
            if (slots[s] && slots[s]->unitType == card->targetUnit) return static_cast<int>(s);
        return -1;
    }
    // A spawn card takes the first free slot in the order 2, 0, 4, 1, 3. With slots 2 and 0
    // filled, it goes to 4.
    for (int s : kSpawnSlotOrder)
        if (!slots[static_cast<size_t>(s)]) return s;
    return -1;
}

// Closing: the spin stops and nothing more can be touched.
void RaceTowerSpecialCardSelectionUI::StopTouchesForClosing() {
    _isClosing = true;
    // Stays set for the rest of the screen's life, so the click handlers refuse input while the
    // cards are granted and flown.
    _isAnimating = true;
    CancelSpin();
    if (_cardDetailPanel) _cardDetailPanel->Hide();
    if (_confirmButton) _confirmButton->interactable = false;
    if (_watchAdButton) _watchAdButton->interactable = false;
    SetItemsClickable(false);
}

// Records what the slot components display, one entry per component. Null components get a default
// entry, so that indexes still match in SparkleChangedSlots.
std::vector<UnitSlotState> RaceTowerSpecialCardSelectionUI::CaptureSlotStates() const {
    std::vector<UnitSlotState> states;
    for (const auto& slot : _unitSlotComponents)
        states.push_back(slot ? UnitSlotState{slot->UnitType(), slot->CurrentRank(), slot->SelectionCount(),
                                              slot->HasUnit()}
                              : UnitSlotState{});
    return states;
}

// A slot whose unit the granted cards changed sparkles.
void RaceTowerSpecialCardSelectionUI::SparkleChangedSlots(const std::vector<UnitSlotState>& before) {
    // Compares with what the components display now, so ShowUnitSlots must have repainted them
    // since `before` was captured.
    for (size_t s = 0; s < _unitSlotComponents.size() && s < before.size(); ++s) {
        const auto& slot = _unitSlotComponents[s];
        if (!slot || !slot->HasUnit()) continue;
        UnitSlotState now{slot->UnitType(), slot->CurrentRank(), slot->SelectionCount(), true};
        if (now.HasChanged(before[s])) slot->PlayPaticle();
    }
}

// Where the card that a reel stopped on stands, when the reel and its card are there.
std::optional<engine::Vec2> RaceTowerSpecialCardSelectionUI::StoppedCardPosition(size_t reel) const {
    if (reel >= _slotItems.size() || !_slotItems[reel] || reel >= _reels.size()) return std::nullopt;
    const auto& items = _slotItems[reel]->items;
    // The item index is per reel; the caller passes the card's batch index as the reel, which
    // works because card r was dealt to reel r.
    const size_t centre = static_cast<size_t>(_reels[reel].targetCardIndex);
    if (centre >= items.size() || !items[centre]) return std::nullopt;
    return items[centre]->GetNode()->Position();
}

engine::Task<> RaceTowerSpecialCardSelectionUI::GrantCardsAndClose() {
    if (_isClosing) co_return;
    StopTouchesForClosing();
    engine::Ref<RaceTowerSpecialCardSelectionUI> self(this);
    try {
        if (_cardManager && _batchDrawn) {
            const std::vector<UnitSlotState> captured = CaptureSlotStates();
            struct Flight {
                int cardIndex;
                engine::Vec2 from;
                int slot;
            };
            std::vector<Flight> flights;
            // A copy, so the loop does not depend on the member staying unchanged while each grant
            // is awaited.
            std::vector<const CardDataSO*> cards = _pendingCardData;
            for (size_t i = 0; i < cards.size(); ++i) {
                const CardDataSO* card = cards[i];
                if (!card) continue;
                // Each target is taken after the cards before it were granted: two spawn cards
                // go to two different slots.
                const int slot = GetTargetSlotIndex(card);
                // A card without a slot, or whose reel has no item to start from, is still granted
                // but gets no flight.
                const std::optional<engine::Vec2> from = slot >= 0 ? StoppedCardPosition(i) : std::nullopt;
                if (from) flights.push_back({static_cast<int>(i), *from, slot});
                co_await _cardManager->GrantCardAsync(card);
                // The screen can be destroyed during the wait, and then none of its members may be
                // touched.
                if (!self) co_return;
            }
            // Repaints only once all the cards are granted; the flights then run together, and the
            // sparkle waits for the last of them.
            ShowUnitSlots();
            std::vector<engine::Task<>> flying;
            for (const Flight& flight : flights)
                flying.push_back(PlayCardFlyToSlotAsync(flight.cardIndex, flight.from, flight.slot));
            co_await engine::WhenAll(std::move(flying));
            SparkleChangedSlots(captured);
        }
        co_await engine::RealDelayMs(kClosePauseMs);
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception& e) {
        // A failed grant is logged and falls through to the closing below, so the player is not
        // left on a frozen screen.
        engine::Log::Warn("Roulette chest grant: {}", e.what());
    }
    if (!self) co_return;
    // The battle's speed is restored before hiding, without waiting for OnDestroy to do it.
    GameSpeedConstants::RestoreTimeScale();
    if (engine::Ref<UIManager> ui = UIManager::Find()) ui->Hide<RaceTowerSpecialCardSelectionUI>();
}

engine::Task<> RaceTowerSpecialCardSelectionUI::PlayCardFlyToSlotAsync(int cardIndex, engine::Vec2 startWorld,
                                                                       int slot) {
    const CardDataSO* card = cardIndex >= 0 && cardIndex < static_cast<int>(_pendingCardData.size())
                                 ? _pendingCardData[static_cast<size_t>(cardIndex)]
                                 : nullptr;
    if (!card || slot < 0 || slot >= static_cast<int>(_unitSlotComponents.size()) ||
        !_unitSlotComponents[static_cast<size_t>(slot)] || !_cardDetailPanel || !_cardDetailPanel->CardView())
        co_return;
    // The flying card is a clone of the detail panel's card view, placed under this screen, so
    // without that view the flight is skipped.
    engine::Node* copy = _cardDetailPanel->CardView()->GetNode()->Clone(GetNode());
    if (!copy) co_return;
    // Lets the end of the flight tell whether the copy still exists before destroying it.
    engine::Ref<engine::Node> flying(copy);
    copy->SetActive(true);
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->Apply();
    }
    // Start and target are both turned from world points into this screen's local space, the space
    // of the copy's parent.
    CardPlace::Teleport(copy, GetNode()->InverseTransformPoint(startWorld));
    if (auto* view = copy->GetComponent<CardChoiceUI>()) view->SetCardData(card);
    engine::Vec2 target = GetNode()->InverseTransformPoint(
        _unitSlotComponents[static_cast<size_t>(slot)]->GetNode()->Position());
    engine::UiGroup* group = copy->GetComponent<engine::UiGroup>();
    // Keeps the moving copy from catching touches meant for what lies beneath it.
    if (group) group->blocksRaycasts = false;
    PlaySound(kFlightSound);
    co_await CardSelectionUnitSlotService::MakeCardFlight(copy, target, group)->AsTask();
    if (flying) flying->Destroy();
}

// An unset clip name means silence. The sound is played unscaled because the time scale is 0 here,
// and nothing waits for it to finish.
void RaceTowerSpecialCardSelectionUI::PlaySound(const std::string& clip) const {
    if (!clip.empty()) AudioUtils::PlaySFXUnscaled(clip).Forget();
}

}  // namespace cb
