/*
 * Shows the results of an Ark draw as cards, lets the player claim one, and offers a single
 * re-draw for an advert. Opened stores the results, registers them with the Ark manager as
 * pending, fills the slots and the unit displays, and starts the reveal. A tapped card goes
 * through OnSlotClicked to ClaimAsync, which acquires it, clears the pending draw and hides the
 * popup. _isSelecting is the shared gate: a claim raises it, InitSlots lowers it, and while it is
 * up further taps, the unit list and the re-draw are refused.
 */
#include "modes/ark/ui/shop/ark_gacha_result_popup.h"

#include <algorithm>

#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/dropped_answer.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/lobby/ark_unit_edit_popup.h"
#include "modes/ark/ui/lobby/ark_unit_slot_ui.h"
#include "modes/ark/ui/shop/ark_gacha_slot_ui.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ArkGachaResultPopup, "_equippedSlotContainer", "_unitsButton", "_closeUnitsButton",
                "_refreshButton", "_unitListPanel", "_unitListContainer", "_unitListCanvasGroup",
                "_selectionOverlay");

namespace {

constexpr int kRevealPauseMs = 500;
constexpr float kSlotStagger = 0.1f;
constexpr float kFlipAfterAppear = 0.1f;
constexpr int kAfterFlyMs = 1000;
constexpr int kExtraCardPauseMs = 500;
constexpr int32_t kMiddleSlot = 2;
constexpr int32_t kSlotCount = 5;
constexpr int32_t kHighestListedUnit = 999;
constexpr const char* kRefreshPlacement = "ark_gacha_refresh";

// Filters both the placed units and the full enum, so the two lists agree. The limit is inclusive:
// 999 passes and 1000 does not.
bool IsListedUnit(int32_t unit) {
    return unit != kArkNoUnit && unit != static_cast<int32_t>(EUnitType::Bunker) &&
           unit <= kHighestListedUnit;
}

void OpenUnitEdit(int32_t unitType) {
    // An empty slot carries kArkNoUnit, and tapping it opens nothing.
    if (unitType == kArkNoUnit) return;
    if (auto ui = UIManager::Find()) ui->Show<ArkUnitEditPopup>({unitType});
}

}  // namespace

void ArkGachaResultPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// ---------------------------------------------------------------- opening

void ArkGachaResultPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _uiManager = UIManager::Find();
    _rewardedAdManager = Managers::Find<RewardedAdManager>();
    // The popup can be opened again, so what the last draw left is reset here. An index of -1
    // stands for no index given, and it keeps the re-draw from being offered.
    _refreshUsed = false;
    _gachaIndex = -1;
    _currencyType = ECurrencyType::None;
    _unitsButtonRect =
        _unitsButton ? _unitsButton->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
    SetOverlayVisible(false);
    const auto* results = params.Get<ArkGachaResults>(0);
    if (!results) {
        if (_uiManager) _uiManager->Hide(this);
        return;
    }
    // This copies the list but shares the result objects. FindSlotByResult and
    // GetRemainingCardResults compare pointers, so the objects themselves must not be cloned.
    _results = *results;
    if (const auto* back = params.Get<bool>(1)) _shouldReturnToLobby = *back;
    if (const auto* index = params.Get<int32_t>(2)) _gachaIndex = *index;
    if (const auto* currency = params.Get<ECurrencyType>(3)) _currencyType = *currency;
    // From here until ClaimAsync clears it, the manager holds the unclaimed draw together with the
    // way back to the lobby.
    if (auto ark = Managers::Find<ArkManager>()) ark->SetPendingGacha(_results, _shouldReturnToLobby);
    // Slots come before ShowSequence, which animates just those that InitSlots has made active.
    InitSlots();
    SetupEquippedSlotsHeader();
    SetupUnitsButtonAndList();
    SetupRefreshButton();
    AudioUtils::PlaySFXUnscaled("cardselect", 1, 1).Forget();
    ShowSequence().Forget();
}

// The overlay's node stays active in both cases. What changes is whether it catches input, and
// with it on, touches no longer reach what lies beneath.
void ArkGachaResultPopup::SetOverlayVisible(bool visible) {
    if (!_selectionOverlay) return;
    _selectionOverlay->GetNode()->SetActive(true);
    _selectionOverlay->blocksRaycasts = visible;
    _selectionOverlay->interactable = visible;
}

