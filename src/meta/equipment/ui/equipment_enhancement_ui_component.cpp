/*
 * Raises the enhancement level of equipment slot types, either the selected one or all of them in
 * one pass, and shows levels, costs and attack bonuses. Levels are asked of EquipmentManager by
 * slot type and not taken from the worn item. SetEnhancementComponent opens the tab and clears
 * _isClosing, SelectEquipmentType sets the type that the labels share, and RefreshDisplay redraws
 * them. Enhancing runs in coroutines, so the tab may close during a wait; _isClosing and IsShown
 * then hold back the cost labels and the full refresh.
 */
#include "meta/equipment/ui/equipment_enhancement_ui_component.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/equipment_payload.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/upgrades/ui/upgrade_screen_helpers.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(EquipmentEnhancementSlot, "_selectedIndicator", "_enhancementSuccessParticle",
                   "_slotButton");
REGISTER_COMPONENT(EquipmentEnhancementUIComponent, "_currentEquipmentSlot", "_topCurrencyBox",
                   "_enhancementSuccessParticle", "_costPanelGeneral");

namespace {

// The placeholder is filled with the slot type, so each type needs a sprite whose name ends the
// way the type is written out.
constexpr std::string_view kPictoFormat = "Sprites/UI/Equipment/UI_character_item_picto_{0}";
constexpr std::string_view kEnhanceSound = "enhance_sound";
// This toast is chosen by number, while the ones below go by text key.
constexpr int kNoEnhanceToast = 10;
constexpr std::string_view kKitsShortToast = "toast_noupgradekit";
constexpr std::string_view kGoldShortToast = "toast_noupgrade_gold";
constexpr std::string_view kBothShortToast = "toast_noupgrade_both";

// Both lookups can return null and are repeated at each use, also after a wait, so no manager
// pointer is stored in the tab.
EquipmentManager* Gear() { return Managers::Find<EquipmentManager>().Get(); }
CurrencyManager* Wallet() { return Managers::Find<CurrencyManager>().Get(); }

// The first play after a reset shows the effect; later plays restart it.
void PlaySuccess(engine::Node* effect, bool& isFirst) {
    // A missing effect returns before isFirst is touched, so the first play is still to come.
    if (!effect) return;
    if (isFirst) {
        isFirst = false;
        effect->SetActive(true);
    } else {
        UpgradeScreens::Replay(effect);
    }
}

}  // namespace

// ---------------------------------------------------------------- one slot

void EquipmentEnhancementSlot::Awake() {
    // Taken before any selection tween has run; SetSelected computes both of its targets from this
    // value.
    _originalScale = GetNode()->LocalScale();
    // The type is read when the tap happens, so a later Initialize with another type needs no new
    // handler.
    if (_slotButton) _slotButton->OnClick(this, [this] { OnSlotClicked.Emit(_equipmentType); });
}

void EquipmentEnhancementSlot::OnDisable() {
    // An effect cut off by hiding the tab would otherwise still be switched on when the tab
    // returns.
    if (_enhancementSuccessParticle) _enhancementSuccessParticle->SetActive(false);
    _isFirstEnhancement = false;
}

// The selection tween acts on this node and must not run on after it.
void EquipmentEnhancementSlot::OnDestroy() { engine::Tweens::Kill(GetNode()); }

// Keeps the type the slot already has and changes just the level, for slots whose type is set
// beforehand.
void EquipmentEnhancementSlot::Initialize(int32_t level) { Initialize(_equipmentType, level); }

void EquipmentEnhancementSlot::Initialize(EquipmentType type, int32_t level) {
    _equipmentType = type;
    _enhancementLevel = level;
    UpgradeScreens::SetSprite(_equipmentIcon.Get(), engine::Compose(kPictoFormat, type));
    UpdateEnhancementLevel(level, false);
}

void EquipmentEnhancementSlot::UpdateEnhancementLevel(int32_t level, bool playEffect) {
    _enhancementLevel = level;
    if (_enhancementLevelText)
        _enhancementLevelText->SetText(UIText::Format("level_format", {std::to_string(level)}));
    if (playEffect) PlaySuccessEffect();
}

void EquipmentEnhancementSlot::PlaySuccessEffect() {
    PlaySuccess(_enhancementSuccessParticle.Get(), _isFirstEnhancement);
}

