/*
 * Runs the hero's equipment screen: worn slots, hero power, the dressed figure and a tabbed
 * inventory grid. OnCreate wires buttons and global events, Opened connects to the managers, fills
 * the screen and ends on the Chip tab, and Closed undoes the event subscriptions and manager
 * connections. In between, signals come back as refreshes of slots, grid or power. The power is
 * stored on each update, and a flag tells the first reading from later changes, which animate.
 * Most buttons just open another screen by name.
 */
#include "meta/equipment/ui/equipment_popup.h"

#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_badges.h"
#include "meta/equipment/equipment_manager.h"
#include "meta/equipment/ui/equipment_chip_links.h"
#include "meta/equipment/ui/equipment_info_display.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "meta/equipment/ui/equipment_slot.h"
#include "meta/equipment/work_shop_mode.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "meta/upgrades/ui/upgrade_screen_helpers.h"
#include "modes/guild/guild_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "tutorial/tutorial_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/cost_ui_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(EquipmentPopup, "_testButton", "_testRemoveChipsButton", "_heroSkinAnim", "_heroSkinWeapon",
                "_eRefineCostUI", "_equipmentDecompositionButton", "_chipAllStatButton", "_loadoutButton",
                "_equipmentTabIndicator", "_chipTabIndicator", "_materialTabIndicator", "_topCurrencyBox",
                "_equipmentComparisonPanelClose", "_chipCompositionButton");

namespace {

// Count and punch run for 0.3 s from the start, the flash for the first 0.15 s, and the fade back
// to the resting colour for 0.15 s after the count: 0.45 s in all.
constexpr float kPowerCountSeconds = 0.3f;
constexpr float kPowerPunch = 0.2f, kPowerPunchSeconds = 0.3f, kPowerPunchElasticity = 0.5f;
constexpr int kPowerPunchVibrato = 5;
constexpr float kPowerFlashSeconds = 0.15f;
const engine::Color kPowerRise{0.3f, 1, 0.3f, 1};
const engine::Color kPowerFall{1, 0.3f, 0.3f, 1};
constexpr std::string_view kFallbackHeroState = "UI_Marine_Idle";
constexpr int kVertical = 1;
constexpr float kTop = 1;
// The tutorial block that guides the equipment and hero screens.
constexpr int32_t kTutorialBlock = 2;

// Whole, as the count of a change writes it and the change's toast shows it: the fraction read on
// opening would otherwise stand until the first change replaced it.
std::string HeroPowerText(float power) { return std::to_string(engine::RoundToInt(power)); }

// Does nothing when there is no UIManager, so the button handlers need no check of their own.
void ShowScreen(std::string_view name, UIParams params = {}) {
    if (UIManager::Find()) ScreenRegistry::ShowByName(name, params);
}

}  // namespace

const std::set<ECurrencyType>& EquipmentPopup::HiddenCurrencies() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::set<ECurrencyType> hidden = {ECurrencyType::EXP,
                                                   ECurrencyType::Gold,
                                                   ECurrencyType::Gem,
                                                   ECurrencyType::Stamina,
                                                   ECurrencyType::RandomKit,
                                                   ECurrencyType::LuckyDungeonEntrance,
                                                   ECurrencyType::WasteLandCurrency_Water,
                                                   ECurrencyType::ArkGem,
                                                   ECurrencyType::ArkGold,
                                                   ECurrencyType::ArkRareGachaKey,
                                                   ECurrencyType::ArkEpicGachaKey};
    return hidden;
}

// ---------------------------------------------------------------- creation and opening

