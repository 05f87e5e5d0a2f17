/*
 * Runs the equipment promotion tab and the celebration panel that plays after a promotion.
 * SetPromotionComponent wires the tab and picks an equipment type. Picking a type stores the worn
 * item in _currentEquipment, and RefreshDisplay then redraws items, gains, cost and button from
 * that shared state. Pressing the promote button goes through Promote, which upgrades the item,
 * redraws the tab and hands before and after states to the panel. The panel's animation events
 * then drive it: swap the item shown, count the attack gain up, and finally allow closing, which
 * runs the callback Promote supplied.
 */
#include "meta/equipment/ui/equipment_promotion_ui_component.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_badges.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_refinement_slot.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "meta/equipment/ui/equipment_slot.h"
#include "meta/minions/screens/minion_widgets.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(PromotionEffectPanel, "_animator", "_detailText");
REGISTER_COMPONENT(EquipmentPromotionUIComponent, "_topCurrencyBox", "_promotionEffectPanel",
                   "_descriptionButton", "_effectText", "_costPanelGeneral");

namespace {

// May return null when no manager is found, so callers test the result before using it.
EquipmentManager* Gear() { return Managers::Find<EquipmentManager>().Get(); }

// Formats with a leading plus and no decimals, so 150 becomes "+150".
std::string Attack(float value) { return engine::Compose("+{0:F0}", value); }

std::string Gain(const std::string& text) {
    return TextUtility::ColorText(text, EquipmentPromotionUIComponent::kGainColor);
}

std::string TraitsCount(int32_t count) {
    return UIText::Format(EquipmentPromotionUIComponent::BonusOptionCountKey, {std::to_string(count)});
}

constexpr std::string_view kAnimatorOpenState = "Play";

// A side slot's badge stands this far right of its corner, out over the gap beside the column,
// clear of the tier badge that a longer word for "tier" widens ("ティア6").
constexpr engine::Vec2 kSlotBadgeShift{28, 0};

}  // namespace

// Counts only the options that hold a real stat: an item with four entries, two of them None,
// gives 2. A null item gives 0, which lets callers pass a missing current or next item straight
// in.
int32_t EquipmentPromotionUIComponent::BonusOptionCount(const Equipment* equipment) {
    if (!equipment) return 0;
    int32_t count = 0;
    for (const EquipmentBonusOption& option : equipment->bonusOptions)
        if (option.statType != EquipmentBonusType::None) ++count;
    return count;
}

// ---------------------------------------------------------------- the effect panel

void PromotionEffectPanel::Awake() { Wire(); }

// Called from both Awake and Play, so the panel is ready whichever comes first. The _wired flag
// keeps the second call from connecting the handlers again, which would run each animation event
// twice.
void PromotionEffectPanel::Wire() {
    if (_wired) return;
    _wired = true;
    if (_backgroundCloseButton) _backgroundCloseButton->OnClick(this, &PromotionEffectPanel::Close);
    if (_animator)
        _animator->onEvent.Connect(this, [this](const engine::AnimationEvent& event) {
            // Events are matched by their exact name, so renaming one in the animation without
            // changing it here silently drops that step. Other names are ignored.
            if (event.name == "AnimEvent_ShowPromotedEquipment") AnimEvent_ShowPromotedEquipment();
            if (event.name == "AnimEvent_StartPowerCount") AnimEvent_StartPowerCount();
            if (event.name == "AnimEvent_EnableClose") AnimEvent_EnableClose();
        });
}

