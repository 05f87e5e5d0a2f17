// One cell of the enemy book's grid: the enemy's portrait, name, kind, level and kills, dark and
// nameless until the enemy has been seen.
#pragma once
#include <functional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "lobby/enemy_book/enemy_book_data.h"

namespace engine {
class Button;
class UiImage;
class UiText;
class Node;
}  // namespace engine

namespace cb {

class EnemyBookItemUI : public engine::Component {
public:
    static constexpr const char* kLockedName = "???";

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiImage> _enemyIcon;
    engine::Ref<engine::UiText> _nameText;
    engine::Ref<engine::Node> _lockedOverlay;
    engine::Ref<engine::UiText> _totalKillText;
    engine::Ref<engine::Node> _normalLabel;
    engine::Ref<engine::Node> _eliteLabel;
    engine::Ref<engine::Node> _bossLabel;
    engine::Ref<engine::UiImage> _expBar;
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::Node> _badge;
    FIELDS(_button, _enemyIcon, _nameText, _lockedOverlay, _totalKillText, _normalLabel, _eliteLabel,
           _bossLabel, _expBar, _levelText, _badge)

    void Initialize(const EnemyBookDataSO& row, bool unlocked,
                    std::function<void(const EnemyBookDataSO&)> onClick);
    bool IsUnlocked() const { return _unlocked; }

private:
    void OnDestroy() override;
    void Clicked();
    void UpdateDisplay();

    EnemyBookDataSO _row;
    bool _unlocked = false;
    std::function<void(const EnemyBookDataSO&)> _onClick;
};

// The portrait of an enemy kind ("Sprites/Enemy/{id}"); false, leaving the image, when there is none.
bool LoadEnemySprite(int32_t enemyId, engine::UiImage* target);

}  // namespace cb