void EquipmentPopup::OnCreate() {
    UIBase::OnCreate();
    // Each tab switch hides every popup, so the screen lives on the layer beneath them.
    uiPosition = eUIPosition::SubUI;
    // The screen is torn down when hidden and goes through OnCreate again next time. That is why
    // Closed can drop the event subscriptions made below.
    uiOptions.isDestroyOnHide = true;
    WireButtons();
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &EquipmentPopup::OnCurrencyChangedEvent);
    // The completion event is heard in two forms, with a payload and without one. Both end in
    // OnBulkEnhancementCompleted, as the payload is not needed to refresh.
    EventManager::Subscribe<EquipmentEnhanceEventData>(GameEventType::EquipmentEnhancementCompleted, this,
                                                       &EquipmentPopup::OnEnhancementCompleted);
    EventManager::Subscribe(GameEventType::EquipmentEnhancementCompleted, this,
                            &EquipmentPopup::OnBulkEnhancementCompleted);
    _equipmentFilterOptions = {};
    // Has to be read before Opened dresses the figure: afterwards the image may show a skin, and
    // this sprite is what taking the skin off brings back.
    if (_heroSkinWeapon) _originalWeaponSkinSprite = _heroSkinWeapon->sprite;
    if (auto ui = UIManager::Find()) ui->SyncBottomTabToTopOwningUI();
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            {ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::Stamina});
    // A slot's place in the list is its equipment type, here and in RefreshEquipmentSlots, so the
    // list must follow the order of the enum.
    for (size_t i = 0; i < _equipmentSlots.size(); ++i)
        if (_equipmentSlots[i]) _equipmentSlots[i]->Initialize(static_cast<EquipmentType>(i));
    ShowBadge(_equipmentTabButton, "Lobby.Character.Equipment");
    ShowBadge(_chipTabButton, "Lobby.Character.ChipTab");
}

// Each button is optional: one that the layout leaves out is simply not wired.
void EquipmentPopup::WireButtons() {
    if (_equipmentTabButton)
        _equipmentTabButton->OnClick(this, [this] { SwitchTab(ECharacterTabType::Equipment); });
    if (_chipTabButton) _chipTabButton->OnClick(this, [this] { SwitchTab(ECharacterTabType::Chip); });
    if (_materialTabButton)
        _materialTabButton->OnClick(this, [this] { SwitchTab(ECharacterTabType::Material); });
    if (_enhancementTabButton) _enhancementTabButton->OnClick(this, &EquipmentPopup::OpenEnhancementPopup);
    if (_heroUpgradeButton) _heroUpgradeButton->OnClick(this, &EquipmentPopup::OpenHeroUpgradePopup);
    if (_equipmentComparisonPanelClose)
        _equipmentComparisonPanelClose->OnClick(this, &EquipmentPopup::HideComparisonPanel);
    if (_chipCompositionButton)
        _chipCompositionButton->OnClick(this, &EquipmentPopup::OnChipCompositionClicked);
    // Two buttons, one action: both open the work shop in dismantle mode. The list copies the
    // references, not the buttons.
    for (const auto& dismantle : {_equipmentDecompositionButton, _dismantleButton})
        if (dismantle)
            dismantle->OnClick(
                this, [] { ShowScreen("EquipmentWorkShopPopup", UIParams{EWorkShopMode::Dismantle}); });
    if (_fillterButton) _fillterButton->OnClick(this, &EquipmentPopup::OpenFilter);
    if (_chipAllStatButton) _chipAllStatButton->OnClick(this, [] { EquipmentChipLinks::ShowAllChipStats(); });
    if (_bunkerUpgradeButton) _bunkerUpgradeButton->OnClick(this, &EquipmentPopup::OnBunkerUpgradeClicked);
    if (_atkOverviewButton) _atkOverviewButton->OnClick(this, [] { ShowScreen("AtkOverviewPopup"); });
    if (_loadoutButton)
        _loadoutButton->OnClick(this, [] {
            AudioUtils::PlayButtonClick(1);
            ShowScreen("LoadoutPopupUI");
        });
    if (_testButton)
        _testButton->OnClick(this, [] {
            if (auto equipment = Managers::Find<EquipmentManager>()) equipment->CreateTestEquipments();
            EquipmentChipLinks::CreateTestChips();
        });
    if (_testRemoveChipsButton)
        _testRemoveChipsButton->OnClick(this, [] {
            if (auto equipment = Managers::Find<EquipmentManager>()) equipment->RemoveTestEquipments();
            EquipmentChipLinks::RemoveTestChips();
        });
}

