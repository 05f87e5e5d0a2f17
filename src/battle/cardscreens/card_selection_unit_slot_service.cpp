/*
 * Links the cards of a pick screen with the battle's unit slots. CardManager holds the true state
 * of the slots, and the widgets are a copy that changes only when the row is refreshed from it. A
 * pick runs in a fixed order: capture what the row shows, choose a slot, fly the card there,
 * refresh the row, then compare with the capture and burst the slots that differ. The static
 * helpers need no instance and ask CardManager afresh on each call.
 */
#include "battle/cardscreens/card_selection_unit_slot_service.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/ui/unit_slot_component.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {
constexpr float kGrowSeconds = 0.1f;
constexpr float kGrowScale = 1.1f;
constexpr float kTravelSeconds = 0.5f;
constexpr float kArrivalScale = 0.2f;
constexpr float kFadeSeconds = 0.3f;
constexpr const char* kFlySound = "cardeffect";
constexpr float kNoComboToastSeconds = 0.5f;
constexpr const char* kNoComboToastKey = "no_combination_card";

// A card that has arrived is hidden, ready for the next offer where it stood.
void PutAway(engine::Node* node, engine::UiGroup* group, engine::Vec2 restingPlace,
             engine::Vec2 restingScale) {
    // The card is deactivated before it is moved back and resized, so the jump from the slot to
    // its resting place is not seen.
    if (group) {
        group->alpha = 0;
        group->blocksRaycasts = false;
    }
    node->SetActive(false);
    CardPlace::Set(node, restingPlace);
    node->SetLocalScale(restingScale);
}
}  // namespace

// A spawn card looks for an empty slot in the order 2, 0, 4, 1, 3, so with 2 and 0 taken it gets
// 4. Any other card goes to the slot that already holds its target unit.
int CardSelectionUnitSlotService::GetTargetSlotIndex(const CardDataSO* card) const {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!card || !cards) return -1;
    auto slots = cards->GetUnitsInfoBySlot();
    if (card->cardType == ECardType::Spawn) {
        for (int slot : kSpawnSlotOrder)
            if (!slots[static_cast<size_t>(slot)]) return slot;
        return -1;
    }
    for (size_t slot = 0; slot < slots.size(); ++slot)
        if (slots[slot] && slots[slot]->unitType == card->targetUnit) return static_cast<int>(slot);
    // The card's unit is not on the field, so there is no slot to fly to.
    return -1;
}

engine::Sequence* CardSelectionUnitSlotService::MakeCardFlight(engine::Node* node, engine::Vec2 target,
                                                               engine::UiGroup* group) {
    // The steps are placed by absolute time: growing from 0 to 0.1 s, travelling from 0.1 to 0.6
    // s, fading from 0.6 to 0.9 s.
    engine::Sequence* flight = engine::Tweens::MakeSequence(node);
    flight->Insert(0, engine::Tweens::ScaleTo(node, {kGrowScale, kGrowScale}, kGrowSeconds)
                          ->SetEase(engine::Ease::OutQuad));
    flight->Insert(kGrowSeconds,
                   CardPlace::MoveTo(node, target, kTravelSeconds)->SetEase(engine::Ease::InQuad));
    // Starts at the same moment as the move and lasts as long, so the card reaches its smallest
    // size just as it reaches the slot.
    flight->Insert(kGrowSeconds, engine::Tweens::ScaleTo(node, {kArrivalScale, kArrivalScale}, kTravelSeconds)
                                     ->SetEase(engine::Ease::InQuad));
    // Without a group there is nothing to fade, and the flight ends at 0.6 s.
    if (group)
        flight->Insert(kGrowSeconds + kTravelSeconds,
                       UiTweens::GroupAlpha(group, 0, kFadeSeconds)->SetEase(engine::Ease::InQuad));
    // Unscaled, so the flight plays at full speed even when the battle's time scale is 0.
    flight->SetUnscaled();
    return flight;
}

