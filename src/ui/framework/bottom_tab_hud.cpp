/*
 * Runs the bottom tab bar: which tab is selected, which are locked, and which screen a click
 * opens. A click goes through OnTabClicked to SetSelectedTab, which restyles the tabs, opens the
 * screen and then raises OnTabChanged. SetupTab records each icon's and label's resting pose
 * before anything moves, and later poses and animations start from those values. One sequence per
 * tab is kept in _tabAnimationSequences, and it must be stopped before a pose is set directly.
 * Level changes refresh the locks, and the level-up popup blocks clicks while it is open.
 */
#include "ui/framework/bottom_tab_hud.h"

#include "core/events/event_manager.h"
#include "core/events/tutorial_step.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "services/review/store_review_manager.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/coming_soon.h"
#include "ui/framework/current_scene.h"
#include "ui/framework/tab_unlocks.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(BottomTabButton, "backgroundImage", "iconImage", "labelText", "lockIcon", "redDot");
REGISTER_SCREEN(BottomTabHUD);

namespace {

// What each tab opens, and what it says while locked.
struct TabRow {
    EBottomTabType tab;
    std::string_view screen;       // the area's screen; empty for none
    std::string_view lockedToast;  // a text key; empty for none
    std::string_view badgeNode;    // the badge tree's node; empty for none
};

// Rows are found by tab, so their order does not matter. The guild's screen is empty because
// ScreenOf supplies its name, and the Dungeon toast is a format that takes the required level.
constexpr TabRow kTabRows[] = {
    {EBottomTabType::Shop, "ShopMainUI", "toast_level5", ""},
    {EBottomTabType::HeroUpgrade, "EquipmentPopup", "toast_level5", "Lobby.Character"},
    {EBottomTabType::Lobby, "LobbyMainUI", "", ""},
    {EBottomTabType::UnitUpgrade, "UnitUpgradeUI", "bottomtab_lock_unit", ""},
    {EBottomTabType::Dungeon, "DungeonSelectUI", "unlock_level_format", "Lobby.Dungeon"},
    {EBottomTabType::Guild, "", "guild_require_level_25", "Lobby.Guild"},
    {EBottomTabType::ComingSoon, "HeadquarterUI", "clear_list_not_available", ""},
};

// Null for a tab without a row. The pointer leads into the constant table, so it stays valid.
const TabRow* RowOf(EBottomTabType tab) {
    for (const TabRow& row : kTabRows)
        if (row.tab == tab) return &row;
    return nullptr;
}

// The guild's entry flow decides what opens (membership, search); it opens by name.
constexpr std::string_view kGuildEntryScreen = "GuildEntryUI";

std::string_view ScreenOf(EBottomTabType tab) {
    if (tab == EBottomTabType::Guild) return kGuildEntryScreen;
    const TabRow* row = RowOf(tab);
    return row ? row->screen : std::string_view{};
}

// An open tab whose area is still to come says so, and keeps the selection where it is.
bool IsTabScreenBuilt(EBottomTabType tab) {
    // The lobby counts as built without a registry lookup.
    return tab == EBottomTabType::Lobby || ScreenRegistry::FindByName(ScreenOf(tab)) != nullptr;
}

constexpr float kLockedToastSeconds = 0.1f;
// Frames that SelectDefaultTabAsync waits before it selects the lobby.
constexpr int kDefaultTabDelayFrames = 2;
const engine::Color kUnlockedIcon = engine::Color::White();
const engine::Color kLockedIcon{0.5f, 0.5f, 0.5f, 1};

// The select animation's fixed beats.
constexpr float kSquashScale = 0.8f, kSquashSeconds = 0.01f;
constexpr float kRiseSeconds = 0.1f;
// These and the settle scale are absolute, while the squash scale multiplies the icon's original
// scale.
constexpr float kOvershootScale = 1.3f, kOvershootSeconds = 0.1f;
constexpr float kSettleScale = 1.1f, kSettleSeconds = 0.2f;
// Shares of the tab's own durations used on deselecting: a label fade of 0.2 s takes 0.1 s on the
// way out.
constexpr float kLabelFadeOutShare = 0.5f;
// An icon animation of 0.5 s returns in 0.4 s.
constexpr float kIconReturnShare = 0.8f;

// Acts on the image on the button's own node; a button without one is left as it is.
void SetRaycast(engine::Button* button, bool catches) {
    if (auto* image = button->GetNode()->GetComponent<engine::UiImage>()) image->raycastTarget = catches;
}

}  // namespace