// Sets the panel to its opening state before showing it: the old item in the slot, the counter at
// zero and closing held back. The new item and the callback are stored for the later animation
// events and for Close.
void PromotionEffectPanel::Play(std::shared_ptr<Equipment> before, std::shared_ptr<Equipment> after,
                                UIAction onClosed) {
    Wire();
    _afterEquipment = after;
    _onClosed = std::move(onClosed);
    // A missing item counts as 0 attack, and the result never goes below zero. Going from 120 to
    // 150 gives 30, while 150 to 120 gives 0.
    _powerDelta = std::max(0.f, (after ? after->attackPower : 0) - (before ? before->attackPower : 0));
    if (_equipmentSlot) _equipmentSlot->SetDisplayEquipment(before);
    ShowCount(0);
    if (_detailText && after) {
        std::string detail = UIText::Get(EquipmentPromotionUIComponent::AttackLabelKey) + " " +
                             Gain(engine::Compose("+{0:F0}", _powerDelta)) + "\n" +
                             TraitsCount(EquipmentPromotionUIComponent::BonusOptionCount(after.get()));
        // The unlock line is added only when the effect is new: the promoted item has one and the
        // old item, if given, had none.
        if (!(before && before->equipmentEffect) && after->equipmentEffect)
            detail += "\n" + UIText::Get(EquipmentPromotionUIComponent::EffectUnlockKey);
        _detailText->SetText(detail);
    }
    // Held, not disabled: the dim is the close button, and drawn disabled it let the workshop show
    // through until the close came and then darkened at once.
    if (_backgroundCloseButton) _backgroundCloseButton->HoldForEntrance(true);
    GetNode()->SetActive(true);
    if (_animator) _animator->Play(kAnimatorOpenState, 0);
}

// Fired by the animation to replace the old item, put in the slot by Play, with the promoted one.
void PromotionEffectPanel::AnimEvent_ShowPromotedEquipment() {
    if (_equipmentSlot) _equipmentSlot->SetDisplayEquipment(_afterEquipment);
}

// Counts from zero to _powerDelta on unscaled time, so the count still runs if game time is slowed
// or paused. Any earlier count is killed first, so two tweens never write to the same text.
void PromotionEffectPanel::AnimEvent_StartPowerCount() {
    StopCount();
    if (_powerDelta <= 0) {
        ShowCount(0);
        return;
    }
    // The tween's setter holds a Ref and tests it on each step, so a step arriving after the panel
    // is gone does nothing.
    engine::Ref<PromotionEffectPanel> self(this);
    _countTween = engine::Ref<engine::Tween>(engine::Tweens::To<float>(
                                                 this, [] { return 0.f; },
                                                 [self](const float& v) {
                                                     if (self) self->ShowCount(v);
                                                 },
                                                 _powerDelta, _powerCountDuration)
                                                 ->SetEase(engine::Ease::OutCubic)
                                                 ->SetUnscaled());
}

// Releases the hold Play put on the background button. Until this event fires, CanClose answers
// false.
void PromotionEffectPanel::AnimEvent_EnableClose() {
    if (_backgroundCloseButton) _backgroundCloseButton->HoldForEntrance(false);
}

bool PromotionEffectPanel::CanClose() const {
    // A button held for the celebration's entrance answers that it is not interactable.
    return _backgroundCloseButton && _backgroundCloseButton->IsInteractable();
}

// Closing during the count jumps to the full gain, so the text is left at its final value before
// the panel hides.
void PromotionEffectPanel::Close() {
    StopCount();
    ShowCount(_powerDelta);
    GetNode()->SetActive(false);
    // The callback is moved out and the field cleared before the call, so it runs once per Play.
    // It also means a callback that starts Play again keeps the new callback it stores.
    UIAction closed = std::move(_onClosed);
    _onClosed = {};
    if (closed) closed();
}

void PromotionEffectPanel::OnDisable() { StopCount(); }

// Harmless when no count is running; the reference is dropped so a later call does not kill the
// same tween again.
void PromotionEffectPanel::StopCount() {
    if (_countTween) _countTween->Kill();
    _countTween = {};
}

void PromotionEffectPanel::ShowCount(float value) {
    if (_powerCountText) _powerCountText->SetText(engine::Compose(_powerCountFormat, value));
}

// ---------------------------------------------------------------- the tab

void EquipmentPromotionUIComponent::OnEnable() {
    EventManager::Subscribe(GameEventType::CurrencyChanged, this,
                            &EquipmentPromotionUIComponent::OnCurrencyChanged);
}

// Besides unsubscribing, this turns off the promote button's badge and undoes the locked look
// ShowItems may have left: overlay hidden, viewport shown. The next selection binds the badge and
// sets both again.
void EquipmentPromotionUIComponent::OnDisable() {
    EventManager::Unsubscribe(GameEventType::CurrencyChanged, this,
                              &EquipmentPromotionUIComponent::OnCurrencyChanged);
    if (_actionButtons.size() > PROMOTE_ACTION_BUTTON_INDEX && _actionButtons[PROMOTE_ACTION_BUTTON_INDEX])
        if (auto* badge =
                _actionButtons[PROMOTE_ACTION_BUTTON_INDEX]->GetNode()->GetComponent<RedDotComponent>()) {
            badge->SetNodeID("");
            badge->SetRedDotActive(false);
        }
    if (_lockedOverlay) _lockedOverlay->SetActive(false);
    if (_scrollViewport) _scrollViewport->SetActive(true);
}

