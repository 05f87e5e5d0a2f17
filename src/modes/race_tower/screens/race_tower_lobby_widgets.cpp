/*
 * Drives the small parts of the tower lobby: a floor's cell with its buttons and badges, the slide
 * from one race's tower to the next, and the unit and buff icons. Whoever shows a floor calls
 * Setup on its cell, which stores the callbacks and picks the visible parts from the floor's
 * state; clicks then pass the stored floor number back through those callbacks. The auto mode
 * toggle goes through RaceTowerManager instead, and is read back from it. The switch controller
 * remembers its resting layout in Awake, and its later moves are measured from that. Listeners
 * connected in Awake are disconnected in OnDestroy.
 */
#include "modes/race_tower/screens/race_tower_lobby_widgets.h"

#include <fmt/format.h>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_params.h"

namespace cb {

REGISTER_COMPONENT(RaceTowerFloorCell);
REGISTER_COMPONENT(RaceTowerTowerSwitchController);
REGISTER_COMPONENT(RaceTowerUnitIconComponent);
REGISTER_COMPONENT(RaceTowerBuffIcon);

namespace {

// Parts wired in the layout are optional, so a missing one is passed over here and callers need no
// check of their own.
void Show(engine::Component* part, bool visible) {
    if (part) part->GetNode()->SetActive(visible);
}
void Show(engine::Node* node, bool visible) {
    if (node) node->SetActive(visible);
}

// Gives null both for a missing node and for a node without a RectTransform, so one test by the
// caller covers the two cases.
engine::RectTransform* RectOf(engine::Node* node) {
    return node ? node->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// ---- Floor cell

void RaceTowerFloorCell::Awake() {
    // Keeps the sprite the layout came with, because Setup overwrites it for cleared and zero
    // floors. It has to be taken before the first Setup, or the plain look could not be restored
    // when the cell is set up again for another floor.
    if (_floorImage) _floorSprite = _floorImage->sprite;
    if (_challengeButton) _challengeButton->OnClick(this, &RaceTowerFloorCell::OnClickChallenge);
    if (_sweepButton) _sweepButton->OnClick(this, &RaceTowerFloorCell::OnClickSweep);
    if (_clearListButton) _clearListButton->OnClick(this, &RaceTowerFloorCell::OnClickClearList);
    if (_autoModeLabelButton) _autoModeLabelButton->OnClick(this, &RaceTowerFloorCell::OnClickAutoModeLabel);
    if (_autoModeToggle)
        _autoModeToggle->onValueChanged.Connect(this, &RaceTowerFloorCell::OnAutoModeToggleChanged);
}

void RaceTowerFloorCell::OnDestroy() {
    for (engine::Button* button :
         {_challengeButton.Get(), _sweepButton.Get(), _clearListButton.Get(), _autoModeLabelButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    if (_autoModeToggle) _autoModeToggle->onValueChanged.DisconnectOwner(this);
    _onStageInfo = nullptr;
    // Takes both badges out of the badge manager, so that it holds no registration for a cell that
    // is going away.
    Cleanup();
}

// An empty node name makes SetBadge work only on badges that already exist, so clearing a cell
// never adds one.
void RaceTowerFloorCell::Cleanup() {
    SetBadge(_challengeButton.Get(), "", false);
    SetBadge(_sweepButton.Get(), "", false);
}

// A badge follows its node only while the tower is open today; otherwise it stays dark.
void RaceTowerFloorCell::SetBadge(engine::Button* button, const std::string& node, bool registered) {
    if (!button) return;
    // With a node name the badge is created on demand; without one it is only looked up, and a
    // button that never had a badge is left as it is.
    RedDotComponent* badge = node.empty() ? button->GetNode()->GetComponent<RedDotComponent>()
                                          : RedDotComponent::GetOrAdd(button->GetNode());
    if (!badge) return;
    // The node ID is set before registering, so that the badge registers under its new node and
    // not under one left from an earlier Setup.
    if (!node.empty()) badge->SetNodeID(node);
    if (registered) {
        badge->RegisterToManager();
    } else {
        badge->SetRedDotActive(false);
        badge->UnregisterFromManager();
    }
}

void RaceTowerFloorCell::Setup(int32_t floor, EFloorState state, FloorAction onChallenge, FloorAction onSweep,
                               FloorAction onStageInfo, EUnitRaceType race, bool isOpenToday) {
    // Setup can run again on the same cell, so each part is set in both directions: what one state
    // shows, another must hide.
    _stageNumber = floor;
    _onChallenge = std::move(onChallenge);
    _onSweep = std::move(onSweep);
    _onStageInfo = std::move(onStageInfo);
    if (_stageText) _stageText->SetText(fmt::format("{}F", floor));
    if (_floorImage) {
        // The floor number is tested before the state, so floor 0 gets its own picture whatever
        // state is passed in.
        if (floor == 0)
            _floorImage->SetSprite(_zeroFloorImage);
        else if (state == EFloorState::Cleared)
            _floorImage->SetSprite(_clearedImage);
        else
            _floorImage->SetSprite(_floorSprite);
    }
    const bool current = state == EFloorState::Current;
    // Floor 0 can't be swept. Given floor 0 and Cleared, this is false, the sweep button stays
    // hidden and both badges are cleared below.
    const bool cleared = state == EFloorState::Cleared && floor > 0;
    Show(_challengeButton.Get(), current);
    Show(_clearListButton.Get(), current);
    Show(_autoModeRoot.Get(), current);
    Show(_sweepButton.Get(), cleared);
    Show(_lockImage.Get(), state == EFloorState::Locked);
    // The badge node's name is the challenge prefix, the race's enum name and a suffix for
    // challenge or sweep, so each race has its own pair of nodes. Both kinds share this one
    // prefix.
    const std::string prefix = RaceTowerManager::RedDotKeyChallengePrefix + engine::EnumName(race);
    if (current) {
        // The button that is now hidden gives up its badge first. Otherwise a floor that went from
        // Current to Cleared would leave its challenge badge registered, and the reverse its sweep
        // badge.
        SetBadge(_sweepButton.Get(), "", false);
        SetBadge(_challengeButton.Get(), prefix + RaceTowerManager::RedDotKeyChallengeSuffix, isOpenToday);
    } else if (cleared) {
        SetBadge(_challengeButton.Get(), "", false);
        SetBadge(_sweepButton.Get(), prefix + RaceTowerManager::RedDotKeySweepSuffix, isOpenToday);
    } else {
        Cleanup();
    }
    // The toggle shows the choice saved in the manager, so every cell agrees on it no matter which
    // one was used to change it.
    if (auto tower = Managers::Find<RaceTowerManager>(); tower && _autoModeToggle)
        _autoModeToggle->SetIsOn(tower->GetSavedAutoSelect(), false);
}

void RaceTowerFloorCell::OnClickChallenge() {
    // Passes the floor of the latest Setup. An empty callback makes the click do nothing.
    if (_onChallenge) _onChallenge(_stageNumber);
}
void RaceTowerFloorCell::OnClickSweep() {
    if (_onSweep) _onSweep(_stageNumber);
}
void RaceTowerFloorCell::OnClickClearList() {
    if (_onStageInfo) _onStageInfo(_stageNumber);
}

void RaceTowerFloorCell::OnAutoModeToggleChanged(bool on) {
    auto tower = Managers::Find<RaceTowerManager>();
    if (!tower) return;
    tower->SetAutoSelectEnabled(on);
    // Reads the choice back from the manager, so the toggle shows what was really kept, even if
    // that differs from what was asked for.
    if (_autoModeToggle) _autoModeToggle->SetIsOn(tower->GetSavedAutoSelect(), false);
}

void RaceTowerFloorCell::OnClickAutoModeLabel() {
    // Lets a tap on the label act like a tap on the toggle by turning its present state round. The
    // manager is not called from here.
    if (_autoModeToggle) _autoModeToggle->SetIsOn(!_autoModeToggle->isOn, true);
}

// ---- Switch between towers

std::string RaceTowerTowerSwitchController::GetUnitSprite(EUnitRaceType race) {
    // The race's first unit stands for the whole race. A race without units gives an empty path,
    // which callers take as a sign to keep the present sprite.
    const std::vector<EUnitType> units = RaceTowerUtility::GetUnitsForRace(race);
    return units.empty() ? std::string() : "Sprites/Units/" + engine::EnumName(units.front());
}

void RaceTowerTowerSwitchController::Awake() {
    // The resting height is read once, before any animation. Reading it later could catch the unit
    // halfway through a drop, and every later return would then end too low.
    if (engine::RectTransform* unit = _unitRepresent ? RectOf(_unitRepresent->GetNode()) : nullptr)
        _unitBaseY = unit->AnchoredPosition().y;
    ContainerWidth();
}

float RaceTowerTowerSwitchController::ContainerWidth() {
    // A width of zero counts as not measured yet, so the size is asked for again on each call
    // until it is positive, and kept from then on.
    if (_containerWidth <= 0)
        if (engine::RectTransform* root = RectOf(GetNode())) _containerWidth = root->Size().x;
    return _containerWidth;
}

void RaceTowerTowerSwitchController::SetUnit(EUnitRaceType race) {
    if (!_unitRepresent) return;
    if (const std::string sprite = GetUnitSprite(race); !sprite.empty()) _unitRepresent->SetSprite(sprite);
    if (engine::RectTransform* unit = RectOf(_unitRepresent->GetNode()))
        unit->SetAnchoredPosition({unit->AnchoredPosition().x, _unitBaseY});
}

void RaceTowerTowerSwitchController::ResetPosition() {
    if (engine::RectTransform* container = _towerContainer ? RectOf(_towerContainer.Get()) : nullptr) {
        // The running tween is stopped before the position is set; otherwise its next step would
        // pull the container away again.
        engine::Tweens::Kill(container);
        container->SetAnchoredPosition({0, 0});
    }
    if (engine::RectTransform* unit = _unitRepresent ? RectOf(_unitRepresent->GetNode()) : nullptr) {
        engine::Tweens::Kill(unit);
        unit->SetAnchoredPosition({unit->AnchoredPosition().x, _unitBaseY});
    }
    _isAnimating = false;
}

// Runs in two halves of _switchDuration each. With a width of 1080 and toRight true, the container
// slides from 0 to 1080, jumps to -1080 and slides back to 0. Meanwhile a unit resting at 100 with
// a drop of 300 sinks to -200 and rises to 100 again.
engine::Task<> RaceTowerTowerSwitchController::SwitchAsync(bool toRight, std::function<void()> midpoint,
                                                           EUnitRaceType next) {
    engine::RectTransform* container = _towerContainer ? RectOf(_towerContainer.Get()) : nullptr;
    // A call during a running switch is dropped whole: its midpoint is not called, so the caller
    // must not count on the content having changed.
    if (_isAnimating || !container) co_return;
    _isAnimating = true;
    // The component can be destroyed while the slide is awaited. This reference is tested after
    // each wait, before members are touched again.
    engine::Ref<RaceTowerTowerSwitchController> self(this);
    const float width = ContainerWidth();
    engine::RectTransform* unit = _unitRepresent ? RectOf(_unitRepresent->GetNode()) : nullptr;
    const float unitX = unit ? unit->AnchoredPosition().x : 0;
    if (unit)
        UiTweens::AnchoredPosition(unit, {unitX, _unitBaseY - _unitDropDistance}, _switchDuration)
            ->SetEase(engine::Ease::InCubic)
            ->SetUnscaled();
    co_await UiTweens::AnchoredPosition(container, {toRight ? width : -width, 0}, _switchDuration)
        ->SetEase(engine::Ease::OutCubic)
        ->SetUnscaled()
        ->AsTask();
    if (!self) co_return;
    // The content is swapped here, while the container stands a full width off its place.
    if (midpoint) midpoint();
    if (_unitRepresent) {
        if (const std::string sprite = GetUnitSprite(next); !sprite.empty())
            _unitRepresent->SetSprite(sprite);
        // The drop was started without being awaited, so the unit is put at its lowest point
        // explicitly and the rise begins from a known height.
        if (unit) unit->SetAnchoredPosition({unitX, _unitBaseY - _unitDropDistance});
    }
    container->SetAnchoredPosition({toRight ? -width : width, 0});
    if (unit)
        UiTweens::AnchoredPosition(unit, {unitX, _unitBaseY}, _switchDuration)
            ->SetEase(engine::Ease::OutCubic)
            ->SetUnscaled();
    co_await UiTweens::AnchoredPosition(container, {0, 0}, _switchDuration)
        ->SetEase(engine::Ease::OutCubic)
        ->SetUnscaled()
        ->AsTask();
    if (self) _isAnimating = false;
}

// ---- Unit and buff icons

void RaceTowerUnitIconComponent::Initialize(EUnitType unit) {
    if (!_iconImage) return;
    _iconImage->SetSprite("Sprites/UI/Icons/Unit/" + engine::EnumName(unit));
    // White leaves the sprite in its own colours, removing any tint the image had before.
    _iconImage->color = engine::Color::White();
}

void RaceTowerBuffIcon::Awake() {
    // The button is optional; an icon without one shows its picture and takes no clicks.
    if (auto* button = GetNode()->GetComponent<engine::Button>())
        button->OnClick(this, &RaceTowerBuffIcon::OnClick);
}

void RaceTowerBuffIcon::OnDestroy() {
    if (auto* button = GetNode()->GetComponent<engine::Button>()) button->onClick.DisconnectOwner(this);
    _buffData = nullptr;
}

void RaceTowerBuffIcon::Setup(const RaceTowerBuffDataSO* buff, bool fromLobby) {
    _buffData = buff;
    popupWithText = fromLobby;
    // A null buff leaves the old picture in place, but OnClick then opens nothing.
    if (buff && buffIcon) buffIcon->SetSprite(RaceTowerUtility::BuffIconPath(buff->targetUnitRace));
}

void RaceTowerBuffIcon::OnClick() {
    if (!_buffData) return;
    // The popup reads its parameters by position, so the buff must come first and the flag second.
    ScreenRegistry::ShowByName("RaceTowerBuffPopup", UIParams{_buffData, popupWithText});
}

}  // namespace cb