// Null without an icon, which callers take as the sign to skip the icon's part. LabelRect does the
// same for the label.
engine::RectTransform* BottomTabButton::IconRect() const {
    return iconImage ? iconImage->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* BottomTabButton::LabelRect() const {
    return labelText ? labelText->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

// Empty for a tab that has no row or no locked text, such as the lobby.
std::string BottomTabHUD::LockedToastText(EBottomTabType tab) {
    const TabRow* row = RowOf(tab);
    if (!row || row->lockedToast.empty()) return "";
    if (tab == EBottomTabType::Dungeon)
        return UIText::Format(row->lockedToast, {std::to_string(TabUnlocks::RequiredLevel(tab))});
    return UIText::Get(row->lockedToast);
}

// ---------------------------------------------------------------- set-up

void BottomTabHUD::OnCreate() {
    UIBase::OnCreate();
    // Set after the base call, so these values stand whatever the base puts there.
    uiPosition = eUIPosition::HUD;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = false;
}

void BottomTabHUD::Start() {
    // With no tabs there is no default selection and no subscription either.
    if (_bottomTabs.empty()) return;
    // Set-up comes before the default selection, because selecting reads the original positions
    // and scales recorded here.
    for (auto& tab : _bottomTabs)
        if (tab && tab->button) SetupTab(*tab);
    SelectDefaultTabAsync().Forget();
    // The profile announces a level with its payload, and a bare listener would never hear it.
    EventManager::Subscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, this,
                                                    &BottomTabHUD::OnPlayerLevelChanged);
}

void BottomTabHUD::SetupTab(BottomTabButton& tab) {
    // Copied so that the click handler captures the value and not the tab reference.
    EBottomTabType type = tab.tabType;
    tab.button->onClick.Connect(this, [this, type] { OnTabClicked(type); });
    if (engine::RectTransform* icon = tab.IconRect()) {
        // The resting pose. Selecting adds offsets to it and deselecting returns to it, so
        // repeated changes do not add up.
        tab.originalIconPosition = icon->AnchoredPosition();
        tab.originalIconScale = icon->GetNode()->LocalScale();
    }
    if (tab.backgroundImage && !tab.normalBackgroundSprite.empty())
        tab.backgroundImage->SetSprite(tab.normalBackgroundSprite);
    if (engine::RectTransform* label = tab.LabelRect()) {
        tab.originalLabelPosition = label->AnchoredPosition();
        tab.originalLabelScale = label->GetNode()->LocalScale();
        // Labels start hidden; only the selected tab shows its label.
        UiTweens::SetAlpha(tab.labelText.Get(), 0);
    }
    if (tab.lockIcon) {
        // The lock lies over the button and must not catch the click, since a locked tab still
        // answers with a toast.
        tab.lockIcon->raycastTarget = false;
        tab.lockIcon->GetNode()->SetActive(false);
    }
    SetupBadge(tab);
    // Comes after the lock icon was hidden above, and shows it again if the tab is locked.
    UpdateLockState(tab);
}

void BottomTabHUD::SetupBadge(BottomTabButton& tab) {
    const TabRow* row = RowOf(tab.tabType);
    if (!row || row->badgeNode.empty()) return;
    // A dot already assigned to the tab is kept; otherwise the button's node supplies one.
    if (!tab.redDot)
        tab.redDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(tab.button->GetNode()));
    if (tab.redDot) tab.redDot->SetNodeID(std::string(row->badgeNode));
}

engine::Task<> BottomTabHUD::SelectDefaultTabAsync() {
    // The token ties the wait to this object's lifetime.
    co_await engine::Frames(kDefaultTabDelayFrames, DestroyToken());
    // Sets the state directly instead of calling SetSelectedTab, so no screen opens and
    // OnTabChanged is not raised.
    _currentSelectedTab = EBottomTabType::Lobby;
    ShowOnly(EBottomTabType::Lobby);
}

