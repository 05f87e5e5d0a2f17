// A small label that shows an enemy's kind or race on a matching background; a value without a
// background hides it.
#pragma once
#include <map>
#include <string>

#include "battle/enemies/enemy_types.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

CB_ENUM(LabelMode, int32_t, None = 0, Type = 1, Race = 2)

class EnemyLabelComponent : public engine::Component {
public:
    engine::Ref<engine::UiImage> _backgroundImage;
    engine::Ref<engine::UiText> _labelText;
    std::string _normalSprite;
    std::string _bossSprite;
    std::string _eliteSprite;
    std::string _voidSprite;
    std::string _iceSprite;
    std::string _alienSprite;
    std::string _machineSprite;
    std::string _natureSprite;
    FIELDS(_backgroundImage, _labelText, _normalSprite, _bossSprite, _eliteSprite, _voidSprite, _iceSprite,
           _alienSprite, _machineSprite, _natureSprite)

    // Texts that take the place of the standard ones (nothing fills them yet).
    std::map<EEnemyType, std::string> typeTextMap;
    std::map<EEnemyRaceType, std::string> raceTextMap;

    void SetTypeLabel(EEnemyType type);
    void SetRaceLabel(EEnemyRaceType race);
    void ClearLabel();
    std::string ResolveTypeText(EEnemyType type) const;
    std::string ResolveRaceText(EEnemyRaceType race) const;
    std::string ResolveTypeSprite(EEnemyType type) const;
    std::string ResolveRaceSprite(EEnemyRaceType race) const;
    LabelMode Mode() const { return _mode; }

private:
    void UpdateLabel();
    void Show(bool shown);

    LabelMode _mode = LabelMode::None;
    EEnemyType _currentType = EEnemyType::None;
    EEnemyRaceType _currentRace = EEnemyRaceType::None;
};

}  // namespace cb