void EquipmentEnhancementSlot::SetSelected(bool selected) {
    // A repeated call with the same state would restart the tween, so it is ignored.
    if (selected == _isSelected) return;
    _isSelected = selected;
    if (_selectedIndicator) _selectedIndicator->SetActive(selected);
    // Stops a tween still under way, so that two of them do not pull the scale in different
    // directions.
    engine::Tweens::Kill(GetNode());
    // The target comes from the original scale and not the current one, so quick switching does
    // not add up. With an original scale of 1 and a selected scale of 1.1, the slot ends at 1.1 or
    // 1 wherever it was interrupted.
    const engine::Vec2 to = selected ? _originalScale * _selectedScale : _originalScale;
    // OutBack runs slightly past the target and settles back, which gives the slot a small bounce.
    engine::Tweens::ScaleTo(GetNode(), to, _animationDuration)->SetEase(engine::Ease::OutBack);
}

// ---------------------------------------------------------------- the tab

void EquipmentEnhancementUIComponent::Awake() {
    // Connected from Awake to OnDestroy, unlike the currency event, so slot levels are kept
    // current while the tab is disabled. The manager has to exist by now, because no other place
    // makes this connection.
    if (EquipmentManager* gear = Gear())
        gear->OnEquipmentEnhanced.Connect(this, &EquipmentEnhancementUIComponent::OnEquipmentEnhanced);
}

void EquipmentEnhancementUIComponent::OnEnable() {
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &EquipmentEnhancementUIComponent::OnCurrencyChanged);
}

void EquipmentEnhancementUIComponent::OnDisable() {
    // Stays set until SetEnhancementComponent clears it; enabling the node again is not enough to
    // make the cost labels and the full refresh work.
    _isClosing = true;
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &EquipmentEnhancementUIComponent::OnCurrencyChanged);
}

void EquipmentEnhancementUIComponent::OnDestroy() {
    _isClosing = true;
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &EquipmentEnhancementUIComponent::OnCurrencyChanged);
    if (EquipmentManager* gear = Gear()) gear->OnEquipmentEnhanced.DisconnectOwner(this);
    for (auto& slot : _equipmentSlots)
        if (slot) slot->OnSlotClicked.DisconnectOwner(this);
}

void EquipmentEnhancementUIComponent::OnCurrencyChanged(const CurrencyChangedEventData&) {
    UpdateCostLabels();
}

// Looks at the whole chain of parents, so a tab inside a hidden screen counts as not shown.
bool EquipmentEnhancementUIComponent::IsShown() const { return GetNode()->ActiveInHierarchy(); }

// Prepares the cost labels and gives every slot its level and tap handler. It can be repeated:
// each slot's old link is removed before the new one is made, so a tap selects once.
void EquipmentEnhancementUIComponent::InitializeSlots() {
    EquipmentManager* gear = Gear();
    CurrencyManager* wallet = Wallet();
    if (gear && wallet) {
        EquipmentEnhancementData& levels = gear->EnhancementData();
        // Gold is shared by all slot types, but the kit currency depends on the type, so it is
        // looked up anew for the selected one.
        const ECurrencyType kit = CurrencyUtils::MapEquipmentToCurrency(_selectedEquipmentType);
        if (!_costUIComponents.empty() && _costUIComponents[0]) {
            _costUIComponents[0]->Show();
            _costUIComponents[0]->InitializeCost(wallet->GetCurrencyData(ECurrencyType::Gold),
                                                 levels.GetEnhancementGoldCost(_selectedEquipmentType),
                                                 wallet->GetCurrency(ECurrencyType::Gold));
        }
        if (_costUIComponents.size() > 1 && _costUIComponents[1]) {
            _costUIComponents[1]->Show();
            _costUIComponents[1]->InitializeCost(wallet->GetCurrencyData(kit),
                                                 levels.GetEnhancementKitCost(_selectedEquipmentType),
                                                 wallet->GetCurrency(kit));
        }
    }
    for (auto& slot : _equipmentSlots) {
        if (!slot) continue;
        slot->OnSlotClicked.DisconnectOwner(this);
        // The slot's own type decides which level it shows; without a manager it shows 0.
        slot->Initialize(gear ? gear->GetEnhancementLevel(slot->Type()) : 0);
        slot->OnSlotClicked.Connect(this, &EquipmentEnhancementUIComponent::SelectEquipmentType);
    }
    ResetSuccessEffect();
}

