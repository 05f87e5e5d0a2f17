// The lobby's bottom navigation bar: one tab per area. A click on an open tab animates it in and
// opens its area's screen; a locked tab says why in a toast. The last tab is never selected: it
// opens the headquarters over the lobby. The screen manager keeps the selection on the tab of the
// topmost screen that belongs to one (SetBottomTab, no animation).
#pragma once
#include <map>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tween/ease.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Sequence;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// One tab of the bar, on the tab's node; its look is set in the bar's template.
struct PlayerLevelChangedData;
class RedDotComponent;

class BottomTabButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::UiImage> backgroundImage;
    engine::Ref<engine::UiImage> iconImage;
    engine::Ref<engine::UiText> labelText;
    std::string normalBackgroundSprite;
    std::string selectedBackgroundSprite;
    engine::Ref<engine::UiImage> lockIcon;
    // The tab's badge; the bar adds one to the tabs that carry a badge node.
    engine::Ref<RedDotComponent> redDot;
    float iconYOffset = 10;
    float iconScaleMultiplier = 1.1f;
    float animationDuration = 0.3f;
    engine::Ease animationEase = engine::Ease::OutBack;
    float labelFadeInDelay = 0.1f;
    float labelFadeDuration = 0.2f;
    bool useIconOvershoot = true;
    engine::Ease iconOvershootEase = engine::Ease::OutQuart;
    float labelYOffset = 5;
    float labelScaleMultiplier = 1.05f;
    engine::Ease labelAnimationEase = engine::Ease::OutBack;
    EBottomTabType tabType = EBottomTabType::Lobby;
    FIELDS(button, backgroundImage, iconImage, labelText, normalBackgroundSprite, selectedBackgroundSprite,
           lockIcon, iconYOffset, iconScaleMultiplier, animationDuration, labelFadeInDelay, labelFadeDuration,
           useIconOvershoot, labelYOffset, labelScaleMultiplier, tabType)

    bool isInteractable = true;
    engine::Vec2 originalIconPosition;
    engine::Vec2 originalIconScale{1, 1};
    engine::Vec2 originalLabelPosition;
    engine::Vec2 originalLabelScale{1, 1};

    engine::RectTransform* IconRect() const;
    engine::RectTransform* LabelRect() const;
};

class BottomTabHUD : public UIBase {
public:
    std::vector<engine::Ref<BottomTabButton>> _bottomTabs;
    FIELDS(_bottomTabs)

    engine::Signal<EBottomTabType> OnTabChanged;

    void SetBottomTab(EBottomTabType tab);
    void ResetToLobbyTab();
    bool IsTabUnlocked(EBottomTabType tab) const;
    void OpenUnitUpgradeTab();
    void OpenComingSoonTab();
    bool ClickTabForTutorial(EBottomTabType tab);
    engine::RectTransform* GetLobbyTabButtonTransform() const { return TabRect(EBottomTabType::Lobby); }
    engine::RectTransform* GetHeroUpgradeTabButtonTransform() const {
        return TabRect(EBottomTabType::HeroUpgrade);
    }
    engine::RectTransform* GetDungeonTabButtonTransform() const { return TabRect(EBottomTabType::Dungeon); }
    engine::RectTransform* GetUnitUpgradeTabButtonTransform() const {
        return TabRect(EBottomTabType::UnitUpgrade);
    }
    void OnLevelUpPopupOpened();
    void OnLevelUpPopupClosed();
    EBottomTabType GetCurrentTab() const { return _currentSelectedTab; }

    void OnTabClicked(EBottomTabType tab);
    // The locked toast's text for a tab (empty for a tab that never says).
    static std::string LockedToastText(EBottomTabType tab);
    bool IsAnimating(EBottomTabType tab) const;

private:
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    BottomTabButton* TabOf(EBottomTabType tab) const;
    engine::RectTransform* TabRect(EBottomTabType tab) const;
    void SetupTab(BottomTabButton& tab);
    void SetupBadge(BottomTabButton& tab);
    void UpdateLockState(BottomTabButton& tab);
    void OnPlayerLevelChanged(const PlayerLevelChangedData& data);
    engine::Task<> SelectDefaultTabAsync();
    void ShowOnly(EBottomTabType selected);
    void SetSelectedTab(EBottomTabType tab, bool animate);
    void SelectTab(BottomTabButton& tab, bool animate);
    void DeselectTab(BottomTabButton& tab, bool animate);
    void SetTabSelectedState(BottomTabButton& tab, bool selected);
    void PlaySelectAnimation(BottomTabButton& tab);
    void PlayDeselectAnimation(BottomTabButton& tab);
    void StoreSequence(BottomTabButton& tab, engine::Sequence* sequence);
    void StopSequence(EBottomTabType tab);
    void OpenTabScreen(EBottomTabType tab);
    engine::Task<> OpenReviewPromptIfDueAsync();
    void CloseAllPopups(const std::string& exceptScreen);
    void ShowAndCloseOthers(std::string_view screenName);

    EBottomTabType _currentSelectedTab = EBottomTabType::Lobby;
    std::map<EBottomTabType, engine::Ref<engine::Sequence>> _tabAnimationSequences;
    bool _isLevelUpPopupOpen = false;
};

}  // namespace cb
