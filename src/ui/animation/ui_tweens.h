// Tweens of widget properties that the engine's node tweens do not cover: a rectangle's anchored
// position, a graphic's colour or alpha, a group's alpha. Each dies with the widget it moves.
#pragma once
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {
class Graphic;
class RectTransform;
class Tween;
class UiGroup;
}  // namespace engine

namespace cb::UiTweens {

engine::Tween* AnchoredPosition(engine::RectTransform* rect, engine::Vec2 to, float duration);
engine::Tween* Color(engine::Graphic* graphic, engine::Color to, float duration);
engine::Tween* Alpha(engine::Graphic* graphic, float to, float duration);
engine::Tween* GroupAlpha(engine::UiGroup* group, float to, float duration);

void SetAlpha(engine::Graphic* graphic, float alpha);

}  // namespace cb::UiTweens