engine::Task<> CardSelectionUnitSlotService::PlayCardFlyToSlotAnimation(engine::Ref<CardChoiceUI> card,
                                                                        int targetSlotIndex) {
    // An unusable card or slot ends the task at once without an error, so a caller waiting on
    // several flights is not held up.
    if (!card || targetSlotIndex < 0 || targetSlotIndex >= static_cast<int>(_unitSlots.size())) co_return;
    engine::Ref<UnitSlotComponent> slot = _unitSlots[static_cast<size_t>(targetSlotIndex)];
    engine::Node* node = card->GetNode();
    if (!slot || !node->GetComponent<engine::RectTransform>()) co_return;

    // Place and scale are read before the flight changes them, because PutAway needs them to
    // return the card to where it stood.
    engine::Vec2 restingPlace = CardPlace::Get(node);
    engine::Vec2 restingScale = node->LocalScale();
    engine::Node* parent = node->Parent();
    engine::Vec2 slotWorld = slot->GetNode()->Position();
    // The flight moves the card within its parent's space, so the slot's world position has to be
    // converted. A card without a parent uses the world position as it is.
    engine::Vec2 target = parent ? parent->InverseTransformPoint(slotWorld) : slotWorld;

    engine::Ref<engine::UiGroup> group(node->GetComponent<engine::UiGroup>());
    // A card in flight must not catch presses meant for what lies under it.
    if (group) group->blocksRaycasts = false;
    // A card of the upper row flies past the lower one, and over it: resting cards never overlap, so
    // their order among themselves does not matter.
    node->SetAsLastSibling();
    AudioUtils::PlaySFXUnscaled(kFlySound).Forget();

    co_await MakeCardFlight(node, target, group.Get())->AsTask();

    // The card may have been destroyed during the wait. The raw node pointer came from it, so this
    // check must come before the node is touched again.
    if (!card) co_return;
    PutAway(node, group.Get(), restingPlace, restingScale);
    UpdateUnitSlots();
}

void CardSelectionUnitSlotService::PlaceSlotRow(const engine::Ref<engine::Node>& row,
                                                const engine::Ref<engine::Node>& backdrop, float y) {
    // Either node may be missing; the other is still moved.
    for (const engine::Ref<engine::Node>& node : {row, backdrop})
        if (node)
            if (auto* rect = node->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
}

// Copies the battle's slots onto the widgets. The container is shown even when there is no card
// manager, in which case the widgets keep what they had.
void CardSelectionUnitSlotService::UpdateUnitSlots() {
    if (_unitSlotsContainer) _unitSlotsContainer->SetActive(true);
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) return;
    bool isArk = cards->IsArkMode();
    auto slots = cards->GetUnitsInfoBySlot();
    for (size_t i = 0; i < _unitSlots.size(); ++i) {
        const engine::Ref<UnitSlotComponent>& widget = _unitSlots[i];
        if (!widget) continue;
        // A widget with no battle slot behind it is shown empty, the same as one whose slot holds
        // no unit.
        if (i < slots.size() && slots[i])
            widget->SetUnitInfo(slots[i]->unitType, slots[i]->rank, slots[i]->selectionCount, isArk);
        else
            widget->SetEmptyState();
    }
}

// Reads the widgets and not CardManager, so it records what the player sees. A later comparison
// finds a change only after the row has been refreshed.
std::vector<UnitSlotState> CardSelectionUnitSlotService::CaptureUnitSlotStates() const {
    std::vector<UnitSlotState> states(_unitSlots.size());
    for (size_t i = 0; i < _unitSlots.size(); ++i) {
        const engine::Ref<UnitSlotComponent>& widget = _unitSlots[i];
        // A missing widget keeps a default entry, so that entry i still belongs to slot i.
        if (!widget) continue;
        states[i] = {widget->UnitType(), widget->CurrentRank(), widget->SelectionCount(), widget->HasUnit()};
    }
    return states;
}

