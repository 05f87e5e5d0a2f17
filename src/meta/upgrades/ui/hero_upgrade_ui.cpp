/*
 * Runs the hero upgrade screen: three tabs, the option buttons that buy steps, the promotion
 * animation and the hero preview. OnCreate wires buttons and events and selects the first tab, and
 * Start and OpenedAsync then poll until the rank table can be read. State lives in
 * HeroUpgradeManager: a press asks it for a step, and its events come back here to redraw through
 * RefreshAll or to start the promotion animation. ShowTab and RefreshAll call each other, with the
 * current tab index deciding which of them does the drawing. During a promotion _isPromoting holds
 * back redraws caused by currency changes.
 */
#include "meta/upgrades/ui/hero_upgrade_ui.h"

#include "battle/damage/damage_calculation_manager.h"
#include "core/assets/resource_utility.h"
#include "core/data/skin_rows.h"
#include "core/events/event_manager.h"
#include "core/events/event_wiring.h"
#include "core/events/tutorial_step.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/ui/skin_tab_ui.h"
#include "meta/skins/ui/ui_hero_skin_display.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/ui/hero_stat_info_panel.h"
#include "meta/upgrades/ui/unit_card_info_ui.h"
#include "meta/upgrades/ui/upgrade_screen_helpers.h"
#include "modes/guild/guild_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(HeroUpgradeUI, "_tabRedDots", "_tabButtonImages", "_tabButtonTexts", "_heroSkinUI",
                "_weaponSkinUI", "_currentRankFrame", "_heroSkinAnim", "_heroSkinWeapon",
                "_upgradeOptionEffects", "_enhanceEffectGO", "_heroUpgradeEffect", "_mainPanel",
                "_upgradeOptionBackgrounds");

namespace {

constexpr int32_t kTutorialBlock = 2;
// 50 checks at 100 ms give Start about 5 seconds to find the rank table; the 30 checks at 50 ms
// below give an opening about 1.5 seconds.
constexpr int kStartPolls = 50, kStartPollMs = 100;
constexpr int kOpenPolls = 30, kOpenPollMs = 50;
constexpr float kProgressSeconds = 0.5f;
constexpr float kPromotionFillSeconds = 0.8f;
constexpr float kSlideDistance = 1500;
constexpr float kSlideOutSeconds = 0.6f;
constexpr float kSlideInSeconds = 0.5f;
constexpr int kSlideInStaggerMs = 80;
constexpr int kSlideInSettleMs = 500;
constexpr int kOptionEffectDelayMs = 100;
constexpr float kPressScale = 0.9f, kPressSeconds = 0.1f, kReleaseSeconds = 0.15f;
constexpr int32_t kMaxedToast = 15, kUpgradedToast = 7;
constexpr const char* kMax = "MAX";
constexpr engine::Color kShort{1, 0, 0, 1};
constexpr const char* kTabKeys[] = {"ui_upgrade", "ui_hero_skin", "ui_weapon_skin"};
constexpr const char* kTabBadges[] = {"", "Lobby.Character.HeroUpgrade.HeroSkin",
                                      "Lobby.Character.HeroUpgrade.WeaponSkin"};

// Gives null for a negative index, an index past the end or an unset reference, so a layout with
// fewer widgets than options loses those widgets without breaking the screen.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].Get();
}

