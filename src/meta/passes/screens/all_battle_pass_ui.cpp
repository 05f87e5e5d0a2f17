/*
 * Runs the screen that puts five pass panels under one row of six tabs. Creation wires the
 * buttons, builds and hides the panels and ties badges to the tabs. Each opening then refreshes
 * the currency strip and the tabs' visibility and ends in SwitchToTab, which taps also go through.
 * The shared state is _currentPanel: whatever is in it gets cleaned up and hidden before another
 * panel takes its place or the screen closes.
 */
#include "meta/passes/screens/all_battle_pass_ui.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/passes/battle_pass_badges.h"
#include "meta/passes/screens/level_battle_pass_panel.h"
#include "meta/passes/screens/season_pass_panel.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/tab_color_ignored_image.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

// The fields are named as strings here, so a field renamed in the header has to be renamed in this
// list too.
REGISTER_SCREEN(AllBattlePassUI, "_levelBattlePassTabButton", "_dailyBattlePassTabButton",
                "_hordeBattlePassTabButton", "_skinBattlePassTabButton", "_arkBattlePassTabButton",
                "_minionBattlePassTabButton", "_levelBattlePassPanel", "_dailyBattlePassPanel",
                "_hordeBattlePassPanel", "_skinBattlePassPanel", "_minionBattlePassPanel", "_popupContainer",
                "_backgroundCanvasGroup", "_topCurrencyBox");

namespace {

void PlayClick() { AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1); }

}  // namespace

void AllBattlePassUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Looked up once and kept. If there are no managers at this moment, the reference stays empty
    // and UpdateTabVisibility leaves the tabs as they are for the screen's whole life.
    if (Managers::Instance()) {
        _contentUnlockManager = Managers::Find<ContentUnlockManager>();
    }
    if (_closeButton) _closeButton->OnClick(this, &AllBattlePassUI::CloseUI);
    const std::pair<engine::Ref<engine::Button>*, EBattlePassTab> tabs[] = {
        {&_levelBattlePassTabButton, EBattlePassTab::Level},
        {&_dailyBattlePassTabButton, EBattlePassTab::Daily},
        {&_hordeBattlePassTabButton, EBattlePassTab::Horde},
        {&_skinBattlePassTabButton, EBattlePassTab::Skin},
        {&_arkBattlePassTabButton, EBattlePassTab::Ark},
        {&_minionBattlePassTabButton, EBattlePassTab::Minion},
    };
    // The tab is copied into the handler by value, since the loop variables are gone by the time a
    // tap arrives. A button that is not set is skipped.
    for (const auto& [button, tab] : tabs)
        if (*button) (*button)->onClick.Connect(this, [this, tab = tab] { OnTabClicked(tab); });
    // Each panel is created first and then switched off, so nothing shows until SwitchToTab picks
    // one.
    for (BattlePassPanelBase* panel : Panels()) {
        panel->EnsurePanelCreated();
        panel->GetNode()->SetActive(false);
    }
    AttachTabBadges();
}

// The panel fields have different types, so each is cast to the shared base to fit one list. Unset
// panels are left out, which lets callers use every entry without a null check.
std::vector<BattlePassPanelBase*> AllBattlePassUI::Panels() const {
    std::vector<BattlePassPanelBase*> panels;
    for (BattlePassPanelBase* panel : {static_cast<BattlePassPanelBase*>(_levelBattlePassPanel.Get()),
                                       static_cast<BattlePassPanelBase*>(_dailyBattlePassPanel.Get()),
                                       static_cast<BattlePassPanelBase*>(_hordeBattlePassPanel.Get()),
                                       static_cast<BattlePassPanelBase*>(_skinBattlePassPanel.Get()),
                                       static_cast<BattlePassPanelBase*>(_minionBattlePassPanel.Get())})
        if (panel) panels.push_back(panel);
    return panels;
}