void EquipmentPromotionUIComponent::OnDestroy() {
    EventManager::Unsubscribe(GameEventType::CurrencyChanged, this,
                              &EquipmentPromotionUIComponent::OnCurrencyChanged);
    // Slot handlers survive a disable and are dropped here, so a slot that outlives this component
    // does not call into it.
    for (auto& slot : _equipmentSlots)
        if (slot) slot->OnSlotClicked.DisconnectOwner(this);
}

void EquipmentPromotionUIComponent::OnCurrencyChanged() { UpdateCost(); }

// Hides the node directly instead of going through Close, so the stored close callback is not run.
void EquipmentPromotionUIComponent::HidePromotionEffectPanel() {
    if (_promotionEffectPanel) _promotionEffectPanel->GetNode()->SetActive(false);
}

// Entry point for showing the tab; it can be called repeatedly, since the wiring steps replace
// earlier handlers. Only the type of the given item matters, because SelectEquipmentType looks up
// what is worn for that type; null falls back to the helmet. Availability is checked last, once
// the slot and button badges have their node ids.
void EquipmentPromotionUIComponent::SetPromotionComponent(std::shared_ptr<Equipment> equipment) {
    HidePromotionEffectPanel();
    WireDescriptionButton();
    WireActionButtons();
    ShowWornSlots();
    ShowTopCurrencies();
    SelectEquipmentType(equipment ? equipment->equipmentType : EquipmentType::Helmet);
    if (auto* badges = FeatureBadges::Find<EquipmentBadges>()) badges->CheckEquipmentPromotionAvailability();
}

void EquipmentPromotionUIComponent::WireDescriptionButton() {
    if (!_descriptionButton) return;
    // The earlier handler is removed first; otherwise each visit to the tab would add another and
    // one press would open several popups.
    _descriptionButton->onClick.DisconnectOwner(this);
    _descriptionButton->OnClick(this, [] {
        if (UIManager::Find())
            ScreenRegistry::ShowByName("DescriptionPopup", UIParams{UIText::Get(DESC_POPUP_TITLE_KEY),
                                                                    UIText::Get(DESC_POPUP_CONTENT_KEY)});
    });
}

// Only the promote button acts here; the others are cleared.
void EquipmentPromotionUIComponent::WireActionButtons() {
    for (size_t i = 0; i < _actionButtons.size(); ++i) {
        if (!_actionButtons[i]) continue;
        ActionButton action = EquipmentScreens::Wrap(_actionButtons[i]);
        if (i == PROMOTE_ACTION_BUTTON_INDEX)
            action.Initialize(
                UIText::Get(PROMOTE_LABEL_KEY),
                [self = engine::Ref<EquipmentPromotionUIComponent>(this)](std::shared_ptr<IActionPayload>) {
                    if (self) self->Promote();
                },
                nullptr);
        else
            action.Clear();
    }
}

// Each slot shows what is worn there and selects its type when pressed; every slot keeps its badge.
void EquipmentPromotionUIComponent::ShowWornSlots() {
    EquipmentManager* gear = Gear();
    for (auto& slot : _equipmentSlots) {
        if (!slot) continue;
        slot->OnSlotClicked.DisconnectOwner(this);
        // A slot with nothing worn gets no click handler from here, so pressing it does not change
        // the selection. It still gets its badge below.
        if (std::shared_ptr<Equipment> worn = gear ? gear->GetEquippedItem(slot->EquipmentType()) : nullptr) {
            slot->Initialize(slot->EquipmentType(), worn);
            slot->OnSlotClicked.Connect(this, &EquipmentPromotionUIComponent::SelectEquipmentType);
        }
        if (RedDotComponent* badge = RedDotComponent::GetOrAdd(slot->GetNode())) {
            badge->SetCustomOffset(kSlotBadgeShift);
            // The id is the root, a dot and the slot's type. BindPromoteBadge builds the same id
            // for the selected type, so the button's badge and that slot's badge share one node.
            badge->SetNodeID(engine::Compose("{0}.{1}", PromotionRedDotRoot, slot->EquipmentType()));
        }
    }
}