void SetLabel(engine::UiText* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Starts from the value the slider has when the tween begins, so a new tween carries on from where
// a killed one stopped. The slider itself is the tween's target, and that is the object callers
// must pass to Kill.
engine::Tween* TweenSlider(engine::Slider* slider, float to, float seconds) {
    engine::Ref<engine::Slider> held(slider);
    return engine::Tweens::To<float>(
               slider, [held] { return held ? held->value : 0.0f; },
               [held](const float& v) {
                   // The reference is tested on each step because the slider can be destroyed
                   // while the tween is still running.
                   if (held) held->SetValue(v, false);
               },
               to, seconds)
        ->SetEase(engine::Ease::OutQuad);
}

// A node counts as lying under itself, so an image or text placed directly on the tab button
// matches too.
bool IsUnder(const engine::Node* node, const engine::Node* ancestor) {
    for (; node; node = node->Parent())
        if (node == ancestor) return true;
    return false;
}

// Tests the starting node as well as its descendants, and goes on below a node it has just hidden,
// so nested effects are switched off one by one.
void HideSkinEffects(engine::Node* node, std::string_view token) {
    if (node->Name().find(token) != std::string::npos) node->SetActive(false);
    for (engine::Node* child : node->Children()) HideSkinEffects(child, token);
}

engine::RectTransform* RectOf(engine::Component* widget) {
    return widget ? widget->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

// The tween's target is the rect, not its node, which is why StopTweens has a separate pass over
// rects.
engine::Tween* MoveAnchored(engine::RectTransform* rect, engine::Vec2 to, float seconds, engine::Ease ease) {
    engine::Ref<engine::RectTransform> held(rect);
    return engine::Tweens::To<engine::Vec2>(
               rect, [held] { return held ? held->AnchoredPosition() : engine::Vec2{}; },
               [held](const engine::Vec2& v) {
                   if (held) held->SetAnchoredPosition(v);
               },
               to, seconds)
        ->SetEase(ease);
}

}  // namespace

// The parent is looked up by its registered name, and without such an entry the screen reports no
// parent.
std::optional<std::type_index> HeroUpgradeUI::ParentUIType() const {
    if (const ScreenRegistry::Entry* equipment = ScreenRegistry::FindByName("EquipmentPopup"))
        return equipment->type;
    return std::nullopt;
}

// Wired and listening from creation, so that the promotion check of the first opening is heard.
void HeroUpgradeUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    // Both managers are looked up before WireEvents, which connects the skin signal only when
    // _skinManager is set.
    _heroUpgradeManager = Managers::Find<HeroUpgradeManager>();
    _skinManager = Managers::Find<SkinManager>();
    WireButtons();
    if (!_heroSkinAnim)
        if (auto* display = GetNode()->GetComponentInChildren<UIHeroSkinDisplay>(true))
            _heroSkinAnim = display->_animator;
    // Taken before SetupTabs, whose first refresh applies the equipped weapon skin and would
    // overwrite this sprite. OnSkinEquipped puts it back when the weapon skin is taken off.
    if (_heroSkinWeapon) _originalWeaponSkinSprite = _heroSkinWeapon->sprite;
    if (_topCurrencyBox)
        _topCurrencyBox->ShowWalletCurrencies(
            {ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::MarineKit});
    WireEvents(true);
    SetupTabs();
    // Set after SetupTabs, so that the first UpdatePanels skips its own reset of the preview; the
    // RefreshAll that follows it applies the skin anyway.
    _isInitialized = true;
}

// Gives up without a refresh, unlike the poll in OpenedAsync, which draws the screen even if no
// rank was found.
void HeroUpgradeUI::Start() { PollForDataAsync(kStartPolls, kStartPollMs, false).Forget(); }

// Subscribing and unsubscribing share this one list, so a handler added here is also removed in
// OnDestroy.
void HeroUpgradeUI::WireEvents(bool subscribe) {
    WireEvent(subscribe, GameEventType::HeroUpgradeCompleted, this, &HeroUpgradeUI::OnHeroUpgradeCompleted);
    WireEvent(subscribe, GameEventType::HeroRankPromotion, this, &HeroUpgradeUI::OnHeroRankPromotion);
    WireEvent(subscribe, GameEventType::CurrencyChanged, this, &HeroUpgradeUI::OnCurrencyChanged);
    WireEvent(subscribe, GameEventType::TutorialUIActivationChanged, this,
              &HeroUpgradeUI::OnTutorialActivation);
    if (_skinManager)
        WireSignal(subscribe, _skinManager->OnSkinEquipped, this, &HeroUpgradeUI::OnSkinEquipped);
}

void HeroUpgradeUI::WireButtons() {
    if (_closeButton) _closeButton->OnClick(this, &HeroUpgradeUI::OnClosePressed);
    if (_cardInfoButton) _cardInfoButton->OnClick(this, &HeroUpgradeUI::OnCardInfoPressed);
    if (_statInfoButton) _statInfoButton->OnClick(this, &HeroUpgradeUI::OnStatInfoPressed);
    // The index is captured by value, so a button keeps the option number of its place in the
    // list. Empty places are skipped without shifting the ones after them.
    for (int32_t i = 0; i < static_cast<int32_t>(_upgradeOptionButtons.size()); ++i)
        if (auto* button = At(_upgradeOptionButtons, i))
            button->onClick.Connect(this, [this, i] { OnOptionPressed(i); });
    for (int32_t i = 0; i < static_cast<int32_t>(_tabButtons.size()); ++i)
        if (auto* button = At(_tabButtons, i)) button->onClick.Connect(this, [this, i] { OnTabPressed(i); });
}

