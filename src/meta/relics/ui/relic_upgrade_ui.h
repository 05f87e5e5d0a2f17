// The screen on which the player unlocks one relic, raises its level or its rank. It shows what the
// active mode's module produces: a level box, a cost box, the stat boxes and one upgrade button that
// is enabled exactly when the module can run. Arrows walk the warehouse order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class MinionCostBox;
class MinionStatBox;
class RedDotComponent;
class RelicIcon;
class RelicLevelBox;
class RelicManager;
class RelicUpgradeModuleBase;
class StarRatingComponent;
struct CurrencyChangedEventData;
struct RelicData;
struct RelicSaveData;

class RelicUpgradeUI : public UIBase {
public:
    CB_MEMBER_ENUM(UpgradeTab, int32_t, Unlock = 0, LevelUp = 1, RankUp = 2)

    engine::Ref<engine::UiText> _relicNameText;
    engine::Ref<StarRatingComponent> _relicStarOverlay;
    engine::Ref<RelicIcon> _relicIconImage;
    engine::Ref<engine::UiImage> _relicGradeFrame;
    engine::Ref<RelicLevelBox> _levelBox;
    engine::Ref<MinionCostBox> _costBox;
    engine::Ref<engine::Node> _statBoxContainer;
    engine::Ref<engine::Button> _upgradeButton, _closeButton, _levelUpTab, _rankUpTab, _prevButton,
        _nextButton;
    engine::Ref<engine::UiText> _upgradeButtonText, _orText;
    engine::Ref<engine::UiImage> _levelUpTabBg, _rankUpTabBg;
    // The row of the two tabs, hidden with them so that the boxes take its band.
    engine::Ref<engine::Node> _tabsRow;
    engine::Color _activeBgColor{1, 1, 1, 1}, _inactiveBgColor{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<engine::ScrollView> _scrollRect;
    float _scrollAnimDelay = 1, _scrollAnimDuration = 0.6f;
    std::string _unlockButtonKey = "unlock_prefix", _levelUpButtonKey = "minion_levelup",
                _rankUpButtonKey = "minion_upgrade";
    std::string _statBoxPrefab = "MinionStatBox";
    FIELDS(_relicNameText, _relicStarOverlay, _relicIconImage, _relicGradeFrame, _levelBox, _costBox,
           _statBoxContainer, _upgradeButton, _closeButton, _levelUpTab, _rankUpTab, _prevButton, _nextButton,
           _upgradeButtonText, _orText, _levelUpTabBg, _rankUpTabBg, _tabsRow, _activeBgColor,
           _inactiveBgColor, _scrollRect, _scrollAnimDelay, _scrollAnimDuration, _unlockButtonKey,
           _levelUpButtonKey, _rankUpButtonKey, _statBoxPrefab)

    RelicUpgradeUI();
    ~RelicUpgradeUI() override;

    // For an owned relic: 1 the rank-up mode, anything else the level-up mode.
    void ChangeTab(int32_t tab);
    UpgradeTab CurrentTab() const { return _currentTab; }
    const std::vector<engine::Ref<MinionStatBox>>& StatBoxes() const { return _activeStatBoxes; }
    // The taps, also for the driver and tests.
    void OnUpgradeButtonClicked();
    void OnPrevButtonClicked() { Step(-1); }
    void OnNextButtonClicked() { Step(+1); }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Bind(bool bind);
    void ShowRelic(std::shared_ptr<RelicSaveData> record);
    UpgradeTab ChooseTab() const;
    void SetTab(UpgradeTab tab);
    void Refresh();
    void RefreshStatBoxes();
    void RefreshHeader();
    void RefreshTabs();
    void RefreshButton();
    void RefreshRedDots();
    void ReloadRecord();
    void Step(int32_t direction);
    engine::Task<> RunUpgradeAsync();
    void OnLevelUpTabClicked();
    void OnRankUpTabClicked();
    void OnCloseButtonClicked();
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void StartIntroScroll();
    engine::Task<> IntroScrollAsync(engine::CancelToken token);
    void OnScrollChanged();
    void CancelIntroScroll();

    UpgradeTab _currentTab = UpgradeTab::LevelUp;
    std::shared_ptr<RelicUpgradeModuleBase> _unlockModule, _levelUpModule, _rankUpModule;
    RelicUpgradeModuleBase* _activeModule = nullptr;
    std::shared_ptr<RelicSaveData> _saveData;
    const RelicData* _relicData = nullptr;
    std::vector<int32_t> _relicIdList;
    int32_t _currentIndex = 0;
    std::vector<engine::Ref<MinionStatBox>> _activeStatBoxes;
    engine::Ref<RedDotComponent> _upgradeButtonRedDot, _levelUpTabRedDot, _rankUpTabRedDot;
    std::shared_ptr<engine::CancelSource> _scrollCts;
    bool _isAutoScrolling = false;
    bool _listeningToScroll = false;
    engine::Ref<RelicManager> _relicManager;
};

}  // namespace cb