void EquipmentPopup::ShowBadge(const engine::Ref<engine::Button>& button, const std::string& node) {
    if (!button) return;
    // Reuses a badge that is already there, so Opened can call this again for the same button
    // without stacking badges.
    if (RedDotComponent* badge = RedDotComponent::GetOrAdd(button->GetNode())) badge->SetNodeID(node);
}

void EquipmentPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The flag keeps a second Opened from connecting again, which would run UpdateHeroPower twice
    // for one upgrade.
    if (auto bunker = Managers::Find<BunkerUpgradeManager>(); bunker && !_bunkerListenerAttached) {
        _bunkerListenerAttached = true;
        bunker->OnBunkerUpgradeCompleted.Connect(this, &EquipmentPopup::UpdateHeroPower);
    }
    ShowBadge(_heroUpgradeButton, "Lobby.Character.HeroUpgrade");
    ShowBadge(_bunkerUpgradeButton, "Lobby.Headquarter.BunkerUpgrade");
    _firstChipClickHandled = _firstEquipmentClickHandled = false;
    // Connected before the screen is filled, so a change signalled during the filling is heard
    // too.
    AttachManagerHandlers();

    DressHeroFigure();
    RefreshEquipmentSlots();
    // The grid is built once, by the switch to the Chip tab below: building it here as well made
    // a row for every chip (the late account holds some 1,300) that the switch destroyed at once.
    HideComparisonPanel();
    // SetHeroPower compares with the value stored before, which may be out of date on opening.
    // With the flag off it just stores the new one, without animation or toast.
    _watchingHeroPower = false;
    UpdateHeroPower();
    // From the value just read: opening the screen shows no change.
    _watchingHeroPower = true;

    EquipmentChipLinks::CheckCompositionAvailableChips();
    if (auto* badges = FeatureBadges::Find<EquipmentBadges>()) badges->CheckEquipmentUpgradeAvailability();
    // Also builds the grid, scrolls it to the top and hides open popups, so the screen starts on
    // this tab whatever was chosen last time.
    SwitchTab(ECharacterTabType::Chip);
}

// The counterpart of DetachManagerHandlers: a signal connected here needs its line there. A
// manager that does not exist is skipped.
void EquipmentPopup::AttachManagerHandlers() {
    if (auto equipment = Managers::Find<EquipmentManager>()) {
        equipment->OnEquipmentEquipped.Connect(this, &EquipmentPopup::OnEquipmentEquipped);
        equipment->OnInventoryChanged.Connect(this, &EquipmentPopup::OnInventoryChanged);
        // The enhancement level belongs to the slot type, not to an item, so the slots and the
        // power change while the grid can stay as it is.
        equipment->OnEquipmentEnhanced.Connect(this, [this](EquipmentType, int32_t) {
            RefreshEquipmentSlots();
            UpdateHeroPower();
        });
    }
    // The callbacks capture `this`, so StopListening must run before the popup is gone; Closed and
    // OnDestroy both reach it.
    EquipmentChipLinks::Listen(
        this,
        [this](EquipmentType type, int32_t socket, std::shared_ptr<Chip> chip, bool equipped) {
            OnChipEquipped(type, socket, std::move(chip), equipped);
        },
        [this] { RefreshInventory(); }, [this] { RefreshEquipmentSlots(); });
    if (auto skins = Managers::Find<SkinManager>()) {
        skins->OnSkinEquipped.Connect(this, &EquipmentPopup::UpdateHeroSKin);
        skins->OnSkinUnequipped.Connect(this, &EquipmentPopup::UpdateHeroSKin);
    }
}

// Runs from Closed and again from OnDestroy, so it must bear being called twice. Disconnecting by
// owner also removes the lambda, which could not be named here otherwise.
void EquipmentPopup::DetachManagerHandlers() {
    if (auto equipment = Managers::Find<EquipmentManager>()) {
        equipment->OnEquipmentEquipped.DisconnectOwner(this);
        equipment->OnInventoryChanged.DisconnectOwner(this);
        equipment->OnEquipmentEnhanced.DisconnectOwner(this);
    }
    EquipmentChipLinks::StopListening(this);
    if (auto skins = Managers::Find<SkinManager>()) {
        skins->OnSkinEquipped.DisconnectOwner(this);
        skins->OnSkinUnequipped.DisconnectOwner(this);
    }
}