// Applies the poses without animation and leaves _currentSelectedTab to the caller, which sets it
// first.
void BottomTabHUD::ShowOnly(EBottomTabType selected) {
    for (auto& tab : _bottomTabs) {
        if (!tab || !tab->button) continue;
        if (tab->tabType == selected) {
            SelectTab(*tab, false);
        } else {
            DeselectTab(*tab, false);
        }
    }
}

// Shows a tab as locked or open without making it deaf to clicks. The button stays interactable
// even when locked, because OnTabClicked answers with the locked toast.
void BottomTabHUD::UpdateLockState(BottomTabButton& tab) {
    const bool unlocked = IsTabUnlocked(tab.tabType);
    if (tab.tabType == EBottomTabType::Guild) {
        // A locked guild tab disappears entirely instead of showing a lock, so nothing else needs
        // updating.
        tab.GetNode()->SetActive(unlocked);
        if (!unlocked) return;
    }
    tab.isInteractable = true;
    tab.button->SetInteractable(true);
    bool lockShown = false;
    engine::Color iconColour = kUnlockedIcon;
    // Shows the lock whatever the player's level. The lobby matches neither branch and keeps the
    // defaults: no lock and a white icon.
    if (tab.tabType == EBottomTabType::ComingSoon) {
        lockShown = true;
        iconColour = kLockedIcon;
    } else if (tab.tabType != EBottomTabType::Lobby) {
        lockShown = !unlocked;
        iconColour = unlocked ? kUnlockedIcon : kLockedIcon;
    }
    if (tab.lockIcon) tab.lockIcon->GetNode()->SetActive(lockShown);
    if (tab.iconImage) tab.iconImage->color = iconColour;
}

void BottomTabHUD::OnPlayerLevelChanged(const PlayerLevelChangedData&) {
    for (auto& tab : _bottomTabs) {
        if (!tab || !tab->button) continue;
        // This makes every button interactable again, so the selection has to be reapplied below
        // to disable the selected one. Doing so without animation also stops a running sequence
        // and jumps to its final pose.
        UpdateLockState(*tab);
        if (tab->tabType == _currentSelectedTab) {
            SelectTab(*tab, false);
        } else {
            DeselectTab(*tab, false);
        }
    }
}

// ---------------------------------------------------------------- queries

BottomTabButton* BottomTabHUD::TabOf(EBottomTabType type) const {
    // Tabs without a button are skipped, so a result always has one, and TabRect can use it
    // unchecked.
    for (const auto& tab : _bottomTabs)
        if (tab && tab->button && tab->tabType == type) return tab.Get();
    return nullptr;
}

