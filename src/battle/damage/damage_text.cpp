#include "battle/damage/damage_text.h"

#include <algorithm>

#include "battle/damage/damage_text_manager.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(DamageText);

namespace {

engine::Random& CosmeticRandom() {
    static engine::Random random(0x7e47d00d);
    return random;
}

// The colour and size of each kind of text.
struct Look {
    engine::Color color;
    float size;
};

Look LookOf(EDamageTextType type) {
    switch (type) {
        case EDamageTextType::Heal:
            return {engine::Color::Rgba8(0x4c, 0xd9, 0x64), 64};
        case EDamageTextType::Debuff:
            return {engine::Color::Rgba8(0xb5, 0x65, 0xff), 52};
        case EDamageTextType::Defense:
            return {engine::Color::Rgba8(0x9a, 0xa5, 0xd6), 52};
        case EDamageTextType::Fire:
            return {engine::Color::Rgba8(0xff, 0x8a, 0x3d), 56};
        case EDamageTextType::Ice:
            return {engine::Color::Rgba8(0x3f, 0xd0, 0xff), 56};
        case EDamageTextType::Poison:
            return {engine::Color::Rgba8(0x5f, 0xcf, 0x6b), 56};
        case EDamageTextType::Critical:
            return {engine::Color::Rgba8(0xff, 0xc2, 0x33), 72};
        default:
            return {engine::Color::Rgba8(0xf4, 0xf6, 0xff), 56};
    }
}

}  // namespace

void DamageText::Show(float amount, engine::Vec2 canvasPosition, EDamageTextType type) {
    Begin(TextUtility::FormatDamageText(amount, type == EDamageTextType::Heal), canvasPosition, type);
}

void DamageText::ShowText(const std::string& textOrKey, engine::Vec2 canvasPosition, EDamageTextType type) {
    Begin(LocalizationManager::GetLocalizedText(textOrKey), canvasPosition, type);
}

void DamageText::ShowLocalizedText(const std::string& key, engine::Vec2 canvasPosition,
                                   EDamageTextType type) {
    Begin(LocalizationManager::GetLocalizedText(LocalizationManager::kTableName, key), canvasPosition, type);
}

void DamageText::Begin(const std::string& text, engine::Vec2 canvasPosition, EDamageTextType type) {
    const Look look = LookOf(type);
    if (_text) {
        _text->SetText(text);
        _text->color = look.color;
        _text->size = look.size;
    }
    _start = canvasPosition + engine::Vec2{CosmeticRandom().Range(-spread, spread), 0};
    if (auto* rect = GetNode()->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(_start);
    _age = 0;
    _showing = true;
    _returned = false;
    GetNode()->SetActive(true);
}

void DamageText::Update() {
    if (!_showing) return;
    _age += engine::Time::UnscaledDelta();
    const float t = std::clamp(_age / duration, 0.0f, 1.0f);
    if (auto* rect = GetNode()->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(_start + engine::Vec2{0, rise * t});
    if (_text) _text->color = _text->color.WithAlpha(t < 0.6f ? 1.0f : 1 - (t - 0.6f) / 0.4f);
    if (t >= 1) Return();
}

void DamageText::ForceComplete() { Return(); }

void DamageText::Return() {
    _showing = false;
    if (_returned) return;
    _returned = true;
    if (DamageTextManager* manager = _manager.Get())
        manager->ReturnDamageText(this);
    else
        GetNode()->Destroy();
}

void DamageText::ResetState() {
    _showing = false;
    _age = 0;
    GetNode()->SetLocalScale(1);
    if (_text) {
        _text->SetText("");
        _text->color = engine::Color::White();
    }
}

const std::string& DamageText::CurrentText() const {
    static const std::string kNone;
    return _text ? _text->text : kNone;
}

}  // namespace cb