void HeroUpgradeUI::OnDestroy() {
    StopTweens();
    WireEvents(false);
}

// Tweens are killed by their target, and the targets here differ in kind: nodes, the slider
// component and rects. Killing by node alone would miss the tweens from TweenSlider, which belong
// to the slider, and those from MoveAnchored, which belong to the rects.
void HeroUpgradeUI::StopTweens() {
    auto kill = [](engine::Component* widget) {
        if (widget) engine::Tweens::Kill(widget->GetNode());
    };
    kill(_promotionProgressSlider.Get());
    kill(_currentUpgradeCountText.Get());
    kill(_nextRankNameText.Get());
    kill(_nextRequiredUpgradeCountText.Get());
    kill(_nextRankIcon.Get());
    if (_promotionProgressSlider) engine::Tweens::Kill(_promotionProgressSlider.Get());
    for (engine::Component* widget : {static_cast<engine::Component*>(_currentRankIcon.Get()),
                                      static_cast<engine::Component*>(_currentRankNameText.Get()),
                                      static_cast<engine::Component*>(_nextRankIcon.Get()),
                                      static_cast<engine::Component*>(_nextRankNameText.Get()),
                                      static_cast<engine::Component*>(_currentUpgradeCountText.Get()),
                                      static_cast<engine::Component*>(_nextRequiredUpgradeCountText.Get())})
        if (auto* rect = RectOf(widget)) engine::Tweens::Kill(rect);
    if (_mainPanel) engine::Tweens::Kill(_mainPanel.Get());
    if (_heroUpgradeEffect) engine::Tweens::Kill(_heroUpgradeEffect.Get());
    for (auto& effect : _upgradeOptionEffects)
        if (effect) engine::Tweens::Kill(effect.Get());
}

engine::Task<> HeroUpgradeUI::OpenedAsync(UIParams params) {
    co_await UIBase::OpenedAsync(params);
    // A repeated call while the screen is open stops here, so the promotion check and the poll run
    // once per opening; Closed clears the flag.
    if (_opened) co_return;
    _opened = true;
    if (!_heroUpgradeManager) _heroUpgradeManager = Managers::Find<HeroUpgradeManager>();
    // Catches a rank whose steps are already complete when the screen opens, for example after
    // loading a save, with no new upgrade to trigger the promotion.
    if (_heroUpgradeManager && _heroUpgradeManager->CanPromote()) _heroUpgradeManager->CheckAndPromoteRank();
    ApplyHeroSkin();
    co_await PollForDataAsync(kOpenPolls, kOpenPollMs, true);
}

void HeroUpgradeUI::Closed(const UIParams& params) {
    _opened = false;
    // Started without waiting, so closing is not held up by the guild update.
    if (auto guild = Managers::Find<GuildManager>()) guild->SyncMyCombatPowerAsync().Forget();
    UIBase::Closed(params);
}

// Waits for the rank table: the first check that finds the current rank refreshes the screen.
engine::Task<> HeroUpgradeUI::PollForDataAsync(int32_t checks, int intervalMs, bool refreshWhenGivingUp) {
    for (int32_t check = 0; check < checks; ++check) {
        // Checked before the first wait, so a table that is already loaded is drawn without delay.
        if (_heroUpgradeManager && _heroUpgradeManager->CurrentRankData()) {
            RefreshAll();
            co_return;
        }
        // The wait is tied to the screen's destruction, so the poll does not go on after the
        // screen has gone.
        co_await engine::RealDelayMs(intervalMs, DestroyToken());
    }
    // With no rank row the option buttons stay as they are, since RefreshOptions returns early,
    // but the preview and the counts are still brought up to date.
    if (refreshWhenGivingUp) RefreshAll();
}

// ---------------------------------------------------------------- tabs

void HeroUpgradeUI::SetupTabs() {
    ShowTab(0, false);
    if (_tabButtonTexts.size() >= 3)
        for (int32_t i = 0; i < 3; ++i) SetLabel(At(_tabButtonTexts, i), UIText::Get(kTabKeys[i]));
    // Starts at 1 because the upgrade tab carries no badge here; entry 0 of kTabBadges just keeps
    // the indices aligned with the tabs.
    for (int32_t i = 1; i < 3; ++i) {
        engine::Button* button = At(_tabButtons, i);
        if (!button) continue;
        // A dot already placed under the button is reused, and one is added only where there is
        // none, so a tab does not end up with two.
        RedDotComponent* dot = button->GetNode()->GetComponentInChildren<RedDotComponent>(true);
        if (!dot) dot = RedDotComponent::GetOrAdd(button->GetNode());
        dot->SetNodeID(kTabBadges[i]);
    }
}

