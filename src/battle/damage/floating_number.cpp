/*
 * Plays one damage number from its start to its return to the manager. Begin resets the state that
 * an earlier run left behind and applies the first step at once; Update then derives place, scale
 * and fade from the age alone, and at the end of the lifetime Finish hides the node and hands the
 * number back for reuse.
 */
#include "battle/damage/floating_number.h"

#include <algorithm>
#include <cmath>

#include "battle/damage/damage_text_manager.h"
#include "core/text/text_utility.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/text/world_text.h"

namespace cb {

REGISTER_COMPONENT(FloatingNumber);

namespace {
// Cosmetics draw from their own source, so numbers never change the battle's random draws.
engine::Random& CosmeticRandom() {
    static engine::Random random(0x5eed1234);
    return random;
}
}  // namespace

void FloatingNumber::Begin(const std::string& text, engine::Vec2 position, engine::Node* follow,
                           const engine::Object* followOwner, DamageTextManager* manager,
                           EDamageTextType look, engine::Vec2 up) {
    // A base size of 0 marks a number whose text has not been recorded yet, so later runs skip
    // this.
    if (_text && _baseSize == 0) {
        _baseSize = _text->size;
        _baseColor = _text->color;
        _baseOutline = _text->outline;
        // Its texts differ in length from hit to hit: its mesh keeps room for the longest.
        _text->KeepRoomFor(TextUtility::kLongestDamageText);
    }
    if (_text) _text->SetText(text);
    const float jitter = CosmeticRandom().Range(-spread, spread);
    _start = position + up * lift + engine::Vec2{jitter, 0};
    _follow = engine::Ref<engine::Node>(follow);
    _followOwner = engine::Ref<engine::Object>(followOwner ? followOwner : follow);
    _followVersion = followOwner ? followOwner->SpawnVersion() : 0;
    _followOffset = follow ? _start - follow->Position() : engine::Vec2{};
    _manager = engine::Ref<DamageTextManager>(manager);
    _look = look;
    _up = up;
    _age = 0;
    _running = true;
    ++_run;
    GetNode()->SetPosition(_start);
    GetNode()->SetActive(true);
    // Without this step a reused number would show the scale and zero fade of its last run until
    // the next update. A frame longer than the lifetime can finish the number here, before Begin
    // returns.
    Update();
}

void FloatingNumber::PrepareGlyphs(std::string_view characters, float cameraPixelsPerUnit) const {
    const engine::WorldText* text = _text.Get();
    if (!text) return;
    // The text's own scale within the number, which the pop multiplies.
    float within = 1;
    // Stops below the number's own node, whose scale the pop sets. At 40 pixels per unit and an
    // inner scale of 0.5, the glyphs range from 20 to 28 with a pop of 1.4.
    for (const engine::Node* node = text->GetNode(); node && node != GetNode(); node = node->Parent())
        within *= std::abs(node->LocalScale().x);
    const float settled = cameraPixelsPerUnit * within;
    text->PrepareGlyphs(characters, settled, settled * popScale);
}

const std::string& FloatingNumber::Text() const {
    static const std::string kNone;
    return _text ? _text->text : kNone;
}

void FloatingNumber::Update() {
    if (!_running) return;
    _age += engine::Time::UnscaledDelta();
    const float t = std::clamp(_age / lifetime, 0.0f, 1.0f);
    engine::Vec2 anchor = _start;
    engine::Node* follow = _follow.Get();
    engine::Object* owner = _followOwner.Get();
    if (follow && owner && owner->SpawnVersion() == _followVersion)
        anchor = follow->Position() + _followOffset;
    // Eases out as it rises.
    const float risen = rise * (1 - (1 - t) * (1 - t));
    GetNode()->SetPosition(anchor + _up * risen);
    // Shrinks linearly: 0.06 s into a pop of 0.12 s, 1.4 has come down to 1.2.
    const float pop = _age < popTime ? popScale + (1 - popScale) * (_age / popTime) : 1.0f;
    GetNode()->SetLocalScale(pop);
    // Opaque for the first 60% of the lifetime, then linear to 0: at t = 0.8 the fade is 0.5.
    if (_text) _text->fade = t < 0.6f ? 1.0f : 1 - (t - 0.6f) / 0.4f;
    if (t >= 1) Finish();
}

void FloatingNumber::Finish() {
    // Cleared before ReturnNumber, so the manager no longer sees this number as rising.
    _running = false;
    _follow = {};
    _followOwner = {};
    GetNode()->SetActive(false);
    if (DamageTextManager* manager = _manager.Get()) manager->ReturnNumber(this);
    _manager = {};
}

}  // namespace cb