// The Ark tab carries no badge.
void AllBattlePassUI::AttachTabBadges() {
    const std::tuple<engine::Ref<engine::Button>*, engine::Ref<RedDotComponent>*, const char*> badges[] = {
        {&_levelBattlePassTabButton, &_levelTabRedDot, "Lobby.BattlePass.Level"},
        {&_dailyBattlePassTabButton, &_dailyTabRedDot, "Lobby.BattlePass.Daily"},
        {&_hordeBattlePassTabButton, &_hordeTabRedDot, "Lobby.BattlePass.Horde"},
        {&_skinBattlePassTabButton, &_skinTabRedDot, "Lobby.BattlePass.Skin"},
        {&_minionBattlePassTabButton, &_minionTabRedDot, "Lobby.BattlePass.Minion"},
    };
    for (const auto& [button, badge, node] : badges) {
        if (!*button) continue;
        // The dot is found or added on the button's own node and kept, so that OnDestroy can
        // unregister it later.
        if (RedDotComponent* dot = RedDotComponent::GetOrAdd((*button)->GetNode())) {
            dot->SetNodeID(node);
            *badge = engine::Ref<RedDotComponent>(dot);
        }
    }
}

// Parameters: the tab (Daily without one), and whether to select the lobby's bottom tab (all but
// false do).
void AllBattlePassUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // A missing flag counts as true. Opened with (Horde, false), the screen shows Horde and leaves
    // the bottom tab alone; opened with no parameters, it selects Lobby and shows Daily.
    const bool* selectLobby = params.Get<bool>(1);
    if (!selectLobby || *selectLobby)
        if (auto ui = UIManager::Find())
            if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->SetBottomTab(EBottomTabType::Lobby);
    if (_popupContainer) _popupContainer->SetActive(true);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 1;
    const EBattlePassTab* requested = params.Get<EBattlePassTab>(0);
    const EBattlePassTab tab = requested ? *requested : EBattlePassTab::Daily;
    if (_topCurrencyBox) {
        auto wallet = Managers::Find<CurrencyManager>();
        _topCurrencyBox->Initialize({ECurrencyType::Gold, ECurrencyType::Gem, ECurrencyType::Stamina},
                                    wallet.Get(), false);
        _topCurrencyBox->Refresh();
    }
    UpdateTabVisibility();
    UpdateAllBattlePassRedDots();
    SwitchToTab(tab);
}

void AllBattlePassUI::UpdateTabVisibility() {
    if (!_contentUnlockManager) return;
    // Level and Daily are not in this table, so their buttons are never hidden here. The check
    // runs only on opening: content unlocked while the screen is up shows its tab the next time it
    // opens.
    const std::pair<engine::Ref<engine::Button>*, EContentType> gated[] = {
        {&_hordeBattlePassTabButton, EContentType::Dungeon_Horde},
        {&_skinBattlePassTabButton, EContentType::Feature_RankingBoard},
        {&_arkBattlePassTabButton, EContentType::Feature_BattlePass},
        {&_minionBattlePassTabButton, EContentType::Feature_Minion},
    };
    for (const auto& [button, content] : gated)
        if (*button) (*button)->GetNode()->SetActive(_contentUnlockManager->IsContentUnlocked(content));
}

void AllBattlePassUI::Closed(const UIParams& params) {
    // Emptying _currentPanel keeps the next SwitchToTab from cleaning up the same panel a second
    // time.
    if (_currentPanel) {
        _currentPanel->CleanupPanel();
        _currentPanel->HidePanel();
        _currentPanel = {};
    }
    UIBase::Closed(params);
}

// Goes through every panel, not just the shown one, so CleanupPanel has to cope with a panel that
// was never shown or was already cleaned up.
void AllBattlePassUI::OnDestroy() {
    for (BattlePassPanelBase* panel : Panels()) panel->CleanupPanel();
    for (const auto* dot : {&_levelTabRedDot, &_dailyTabRedDot, &_hordeTabRedDot, &_skinTabRedDot,
                            &_arkTabRedDot, &_minionTabRedDot})
        if (*dot) (*dot)->UnregisterFromManager();
}