void HeroUpgradeUI::OnTabPressed(int32_t index) {
    // A press on the open tab is ignored, without sound or refresh. SwitchToTab skips this test,
    // so choosing the open tab from code does redraw it.
    if (index == static_cast<int32_t>(_currentTabIndex)) return;
    ShowTab(index, true);
}

void HeroUpgradeUI::SwitchToTab(EHeroUITab tab) { ShowTab(static_cast<int32_t>(tab), false); }

void HeroUpgradeUI::ShowTab(int32_t index, bool playSound) {
    if (index < 0 || index > 2) return;
    if (playSound) AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    // Must be set before the RefreshAll below, which reads it: with the old value still in place,
    // RefreshAll would switch back to the previous tab.
    _currentTabIndex = static_cast<EHeroUITab>(index);
    for (int32_t i = 0; i < static_cast<int32_t>(_tabButtons.size()); ++i) {
        engine::Button* button = At(_tabButtons, i);
        if (!button) continue;
        const bool active = i == index;
        const engine::Color buttonColor = active ? _activeTabButtonColor : _inactiveTabButtonColor;
        const engine::Color textColor = active ? _tabActiveTextColor : _tabInactiveTextColor;
        UpgradeScreens::ColorTab(button, buttonColor,
                                 active ? _activeTabInnerImageColor : _inactiveTabInnerImageColor, textColor);
        // Images and texts are matched to a tab by where they sit in the scene, not by list index,
        // so these lists may be in any order and may hold several entries for one tab.
        for (auto& image : _tabButtonImages)
            if (image && IsUnder(image->GetNode(), button->GetNode())) image->color = buttonColor;
        for (auto& text : _tabButtonTexts)
            if (text && IsUnder(text->GetNode(), button->GetNode())) text->color = textColor;
    }
    // Has to run before the skin refreshes below, as they test whether their panel is active and
    // would skip a panel that is not yet shown.
    UpdatePanels(index);
    // Index 0 must be the value of EHeroUITab::HeroUpgrade. RefreshAll returns here for any other
    // tab, and if the two disagreed, the calls would go back and forth without end.
    if (index == 0) {
        RefreshAll();
    } else if (index == 1) {
        if (_heroSkinUI && _heroSkinPanel && _heroSkinPanel->ActiveInHierarchy()) _heroSkinUI->RefreshUI();
    } else if (_weaponSkinUI && _weaponSkinPanel && _weaponSkinPanel->ActiveInHierarchy()) {
        _weaponSkinUI->RefreshUI();
    }
}

// Indexes the panel array without a check and relies on ShowTab having limited the index to 0 to
// 2. The array below is in tab order.
void HeroUpgradeUI::UpdatePanels(int32_t index) {
    // Resets the skin tab's effects before its panel is switched off; when that tab is the one
    // being opened, the reset comes after its panel has been activated instead.
    if (index != 1 && _heroSkinUI) _heroSkinUI->ResetSkinVfx();
    for (auto& panel : {_heroUpgradePanel, _heroSkinPanel, _weaponSkinPanel})
        if (panel) panel->SetActive(false);
    const engine::Ref<engine::Node> shown[] = {_heroUpgradePanel, _heroSkinPanel, _weaponSkinPanel};
    if (shown[index]) shown[index]->SetActive(true);
    if (index == 1 && _heroSkinUI) _heroSkinUI->ResetSkinVfx();
    // The skin tabs may have left a previewed skin on the hero, so going back to the first tab
    // clears its effects and applies what is really equipped.
    if (index == 0 && _isInitialized) {
        ClearPreviewSkinEffects();
        ApplyHeroSkin();
    }
}

// ---------------------------------------------------------------- first tab

void HeroUpgradeUI::RefreshAll() {
    // On a skin tab the work goes to ShowTab, which refreshes that tab's own panel and does not
    // come back here, so the exchange ends after one step.
    if (_currentTabIndex != EHeroUITab::HeroUpgrade) {
        ShowTab(static_cast<int32_t>(_currentTabIndex), false);
        return;
    }
    ApplyHeroSkin();
    RefreshRankInfo();
    RefreshPromotionProgress();
    RefreshOptions();
}