void EquipmentPopup::Closed(const UIParams& params) {
    DetachManagerHandlers();
    // Chips listed in the grid at this moment count as seen. Rows without a chip are passed over.
    for (const InventoryRow& row : _inventoryItems)
        if (row.chip) row.chip->IsNew = false;
    // Undoes the three subscriptions of OnCreate, form by form: the one with a payload and the one
    // without are separate and each needs its own call.
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &EquipmentPopup::OnCurrencyChangedEvent);
    EventManager::Unsubscribe<EquipmentEnhanceEventData>(GameEventType::EquipmentEnhancementCompleted, this,
                                                         &EquipmentPopup::OnEnhancementCompleted);
    EventManager::Unsubscribe(GameEventType::EquipmentEnhancementCompleted, this,
                              &EquipmentPopup::OnBulkEnhancementCompleted);
    // Sends the power once as the screen closes and does not wait for the answer.
    if (auto guild = Managers::Find<GuildManager>()) guild->SyncMyCombatPowerAsync().Forget();
    UIBase::Closed(params);
}

void EquipmentPopup::OnDestroy() {
    // Covers a popup destroyed without having been closed. The sequences are killed because their
    // tweens would otherwise go on working with a screen that is being taken down.
    DetachManagerHandlers();
    if (_heroPowerSeq) _heroPowerSeq->Kill();
    if (_equipSequence) _equipSequence->Kill();
}

// Takes the amount from the event, so no wallet lookup is needed; other currencies are ignored.
void EquipmentPopup::OnCurrencyChangedEvent(const CurrencyChangedEventData& event) {
    if (event.CurrencyType == ECurrencyType::ReforgeCurrency && _eRefineCostUI)
        _eRefineCostUI->SetAmount(event.NewAmount);
}

void EquipmentPopup::OnEnhancementCompleted(const EquipmentEnhanceEventData&) {
    OnBulkEnhancementCompleted();
}

void EquipmentPopup::OnBulkEnhancementCompleted() {
    RefreshEquipmentSlots();
    UpdateHeroPower();
}

void EquipmentPopup::RefreshAll() {
    RefreshEquipmentSlots();
    RefreshInventory();
    UpdateHeroPower();
}

// ---------------------------------------------------------------- tabs

void EquipmentPopup::SwitchTab(ECharacterTabType tab) {
    AudioUtils::PlaySFXUnscaled("BottomTab", 1, 1).Forget();
    // Stored before RefreshInventory below, so that the grid is rebuilt for the new tab and not
    // for the one being left.
    _currentTabtype = tab;
    if (auto ui = UIManager::Find()) ui->HideAllPopups().Forget();
    const bool chip = tab == ECharacterTabType::Chip, equipment = tab == ECharacterTabType::Equipment;
    if (_fillterButton) _fillterButton->GetNode()->SetActive(chip || equipment);
    if (_chipCompositionButton) _chipCompositionButton->GetNode()->SetActive(chip);
    if (_equipmentDecompositionButton) _equipmentDecompositionButton->GetNode()->SetActive(equipment);
    if (_eRefineCostUI) {
        _eRefineCostUI->GetNode()->SetActive(equipment);
        // Read from the wallet when the tab is shown; from then on OnCurrencyChangedEvent keeps
        // the figure current.
        if (equipment)
            if (auto wallet = Managers::Find<CurrencyManager>())
                _eRefineCostUI->SetAmount(wallet->GetCurrency(ECurrencyType::ReforgeCurrency));
    }
    // Reported for any switch to this tab, whether it came from a tap or from code.
    if (equipment && _equipmentTabButton)
        ReportTutorial(static_cast<int32_t>(ETutorialTarget::EquipmentTab), _equipmentTabButton->GetNode());
    // The tables hold pointers to the references, so a widget missing from the layout shows up as
    // an empty reference and is skipped in the loop. The button of the current tab is disabled,
    // which keeps a second tap from rebuilding the same grid.
    const std::pair<const engine::Ref<engine::Button>*, ECharacterTabType> buttons[] = {
        {&_equipmentTabButton, ECharacterTabType::Equipment},
        {&_chipTabButton, ECharacterTabType::Chip},
        {&_materialTabButton, ECharacterTabType::Material}};
    for (const auto& [button, which] : buttons)
        if (*button) (*button)->SetInteractable(which != tab);
    const std::pair<const engine::Ref<engine::Node>*, ECharacterTabType> indicators[] = {
        {&_equipmentTabIndicator, ECharacterTabType::Equipment},
        {&_chipTabIndicator, ECharacterTabType::Chip},
        {&_materialTabIndicator, ECharacterTabType::Material}};
    for (const auto& [indicator, which] : indicators)
        if (*indicator) (*indicator)->SetActive(which == tab);
    // The order matters: the scroll position is set against the height of the new rows, so they
    // have to exist first.
    RefreshInventory();
    ScrollInventoryToTop();
}