// Layouts exist for 3, 4 and 5 cards. Any other count gives null, and InitSlots then places the
// cards at the origin.
const std::vector<engine::Vec2>* ArkGachaResultPopup::GetPositionsForSlotCount(size_t count) const {
    switch (count) {
        case 3:
            return &_positionsFor3Slots;
        case 4:
            return &_positionsFor4Slots;
        case 5:
            return &_positionsFor5Slots;
        default:
            return nullptr;
    }
}

void ArkGachaResultPopup::InitSlots() {
    // Opening and re-draw both pass through here, which makes the new cards claimable.
    _isSelecting = false;
    const std::vector<engine::Vec2>* positions = GetPositionsForSlotCount(_results.size());
    for (size_t i = 0; i < _slots.size(); ++i) {
        const engine::Ref<ArkGachaSlotUI>& slot = _slots[i];
        if (!slot) continue;
        // Three results in five slots fill slots 0 to 2 and hide 3 and 4.
        const bool used = i < _results.size();
        slot->GetNode()->SetActive(used);
        if (!used) continue;
        const engine::Vec2 at = positions && i < positions->size() ? (*positions)[i] : engine::Vec2{0, 0};
        slot->Init(
            _results[i], [this](std::shared_ptr<ArkGachaResult> result) { OnSlotClicked(std::move(result)); },
            at);
    }
}

// Each card appears and turns a tenth of a second after the one before.
engine::Task<> ArkGachaResultPopup::ShowSequence() {
    const engine::CancelToken token = DestroyToken();
    // The wait ends early with false if the popup is destroyed, and nothing after it may then
    // touch the slots.
    if (!co_await engine::Quietly(engine::RealDelayMs(kRevealPauseMs, token))) co_return;
    AudioUtils::PlaySFXUnscaled("cardchoice", 1, 1).Forget();
    std::vector<engine::Task<>> running;
    int index = 0;
    for (const engine::Ref<ArkGachaSlotUI>& slot : _slots) {
        if (!slot || !slot->GetNode()->ActiveSelf()) {
            // A skipped slot still uses up its turn, so the delay follows the slot's place: slot 2
            // appears at 0.2 seconds and turns at 0.3.
            ++index;
            continue;
        }
        const float delay = kSlotStagger * static_cast<float>(index++);
        running.push_back(slot->PlayAppear(delay, true));
        running.push_back(slot->FlipOpen(delay + kFlipAfterAppear, true));
    }
    // The sequence ends when the last of the animations has finished.
    for (engine::Task<>& task : running) co_await task;
}

// ---------------------------------------------------------------- the claim

void ArkGachaResultPopup::OnSlotClicked(std::shared_ptr<ArkGachaResult> result) {
    // One claim per draw: the flag stays up after the claim, so a late tap on a card of the same
    // draw is ignored.
    if (_isSelecting || !result) return;
    ClaimAsync(std::move(result)).Forget();
}

engine::Task<> ArkGachaResultPopup::FlyToUnitsButton(engine::Ref<ArkGachaSlotUI> slot) {
    // With no slot to fly, both the animation and the pause are skipped and the claim simply goes
    // on.
    if (!slot) co_return;
    co_await slot->PlaySelectToTarget(_unitsButtonRect, kFlySeconds, true);
    co_await engine::RealDelayMs(kAfterFlyMs, DestroyToken());
}

// Takes the result by value so that the coroutine's own frame keeps it alive across the waits. The
// gate, the inputs and the overlay are all set before the first wait, leaving no moment for a
// second tap.
engine::Task<> ArkGachaResultPopup::ClaimAsync(std::shared_ptr<ArkGachaResult> result) {
    _isSelecting = true;
    SetAllInputsEnabled(false);
    SetOverlayVisible(true);
    co_await FlyToUnitsButton(engine::Ref<ArkGachaSlotUI>(FindSlotByResult(result)));
    engine::Ref<ArkManager> ark = Managers::Find<ArkManager>();
    if (ark) ark->AcquireGachaResult(*result);
    // The extra card is for a card picked from the normal draw. The chance is tested last, so
    // other draws and picked modules never reach it.
    if (ark && _gachaIndex == ArkGachaService::kNormalGacha && result->IsCard &&
        ark->CheckNormalGachaExtraCardChance()) {
        ArkUi::ToastKey("ark_gacha_extra_card");
        co_await engine::RealDelayMs(kExtraCardPauseMs, DestroyToken());
        std::vector<std::shared_ptr<ArkGachaResult>> others = GetRemainingCardResults(result);
        // The random index needs at least one candidate. With four cards in the draw and one
        // picked, three are left and the index runs from 0 to 2.
        if (!others.empty()) {
            std::shared_ptr<ArkGachaResult> extra =
                others[engine::Random::Global().Below(static_cast<uint32_t>(others.size()))];
            co_await FlyToUnitsButton(engine::Ref<ArkGachaSlotUI>(FindSlotByResult(extra)));
            if (ark) ark->AcquireGachaResult(*extra);
        }
    }
    // Cleared after both cards have been acquired, so the draw counts as pending until the claim
    // is complete.
    if (ark) ark->ClearPendingGacha();
    if (_uiManager) _uiManager->Hide(this);
    if (_shouldReturnToLobby)
        if (auto scenes = Managers::Find<SceneManager>()) scenes->LoadLobbySceneAsync().Forget();
    SetOverlayVisible(false);
}