void HeroUpgradeUI::RefreshRankInfo() {
    // Switched off on each redraw, so an effect left from the last upgrade does not stay on
    // screen; ReplayEffectsAsync starts it again.
    if (_heroUpgradeEffect) _heroUpgradeEffect->SetActive(false);
    if (!_heroUpgradeManager) return;
    const HeroUpgradeDataSO* current = _heroUpgradeManager->CurrentRankData();
    if (current) {
        SetLabel(_currentRankNameText.Get(), UIText::Get(current->rankName));
        UpgradeScreens::SetSprite(_currentRankIcon.Get(), current->rankIconPath);
        UpgradeScreens::SetSprite(_currentRankFrame.Get(), current->rankBackgroundPath);
    }
    // At the top rank there is no next row, so the right side shows "MAX" beside the current
    // rank's own icon.
    if (const HeroUpgradeDataSO* next = _heroUpgradeManager->NextRankData()) {
        SetLabel(_nextRankNameText.Get(), UIText::Get(next->rankName));
        UpgradeScreens::SetSprite(_nextRankIcon.Get(), next->rankIconPath);
    } else {
        SetLabel(_nextRankNameText.Get(), kMax);
        if (current) UpgradeScreens::SetSprite(_nextRankIcon.Get(), current->rankIconPath);
    }
}

void HeroUpgradeUI::RefreshPromotionProgress() {
    if (!_heroUpgradeManager) return;
    if (_promotionProgressSlider) {
        // Two tweens on one slider would both write its value, so the running one is stopped
        // before the new one starts from the value reached so far.
        engine::Tweens::Kill(_promotionProgressSlider.Get());
        TweenSlider(_promotionProgressSlider.Get(), _heroUpgradeManager->CurrentRankProgress(),
                    kProgressSeconds);
    }
    SetLabel(_currentUpgradeCountText.Get(), std::to_string(_heroUpgradeManager->TotalUpgradeCount()));
    SetLabel(_nextRequiredUpgradeCountText.Get(),
             _heroUpgradeManager->NextRankData()
                 ? std::to_string(_heroUpgradeManager->TotalRequiredUpgradesForNextRank())
                 : UIText::Get("highest_rank_achieved"));
}

void HeroUpgradeUI::RefreshOptions() {
    // RefreshOption uses the current rank without a null test and relies on this one.
    if (!_heroUpgradeManager || !_heroUpgradeManager->CurrentRankData()) return;
    for (int32_t option = 0; option < kOptionCount; ++option) RefreshOption(option);
}

void HeroUpgradeUI::RefreshOption(int32_t option) {
    engine::Button* button = At(_upgradeOptionButtons, option);
    if (!button) return;
    const HeroUpgradeDataSO* rank = _heroUpgradeManager->CurrentRankData();
    // A rank may have fewer than three options; the button of a missing one is hidden, and a later
    // rank that has the option shows it again.
    if (!rank->IsUpgradeOptionValid(option)) {
        button->GetNode()->SetActive(false);
        return;
    }
    button->GetNode()->SetActive(true);
    UpgradeScreens::SetSprite(At(_upgradeOptionIcons, option),
                              HeroUpgradeParameterExtensions::GetIconPath(rank->GetParameterType(option)));
    SetLabel(At(_upgradeOptionNames, option), UIText::Get(rank->GetDisplayText(option)));

    const int32_t count = _heroUpgradeManager->GetOptionUpgradeCount(rank->rankID, option);
    const int32_t maximum = rank->GetMaxUpgradeCount(option);
    const bool maxed = count >= maximum;
    // A rate of 2 shows as "+2%", the gain of a single step, not the sum so far. The count further
    // down works like this: 3 steps of 10 read "3 / 10", and from 10 on both labels read "Max".
    SetLabel(At(_upgradeOptionValues, option),
             maxed ? std::string("Max") : engine::Compose("+{0}%", rank->GetIncreaseRate(option)));
    engine::Node* costRow = At(_upgradeBottomBox, option);
    if (costRow) engine::UiLayout::RebuildNow(costRow);

    ShowOptionCosts(option, *rank, maxed, costRow);
    SetLabel(At(_upgradeOptionCounts, option),
             maxed ? std::string("Max") : std::to_string(count) + " / " + std::to_string(maximum));
    // A maxed option can still be pressed, because OnOptionPressed answers that press with a
    // toast.
    button->interactable = true;
    if (engine::UiImage* background = At(_upgradeOptionBackgrounds, option)) {
        const std::string& sprite = maxed ? _maxUpgradeSprite : _normalSprite;
        if (!sprite.empty()) UpgradeScreens::SetSprite(background, sprite);
    }
}