engine::RectTransform* BottomTabHUD::TabRect(EBottomTabType type) const {
    BottomTabButton* tab = TabOf(type);
    return tab ? tab->button->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

bool BottomTabHUD::IsTabUnlocked(EBottomTabType tab) const {
    // Decided before TabUnlocks is asked, so a click on this tab leads to the locked toast and
    // SetBottomTab ignores it.
    if (tab == EBottomTabType::ComingSoon) return false;
    return TabUnlocks::IsTabUnlocked(tab);
}

bool BottomTabHUD::IsAnimating(EBottomTabType tab) const {
    auto it = _tabAnimationSequences.find(tab);
    // An entry can outlive its sequence, so the handle is tested as well.
    return it != _tabAnimationSequences.end() && it->second;
}

// ---------------------------------------------------------------- clicks

void BottomTabHUD::OnTabClicked(EBottomTabType tab) {
    // The sound plays even when the click is then ignored.
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    // The flag is needed besides the disabled raycasts, because ClickTabForTutorial calls this
    // method without a pointer.
    if (_isLevelUpPopupOpen || IsSceneLoading()) return;
    try {
        // Three outcomes: an open tab without a registered screen only says so, an open tab is
        // selected with animation, and a locked tab shows its toast. Only the second changes the
        // selection.
        if (IsTabUnlocked(tab) && !IsTabScreenBuilt(tab)) {
            ComingSoon::Say(ScreenOf(tab));
        } else if (IsTabUnlocked(tab)) {
            SetSelectedTab(tab, true);
        } else {
            ToastManager::ShowToast(LockedToastText(tab), kLockedToastSeconds, ToastType::Default);
        }
    } catch (const std::exception& e) {
        engine::Log::Warn("BottomTabHUD: the {} tab failed: {}", engine::EnumName(tab), e.what());
    }
}

// Moves the selection without animation and without opening the screen, though OnTabChanged is
// still raised. A locked tab is ignored.
void BottomTabHUD::SetBottomTab(EBottomTabType tab) {
    if (IsTabUnlocked(tab)) SetSelectedTab(tab, false);
}

void BottomTabHUD::ResetToLobbyTab() {
    // Spares the lobby screen and hides the other popups and sub-screens. The poses are then
    // reapplied even if the lobby was already selected, which SetSelectedTab would skip.
    CloseAllPopups("LobbyMainUI");
    _currentSelectedTab = EBottomTabType::Lobby;
    ShowOnly(EBottomTabType::Lobby);
}

// Opens the screen without moving the tab selection. The result of RowOf is used unchecked, so the
// table must keep its UnitUpgrade row.
void BottomTabHUD::OpenUnitUpgradeTab() { ShowAndCloseOthers(RowOf(EBottomTabType::UnitUpgrade)->screen); }

// The headquarters stands behind the tab that is never unlocked (a click on it only shows the
// locked toast), so it opens only through here; nothing in the game calls this yet.
void BottomTabHUD::OpenComingSoonTab() { ShowAndCloseOthers(RowOf(EBottomTabType::ComingSoon)->screen); }

void BottomTabHUD::ShowAndCloseOthers(std::string_view screenName) {
    const ScreenRegistry::Entry* screen = ScreenRegistry::FindByName(screenName);
    auto ui = UIManager::Find();
    // Without a registered screen or a UI manager nothing is closed either, so the player is not
    // left with an empty view.
    if (!screen || !ui) return;
    screen->show(*ui, {});
    CloseAllPopups(std::string(screenName));
}

// Clicks the tab as a player would, then reports it for the three tabs that have a tutorial
// target. True means that OnTabClicked returned, not that the tab opened: exceptions from the
// selection are already caught there, and a locked tab also returns normally.
bool BottomTabHUD::ClickTabForTutorial(EBottomTabType tab) {
    try {
        OnTabClicked(tab);
    } catch (const std::exception&) {
        return false;
    }
    // Stays empty for the other tabs, which then send no event.
    std::optional<ETutorialTarget> target;
    if (tab == EBottomTabType::HeroUpgrade) target = ETutorialTarget::HeroUpgradeTabButton;
    if (tab == EBottomTabType::Lobby) target = ETutorialTarget::LobbyTabButton;
    if (tab == EBottomTabType::UnitUpgrade) target = ETutorialTarget::UnitUpgradeTabButton;
    if (target) {
        TutorialNavigationCompleteEvent done(*target, engine::RefBase(GetNode()),
                                             std::string(TutorialReports::kTabClicked), true,
                                             std::string(TutorialReports::kSuccess));
        done.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::TutorialNavigationCompleted, done);
    }
    return true;
}

// Blocks the tabs in two ways: the flag stops OnTabClicked, and the raycasts stop the pointer.
// DeselectTab reads the flag too, so a change of selection meanwhile does not turn raycasts back
// on.
void BottomTabHUD::OnLevelUpPopupOpened() {
    _isLevelUpPopupOpen = true;
    for (auto& tab : _bottomTabs)
        if (tab && tab->button) SetRaycast(tab->button.Get(), false);
}

void BottomTabHUD::OnLevelUpPopupClosed() {
    _isLevelUpPopupOpen = false;
    for (auto& tab : _bottomTabs)
        if (tab && tab->button) SetRaycast(tab->button.Get(), true);
}

// ---------------------------------------------------------------- selection

