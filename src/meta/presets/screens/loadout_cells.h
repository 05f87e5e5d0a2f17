// Two cells of the loadout family for layouts that need them: a minion (or an empty minion slot)
// that reports its minion when pressed, and a skill that explains itself in a toast when tapped.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace engine {
// Forward declarations suffice for the references below; code that uses these parts includes the
// full headers, as the source file does.
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// A cell starts empty and ignores presses until SetMinionData fills it; SetEmpty returns it to
// that state. Its owner learns of a press through the one callback, which receives the id of the
// minion shown at that moment.
class MinionSlotButton : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiImage> _iconImage, _backgroundImage, _rarityBorder;
    engine::Ref<engine::UiText> _nameText, _levelText;
    // Shown exactly when the other parts are not: SetEmpty turns it on and SetMinionData turns it
    // off.
    engine::Ref<engine::Node> _emptyIndicator;
    FIELDS(_iconImage, _backgroundImage, _rarityBorder, _nameText, _levelText, _emptyIndicator)

    void SetMinionData(int32_t minionId, std::string iconSprite, std::string name, int32_t level,
                       int32_t rarity);
    void SetEmpty(std::string emptySprite);
    // Holds a single callback: a second call replaces the first, and an empty function turns
    // reporting off, though the click sound still plays.
    void SetOnClickCallback(std::function<void(int32_t)> callback) { _onClickCallback = std::move(callback); }
    int32_t MinionId() const { return _minionId; }
    bool IsEmpty() const { return _isEmpty; }
    // White for a rarity outside the minion scale.
    static engine::Color GetRarityColor(int32_t rarity);

    // Only clicks are requested, so this cell needs no press or release handlers.
    unsigned HandledEvents() const override { return kClick; }
    void OnPointerClick(engine::PointerEvent&) override;

private:
    // Goes back to 0 when the cell is emptied; ask IsEmpty rather than comparing the id.
    int32_t _minionId = 0;
    bool _isEmpty = true;
    std::function<void(int32_t)> _onClickCallback;
};

// Unlike the minion cell it has no callback: the texts given to SetSkillData are all that a tap
// needs. The rarity border is driven apart from the filled and empty states.
class SkillNotiSlot : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiImage> _iconImage, _backgroundImage, _rarityBorder;
    engine::Ref<engine::Node> _emptyIndicator;
    float _longPressThreshold = 0.5f;
    FIELDS(_iconImage, _backgroundImage, _rarityBorder, _emptyIndicator, _longPressThreshold)

    void SetSkillData(int32_t skillId, std::string iconSprite, std::string name, std::string description);
    void SetEmpty(std::string emptySprite);
    void SetRarityColor(engine::Color color);
    void HideRarityBorder();
    int32_t SkillId() const { return _skillId; }
    bool IsEmpty() const { return _isEmpty; }

    // The flags match the three overrides below; a handler added later needs its flag here as
    // well.
    unsigned HandledEvents() const override { return kDown | kUp | kClick; }
    void OnPointerDown(engine::PointerEvent&) override;
    void OnPointerUp(engine::PointerEvent&) override;
    void OnPointerClick(engine::PointerEvent&) override;

private:
    int32_t _skillId = 0;
    std::string _skillName, _skillDescription;
    // True from the start, so a tap before the first SetSkillData does nothing.
    bool _isEmpty = true;
    bool _isPointerDown = false;
    // Taken from engine::Time::RealTime at the press, and meaningful only after a first press.
    double _pointerDownTime = 0;
};

}  // namespace cb