// A tab's list starts at its top. Left where another tab's list was scrolled to, a shorter list
// would stand pulled past its end, its rows out of sight and unbuilt, until it sprang back.
void EquipmentPopup::ScrollInventoryToTop() {
    // Without a content node, a scroll view above it or that view's own content there is nothing
    // to scroll, and the grid stays as built.
    if (!_inventoryContent) return;
    auto* scroll = _inventoryContent->GetComponentInParent<engine::ScrollView>(true);
    if (!scroll || !scroll->content) return;
    // The top of the new list, not of the rows just destroyed.
    engine::UiLayout::RebuildNow(scroll->content->GetNode());
    scroll->SetNormalizedPosition(kVertical, kTop);
}

// ---------------------------------------------------------------- buttons

void EquipmentPopup::OpenEnhancementPopup() {
    auto equipment = Managers::Find<EquipmentManager>();
    // Stays null without a manager or with no entry for the shield. The work shop is opened either
    // way, with the null passed along.
    std::shared_ptr<Equipment> shield;
    if (equipment)
        if (auto worn = equipment->EquippedItems().find(EquipmentType::Shield);
            worn != equipment->EquippedItems().end())
            shield = worn->second;
    ShowScreen("EquipmentWorkShopPopup", UIParams{EWorkShopMode::Enhancement, shield});
}

void EquipmentPopup::OpenHeroUpgradePopup() {
    if (_heroUpgradeButton)
        ReportTutorial(static_cast<int32_t>(ETutorialTarget::HeroUpgradeUIButton),
                       _heroUpgradeButton->GetNode());
    ShowScreen("HeroUpgradeUI");
}

void EquipmentPopup::OnChipCompositionClicked() {
    // Asked first, so that the player gets a toast instead of a popup with nothing to merge.
    if (!EquipmentChipLinks::HasSynthesisGroups()) {
        EquipmentScreens::Toast("toast_nomerge");
        return;
    }
    EquipmentChipLinks::ShowSynthesisPopup();
}

void EquipmentPopup::OnBunkerUpgradeClicked() {
    auto gate = Managers::Find<ContentUnlockManager>();
    // Without an unlock manager there is no gate and the screen opens. With one, a locked feature
    // gives a toast naming the level: a required level of 12 puts "12" into the text of
    // toast_leveln.
    if (gate && !gate->IsContentUnlocked(EContentType::Feature_BunkerUpgrade)) {
        const int32_t level = gate->GetRequiredLevelForContent(EContentType::Feature_BunkerUpgrade);
        ToastManager::ShowToast(UIText::Format("toast_leveln", {std::to_string(level)}),
                                EquipmentScreens::kToastSeconds, ToastType::Default);
        return;
    }
    ShowScreen("BunkerUpgradeUI");
}

engine::Node* EquipmentPopup::GetEquipmentTabButtonTransform() const {
    return _equipmentTabButton ? _equipmentTabButton->GetNode() : nullptr;
}
engine::Node* EquipmentPopup::GetHeroUpgradeButtonTransform() const {
    return _heroUpgradeButton ? _heroUpgradeButton->GetNode() : nullptr;
}
engine::Node* EquipmentPopup::GetEnhancementTabButtonTransform() const {
    return _enhancementTabButton ? _enhancementTabButton->GetNode() : nullptr;
}

