// The all-passes screen: the level, daily, horde, skin and minion panels under one row of tabs,
// one panel shown at a time. The screen keeps no pass state; it picks the tab, shows the tabs
// whose content is open, lights their badges, colours the chosen one and holds the currency strip.
#pragma once
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/passes/battle_pass_tab.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiGroup;
}  // namespace engine

namespace cb {

class BattlePassPanelBase;
class ContentUnlockManager;
class DailyBattlePassPanel;
class HordeBattlePassPanel;
class LevelBattlePassPanel;
class MinionBattlePassPanel;
class RedDotComponent;
class SkinPassPanel;
class TopCurrencyBoxComponent;

class AllBattlePassUI : public UIBase {
public:
    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _levelBattlePassTabButton, _dailyBattlePassTabButton,
        _hordeBattlePassTabButton, _skinBattlePassTabButton, _arkBattlePassTabButton,
        _minionBattlePassTabButton;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Color _activeButtonColor{1, 1, 1, 1};
    engine::Color _inactiveButtonColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color _activeTextColor{1, 1, 1, 1};
    engine::Color _inactiveTextColor{0.7f, 0.7f, 0.7f, 1};
    engine::Color _activeInnerImageColor{1, 1, 1, 1};
    engine::Color _inactiveInnerImageColor{0.7f, 0.7f, 0.7f, 1};
    engine::Ref<LevelBattlePassPanel> _levelBattlePassPanel;
    engine::Ref<DailyBattlePassPanel> _dailyBattlePassPanel;
    engine::Ref<HordeBattlePassPanel> _hordeBattlePassPanel;
    engine::Ref<SkinPassPanel> _skinBattlePassPanel;
    engine::Ref<MinionBattlePassPanel> _minionBattlePassPanel;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _closeButton, _levelBattlePassTabButton,
           _dailyBattlePassTabButton, _hordeBattlePassTabButton, _skinBattlePassTabButton,
           _arkBattlePassTabButton, _minionBattlePassTabButton, _topCurrencyBox, _activeButtonColor,
           _inactiveButtonColor, _activeTextColor, _inactiveTextColor, _activeInnerImageColor,
           _inactiveInnerImageColor, _levelBattlePassPanel, _dailyBattlePassPanel, _hordeBattlePassPanel,
           _skinBattlePassPanel, _minionBattlePassPanel)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SwitchToTab(EBattlePassTab tab);
    void OnTabClicked(EBattlePassTab tab);
    void CloseUI();
    void UpdateAllBattlePassRedDots();
    BattlePassPanelBase* CurrentPanel() const { return _currentPanel.Get(); }

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    std::vector<BattlePassPanelBase*> Panels() const;
    void AttachTabBadges();
    void UpdateTabVisibility();
    void UpdateTabButtonStates(EBattlePassTab tab);
    void SetTabButtonVisual(engine::Button* button, bool active);

    engine::Ref<BattlePassPanelBase> _currentPanel;
    engine::Ref<ContentUnlockManager> _contentUnlockManager;
    // The Ark tab's stays unattached: that tab has no badge.
    engine::Ref<RedDotComponent> _levelTabRedDot, _dailyTabRedDot, _hordeTabRedDot, _skinTabRedDot,
        _arkTabRedDot, _minionTabRedDot;
};

}  // namespace cb
