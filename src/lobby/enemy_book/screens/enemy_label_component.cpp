/*
 * Turns one enemy kind or race into a sprite and a text on a single label. The public setters
 * store a mode and a value, then a shared update step resolves both parts and shows or hides the
 * label. The sprite decides visibility: when none is found, the label is hidden before any text is
 * looked up. Texts come from the override maps first and from the localised strings otherwise.
 */
#include "lobby/enemy_book/screens/enemy_label_component.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(EnemyLabelComponent, "_backgroundImage");

// Mode and value must be stored before the update, which reads both. The stored race is left
// alone; the mode alone decides which of the two values is drawn.
void EnemyLabelComponent::SetTypeLabel(EEnemyType type) {
    _mode = LabelMode::Type;
    _currentType = type;
    UpdateLabel();
}
void EnemyLabelComponent::SetRaceLabel(EEnemyRaceType race) {
    _mode = LabelMode::Race;
    _currentRace = race;
    UpdateLabel();
}
// Only the mode changes. The last type and race stay stored but are not drawn until a setter
// selects one again.
void EnemyLabelComponent::ClearLabel() {
    _mode = LabelMode::None;
    UpdateLabel();
}

// Switches the node and both components together, so showing also turns a component back on that
// an earlier hide had disabled.
void EnemyLabelComponent::Show(bool shown) {
    GetNode()->SetActive(shown);
    if (_backgroundImage) _backgroundImage->SetEnabled(shown);
    if (_labelText) _labelText->SetEnabled(shown);
}

void EnemyLabelComponent::UpdateLabel() {
    // The pill is usually the label's own image.
    if (!_backgroundImage) _backgroundImage = GetNode()->GetComponent<engine::UiImage>();
    // Without both parts nothing changes, not even visibility. The mode and value are already
    // stored, so the next setter or clear call tries again.
    if (!_labelText || !_backgroundImage) return;
    if (_mode == LabelMode::None) {
        Show(false);
        return;
    }
    std::string sprite =
        _mode == LabelMode::Type ? ResolveTypeSprite(_currentType) : ResolveRaceSprite(_currentRace);
    // Covers a value outside the known cases as well as a known one whose sprite field is empty.
    // For example, EEnemyType::None resolves to no sprite, so the label hides and the "?" text is
    // never reached from here.
    if (sprite.empty()) {
        Show(false);
        return;
    }
    _backgroundImage->sprite = sprite;
    _labelText->SetText(_mode == LabelMode::Type ? ResolveTypeText(_currentType)
                                                 : ResolveRaceText(_currentRace));
    // Comes last, so the label becomes visible only once its new sprite and text are in place.
    Show(true);
}

std::string EnemyLabelComponent::ResolveTypeText(EEnemyType type) const {
    // An override wins whenever its key exists, even if its text is empty. find is used because
    // operator[] would insert missing keys and cannot be called in a const method.
    if (auto found = typeTextMap.find(type); found != typeTextMap.end()) return found->second;
    switch (type) {
        case EEnemyType::Normal:
            return UIText::Get("stage_type_normal");
        case EEnemyType::Elite:
            return UIText::Get("stage_type_elite");
        case EEnemyType::Boss:
            return UIText::Get("ui_boss");
        default:
            return "?";
    }
}

std::string EnemyLabelComponent::ResolveRaceText(EEnemyRaceType race) const {
    if (auto found = raceTextMap.find(race); found != raceTextMap.end()) return found->second;
    switch (race) {
        case EEnemyRaceType::Void:
            return UIText::Get("enemy_type_void");
        case EEnemyRaceType::Nature:
            return UIText::Get("enemy_type_nature");
        case EEnemyRaceType::Machine:
            return UIText::Get("enemy_type_machine");
        case EEnemyRaceType::AlienE:
            return UIText::Get("enemy_type_alien");
        case EEnemyRaceType::Ice:
            return UIText::Get("enemy_type_ice");
        default:
            return "?";
    }
}

// Keep these cases in step with the text switch: a kind added only there would still be hidden, as
// its sprite would come back empty.
std::string EnemyLabelComponent::ResolveTypeSprite(EEnemyType type) const {
    switch (type) {
        case EEnemyType::Normal:
            return _normalSprite;
        case EEnemyType::Elite:
            return _eliteSprite;
        case EEnemyType::Boss:
            return _bossSprite;
        default:
            return {};
    }
}

std::string EnemyLabelComponent::ResolveRaceSprite(EEnemyRaceType race) const {
    switch (race) {
        case EEnemyRaceType::Void:
            return _voidSprite;
        case EEnemyRaceType::Nature:
            return _natureSprite;
        case EEnemyRaceType::Machine:
            return _machineSprite;
        case EEnemyRaceType::AlienE:
            return _alienSprite;
        case EEnemyRaceType::Ice:
            return _iceSprite;
        default:
            return {};
    }
}

}  // namespace cb