bool EquipmentPopup::IsLoadoutOpen() {
    // Finds the screen by its registered name, the same one the loadout button opens. No UIManager
    // or no such entry also counts as not open.
    auto ui = UIManager::Find();
    const ScreenRegistry::Entry* loadout = ScreenRegistry::FindByName("LoadoutPopupUI");
    return ui && loadout && ui->OpenScreen(loadout->type);
}

bool EquipmentPopup::IsTutorialListening() {
    auto tutorial = Managers::Find<TutorialManager>();
    return tutorial && tutorial->IsTutorialActive() && tutorial->GetCurrentBlock() == kTutorialBlock;
}

void EquipmentPopup::ReportTutorial(int32_t target, engine::Node* clicked) {
    UpgradeScreens::ReportTutorialClick(kTutorialBlock, static_cast<ETutorialTarget>(target), clicked);
}

// ---------------------------------------------------------------- slots and hero power

void EquipmentPopup::RefreshEquipmentSlots() {
    auto equipment = Managers::Find<EquipmentManager>();
    if (!equipment) return;
    for (size_t i = 0; i < _equipmentSlots.size(); ++i) {
        const auto type = static_cast<EquipmentType>(i);
        auto worn = equipment->EquippedItems().find(type);
        // A type without an entry leaves its slot as it stands; it is not cleared here. The level
        // is asked for by type because it stays with the slot when the item changes.
        if (worn == equipment->EquippedItems().end() || !_equipmentSlots[i]) continue;
        _equipmentSlots[i]->SetEquipment(worn->second, equipment->GetEnhancementLevel(type), false);
    }
}

void EquipmentPopup::UpdateHeroPower() {
    // The damage manager is used below without a check of its own and relies on this guard.
    if (!EquipmentScreens::HasHeroPower()) return;
    auto damage = Managers::Find<DamageCalculationManager>();
    const float power = damage->BaseAttackPower();
    // Written before SetHeroPower on purpose: when the value changed, the animation puts the old
    // number back in the same call and counts up from it. The other way round, the new number
    // would cover the start of the count.
    if (_heroPowerText) _heroPowerText->SetText(HeroPowerText(power));
    SetHeroPower(power);
}

void EquipmentPopup::SetHeroPower(float value) {
    const float previous = _baseAttackDamage;
    // Stored whether or not the change is shown, so the next comparison starts from the latest
    // value.
    _baseAttackDamage = value;
    if (_watchingHeroPower && previous != value) PlayHeroPowerChangeAnimation(previous, value);
}

void EquipmentPopup::PlayHeroPowerChangeAnimation(float previous, float current) {
    // Without the label there is no toast either, as the toast is sent at the end of this method.
    if (!_heroPowerText) return;
    engine::UiText* text = _heroPowerText.Get();
    // Taken before the first flash, so a flash cut short never becomes the resting look.
    if (!_heroPowerRestColor) _heroPowerRestColor = text->color;
    engine::Node* node = text->GetNode();
    // The tweens run on the text and on its node, so both are cleared along with the sequence. A
    // punch or flash cut short leaves its halfway scale or colour behind, hence the two resets
    // that follow; otherwise a quick second change would start from a swollen, tinted label.
    if (_heroPowerSeq) _heroPowerSeq->Kill();
    engine::Tweens::Kill(text);
    engine::Tweens::Kill(node);
    node->SetLocalScale({1, 1});
    text->color = *_heroPowerRestColor;
    // The count starts from the old power in this frame: the new one, just written, showed for the
    // frame before the count's first step took it back.
    text->SetText(HeroPowerText(previous));

    // The count's setter tests this handle at each step, so a step that comes after the label is
    // gone writes nothing.
    engine::Ref<engine::UiText> held(text);
    engine::Sequence* sequence = engine::Tweens::MakeSequence(text);
    // Counts quickly at first and slows down: from 1000 to 1200, OutCubic has covered 87.5% at
    // 0.15 s, so the label reads 1175 halfway through.
    sequence->Append(engine::Tweens::To<float>(
                         text, [previous] { return previous; },
                         [held](const float& v) {
                             if (held) held->SetText(HeroPowerText(v));
                         },
                         current, kPowerCountSeconds)
                         ->SetEase(engine::Ease::OutCubic));
    sequence->Join(engine::Tweens::PunchScale(node, {kPowerPunch, kPowerPunch}, kPowerPunchSeconds,
                                              kPowerPunchVibrato, kPowerPunchElasticity));
    // Placed at time 0 to run beside the count. It is done at 0.15 s, and the label then keeps the
    // rise or fall colour until the count ends.
    sequence->Insert(0,
                     UiTweens::Color(text, current > previous ? kPowerRise : kPowerFall, kPowerFlashSeconds)
                         ->SetEase(engine::Ease::OutQuad));
    // Appended, so it begins at 0.3 s when the count and the punch are over.
    sequence->Append(
        UiTweens::Color(text, *_heroPowerRestColor, kPowerFlashSeconds)->SetEase(engine::Ease::InQuad));
    // Kept so that the next change or OnDestroy can stop it midway.
    _heroPowerSeq = engine::Ref<engine::Sequence>(sequence);
    EquipmentScreens::ShowCombatPowerToast(engine::RoundToInt(previous), engine::RoundToInt(current));
}