// An option's gold and kit costs, red where the wallet falls short, and its glow when both are
// covered; a maxed option shows no costs.
void HeroUpgradeUI::ShowOptionCosts(int32_t option, const HeroUpgradeDataSO& rank, bool maxed,
                                    engine::Node* costRow) {
    engine::UiText* gold = At(_upgradeOptionGoldCosts, option);
    engine::UiText* kits = At(_upgradeOptionKitCosts, option);
    engine::Node* highlight = At(_enhanceEffectGO, option);
    if (maxed) {
        if (gold) gold->color = engine::Color::White();
        if (kits) kits->color = engine::Color::White();
        if (costRow) costRow->SetActive(false);
        if (highlight) highlight->SetActive(false);
    } else {
        if (costRow) costRow->SetActive(true);
        auto wallet = Managers::Find<CurrencyManager>();
        // Having exactly the cost is enough: at a cost of 500, a balance of 500 stays white and
        // 499 turns red. Without a currency manager both costs count as not covered.
        const bool goldCovered = wallet && wallet->GetCurrency(ECurrencyType::Gold) >= rank.goldCost;
        const bool kitsCovered =
            wallet && wallet->GetCurrency(ECurrencyType::MarineKit) >= rank.marineKitCost;
        if (gold) {
            gold->SetText(UpgradeScreens::FormatCost(rank.goldCost));
            gold->color = goldCovered ? engine::Color::White() : kShort;
        }
        if (kits) {
            kits->SetText(UpgradeScreens::FormatCost(rank.marineKitCost));
            kits->color = kitsCovered ? engine::Color::White() : kShort;
        }
        if (highlight) {
            if (goldCovered && kitsCovered)
                UpgradeScreens::Replay(highlight);
            else
                highlight->SetActive(false);
        }
    }
}

void HeroUpgradeUI::PlayPressEffect(engine::Button* button) {
    if (!button) return;
    engine::Node* node = button->GetNode();
    // A quick second tap would otherwise start from a button that is still partly shrunk, so the
    // old tween is stopped and the scale set back to full first.
    engine::Tweens::Kill(node);
    node->SetLocalScale({1, 1});
    engine::Sequence* press = engine::Tweens::MakeSequence(node);
    press->Append(engine::Tweens::ScaleTo(node, {kPressScale, kPressScale}, kPressSeconds)
                      ->SetEase(engine::Ease::OutQuad));
    press->Append(engine::Tweens::ScaleTo(node, {1, 1}, kReleaseSeconds)->SetEase(engine::Ease::OutBounce));
    // The whole press takes 0.25 seconds, 0.1 down and 0.15 back, and runs on unscaled time so
    // that a changed time scale does not slow or freeze it.
    press->SetUnscaled();
}

void HeroUpgradeUI::OnOptionPressed(int32_t option) {
    PlayPressEffect(At(_upgradeOptionButtons, option));
    if (!_heroUpgradeManager) return;
    const HeroUpgradeDataSO* rank = _heroUpgradeManager->CurrentRankData();
    if (!rank) return;
    // Tested before the costs, so a finished option gives the maxed toast and not a message about
    // money.
    if (_heroUpgradeManager->GetOptionUpgradeCount(rank->rankID, option) >=
        rank->GetMaxUpgradeCount(option)) {
        ToastManager::ShowToast(kMaxedToast);
        return;
    }
    // Finds the currency that stops the upgrade, gold before kits, and ends at the first that
    // falls short. If both are affordable the code goes on, and UpgradeOption has the last word by
    // returning false.
    if (!_heroUpgradeManager->CanUpgradeOption(rank->rankID, option)) {
        auto wallet = Managers::Find<CurrencyManager>();
        if (!wallet) return;
        if (!wallet->CanAfford(ECurrencyType::Gold, rank->goldCost, true)) return;
        if (!wallet->CanAfford(ECurrencyType::MarineKit, rank->marineKitCost, true)) return;
    }
    const int32_t rankId = rank->rankID;
    if (!_heroUpgradeManager->UpgradeOption(rankId, option)) return;
    AudioUtils::RequestPlaySFXUnscaled("upgrade");
    // Reported only after a step was really bought, so a press that fails does not count as the
    // tutorial click.
    if (option == 0)
        if (engine::Button* first = At(_upgradeOptionButtons, 0))
            UpgradeScreens::ReportTutorialClick(kTutorialBlock, ETutorialTarget::FirstHeroUpgradeButton,
                                                first->GetNode());
    if (_topCurrencyBox) {
        _topCurrencyBox->OnCurrencyChanged(ECurrencyType::MarineKit);
        _topCurrencyBox->OnCurrencyChanged(ECurrencyType::Gold);
    }
    ToastManager::ShowToast(kUpgradedToast);
    ReplayEffectsAsync(option).Forget();
}

