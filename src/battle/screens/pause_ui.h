// The popup that stops a running battle: a progress tab (rewards so far, every unit's and
// minion's damage) and a stage tab (the stage's snakes), and three ways out: resume, the battle
// settings, or leaving the battle after a confirmation, which ends it as a voluntary defeat (or
// forfeits the match in the duel mode). Every hide destroys it; the next opening builds it anew.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/templates/template_ref.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class EnemyDisplayComponent;
class EnemyTooltip;
class ItemDisplayComponent;
class MinionStatsDisplayComponent;
class UnitStatsDisplayComponent;
struct ArkStageDataSO;
struct StageDataSO;

class PauseUI : public UIBase {
public:
    using RewardTable = engine::OrderedMap<ECurrencyType, int32_t>;
    static constexpr int kMaxShownEnemies = 3;
    static constexpr int32_t kFallbackStageId = 2000, kFallbackArkStageId = 6000;

    // Tabs.
    engine::Ref<engine::Button> _progressTab;
    engine::Ref<engine::Button> _stageInfoTab;
    engine::Ref<engine::Node> _progressTabIndicator;
    engine::Ref<engine::Node> _stageInfoTabIndicator;
    engine::Ref<engine::Node> _progressContent;
    engine::Ref<engine::Node> _stageInfoContent;
    engine::Ref<engine::UiText> _progressTabText;
    engine::Ref<engine::UiText> _stageTabText;
    engine::Color _tabDimmedColor{0.6f, 0.65f, 0.84f, 1};
    // Progress page.
    engine::Ref<engine::Node> _rewardScrollContent;
    engine::TemplateRef _rewardItemPrefab;
    engine::Ref<engine::Node> _unitStatsScrollContent;
    engine::TemplateRef _unitStatsDisplayPrefab;
    engine::TemplateRef _minionStatsDisplayPrefab;
    // Stage page.
    engine::Ref<engine::Node> _noEliteBossOverlay;
    engine::Ref<engine::Node> _singleEnemyLayout;
    engine::Ref<engine::Node> _multiEnemyLayout;
    engine::Ref<EnemyDisplayComponent> _singleEnemyDisplay;
    engine::Ref<EnemyDisplayComponent> _multiEnemyDisplay;
    engine::Ref<engine::Button> _previousEnemyButton;
    engine::Ref<engine::Button> _nextEnemyButton;
    engine::Ref<engine::Node> _currentIndicator1;
    engine::Ref<engine::Node> _currentIndicator2;
    engine::Ref<engine::Node> _normalEnemiesContainer;
    engine::TemplateRef _enemyRowPrefab;
    // The heading and the list of the other enemies, which only punch king battles fill.
    engine::Ref<engine::Node> _normalEnemiesSection;
    // Actions.
    engine::Ref<engine::Button> _resumeGameButton;
    engine::Ref<engine::Button> _exitGameButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _battleSettingsButton;
    FIELDS(_progressTab, _stageInfoTab, _progressTabIndicator, _stageInfoTabIndicator, _progressContent,
           _stageInfoContent, _progressTabText, _stageTabText, _tabDimmedColor, _rewardScrollContent,
           _rewardItemPrefab, _unitStatsScrollContent, _unitStatsDisplayPrefab, _minionStatsDisplayPrefab,
           _noEliteBossOverlay, _singleEnemyLayout, _multiEnemyLayout, _singleEnemyDisplay,
           _multiEnemyDisplay, _previousEnemyButton, _nextEnemyButton, _currentIndicator1, _currentIndicator2,
           _normalEnemiesContainer, _enemyRowPrefab, _normalEnemiesSection, _resumeGameButton,
           _exitGameButton, _closeButton, _battleSettingsButton)

    static void ShowPauseUI();
    static void HidePauseUI();

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    bool IsArkMode() const;
    bool IsPunchKingMode() const;
    bool IsRaceTowerMode() const;
    bool IsVanguardMode() const;

    // The reward table of a stage row at level L with the extra rewards already summed up to L:
    // other currencies first, then EXP, Gold, RandomKit and BunkerUncommon when above 0.
    static RewardTable LevelRewards(const StageDataSO& stage, int32_t level,
                                    const std::map<ECurrencyType, int32_t>& extra);
    // The stage kind of an enemy entry: Elite for 3000-3999, Gold for 5000-5999, Normal otherwise.
    static int32_t EntryStageKind(int32_t stageId);

    void SwitchTab(int index);
    void Resume();
    void RequestExit();
    void Exit();
    void OpenBattleSettings();
    void ShowPreviousSnake();
    void ShowNextSnake();

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void CreateTooltip();
    void WireButtons();
    // Progress tab (pause_tabs.cpp).
    engine::Task<> LoadProgressTabAsync();
    engine::Task<RewardTable> CollectRewardsAsync();
    void BuildRewardCells(const RewardTable& rewards);
    void BuildStatRows();
    // Stage tab (pause_tabs.cpp).
    engine::Task<> LoadStageTabAsync();
    engine::Task<> LoadPunchKingStageAsync();
    engine::Task<> LoadSnakesAsync();
    static std::vector<int32_t> CurrentDuelSnakeIds();
    static std::vector<int32_t> WaveSnakeIds(const std::vector<int32_t>& waves);
    void ShowEliteBossPanel();
    void ShowNormalEnemies();
    void ShowSnakePanel();
    void SetupEntry(EnemyDisplayComponent* display, int32_t enemyId);
    void ClearRewardCells();
    void ClearStatRows();
    void ClearNormalEnemyRows();
    void ClearRows();

    bool _isInitialized = false;
    const StageDataSO* _currentStageData = nullptr;
    const ArkStageDataSO* _currentArkStageData = nullptr;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItems;
    std::vector<engine::Ref<UnitStatsDisplayComponent>> _unitStatsDisplays;
    std::vector<engine::Ref<MinionStatsDisplayComponent>> _minionStatsDisplays;
    std::vector<int32_t> snakeEnemyIDs;
    std::vector<int32_t> _eliteBossEnemyIDs;
    std::vector<int32_t> _normalEnemyIDs;
    int32_t _currentEliteBossIndex = 0;
    std::vector<engine::Ref<EnemyDisplayComponent>> _normalEnemyDisplays;
    engine::Ref<EnemyTooltip> _currentTooltip;
};

}  // namespace cb