// The shown tab chosen again is rebuilt: its panel is cleaned up and shown anew.
void AllBattlePassUI::SwitchToTab(EBattlePassTab tab) {
    // The old panel is let go before the new one is looked up. Going from Horde to Ark therefore
    // hides Horde, leaves _currentPanel empty and makes CurrentPanel() return null.
    if (_currentPanel) {
        _currentPanel->CleanupPanel();
        _currentPanel->HidePanel();
        _currentPanel = {};
    }
    BattlePassPanelBase* panel = nullptr;
    switch (tab) {
        case EBattlePassTab::Level:
            panel = _levelBattlePassPanel.Get();
            break;
        case EBattlePassTab::Daily:
            panel = _dailyBattlePassPanel.Get();
            break;
        case EBattlePassTab::Horde:
            panel = _hordeBattlePassPanel.Get();
            break;
        case EBattlePassTab::Skin:
            panel = _skinBattlePassPanel.Get();
            break;
        case EBattlePassTab::Minion:
            panel = _minionBattlePassPanel.Get();
            break;
        default:
            break;  // the Ark tab has no panel here
    }
    if (panel) {
        // Recorded before ShowPanel, so code that runs during the showing already sees this panel
        // as the current one.
        _currentPanel = engine::Ref<BattlePassPanelBase>(panel);
        panel->ShowPanel();
    }
    // Works from the requested tab, not from the panel, so Ark is coloured as chosen even with no
    // panel behind it.
    UpdateTabButtonStates(tab);
    UpdateAllBattlePassRedDots();
}

// The click sound belongs to the tap: Opened calls SwitchToTab directly and stays silent.
void AllBattlePassUI::OnTabClicked(EBattlePassTab tab) {
    PlayClick();
    SwitchToTab(tab);
}

void AllBattlePassUI::CloseUI() {
    PlayClick();
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// Only asks for the pass badges to be checked again; no dot is set here. Without BattlePassBadges
// nothing happens.
void AllBattlePassUI::UpdateAllBattlePassRedDots() {
    if (auto badges = FeatureBadges::Find<BattlePassBadges>()) badges->CheckBattlePassIndividualRewards();
}

// All six buttons are recoloured on each switch, so the tab chosen before needs no remembering.
void AllBattlePassUI::UpdateTabButtonStates(EBattlePassTab tab) {
    SetTabButtonVisual(_levelBattlePassTabButton.Get(), tab == EBattlePassTab::Level);
    SetTabButtonVisual(_dailyBattlePassTabButton.Get(), tab == EBattlePassTab::Daily);
    SetTabButtonVisual(_hordeBattlePassTabButton.Get(), tab == EBattlePassTab::Horde);
    SetTabButtonVisual(_skinBattlePassTabButton.Get(), tab == EBattlePassTab::Skin);
    SetTabButtonVisual(_arkBattlePassTabButton.Get(), tab == EBattlePassTab::Ark);
    SetTabButtonVisual(_minionBattlePassTabButton.Get(), tab == EBattlePassTab::Minion);
}

// The button's own picture, every picture below it but those marked to keep their colour, and
// every text below it, hidden ones too.
void AllBattlePassUI::SetTabButtonVisual(engine::Button* button, bool active) {
    if (!button) return;
    engine::UiImage* own = button->GetNode()->GetComponent<engine::UiImage>();
    if (own) own->color = active ? _activeButtonColor : _inactiveButtonColor;
    std::vector<engine::UiImage*> images;
    button->GetNode()->GetComponentsInChildren<engine::UiImage>(images, true);
    for (engine::UiImage* image : images) {
        // The search also returns the button's own picture. Unless skipped, it would take the
        // inner colour over its own: by default an inactive button would end at 0.7 grey instead
        // of 0.6.
        if (image == own || dynamic_cast<IIgnoreTabColorChange*>(image)) continue;
        image->color = active ? _activeInnerImageColor : _inactiveInnerImageColor;
    }
    std::vector<engine::UiText*> texts;
    button->GetNode()->GetComponentsInChildren<engine::UiText>(texts, true);
    for (engine::UiText* text : texts) text->color = active ? _activeTextColor : _inactiveTextColor;
}

}  // namespace cb