void BottomTabHUD::SetSelectedTab(EBottomTabType type, bool animate) {
    // Choosing the current tab again does nothing: no animation, no screen and no signal.
    if (_bottomTabs.empty() || type == _currentSelectedTab) return;
    _currentSelectedTab = type;
    for (auto& tab : _bottomTabs) {
        if (!tab || !tab->button) continue;
        if (tab->tabType == type) {
            SelectTab(*tab, animate);
        } else {
            // The tab being left is recognised by its background sprite, which must be read before
            // DeselectTab replaces it. Only that tab animates back; the others, already at rest,
            // are set directly.
            bool wasSelected = tab->backgroundImage && !tab->selectedBackgroundSprite.empty() &&
                               tab->backgroundImage->sprite == tab->selectedBackgroundSprite;
            DeselectTab(*tab, animate && wasSelected);
        }
    }
    // The flag also decides whether the screen opens, which is why SetBottomTab changes only the
    // bar.
    if (animate) {
        // A failure to open is logged and goes no further, so the listeners of OnTabChanged still
        // hear of the new tab.
        try {
            OpenTabScreen(type);
        } catch (const std::exception& e) {
            engine::Log::Warn("BottomTabHUD: opening the {} tab failed: {}", engine::EnumName(type),
                              e.what());
        }
    }
    OnTabChanged.Emit(type);
}

void BottomTabHUD::OpenTabScreen(EBottomTabType type) {
    const TabRow* row = RowOf(type);
    if (!row) return;
    if (type == EBottomTabType::Guild) {
        if (const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(kGuildEntryScreen))
            if (auto ui = UIManager::Find()) entry->show(*ui, {});
        // Returns before CloseAllPopups, so opening the guild does not hide other popups.
        return;
    }
    const ScreenRegistry::Entry* screen = ScreenRegistry::FindByName(row->screen);
    auto ui = UIManager::Find();
    if (screen && ui) screen->show(*ui, {});
    // The new screen is shown first and then spared here, so that closing the others does not hide
    // it.
    CloseAllPopups(std::string(row->screen));
    if (type == EBottomTabType::Lobby) {
        // Sent only when the lobby is opened through an animated selection; ResetToLobbyTab and
        // the default selection do not come this way.
        EventManager::Dispatch(GameEventType::LobbyTabOpened);
        OpenReviewPromptIfDueAsync().Forget();
    }
}

// Back on the lobby tab is a calm moment: a review prompt that a good moment armed opens now.
engine::Task<> BottomTabHUD::OpenReviewPromptIfDueAsync() {
    auto review = Managers::Find<StoreReviewManager>();
    // The manager may be absent, in which case nothing opens.
    if (review && review->ReadyToOpen()) co_await review->OpenReviewPopup();
}

void BottomTabHUD::CloseAllPopups(const std::string& exceptScreen) {
    auto ui = UIManager::Find();
    if (!ui) return;
    std::optional<std::type_index> except;
    // A name that is not registered leaves the exception empty, and then no screen is spared.
    if (const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(exceptScreen)) except = entry->type;
    ui->HideAllPopups(except).Forget();
    ui->HideAllSubUI(except).Forget();
}

// Gives the tab its selected look and takes it out of play: the button is disabled and catches no
// raycasts, so the selected tab cannot be pressed again.
void BottomTabHUD::SelectTab(BottomTabButton& tab, bool animate) {
    tab.button->SetInteractable(false);
    SetRaycast(tab.button.Get(), false);
    if (tab.backgroundImage && !tab.selectedBackgroundSprite.empty())
        tab.backgroundImage->SetSprite(tab.selectedBackgroundSprite);
    if (animate) {
        PlaySelectAnimation(tab);
    } else {
        // A sequence still running would go on writing positions and scales over the pose set
        // next.
        StopSequence(tab.tabType);
        SetTabSelectedState(tab, true);
    }
}

