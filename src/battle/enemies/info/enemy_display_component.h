// One enemy of a stage's list outside the battle: its portrait and its name in the colour of its
// kind; a tap raises OnEnemyClicked with the enemy and where the cell stands.
#pragma once
#include <functional>
#include <vector>

#include "battle/enemies/enemy_data_so.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class UiImage;
class UiText;
class Toggle;
class Node;
}  // namespace engine

namespace cb {

enum class EStageType : int32_t;

class EnemyDisplayComponent : public engine::Component {
public:
    engine::Ref<engine::Button> _enemyButton;
    engine::Ref<engine::UiImage> _enemyIcon;
    engine::Ref<engine::UiText> _enemyNameText;
    engine::Ref<engine::Node> _partitionLine;
    engine::Color _normalColor{1, 1, 1, 1};
    engine::Color _eliteColor{1, 0.92156863f, 0.015686275f, 1};
    engine::Color _bossColor{1, 0, 0, 1};
    engine::Ref<engine::Node> _indicator;
    engine::Ref<engine::Node> _indicatorBoxTransform;
    FIELDS(_enemyButton, _enemyIcon, _enemyNameText, _partitionLine, _normalColor, _eliteColor, _bossColor,
           _indicator, _indicatorBoxTransform)

    engine::Signal<int32_t, engine::Vec2> OnEnemyClicked;

    // A snake of a stage of that kind.
    engine::Task<> SetupAsync(EStageType stageType, int32_t enemyID,
                              std::function<void(int32_t, engine::Vec2)> onClick);
    // An enemy that walks to the bunker.
    engine::Task<> SetupAsync(int32_t enemyID, std::function<void(int32_t, engine::Vec2)> onClick);
    void SetEmpty();
    void Initialize(int enemyCount);
    void SetToggleState(int toggleIndex);
    void SetInteractable(bool interactable) { _isInteractable = interactable; }
    void SetPartitionLineActive(bool active);
    int32_t GetEnemyID() const { return _enemyID; }
    const EnemyDataSO* GetEnemyData() const { return _enemyData.get(); }
    bool IsEmpty() const { return _isEmpty; }

    // The row of an enemy ("ScriptableObjects/EnemyData/{id}"), or none.
    static EnemyRow LoadEnemyRow(int32_t enemyID);
    // The localised name of a row, or its key when the key has no text.
    static std::string LocalizedOrKey(const std::string& key);
    engine::Color NameColor(EEnemyType type) const;

private:
    void Awake() override;
    void OnDestroy() override;
    void Clicked();
    engine::Task<> SetupCommonAsync(std::string portrait, bool snakePortrait, int32_t enemyID,
                                    std::function<void(int32_t, engine::Vec2)> onClick);
    void ShowPortrait(const std::string& path);

    int32_t _enemyID = 0;
    EnemyRow _enemyData;
    bool _isEmpty = true;
    bool _isInteractable = true;
    std::vector<engine::Ref<engine::Toggle>> _indicatorToggles;
};

}  // namespace cb
