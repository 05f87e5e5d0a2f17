// The lobby popup that describes a stage before the player starts it. The stage tab shows its name
// and description, its snakes, boss, elites and walkers, the largest rewards a clear can bring and
// how its enemies resist the units' races; the clear-list tab shows up to ten players who cleared
// it, with their units, as the game server lists them. It reads static data and changes nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/templates/template_ref.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Sequence;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ClearListItemComponent;
class EnemyDisplayComponent;
class EnemyTooltip;
class ItemDisplayComponent;
struct ClearListItem;
struct StageDataSO;

CB_ENUM(PopupTabType, int32_t, StageInfo = 0, ClearList = 1)

class StageInfoPopupUI : public UIBase {
public:
    using RewardMap = engine::OrderedMap<ECurrencyType, int32_t>;
    static constexpr int kMaxClearRows = 10;
    static constexpr int kMaxSnakes = 3;
    static constexpr int kMaxNormalEnemies = 3;
    static constexpr int32_t kClearListFirstStage = 2000, kClearListLastStage = 3999;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _stageInfoTabButton;
    engine::Ref<engine::Button> _clearListTabButton;
    engine::Ref<engine::Node> _stageInfoTabIndicator;
    engine::Ref<engine::Node> _clearListTabIndicator;
    engine::Ref<engine::Node> _stageInfoPanel;
    engine::Ref<engine::Node> _clearListPanel;
    engine::Ref<engine::Node> _tabIndicatorImage;
    engine::Ref<engine::UiText> _stageNameText;
    engine::Ref<engine::UiText> _stageDescriptionText;
    engine::Ref<engine::Node> _rewardScrollContent;
    engine::TemplateRef _rewardItemPrefab;
    engine::Ref<engine::Node> _stageResistContainer;
    // The enemy overview.
    engine::Ref<engine::Node> _noEliteBossOverlay;
    engine::Ref<engine::Node> _singleEnemyLayout;
    engine::Ref<EnemyDisplayComponent> _singleEnemyDisplay;
    engine::Ref<engine::Node> _multiEnemyLayout;
    engine::Ref<EnemyDisplayComponent> _multiEnemyDisplay;
    engine::Ref<engine::Button> _previousEnemyButton;
    engine::Ref<engine::Button> _nextEnemyButton;
    engine::Ref<engine::Node> _normalEnemiesContainer;
    engine::TemplateRef _enemyRowPrefab;
    // The clear list.
    engine::Ref<engine::Node> _clearListScrollContent;
    engine::TemplateRef _clearListItemPrefab;
    engine::Ref<engine::UiText> _clearListStatusText;
    float _animationDuration = 0.3f;
    engine::Vec2 _tooltipOffset{0, 100};
    engine::Color _activeTabTextColor = engine::Color::White();
    engine::Color _inactiveTabTextColor{0.6f, 0.6f, 0.6f, 1};
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _closeButton, _stageInfoTabButton,
           _clearListTabButton, _stageInfoTabIndicator, _clearListTabIndicator, _stageInfoPanel,
           _clearListPanel, _tabIndicatorImage, _stageNameText, _stageDescriptionText, _rewardScrollContent,
           _rewardItemPrefab, _stageResistContainer, _noEliteBossOverlay, _singleEnemyLayout,
           _singleEnemyDisplay, _multiEnemyLayout, _multiEnemyDisplay, _previousEnemyButton, _nextEnemyButton,
           _normalEnemiesContainer, _enemyRowPrefab, _clearListScrollContent, _clearListItemPrefab,
           _clearListStatusText, _animationDuration, _tooltipOffset, _activeTabTextColor,
           _inactiveTabTextColor)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void ShowStageInfo(const StageDataSO* stage);
    void SwitchToClearList();
    void SwitchTab(PopupTabType tab);
    void ClosePopup();
    void ShowPreviousSnake();
    void ShowNextSnake();

    PopupTabType CurrentTab() const { return _currentTab; }
    int32_t CurrentStageID() const { return _currentStageID; }
    const std::vector<int32_t>& SnakeEnemyIDs() const { return snakeEnemyIDs; }
    const std::vector<int32_t>& EliteBossEnemyIDs() const { return _eliteBossEnemyIDs; }
    // The walkers of the stage's waves that are neither its boss nor its elites, at most three.
    const std::vector<int32_t>& NormalEnemyIDs() const { return _normalEnemyIDs; }
    // The cells of the row beneath the snakes: the boss, the elites, then the walkers.
    std::vector<int32_t> OtherEnemyCells() const;
    size_t ClearListRowCount() const { return _clearListItems.size(); }

    // The largest rewards of a stage from its guaranteed gains and the extra rewards of a cleared
    // stage at the top level: EXP, Gold, RandomKit, BunkerUncommon, the other extras, then one of
    // each clear drop.
    static RewardMap CalculateMaxRewards(const StageDataSO& stage, const RewardMap& extra);
    // The boss first, then the elites in order, repeats kept.
    static std::vector<int32_t> EliteBossIds(const StageDataSO& stage);
    // Elite for 3000-3999, Gold for 5000-6999, Normal otherwise.
    static int32_t EntryStageKind(int32_t stageId);

protected:
    void OnCreate() override;

private:
    friend class StageInfoPopupTestAccess;

    void OnDestroy() override;
    void PlayShowAnimation();
    engine::Task<> LoadStageByIdAsync(int32_t stageId);
    void UpdateTabDisplay();
    void ClearAll();

    // Rewards and stage effects.
    engine::Task<> ShowRewardsAsync(int32_t stageId);
    void ShowStageEffects();

    // The enemy overview (stage_enemy_overview.cpp).
    void CreateTooltip();
    engine::Task<> PrepareEnemyListsAsync(std::vector<int32_t> waveIds);
    void ShowSnakePanel();
    void ShowOtherEnemies();
    void SetupEntry(EnemyDisplayComponent* display, int32_t enemyId);
    void ClearNormalEnemyRows();

    // The clear list (stage_clear_list.cpp).
    engine::Task<> LoadClearListAsync(int32_t stageId, uint32_t loadVersion);
    void RebuildClearRows(const std::vector<ClearListItem>& items);
    void ClearClearListRows();
    void SetClearListStatus(const char* key);

    const StageDataSO* _currentStageData = nullptr;
    int32_t _currentStageID = 0;
    PopupTabType _currentTab = PopupTabType::StageInfo;
    // A tab asked for before the stage arrived; showing the stage keeps it.
    std::optional<PopupTabType> _requestedTab;
    std::vector<int32_t> snakeEnemyIDs;
    std::vector<int32_t> _eliteBossEnemyIDs;
    std::vector<int32_t> _normalEnemyIDs;
    int32_t _currentEliteBossIndex = 0;
    std::vector<engine::Ref<EnemyDisplayComponent>> _normalEnemyDisplays;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardItems;
    std::vector<engine::Ref<engine::UiText>> _resistTextPool;
    std::vector<engine::Ref<ClearListItemComponent>> _clearListItems;
    engine::Ref<EnemyTooltip> _currentTooltip;
    engine::Ref<engine::Sequence> _showSequence;
    // Changes with every showing and every close, so that a late reply finds itself stale.
    uint32_t _loadVersion = 0;
};

}  // namespace cb