// The screen-wide effect starts at once and the option's own effect 100 ms later. Destroying the
// screen in between cancels the second.
engine::Task<> HeroUpgradeUI::ReplayEffectsAsync(int32_t option) {
    UpgradeScreens::Replay(_heroUpgradeEffect.Get());
    co_await engine::RealDelayMs(kOptionEffectDelayMs, DestroyToken());
    UpgradeScreens::Replay(At(_upgradeOptionEffects, option));
}

// ---------------------------------------------------------------- promotion

void HeroUpgradeUI::SetOptionsInteractable(bool interactable) {
    for (auto& button : _upgradeOptionButtons)
        if (button) button->interactable = interactable;
    if (_closeButton) _closeButton->interactable = interactable;
}

// Fills the bar, slides the rank widgets out to the left, swaps in the new rank's data, then
// brings the widgets in from the right one after another. Awaited delays end with the screen, and
// the stored references are tested before use because widgets may be gone by then.
engine::Task<> HeroUpgradeUI::PromotionAnimationAsync() {
    _isPromoting = true;
    SetOptionsInteractable(false);
    engine::Component* widgets[] = {_currentRankIcon.Get(),
                                    _currentRankNameText.Get(),
                                    _nextRankIcon.Get(),
                                    _nextRankNameText.Get(),
                                    _promotionProgressSlider.Get(),
                                    _currentUpgradeCountText.Get(),
                                    _nextRequiredUpgradeCountText.Get()};
    // The resting positions are read before anything moves, since the slide in has to end exactly
    // there. A widget with x at 200 goes to -1300, is placed at 1700 and returns to 200.
    std::vector<std::pair<engine::Ref<engine::RectTransform>, engine::Vec2>> elements;
    for (engine::Component* widget : widgets)
        if (engine::RectTransform* rect = RectOf(widget))
            elements.emplace_back(rect, rect->AnchoredPosition());

    if (_promotionProgressSlider) {
        engine::Tweens::Kill(_promotionProgressSlider.Get());
        co_await TweenSlider(_promotionProgressSlider.Get(), 1, kPromotionFillSeconds)->AsTask();
    }
    engine::Sequence* slideOut = engine::Tweens::MakeSequence(this);
    for (auto& [rect, home] : elements)
        if (rect)
            slideOut->Join(MoveAnchored(rect.Get(), home - engine::Vec2{kSlideDistance, 0}, kSlideOutSeconds,
                                        engine::Ease::InQuad));
    co_await slideOut->AsTask();

    // Done while the widgets are moved away, so the change of names, icons and counts is not seen.
    // The bar, now full, begins its tween towards the new rank's progress at the same moment.
    RefreshRankInfo();
    RefreshPromotionProgress();
    for (auto& [rect, home] : elements)
        if (rect) rect->SetAnchoredPosition(home + engine::Vec2{kSlideDistance, 0});
    for (auto& [rect, home] : elements) {
        if (rect) MoveAnchored(rect.Get(), home, kSlideInSeconds, engine::Ease::OutQuad);
        // With all seven widgets the last one starts after 480 ms and arrives at 980 ms. The seven
        // waits and the final 500 ms add up to 1060 ms, so all have arrived before the options are
        // redrawn.
        co_await engine::RealDelayMs(kSlideInStaggerMs, DestroyToken());
    }
    co_await engine::RealDelayMs(kSlideInSettleMs, DestroyToken());
    // The options still show the old rank until now, as the two refreshes above cover only the
    // rank and its progress. The lock is lifted after this, when the buttons match the new rank.
    RefreshAll();
    SetOptionsInteractable(true);
    _isPromoting = false;
}

// ---------------------------------------------------------------- preview