void BottomTabHUD::DeselectTab(BottomTabButton& tab, bool animate) {
    tab.button->SetInteractable(tab.isInteractable);
    // Stays off while the level-up popup is open; OnLevelUpPopupClosed turns it on later.
    SetRaycast(tab.button.Get(), !_isLevelUpPopupOpen);
    if (tab.backgroundImage && !tab.normalBackgroundSprite.empty())
        tab.backgroundImage->SetSprite(tab.normalBackgroundSprite);
    if (animate) {
        PlayDeselectAnimation(tab);
    } else {
        StopSequence(tab.tabType);
        SetTabSelectedState(tab, false);
    }
}

// Jumps to the resting or selected pose. Values are computed from the recorded originals, so
// calling it twice gives the same result. With an original y of 10 and an iconYOffset of 20, the
// selected icon stands at 30 and returns to 10.
void BottomTabHUD::SetTabSelectedState(BottomTabButton& tab, bool selected) {
    if (engine::RectTransform* icon = tab.IconRect()) {
        icon->SetAnchoredPosition(tab.originalIconPosition + engine::Vec2{0, selected ? tab.iconYOffset : 0});
        icon->GetNode()->SetLocalScale(tab.originalIconScale * (selected ? tab.iconScaleMultiplier : 1));
    }
    if (engine::RectTransform* label = tab.LabelRect()) {
        if (!selected) label->SetAnchoredPosition(tab.originalLabelPosition);
        label->GetNode()->SetLocalScale(tab.originalLabelScale * (selected ? tab.labelScaleMultiplier : 1));
        UiTweens::SetAlpha(tab.labelText.Get(), selected ? 1 : 0);
    }
}

// Plays the icon's steps one after another, with the label on its own clock. With overshoot the
// icon squashes until 0.01 s, rises until 0.11 s, swells until 0.21 s and settles by 0.41 s.
void BottomTabHUD::PlaySelectAnimation(BottomTabButton& tab) {
    // Ends the tab's earlier sequence, so that two do not drive the same icon and label.
    StopSequence(tab.tabType);
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    if (engine::RectTransform* icon = tab.IconRect()) {
        engine::Node* node = icon->GetNode();
        sequence->Append(engine::Tweens::ScaleTo(node, tab.originalIconScale * kSquashScale, kSquashSeconds)
                             ->SetEase(engine::Ease::Linear));
        engine::Vec2 raised = tab.originalIconPosition + engine::Vec2{0, tab.iconYOffset};
        sequence->Append(UiTweens::AnchoredPosition(icon, raised, kRiseSeconds)->SetEase(tab.animationEase));
        if (tab.useIconOvershoot) {
            sequence->Append(engine::Tweens::ScaleTo(node, engine::Vec2{kOvershootScale, kOvershootScale},
                                                     kOvershootSeconds)
                                 ->SetEase(tab.iconOvershootEase));
            sequence->Append(
                engine::Tweens::ScaleTo(node, engine::Vec2{kSettleScale, kSettleScale}, kSettleSeconds)
                    ->SetEase(engine::Ease::Linear));
        } else {
            // Without overshoot the scale changes alongside the rise instead of after it.
            sequence->Join(engine::Tweens::ScaleTo(node, tab.originalIconScale * tab.iconScaleMultiplier,
                                                   tab.animationDuration)
                               ->SetEase(tab.animationEase));
        }
    }
    if (engine::RectTransform* label = tab.LabelRect()) {
        float at = tab.labelFadeInDelay, duration = tab.labelFadeDuration;
        // Placed by time from the start of the sequence, so the label appears while the icon is
        // still moving, if the delay is short.
        sequence->Insert(at,
                         UiTweens::Alpha(tab.labelText.Get(), 1, duration)->SetEase(engine::Ease::OutQuad));
        sequence->Insert(at,
                         UiTweens::AnchoredPosition(
                             label, tab.originalLabelPosition + engine::Vec2{0, tab.labelYOffset}, duration)
                             ->SetEase(tab.labelAnimationEase));
        sequence->Insert(
            at, engine::Tweens::ScaleTo(label->GetNode(), tab.originalLabelScale * tab.labelScaleMultiplier,
                                        duration)
                    ->SetEase(tab.labelAnimationEase));
    }
    StoreSequence(tab, sequence);
}

