// The race tower lobby's parts: a floor cell, the switch between towers, a unit icon and the rank
// buff's icon.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class Toggle;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class RaceTowerManager;
class RedDotComponent;
struct RaceTowerBuffDataSO;

// RaceTowerFloorCell::Setup tests for Locked, Current and Cleared only. ZeroFloor therefore shows
// no button and no lock, and the zero picture is chosen by floor number 0, not by this value.
CB_ENUM(EFloorState, int32_t, Locked = 0, Current = 1, Cleared = 2, ZeroFloor = 3)

class RaceTowerFloorCell : public engine::Component {
public:
    using FloorAction = std::function<void(int32_t floor)>;
    engine::Ref<engine::UiImage> _floorImage, _lockImage;
    // Used for a cleared floor above 0; floor 0 takes the next one instead.
    std::string _clearedImage = "Sprites/UI/RaceTower/FloorCleared";
    std::string _zeroFloorImage = "Sprites/UI/RaceTower/FloorZero";
    engine::Ref<engine::UiText> _stageText;
    engine::Ref<engine::Button> _challengeButton, _sweepButton, _clearListButton, _autoModeLabelButton;
    engine::Ref<engine::Node> _autoModeRoot;
    engine::Ref<engine::Toggle> _autoModeToggle;
    FIELDS(_floorImage, _lockImage, _clearedImage, _zeroFloorImage, _stageText, _challengeButton,
           _sweepButton, _clearListButton, _autoModeLabelButton, _autoModeRoot, _autoModeToggle)

    void Setup(int32_t floor, EFloorState state, FloorAction onChallenge, FloorAction onSweep,
               FloorAction onStageInfo, EUnitRaceType race, bool isOpenToday);
    // Darkens and unregisters the badges only. The texts, pictures and callbacks stay until the
    // next Setup.
    void Cleanup();
    int32_t StageNumber() const { return _stageNumber; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClickChallenge();
    void OnClickSweep();
    void OnClickClearList();
    void OnAutoModeToggleChanged(bool on);
    void OnClickAutoModeLabel();
    void SetBadge(engine::Button* button, const std::string& node, bool registered);

    int32_t _stageNumber = 0;
    // Replaced together by each Setup; any of them may be empty.
    FloorAction _onChallenge, _onSweep, _onStageInfo;
    // The layout's own floor picture, taken in Awake.
    std::string _floorSprite;
};

// Slides the tower out and the next one in, dropping the race's unit below and raising the next.
class RaceTowerTowerSwitchController : public engine::Component {
public:
    engine::Ref<engine::UiImage> _unitRepresent;
    engine::Ref<engine::Node> _towerContainer;
    // Seconds for one half of the switch, so 0.35 makes the whole slide last 0.7.
    float _switchDuration = 0.35f;
    float _unitDropDistance = 300;  // canvas units
    FIELDS(_unitRepresent, _towerContainer, _switchDuration, _unitDropDistance)

    void SetUnit(EUnitRaceType race);
    // Does nothing while IsAnimating is true. The midpoint may be empty; otherwise it runs between
    // the two halves, and is the place to fill in the next tower.
    engine::Task<> SwitchAsync(bool toRight, std::function<void()> midpoint, EUnitRaceType next);
    static std::string GetUnitSprite(EUnitRaceType race);
    // Stops the tweens and puts the container and unit back at rest at once, also lifting the
    // block on a new switch.
    void ResetPosition();
    bool IsAnimating() const { return _isAnimating; }

private:
    void Awake() override;
    float ContainerWidth();

    bool _isAnimating = false;
    // Zero until the width has been measured.
    float _containerWidth = 0;
    // The unit's height at rest; drops are subtracted from it.
    float _unitBaseY = 0;
};

class RaceTowerUnitIconComponent : public engine::Component {
public:
    engine::Ref<engine::UiImage> _iconImage;
    FIELDS(_iconImage)
    void Initialize(EUnitType unit);
};

class RaceTowerBuffIcon : public engine::Component {
public:
    engine::Ref<engine::UiImage> buffIcon;
    FIELDS(buffIcon)
    void Setup(const RaceTowerBuffDataSO* buff, bool fromLobby);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClick();

    // Not owned: the buff record has to outlive the icon, or at least its next Setup.
    const RaceTowerBuffDataSO* _buffData = nullptr;
    // Handed to the buff popup as its second parameter.
    bool popupWithText = false;
};

}  // namespace cb