void EquipmentPromotionUIComponent::ShowTopCurrencies() {
    if (_topCurrencyBox && Managers::Find<CurrencyManager>())
        _topCurrencyBox->ShowWalletCurrencies({ReforgeStoneType, PromotionStoneType});
}

// The type and item are stored first because the steps below read them. When nothing of that type
// is worn the item is null, and the tab shows its cannot-promote state.
void EquipmentPromotionUIComponent::SelectEquipmentType(EquipmentType type) {
    _currentEquipmentType = type;
    EquipmentManager* gear = Gear();
    _currentEquipment = gear ? gear->GetEquippedItem(type) : nullptr;
    for (auto& slot : _equipmentSlots)
        if (slot) slot->SetSelected(slot->EquipmentType() == type);
    BindPromoteBadge();
    RefreshDisplay();
}

void EquipmentPromotionUIComponent::BindPromoteBadge() {
    if (_actionButtons.size() <= PROMOTE_ACTION_BUTTON_INDEX || !_actionButtons[PROMOTE_ACTION_BUTTON_INDEX])
        return;
    if (RedDotComponent* badge =
            RedDotComponent::GetOrAdd(_actionButtons[PROMOTE_ACTION_BUTTON_INDEX]->GetNode()))
        badge->SetNodeID(engine::Compose("{0}.{1}", PromotionRedDotRoot, _currentEquipmentType));
}

// Redraws the whole tab from _currentEquipment. Items at the Transcend rarity have no next step,
// so no preview is requested and next stays null. The preview and promotable are separate answers:
// a preview may exist for an item that cannot be promoted yet, so visibility follows promotable
// alone.
void EquipmentPromotionUIComponent::RefreshDisplay() {
    EquipmentManager* gear = Gear();
    const Equipment* current = _currentEquipment.get();
    std::shared_ptr<Equipment> next;
    if (gear && current && current->rarity != EquipmentRarity::Transcend)
        next = gear->GetPromotionPreview(current);
    const bool promotable = current && EquipmentManager::CanPromote(current);
    ShowItems(next, promotable);
    ShowGains(next.get());
    UpdateCost();
    ShowPromoteButton(promotable);
}

// The item as it is and, when it can be promoted, as it would be; else why it cannot.
void EquipmentPromotionUIComponent::ShowItems(const std::shared_ptr<Equipment>& next, bool promotable) {
    const Equipment* current = _currentEquipment.get();
    if (_lockedOverlay) _lockedOverlay->SetActive(!promotable);
    if (_cannotPromoteText) {
        _cannotPromoteText->GetNode()->SetActive(!promotable);
        const bool top = current && current->rarity == EquipmentRarity::Transcend;
        // The top rarity gets its own message; every other case, including nothing worn, gets the
        // unmet-condition one.
        _cannotPromoteText->SetText(UIText::Get(top ? CannotPromoteMaxRankKey : CannotPromoteConditionKey));
    }
    if (_scrollViewport) _scrollViewport->SetActive(promotable);
    if (current && _equipmentNameText)
        _equipmentNameText->SetText(EquipmentScreens::TypeName(current->equipmentType));
    if (_currentSlot) _currentSlot->SetDisplayEquipment(_currentEquipment);
    if (_nextSlot) {
        _nextSlot->GetNode()->SetActive(promotable);
        if (promotable) _nextSlot->SetDisplayEquipment(next);
    }
    if (_arrow) _arrow->SetActive(promotable);
}

// What the promotion gives: the attack, the bonus traits and the effect it unlocks or raises.
void EquipmentPromotionUIComponent::ShowGains(const Equipment* next) {
    const Equipment* current = _currentEquipment.get();
    const std::string attack = UIText::Get(AttackLabelKey);
    // Shows totals on both sides, not the difference: 120 going to 150 reads as +120 and +150,
    // while the celebration panel shows +30. Without a next item the right side reads +0.
    if (_combatPowerText)
        _combatPowerText->Initialize(
            engine::Compose("{0} +{1:F0}", attack, current ? current->attackPower : 0.f),
            attack + " " + Gain(Attack(next ? next->attackPower : 0.f)), false);
    if (_bonusOptionCountText)
        _bonusOptionCountText->Initialize(TraitsCount(BonusOptionCount(current)),
                                          Gain(TraitsCount(BonusOptionCount(next))), false);
    if (_effectText) {
        std::string effect;
        // An effect on both items reads as a limit break, one only on the next item as an unlock,
        // and none on the next item leaves the text empty.
        if (next && next->equipmentEffect)
            effect = UIText::Get(current && current->equipmentEffect ? EffectLimitBreakKey : EffectUnlockKey);
        _effectText->SetText(effect);
    }
}