void EquipmentEnhancementUIComponent::SetEnhancementComponent(std::shared_ptr<Equipment> equipment,
                                                              const EquipmentScreens::Labelled& actions) {
    // Has to come before the updates below, since UpdateCostLabels and RefreshDisplay return at
    // once while the tab counts as closing.
    _isClosing = false;
    // Opened without an item, the tab stays on the type selected last.
    if (equipment) _selectedEquipmentType = equipment->equipmentType;
    if (_costPanelGeneral) _costPanelGeneral->SetActive(true);
    ResetSuccessEffect();
    UpdateInfoTexts();
    UpdateCostLabels();
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies({ECurrencyType::Gold, ECurrencyType::Gem}, Wallet());
    std::vector<ButtonAction> buttonActions;
    for (const auto& [label, callback] : actions)
        buttonActions.emplace_back(label, callback, std::make_shared<EquipmentPayload>(equipment));
    EquipmentScreens::Fill(_actionButtons, buttonActions);
    // Marks the matching slot and refreshes once more, this time with the attack texts. The info
    // and cost calls above still serve a layout that has no slots.
    if (!_equipmentSlots.empty()) SelectEquipmentType(_selectedEquipmentType);
}

void EquipmentEnhancementUIComponent::SelectEquipmentType(EquipmentType type) {
    _selectedEquipmentType = type;
    // Every slot is told its state, so the one selected before is released in the same loop.
    for (auto& slot : _equipmentSlots)
        if (slot) slot->SetSelected(slot->Type() == type);
    RefreshDisplay();
}

void EquipmentEnhancementUIComponent::RefreshDisplay() {
    if (_isClosing || !IsShown()) return;
    UpdateInfoTexts();
    UpdateCostLabels();
    UpdateAttackTexts();
}

void EquipmentEnhancementUIComponent::UpdateInfoTexts() {
    EquipmentManager* gear = Gear();
    const int32_t level = gear ? gear->GetEnhancementLevel(_selectedEquipmentType) : 0;
    if (_equipmentTypeText) _equipmentTypeText->SetText(EquipmentScreens::TypeName(_selectedEquipmentType));
    if (_currentLevelText)
        _currentLevelText->SetText(UIText::Format("unit_level_format", {std::to_string(level)}));
    // The next level is the current one plus one: at level 4 the two texts show 4 and 5.
    if (_nextLevelText)
        _nextLevelText->SetText(UIText::Format("unit_level_format", {std::to_string(level + 1)}));
    if (_currentEquipmentSlot) _currentEquipmentSlot->Initialize(_selectedEquipmentType, level);
}

void EquipmentEnhancementUIComponent::UpdateCostLabels() {
    if (_isClosing || !IsShown()) return;
    EquipmentManager* gear = Gear();
    CurrencyManager* wallet = Wallet();
    if (!gear || !wallet) return;
    EquipmentEnhancementData& levels = gear->EnhancementData();
    if (!_costUIComponents.empty() && _costUIComponents[0])
        _costUIComponents[0]->UpdateCost(levels.GetEnhancementGoldCost(_selectedEquipmentType),
                                         wallet->GetCurrency(ECurrencyType::Gold));
    // The kit label changes currency with the slot type, so currency and icon are replaced before
    // the amounts. The gold label needs new amounts only.
    if (_costUIComponents.size() > 1 && _costUIComponents[1]) {
        const ECurrencyType kit = CurrencyUtils::MapEquipmentToCurrency(_selectedEquipmentType);
        CostUIComponent* label = _costUIComponents[1].Get();
        label->SetCurrencyType(wallet->GetCurrencyData(kit));
        label->UpdateIcon(engine::Compose(kKitSpriteFormat, _selectedEquipmentType));
        label->UpdateCost(levels.GetEnhancementKitCost(_selectedEquipmentType), wallet->GetCurrency(kit));
    }
}

// The current bonus is asked for by slot type and the next one by level. At level 4 the second
// text takes the bonus of level 5, and F0 shows both without decimals.
void EquipmentEnhancementUIComponent::UpdateAttackTexts() {
    EquipmentManager* gear = Gear();
    if (!gear) return;
    const int32_t level = gear->GetEnhancementLevel(_selectedEquipmentType);
    const std::string attack = UIText::Get("ui_attack");
    if (_currentAttackPowerText)
        _currentAttackPowerText->SetText(
            engine::Compose("{0} +{1:F0}", attack, gear->GetEnhancementAttackBonus(_selectedEquipmentType)));
    if (_nextAttackPowerText)
        _nextAttackPowerText->SetText(
            engine::Compose("{0} +{1:F0}", attack, gear->GetEnhancementAttackBonusOfLevel(level + 1)));
}