// Matches the very object, not its content, so two equal cards in one draw still lead to their own
// slots.
ArkGachaSlotUI* ArkGachaResultPopup::FindSlotByResult(const std::shared_ptr<ArkGachaResult>& result) const {
    for (const engine::Ref<ArkGachaSlotUI>& slot : _slots)
        if (slot && slot->Result() == result) return slot.Get();
    return nullptr;
}

std::vector<std::shared_ptr<ArkGachaResult>> ArkGachaResultPopup::GetRemainingCardResults(
    const std::shared_ptr<ArkGachaResult>& selected) const {
    std::vector<std::shared_ptr<ArkGachaResult>> others;
    for (const std::shared_ptr<ArkGachaResult>& result : _results)
        if (result && result != selected && result->IsCard && result->CardData) others.push_back(result);
    return others;
}

void ArkGachaResultPopup::SetAllInputsEnabled(bool enabled) {
    for (const engine::Ref<ArkGachaSlotUI>& slot : _slots)
        if (slot) slot->SetInteractable(enabled);
    if (_unitListCanvasGroup) {
        // Enabling must not bring back what is out of use: the list and its close button also need
        // the list to be open, and the re-draw button needs an unused re-draw.
        _unitListCanvasGroup->interactable = enabled && _listShown;
        _unitListCanvasGroup->blocksRaycasts = enabled && _listShown;
    }
    if (_unitsButton) _unitsButton->interactable = enabled;
    if (_closeUnitsButton) _closeUnitsButton->interactable = enabled && _listShown;
    if (_refreshButton) _refreshButton->interactable = enabled && !_refreshUsed;
}

// ---------------------------------------------------------------- the team and the unit list

// The hero always stands in the middle slot, which costs nothing to open.
void ArkGachaResultPopup::SetupEquippedSlotsHeader() {
    if (!_equippedSlotContainer || _unitSlotTemplate.Empty()) return;
    // This runs at each opening, and without the clearing the slots would pile up.
    ArkUi::ClearChildren(_equippedSlotContainer.Get());
    auto ark = Managers::Find<ArkManager>();
    if (!ark) return;
    if (!ark->IsUnitSlotUnlocked(kMiddleSlot)) ark->UnlockUnitSlot(kMiddleSlot);
    const ArkSaveDataType* save = ark->SaveData();
    // Without a save the iterator is a mere placeholder; the next test checks save first and never
    // reads it.
    auto middle =
        save ? std::find_if(save->equippedUnits.begin(), save->equippedUnits.end(),
                            [](const ArkUnitSlotData& slot) { return slot.slotIndex == kMiddleSlot; })
             : std::vector<ArkUnitSlotData>::const_iterator{};
    if (save &&
        (middle == save->equippedUnits.end() || middle->unitType != static_cast<int32_t>(EUnitType::Marine)))
        ark->SetUnitInSlot(kMiddleSlot, static_cast<int32_t>(EUnitType::Marine));
    // Read again because the calls above may have changed the save. The iterator from before them
    // must not be used past this point.
    save = ark->SaveData();
    // Goes by slot index, not by saved entries, so five slots are drawn even if the save has
    // fewer. A slot without an entry gets null data.
    for (int32_t index = 0; index < kSlotCount; ++index) {
        engine::Node* node = _unitSlotTemplate.Instantiate(_equippedSlotContainer.Get());
        auto* slot = node ? node->GetComponent<ArkUnitSlotUI>() : nullptr;
        if (!slot) continue;
        const ArkUnitSlotData* data = nullptr;
        if (save)
            for (const ArkUnitSlotData& entry : save->equippedUnits)
                if (entry.slotIndex == index) data = &entry;
        slot->Init(index, data, !ark->IsUnitSlotUnlocked(index), false, 0,
                   [this](ArkUnitSlotUI* tapped) { OnHeaderSlotClicked(tapped); });
    }
}

