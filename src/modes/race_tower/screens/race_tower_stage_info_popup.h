// The stage info of a race tower floor: its name, up to three of its enemies to browse, and what a
// clear pays. The presenter knows the tower's tables; the popup shows what it answers.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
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
class RaceTowerManager;
struct RaceTowerStageDataData;

class RaceTowerStageInfoPresenter {
public:
    static constexpr size_t MaxShowcaseEnemies = 3;
    RaceTowerStageInfoPresenter(RaceTowerStageDataData stage, engine::Ref<RaceTowerManager> manager);
    std::string GetStageName() const;
    // The floor's enemies, each once, in the order its waves bring them; the first three.
    engine::Task<std::vector<int32_t>> GetSnakeEnemyIDsAsync() const;
    // What a clear pays; both pairs of one currency add up, as the clear pays them.
    std::map<ECurrencyType, int32_t> GetRewards() const;

private:
    static engine::Task<std::vector<int32_t>> CollectEnemyIDsAsync(
        std::shared_ptr<const RaceTowerStageDataData> stage);

    std::shared_ptr<const RaceTowerStageDataData> _stageData;
    engine::Ref<RaceTowerManager> _manager;
};

class StageInfoPopup : public UIBase {
public:
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kDimAlpha = 0.8f;

    engine::Ref<engine::Node> _popupContainer, _noEliteOverlay, _singleEnemyLayout, _multiEnemyLayout,
        _rewardScrollContent;
    engine::Ref<engine::Button> _backgroundButton, _closeButton, _previousEnemyButton, _nextEnemyButton;
    engine::Ref<engine::UiText> _stageNameText;
    engine::Ref<EnemyDisplayComponent> _singleEnemyDisplay, _multiEnemyDisplay;
    FIELDS(_popupContainer, _noEliteOverlay, _singleEnemyLayout, _multiEnemyLayout, _rewardScrollContent,
           _backgroundButton, _closeButton, _previousEnemyButton, _nextEnemyButton, _stageNameText,
           _singleEnemyDisplay, _multiEnemyDisplay)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;

    engine::Task<> LoadAndRenderAsync();
    void DisplayEliteEnemies();
    void ShowCurrentElite();
    void DisplayRewards(const std::map<ECurrencyType, int32_t>& rewards);
    void ShowPreviousElite();
    void ShowNextElite();
    void Browse(int step);
    void OnEnemyClicked(int32_t enemyId, engine::Vec2 worldPosition);
    void ClosePopup();
    void CleanUp();

    std::unique_ptr<RaceTowerStageInfoPresenter> _presenter;
    std::vector<int32_t> _eliteEnemyIDs;
    int32_t _currentEliteIndex = 0;
    std::vector<engine::Ref<engine::Node>> _rewardItems;
    engine::Ref<EnemyTooltip> _currentTooltip;
    engine::Vec2 _tooltipOffset{0, 100};
};

}  // namespace cb