// The snapshot is taken by value because the coroutine waits before reading it, and a reference
// might not outlive the caller's copy.
engine::Task<> CardSelectionUnitSlotService::PlayParticleForChangedSlots(
    std::vector<UnitSlotState> captured) {
    if (_unitSlots.empty() || captured.empty()) co_return;
    co_await engine::RealDelayMs(kBurstDelayMs);
    for (size_t i = 0; i < _unitSlots.size() && i < captured.size(); ++i) {
        const engine::Ref<UnitSlotComponent>& widget = _unitSlots[i];
        if (!widget || !widget->HasUnit()) continue;
        // The last value is true because empty slots were skipped just above. A unit going from
        // rank 1 to 2 differs in one field, and that is enough for a burst.
        UnitSlotState now{widget->UnitType(), widget->CurrentRank(), widget->SelectionCount(), true};
        // A slot that gained a unit, ranked up or took a card bursts; one that emptied does not.
        if (now.HasChanged(captured[i])) widget->PlayPaticle();
    }
}

// A result of 0 can also mean that nothing is free, so it does not prove that slot 0 is empty.
// Callers have to check for room beforehand, as the multi-pick screen does when it limits spawn
// marks.
int CardSelectionUnitSlotService::FirstFreeSpawnSlot() {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) return 0;
    auto slots = cards->GetUnitsInfoBySlot();
    for (int slot : kSpawnSlotOrder)
        if (!slots[static_cast<size_t>(slot)]) return slot;
    return 0;
}

int CardSelectionUnitSlotService::FreeSpawnSlotAfter(int slot) {
    engine::Ref<CardManager> cards = CardManager::Find();
    if (!cards) return 0;
    auto slots = cards->GetUnitsInfoBySlot();
    constexpr int kCount = static_cast<int>(std::size(kSpawnSlotOrder));
    int at = 0;
    while (at < kCount && kSpawnSlotOrder[at] != slot) ++at;
    // Starts one step past the given slot and wraps around without coming back to it, since that
    // slot still looks empty. After slot 2 with 0 taken, it passes 0 and returns 4; after slot 3
    // it wraps to 2.
    for (int step = 1; step < kCount; ++step) {
        int candidate = kSpawnSlotOrder[(at + step) % kCount];
        if (!slots[static_cast<size_t>(candidate)]) return candidate;
    }
    return slot;
}

void CardSelectionUnitSlotService::OpenSlotCombos(int slotIndex, const std::string& noComboToast) {
    engine::Ref<CardManager> cards = CardManager::Find();
    // The spawn order names each slot once, so its length doubles as the number of slots.
    if (!cards || slotIndex < 0 || slotIndex >= static_cast<int>(std::size(kSpawnSlotOrder))) return;
    auto slots = cards->GetUnitsInfoBySlot();
    // A press on an empty slot does nothing, and the unit type below may be read only after this
    // check.
    if (!slots[static_cast<size_t>(slotIndex)]) return;
    EUnitType type = slots[static_cast<size_t>(slotIndex)]->unitType;
    if (!cards->GetCombineCardsForUnit(type).empty()) {
        ScreenRegistry::ShowByName("CombineInfoPanel", {type});
        return;
    }
    ToastManager::ShowToast(noComboToast, kNoComboToastSeconds, ToastType::Default);
}

void CardSelectionUnitSlotService::OpenSelectedCards(int slotIndex) {
    ScreenRegistry::ShowByName("SelectedCardsInfoPanel", {slotIndex});
}

// The position in the list becomes the slot number reported on a press, so the list must follow
// the battle's slot order. Missing widgets are skipped without shifting the others.
void CardSelectionUnitSlotService::WireSlotPresses(const std::vector<engine::Ref<UnitSlotComponent>>& slots) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i])
            slots[i]->Initialize(
                static_cast<int>(i),
                [](int slot) {
                    // The toast text is looked up at the press, not when the slots are wired, so a
                    // later language change is respected.
                    OpenSlotCombos(slot, LocalizationManager::GetLocalizedText(kNoComboToastKey));
                },
                &OpenSelectedCards);
}

}  // namespace cb