void ArkGachaResultPopup::OnHeaderSlotClicked(ArkUnitSlotUI* slot) {
    if (slot) OpenUnitEdit(slot->UnitType());
}

void ArkGachaResultPopup::OnUnitListSlotClicked(ArkUnitSlotUI* slot) {
    if (slot) OpenUnitEdit(slot->UnitType());
}

// A kept popup starts with its list hidden and its buttons live again, however its last claim
// left them.
void ArkGachaResultPopup::SetupUnitsButtonAndList() {
    ArkUi::Bind(_unitsButton, this, [this] { ShowUnitsPanel(); });
    ArkUi::Bind(_closeUnitsButton, this, [this] { HideUnitsPanel(); });
    if (_unitsButton) _unitsButton->interactable = true;
    if (_closeUnitsButton) _closeUnitsButton->interactable = true;
    if (_unitListPanel) {
        // A slide still running would go on moving the panel after the values below have been set.
        StopUnitListSequence();
        _listShown = false;
        // The group is fetched once and then kept; the lines below and the panel's fades rely on
        // it.
        if (!_unitListCanvasGroup) _unitListCanvasGroup = UiTweens::GroupOf(_unitListPanel.Get());
        _unitListCanvasGroup->alpha = 0;
        _unitListCanvasGroup->interactable = false;
        _unitListCanvasGroup->blocksRaycasts = false;
        if (auto* rect = _unitListPanel->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, kHiddenListY});
    }
    BuildUnitList();
}

// Lists the units that are not in the team, each with its rank and number of equipped cards. It
// runs after SetupEquippedSlotsHeader, so the hero placed there already counts as part of the
// team.
void ArkGachaResultPopup::BuildUnitList() {
    if (!_unitListContainer || _unitSlotTemplate.Empty()) return;
    ArkUi::ClearChildren(_unitListContainer.Get());
    auto ark = Managers::Find<ArkManager>();
    if (!ark || !ark->MutableSaveData()) return;
    ArkSaveDataType& save = *ark->MutableSaveData();
    // Placed units are gathered first, since the loop over the enum needs the complete list to
    // leave them out.
    std::vector<int32_t> placed;
    for (const ArkUnitSlotData& slot : save.equippedUnits)
        if (IsListedUnit(slot.unitType)) placed.push_back(slot.unitType);
    for (EUnitType unit : engine::EnumValues<EUnitType>()) {
        const int32_t value = static_cast<int32_t>(unit);
        if (!IsListedUnit(value) || std::find(placed.begin(), placed.end(), value) != placed.end()) continue;
        engine::Node* node = _unitSlotTemplate.Instantiate(_unitListContainer.Get());
        auto* entry = node ? node->GetComponent<ArkUnitSlotUI>() : nullptr;
        if (!entry) continue;
        const ArkUnitConfiguration& config = save.GetUnitConfiguration(unit);
        entry->InitForList(value, save.GetUnitRank(unit), static_cast<int32_t>(config.equippedCardIds.size()),
                           [this](ArkUnitSlotUI* tapped) { OnUnitListSlotClicked(tapped); });
    }
}

void ArkGachaResultPopup::StopUnitListSequence() {
    if (_unitListSequence) _unitListSequence->Kill();
    // The reference is dropped along with the kill, so a later call finds nothing to stop.
    _unitListSequence = {};
}

void ArkGachaResultPopup::ShowUnitsPanel() {
    if (!_unitListPanel || _isSelecting) return;
    StopUnitListSequence();
    if (_listShown) return;
    _listShown = true;
    auto* rect = _unitListPanel->GetComponent<engine::RectTransform>();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    // The slide keeps its speed when game time is slowed or paused.
    sequence->SetUnscaled(true);
    if (rect)
        sequence->Append(
            UiTweens::AnchoredPosition(rect, {rect->AnchoredPosition().x, _slideUpY}, _slideDuration)
                ->SetEase(engine::Ease::OutCubic));
    if (_unitListCanvasGroup) {
        // The list takes input from the start of the slide. The fade runs beside the slide for
        // half its time, so with a slide of 0.4 seconds the list is opaque after 0.2.
        _unitListCanvasGroup->interactable = true;
        _unitListCanvasGroup->blocksRaycasts = true;
        sequence->Join(UiTweens::GroupAlpha(_unitListCanvasGroup.Get(), 1, _slideDuration / 2));
    }
    _unitListSequence = sequence;
}

