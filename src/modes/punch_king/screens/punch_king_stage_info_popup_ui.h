// Today's punch king stage before a run: the boss with its race and immunities (a tap on it shows
// its tooltip), up to three of the other enemies its waves send, and the damage rewards.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class Tween;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class EnemyDisplayComponent;
class EnemyTooltip;
class PunchKingDungeonManager;

class PunchKingStageInfoPopupUI : public UIBase {
public:
    static constexpr size_t kShownEnemies = 3;
    static constexpr float kBackgroundAlpha = 0.8f;

    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton, _closeButton;
    engine::Ref<engine::UiText> _bossNameText, _bossTypeText;
    engine::Ref<engine::Node> _singleEnemyLayout;
    engine::Ref<EnemyDisplayComponent> _singleEnemyDisplay;
    engine::Ref<engine::Node> _immunityIconContainer, _normalEnemiesContainer, _rewardScrollContent;
    std::string _enemyDisplayPrefab = "EnemyDisplayCell";
    std::string _rewardItemPrefab = "ItemCell";
    float _animationDuration = 0.3f;
    engine::Vec2 _tooltipOffset{0, 100};
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _closeButton, _bossNameText,
           _bossTypeText, _singleEnemyLayout, _singleEnemyDisplay, _immunityIconContainer,
           _normalEnemiesContainer, _rewardScrollContent, _enemyDisplayPrefab, _rewardItemPrefab,
           _animationDuration, _tooltipOffset)

    // The first enemies other than the boss that the waves send, each once, in wave order.
    static std::vector<int32_t> OtherEnemies(const std::vector<std::vector<int32_t>>& waves, int32_t bossId);
    void ClosePopup();
    void OnEnemyClicked(int32_t enemyId, engine::Vec2 worldPosition);
    const std::vector<int32_t>& NormalEnemyIDs() const { return _normalEnemyIDs; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void PlayOpenAnimation();
    void StopOpenAnimation();
    engine::Task<> LoadAsync();
    engine::Task<> LoadBossAsync();
    engine::Task<> LoadOtherEnemiesAsync();
    void ShowRewards();
    void CleanUp();

    engine::Ref<PunchKingDungeonManager> _punchKingManager;
    engine::Ref<engine::Tween> _fadeTween, _growTween;
    engine::Ref<EnemyTooltip> _currentTooltip;
    std::vector<engine::Ref<engine::Node>> _rewardItems, _immunityIcons, _normalEnemyDisplays;
    std::vector<int32_t> _normalEnemyIDs;
};

}  // namespace cb