// ---------------------------------------------------------------- hero figure

void EquipmentPopup::DressHeroFigure() {
    DressHeroSide(ESkinType::Hero);
    DressHeroSide(ESkinType::Weapon);
}

// Dresses one side from what the SkinManager says is equipped. With nothing equipped it changes
// nothing, which UpdateHeroSKin relies on. A UIHeroSkinDisplay above the animator does the work
// where there is one; otherwise the animator or the weapon image is set directly.
void EquipmentPopup::DressHeroSide(ESkinType side) {
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return;
    UIHeroSkinDisplay* display =
        _heroSkinAnim ? _heroSkinAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>() : nullptr;
    if (side == ESkinType::Hero) {
        const SkinDataSO* hero = skins->GetEquippedHeroSkinData();
        if (!hero) return;
        if (display)
            display->ApplyHeroSkin(hero->SkinAnimationClip());
        else if (_heroSkinAnim && hero->SkinAnimationClip())
            _heroSkinAnim->Play(hero->SkinAnimationClip()->Name());
        return;
    }
    const SkinDataSO* weapon = skins->GetEquippedWeaponSkinData();
    if (!weapon || !_heroSkinWeapon) return;
    // The weapon skin must have at least one sprite entry. The entry itself may be empty: without
    // a display the weapon picture then stays as it is.
    const std::optional<Sprite>& first = weapon->SkinSprites()[0];
    if (display)
        UIHeroSkinDisplay::ApplyWeaponSprite(_heroSkinWeapon.Get(), first, Sprite{_originalWeaponSkinSprite});
    else if (first)
        _heroSkinWeapon->SetSprite(first->path);
}

// Answers both equipping and unequipping; an id of 0 means that side was taken off. Taking off a
// weapon skin, (0, Weapon), first puts the original sprite back, then DressHeroSide finds no
// weapon skin and leaves it there. For any other id both blocks are skipped.
void EquipmentPopup::UpdateHeroSKin(int32_t skinID, ESkinType skinType) {
    UIHeroSkinDisplay* display =
        _heroSkinAnim ? _heroSkinAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>() : nullptr;
    if (skinID == 0 && skinType == ESkinType::Weapon && _heroSkinWeapon) {
        if (display)
            UIHeroSkinDisplay::ApplyWeaponSprite(_heroSkinWeapon.Get(), std::nullopt,
                                                 Sprite{_originalWeaponSkinSprite});
        else
            _heroSkinWeapon->SetSprite(_originalWeaponSkinSprite);
    }
    if (skinID == 0 && skinType == ESkinType::Hero) {
        if (display)
            display->ApplyHeroSkin(std::shared_ptr<engine::AnimationClip>());
        else if (_heroSkinAnim)
            _heroSkinAnim->Play(kFallbackHeroState);
    }
    // Goes by the manager's current skin and not by `skinID`, so the manager must have stored the
    // change before it signals.
    DressHeroSide(skinType);
}

}  // namespace cb