void ArkGachaResultPopup::HideUnitsPanel() {
    if (!_unitListPanel || _isSelecting) return;
    StopUnitListSequence();
    if (!_listShown) return;
    _listShown = false;
    auto* rect = _unitListPanel->GetComponent<engine::RectTransform>();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled(true);
    if (rect)
        sequence->Append(
            UiTweens::AnchoredPosition(rect, {rect->AnchoredPosition().x, kHiddenListY}, _slideDuration)
                ->SetEase(engine::Ease::OutCubic));
    if (_unitListCanvasGroup)
        sequence->Join(UiTweens::GroupAlpha(_unitListCanvasGroup.Get(), 0, _slideDuration / 2));
    // Input is turned off when the slide ends, not when it starts. The group is tested again
    // because this runs later than the code around it.
    sequence->OnComplete(this, [this] {
        if (!_unitListCanvasGroup) return;
        _unitListCanvasGroup->interactable = false;
        _unitListCanvasGroup->blocksRaycasts = false;
    });
    _unitListSequence = sequence;
}

// ---------------------------------------------------------------- the re-draw

bool ArkGachaResultPopup::IsRefreshOffered() const { return _gachaIndex >= 1 && !_refreshUsed; }

void ArkGachaResultPopup::SetupRefreshButton() {
    if (!_refreshButton) return;
    // Clearing first leaves no handler from an earlier opening on a button that is not offered
    // this time.
    _refreshButton->onClick.Clear();
    const bool offered = IsRefreshOffered();
    _refreshButton->GetNode()->SetActive(offered);
    _refreshButton->interactable = offered;
    if (offered) ArkUi::Bind(_refreshButton, this, [this] { RefreshGachaWithAd().Forget(); });
}

// Gives true at once for a player with either kind of advert removal, and false if there is no
// advert manager. Otherwise it waits until one of the advert's two callbacks supplies the answer.
engine::Task<bool> ArkGachaResultPopup::WatchRefreshAdvertAsync() {
    auto membership = Managers::Find<MembershipManager>();
    if (membership && (membership->HasAdRemoval() || membership->IsArkAdRemovalActive())) co_return true;
    if (!_rewardedAdManager) co_return false;
    co_return co_await engine::AwaitAnswer<bool>([&](engine::Answer<bool> answer) {
        _rewardedAdManager->ShowRewardedAd(
            kRefreshPlacement, [answer] { answer(true); }, [answer] { answer(false); });
    });
}

engine::Task<> ArkGachaResultPopup::RefreshGachaWithAd() {
    if (_isRefreshing || _gachaIndex < 1 || _refreshUsed || _isSelecting) co_return;
    // Stops a second press from starting another advert while the first is awaited. It is lowered
    // on both ways out, since the awaited calls may throw and a flag left up would block later
    // re-draws.
    _isRefreshing = true;
    try {
        const bool watched = co_await WatchRefreshAdvertAsync();
        auto ark = Managers::Find<ArkManager>();
        std::unique_ptr<ArkGachaResults> drawn =
            watched && ark ? ark->ArkGacha(_gachaIndex, _currencyType, true) : nullptr;
        // _isSelecting is tested again because a claim may have begun during the advert, and its
        // cards must not be swapped out beneath it.
        if (drawn && !drawn->empty() && !_isSelecting) {
            _results = *drawn;
            // Used up only once new cards have arrived, so a refused advert or an empty draw
            // leaves the offer open.
            _refreshUsed = true;
            // The new draw takes the place of the old one as the pending draw.
            ark->SetPendingGacha(_results, _shouldReturnToLobby);
            InitSlots();
            ShowSequence().Forget();
            if (_refreshButton) _refreshButton->GetNode()->SetActive(false);
        }
    } catch (...) {
        _isRefreshing = false;
        throw;
    }
    _isRefreshing = false;
}

void ArkGachaResultPopup::OnDestroy() {
    StopUnitListSequence();
    // The list's sequences are made with this popup as their owner and their callbacks use it, so
    // none may run on after it is gone.
    engine::Tweens::Kill(this);
}

}  // namespace cb