// Takes the label out first, then brings the icon home. With a labelFadeDuration of 0.2 and an
// animationDuration of 0.3, the label is gone at 0.1 s and the icon is back at 0.34 s.
void BottomTabHUD::PlayDeselectAnimation(BottomTabButton& tab) {
    StopSequence(tab.tabType);
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    if (engine::RectTransform* label = tab.LabelRect()) {
        float duration = tab.labelFadeDuration * kLabelFadeOutShare;
        sequence->Append(UiTweens::Alpha(tab.labelText.Get(), 0, duration)->SetEase(engine::Ease::InQuad));
        sequence->Join(UiTweens::AnchoredPosition(label, tab.originalLabelPosition, duration)
                           ->SetEase(engine::Ease::InQuart));
        sequence->Join(engine::Tweens::ScaleTo(label->GetNode(), tab.originalLabelScale, duration)
                           ->SetEase(engine::Ease::InQuart));
    }
    if (engine::RectTransform* icon = tab.IconRect()) {
        float duration = tab.animationDuration * kIconReturnShare;
        // Appended after the label's group, while the scale below is joined to it and runs at the
        // same time.
        sequence->Append(UiTweens::AnchoredPosition(icon, tab.originalIconPosition, duration)
                             ->SetEase(engine::Ease::OutQuart));
        sequence->Join(engine::Tweens::ScaleTo(icon->GetNode(), tab.originalIconScale, duration)
                           ->SetEase(engine::Ease::OutQuart));
    }
    StoreSequence(tab, sequence);
}

// Both play methods call StopSequence first, so the entry written here does not displace a running
// sequence.
void BottomTabHUD::StoreSequence(BottomTabButton& tab, engine::Sequence* sequence) {
    EBottomTabType type = tab.tabType;
    // Unscaled time keeps the tabs moving when the game's time scale is zero.
    sequence->SetUnscaled();
    // Removes the entry at the end, so IsAnimating turns false. The type is captured by value,
    // since the callback runs after this method has returned.
    sequence->OnComplete(this, [this, type] { _tabAnimationSequences.erase(type); });
    _tabAnimationSequences[type] = engine::Ref<engine::Sequence>(sequence);
}

// Ends the tab's sequence, if there is one, and forgets it. Callers then set a pose or start a new
// sequence.
void BottomTabHUD::StopSequence(EBottomTabType type) {
    auto it = _tabAnimationSequences.find(type);
    if (it == _tabAnimationSequences.end()) return;
    if (it->second) it->second->Kill();
    _tabAnimationSequences.erase(it);
}

// ---------------------------------------------------------------- teardown

void BottomTabHUD::OnDestroy() {
    // Names the same event, payload type and method as the subscription in Start.
    EventManager::Unsubscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, this,
                                                      &BottomTabHUD::OnPlayerLevelChanged);
    for (auto& tab : _bottomTabs) {
        if (!tab || !tab->button) continue;
        if (engine::RectTransform* icon = tab->IconRect()) {
            // Stops tweens on the node before its pose is restored, so they cannot move it again.
            // The label gets the same treatment below.
            engine::Tweens::Kill(icon->GetNode());
            icon->SetAnchoredPosition(tab->originalIconPosition);
            icon->GetNode()->SetLocalScale(tab->originalIconScale);
        }
        if (engine::RectTransform* label = tab->LabelRect()) {
            engine::Tweens::Kill(label->GetNode());
            label->SetAnchoredPosition(tab->originalLabelPosition);
            label->GetNode()->SetLocalScale(tab->originalLabelScale);
            UiTweens::SetAlpha(tab->labelText.Get(), 0);
        }
        if (tab->backgroundImage && !tab->normalBackgroundSprite.empty())
            tab->backgroundImage->SetSprite(tab->normalBackgroundSprite);
        SetRaycast(tab->button.Get(), true);
        if (tab->lockIcon) tab->lockIcon->GetNode()->SetActive(false);
    }
    // The tabs loop skips entries without a button, so the stored sequences are ended here
    // separately. The map is cleared only after the loop has finished with it.
    for (auto& [type, sequence] : _tabAnimationSequences)
        if (sequence) sequence->Kill();
    _tabAnimationSequences.clear();
}

}  // namespace cb