void HeroUpgradeUI::ApplyHeroSkin() {
    if (!_skinManager) return;
    const SkinDataSO* hero = _skinManager->GetEquippedHeroSkinData();
    // A hero skin without a clip leaves the current animation running.
    if (hero && hero->SkinAnimationClip()) {
        UIHeroSkinDisplay* display =
            _heroSkinAnim ? _heroSkinAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>() : nullptr;
        // The display component applies the skin when the preview is visible. Otherwise the clip
        // is played on the animator directly, and leftover effects must be cleared by hand first.
        if (_heroSkinAnim && _heroSkinAnim->GetNode()->ActiveInHierarchy() && display) {
            display->ApplyHeroSkin(hero->SkinAnimationClip());
        } else if (_heroSkinAnim) {
            ClearPreviewSkinEffects();
            _heroSkinAnim->Play(hero->SkinAnimationClip()->Name());
        }
    }
    if (const SkinDataSO* weapon = _skinManager->GetEquippedWeaponSkinData())
        if (_heroSkinWeapon && weapon->SkinSprites()[0])
            _heroSkinWeapon->SetSprite(weapon->SkinSprites()[0]->path);
}

void HeroUpgradeUI::ClearPreviewSkinEffects() {
    UIHeroSkinDisplay* display =
        _heroSkinAnim ? _heroSkinAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>() : nullptr;
    if (display) {
        display->ResetSkinVfx();
        return;
    }
    // Without a display component the effects are found by name, starting at the animator's node,
    // or at the root of the screen when there is no animator.
    HideSkinEffects(_heroSkinAnim ? _heroSkinAnim->GetNode() : GetNode(), HERO_SKIN_VFX_TOKEN);
}

// Id 0 means the skin was taken off. ApplyHeroSkin changes the preview only when there is equipped
// skin data, so the default sprite or clip has to be restored here first, or the old skin would
// stay visible.
void HeroUpgradeUI::OnSkinEquipped(int32_t skinId, ESkinType type) {
    if (skinId == 0 && type == ESkinType::Weapon && _heroSkinWeapon)
        _heroSkinWeapon->SetSprite(_originalWeaponSkinSprite);
    if (skinId == 0 && type == ESkinType::Hero && _heroSkinAnim) {
        UIHeroSkinDisplay* display = _heroSkinAnim->GetNode()->GetComponentInParent<UIHeroSkinDisplay>();
        if (display) {
            display->ApplyHeroSkin(display->_fallbackClipName);
        } else {
            ClearPreviewSkinEffects();
            _heroSkinAnim->Play("UI_Marine_Idle");
        }
    }
    ApplyHeroSkin();
}

// ---------------------------------------------------------------- buttons and events

void HeroUpgradeUI::OnClosePressed() {
    // Reported before hiding, because the screen is destroyed on hide and the report needs the
    // button's node.
    if (_closeButton)
        UpgradeScreens::ReportTutorialClick(kTutorialBlock, ETutorialTarget::HeroUpgradeBackButton,
                                            _closeButton->GetNode());
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void HeroUpgradeUI::OnCardInfoPressed() {
    if (auto ui = UIManager::Find()) ui->Show<UnitCardInfoUI>({EUnitType::Marine});
}

void HeroUpgradeUI::OnStatInfoPressed() {
    if (auto ui = UIManager::Find()) ui->Show<HeroStatInfoPanel>();
}

// The event data is not used, as the redraw reads the current state from the manager.
void HeroUpgradeUI::OnHeroUpgradeCompleted(const HeroUpgradeEventData&) { RefreshAll(); }

void HeroUpgradeUI::OnHeroRankPromotion(const HeroRankPromotionEventData&) {
    PromotionAnimationAsync().Forget();
}

void HeroUpgradeUI::OnCurrencyChanged(const CurrencyChangedEventData& event) {
    // Option costs are paid in gold and kits, so a change in another currency cannot alter what
    // the buttons show.
    if (event.CurrencyType != ECurrencyType::MarineKit && event.CurrencyType != ECurrencyType::Gold) return;
    // RefreshOption makes its button pressable again, so a refresh during the promotion animation
    // would undo the lock, and it would show the new rank's options too early.
    if (_isPromoting || _currentTabIndex != EHeroUITab::HeroUpgrade) return;
    RefreshOptions();
}

void HeroUpgradeUI::OnTutorialActivation(const TutorialUIActivationEvent& event) {
    if (event.UIName != "HeroUpgradeUI") return;
    _isTutorialActive = event.IsActive;
    _currentTutorialStep = event.CurrentStep;
}

// Null when the list is empty or its first button is unset, so callers must test the result.
engine::Node* HeroUpgradeUI::GetFirstUpgradeOptionButtonTransform() const {
    engine::Button* first = At(_upgradeOptionButtons, 0);
    return first ? first->GetNode() : nullptr;
}

engine::Node* HeroUpgradeUI::GetCloseButtonTransform() const {
    return _closeButton ? _closeButton->GetNode() : nullptr;
}

}  // namespace cb