// The button stays visible either way; promotable only decides whether it can be pressed.
void EquipmentPromotionUIComponent::ShowPromoteButton(bool promotable) {
    if (_actionButtons.size() <= PROMOTE_ACTION_BUTTON_INDEX || !_actionButtons[PROMOTE_ACTION_BUTTON_INDEX])
        return;
    ActionButton promote = EquipmentScreens::Wrap(_actionButtons[PROMOTE_ACTION_BUTTON_INDEX]);
    _actionButtons[PROMOTE_ACTION_BUTTON_INDEX]->GetNode()->SetActive(true);
    if (promote.text) promote.text->SetText(UIText::Get(PROMOTE_LABEL_KEY));
    promote.SetInteractable(promotable);
}

// Also runs on its own for every currency change, so it works out promotable itself instead of
// relying on RefreshDisplay. The cost panel is hidden when the item cannot be promoted.
void EquipmentPromotionUIComponent::UpdateCost() {
    EquipmentManager* gear = Gear();
    auto wallet = Managers::Find<CurrencyManager>();
    if (_costUIComponents.empty() || !gear || !wallet) return;
    const bool promotable = _currentEquipment && EquipmentManager::CanPromote(_currentEquipment.get());
    if (_costPanelGeneral) _costPanelGeneral->SetActive(promotable);
    if (!promotable) return;
    const auto [reforge, stones] = gear->GetPromotionCost(_currentEquipment.get());
    const std::pair<ECurrencyType, int32_t> costs[] = {{ReforgeStoneType, reforge},
                                                       {PromotionStoneType, stones}};
    // Widgets are matched to costs by position: the first shows reforge stones, the second
    // promotion stones. With a single widget only the reforge cost appears, and a null entry is
    // skipped without shifting the other.
    for (size_t i = 0; i < 2 && i < _costUIComponents.size(); ++i) {
        if (!_costUIComponents[i]) continue;
        _costUIComponents[i]->Show();
        _costUIComponents[i]->InitializeCost(wallet->GetCurrencyData(costs[i].first), costs[i].second,
                                             wallet->GetCurrency(costs[i].first));
    }
}

// Checks CanPromote again at press time, then stops without touching the display if the manager
// refuses the promotion.
void EquipmentPromotionUIComponent::Promote() {
    EquipmentManager* gear = Gear();
    if (!_currentEquipment || !gear || !EquipmentManager::CanPromote(_currentEquipment.get())) return;
    // The copy must be taken before the promotion, since _currentEquipment is read afterwards as
    // the promoted item. Without it the panel would have no old attack value to measure the gain
    // from.
    std::shared_ptr<Equipment> before = _currentEquipment->Clone();
    if (!gear->PromoteEquipment(_currentEquipment, false)) return;
    for (auto& slot : _equipmentSlots)
        if (slot && slot->EquipmentType() == _currentEquipmentType) {
            slot->UpdateEquipment(_currentEquipment);
            break;
        }
    RefreshDisplay();
    if (auto* badges = FeatureBadges::Find<EquipmentBadges>()) badges->CheckEquipmentPromotionAvailability();
    std::shared_ptr<Equipment> after = _currentEquipment;
    if (_promotionEffectPanel) {
        _promotionEffectPanel->Play(before, after,
                                    [after] { EquipmentManager::NotifyPromotionAcquired(after.get()); });
        return;
    }
    // Without a panel the notice goes out at once, and the reward popup shows the promoted item
    // instead.
    EquipmentManager::NotifyPromotionAcquired(after.get());
    if (auto ui = UIManager::Find())
        if (auto* popup = ui->Show<RewardClaimPopupUI>())
            popup->ShowAlreadyClaimedRewards({}, {}, {after}, UIText::Get("congratulations"), "", {});
}

}  // namespace cb