void EquipmentEnhancementUIComponent::ResetSuccessEffect() {
    if (_enhancementSuccessParticle) _enhancementSuccessParticle->SetActive(false);
    // Makes the next PlaySuccess switch the effect on; the plays after that restart it.
    _isFirstEnhancement = true;
}

void EquipmentEnhancementUIComponent::PlaySuccessEffect() {
    PlaySuccess(_enhancementSuccessParticle.Get(), _isFirstEnhancement);
}

// Both currencies must cover the cost. Gold is tested first, and when it falls short the kits are
// not tested at all, so showDisplay then reaches the gold check alone.
bool EquipmentEnhancementUIComponent::Affords(EquipmentType type, bool showDisplay) {
    EquipmentManager* gear = Gear();
    CurrencyManager* wallet = Wallet();
    if (!gear || !wallet) return false;
    EquipmentEnhancementData& levels = gear->EnhancementData();
    return wallet->CanAfford(ECurrencyType::Gold, levels.GetEnhancementGoldCost(type), showDisplay) &&
           wallet->CanAfford(CurrencyUtils::MapEquipmentToCurrency(type), levels.GetEnhancementKitCost(type),
                             showDisplay);
}

// Picks the toast for a bulk press that can enhance nothing. Gold and kits are judged separately
// over all types below the full level, so the two flags may come from different types.
std::string_view EquipmentEnhancementUIComponent::ShortageToast() {
    EquipmentManager* gear = Gear();
    CurrencyManager* wallet = Wallet();
    bool goldCovers = false, kitsCover = false;
    if (gear && wallet)
        for (EquipmentType type : EquipmentManager::CachedEquipmentTypes()) {
            // A type at full level has nothing left to buy, so its costs must not count as
            // covered.
            if (gear->GetEnhancementLevel(type) >= kFullLevel) continue;
            EquipmentEnhancementData& levels = gear->EnhancementData();
            goldCovers =
                goldCovers || wallet->GetCurrency(ECurrencyType::Gold) >= levels.GetEnhancementGoldCost(type);
            kitsCover = kitsCover || wallet->GetCurrency(CurrencyUtils::MapEquipmentToCurrency(type)) >=
                                         levels.GetEnhancementKitCost(type);
        }
    // With 100 gold, let one type cost 80 gold but lack kits, and another have its kits but cost
    // 150 gold. Both flags are then true although neither type can be enhanced, and the toast for
    // both shortages is returned.
    if (goldCovers && !kitsCover) return kKitsShortToast;
    if (kitsCover && !goldCovers) return kGoldShortToast;
    return kBothShortToast;
}

// ---------------------------------------------------------------- actions

engine::Task<> EquipmentEnhancementUIComponent::PublicEnhance() {
    EquipmentManager* gear = Gear();
    if (!gear) co_return;
    // Tested before the costs, so a finished type gets the toast about the maximum and not one
    // about missing currency.
    if (gear->GetEnhancementLevel(_selectedEquipmentType) >= kFullLevel) {
        EquipmentScreens::Toast("toast_maxupgrade");
        co_return;
    }
    // Passes true, which leaves it to the wallet check to tell the player what is missing.
    if (!Affords(_selectedEquipmentType, true)) co_return;
    // Read before the wait, since the old power cannot be recovered once the level has changed.
    // Both readings are rounded, so a rise from 1200.2 to 1200.4 counts as no change and shows no
    // toast.
    const int32_t before = EquipmentScreens::RoundedHeroPower();
    const bool gained = co_await gear->EnhanceEquipmentAsync(_selectedEquipmentType, false);
    if (!gained) {
        ToastManager::ShowToast(kNoEnhanceToast);
        co_return;
    }
    const int32_t after = EquipmentScreens::RoundedHeroPower();
    if (EquipmentScreens::HasHeroPower() && after != before)
        EquipmentScreens::ShowCombatPowerToast(before, after);
    RefreshDisplay();
    gear->CheckAvailableEnhancements();
    // Not awaited: the task ends without waiting for the sound to finish.
    AudioUtils::PlaySFXUnscaled(std::string(kEnhanceSound), 1, 1).Forget();
}

engine::Task<> EquipmentEnhancementUIComponent::PublicBulkEnhance() {
    EquipmentManager* gear = Gear();
    if (!Wallet() || !gear) co_return;
    // A trial run without spending or messages: one affordable type is enough to start the pass,
    // and if there is none a single toast explains why.
    bool any = false;
    for (EquipmentType type : EquipmentManager::CachedEquipmentTypes())
        if (gear->GetEnhancementLevel(type) < kFullLevel && Affords(type, false)) {
            any = true;
            break;
        }
    if (!any) {
        EquipmentScreens::Toast(ShortageToast());
        co_return;
    }
    co_await EnhanceAllPassAsync();
    AudioUtils::PlaySFXUnscaled(std::string(kEnhanceSound), 1, 1).Forget();
}

// Slot types in value order: each enhancement spends before the next type is tested, so the
// earlier types are served first. One save, one notice and one quest count for the whole pass.
engine::Task<> EquipmentEnhancementUIComponent::EnhanceAllPassAsync() {
    EquipmentManager* gear = Gear();
    const int32_t before = EquipmentScreens::RoundedHeroPower();
    auto badges = Managers::Find<RedDotManager>();
    // Held back while the pass spends, so the checks do not run for each payment. Every way out of
    // the code below has to resume them, which is why the call appears in the early return, the
    // catch block and the normal path.
    if (badges) badges->PauseCurrencyChecks();
    // The tasks are kept because their results are read again after all of them have finished.
    std::vector<engine::Task<int32_t>> tasks;
    try {
        for (EquipmentType type : EquipmentManager::CachedEquipmentTypes()) {
            // Tested for each type, so closing the tab stops further types from being started.
            if (_isClosing) {
                if (badges) badges->ResumeCurrencyChecks();
                co_return;
            }
            if (gear->GetEnhancementLevel(type) <= kFullLevel - 1 && Affords(type, false))
                tasks.push_back(gear->EnhanceEquipmentToMaxAsync(type, true, true));
        }
        for (auto& task : tasks) co_await task;
    } catch (...) {
        // The error is passed on unchanged; the catch exists just to lift the pause first.
        if (badges) badges->ResumeCurrencyChecks();
        throw;
    }
    if (badges) badges->ResumeCurrencyChecks();
    // Counts types, not levels: results of 3, 0 and 1 give 2, and that is the number the daily
    // quest receives.
    int32_t enhancedTypes = 0;
    for (auto& task : tasks)
        if (task.Result() > 0) ++enhancedTypes;
    if (enhancedTypes == 0) co_return;
    // Only the display depends on the tab still being open. The saves, the event and the quest
    // progress follow in any case, because the levels have already been gained.
    if (!_isClosing && IsShown()) ShowPassDone(*gear, before);
    // Equipment is saved first and currency second, and both are awaited before the completion
    // event, so its listeners run after the saves.
    co_await gear->SaveEquipmentDataAsync();
    if (CurrencyManager* wallet = Wallet()) co_await wallet->SaveCurrencyDataAsync();
    EventManager::Dispatch(GameEventType::EquipmentEnhancementCompleted);
    if (auto daily = Managers::Find<DailyQuestManager>())
        daily->UpdateQuestProgress(EDailyQuestCondition::EquipmentEnhance, enhancedTypes);
}

// The slots' new levels, the hero's power change when it has one, and the success effect.
void EquipmentEnhancementUIComponent::ShowPassDone(EquipmentManager& gear, int32_t powerBefore) {
    // Passes false so that the slots stay quiet; the tab plays one effect for the whole pass
    // further down.
    for (auto& slot : _equipmentSlots)
        if (slot) slot->UpdateEnhancementLevel(gear.GetEnhancementLevel(slot->Type()), false);
    const int32_t after = EquipmentScreens::RoundedHeroPower();
    if (EquipmentScreens::HasHeroPower() && after != powerBefore)
        EquipmentScreens::ShowCombatPowerToast(powerBefore, after);
    PlaySuccessEffect();
    // Brings the labels of the selected type up to date, whichever types the pass has raised.
    RefreshDisplay();
}

void EquipmentEnhancementUIComponent::OnEquipmentEnhanced(EquipmentType type, int32_t level) {
    // The first slot of the type takes the new level even when another type is selected, so the
    // row of slots stays correct.
    for (auto& slot : _equipmentSlots)
        if (slot && slot->Type() == type) {
            slot->UpdateEnhancementLevel(level, false);
            break;
        }
    // The texts and the effect belong to the selected type, so the news of another type ends here.
    if (type != _selectedEquipmentType) return;
    UpdateInfoTexts();
    UpdateAttackTexts();
    // Costs are not redrawn here; that happens through OnCurrencyChanged and RefreshDisplay.
    PlaySuccessEffect();
}

}  // namespace cb
