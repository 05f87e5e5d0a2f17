// Tweens of widget properties that the engine's node tweens do not cover: a rectangle's anchored
// position, a graphic's colour or alpha, a group's alpha. Each dies with the widget it moves.
#pragma once
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {
class Graphic;
class Node;
class Object;
class Sequence;
class RectTransform;
class Tween;
class UiGroup;
}  // namespace engine

namespace cb::UiTweens {

engine::Tween* AnchoredPosition(engine::RectTransform* rect, engine::Vec2 to, float duration);
// A world point as the anchored position of a centred child of `layer`: where a widget flown across
// the layer stands.
engine::Vec2 AnchoredOnLayer(const engine::Node& layer, engine::Vec2 world);
engine::Tween* Color(engine::Graphic* graphic, engine::Color to, float duration);
engine::Tween* Alpha(engine::Graphic* graphic, float to, float duration);
engine::Tween* GroupAlpha(engine::UiGroup* group, float to, float duration);
// The group that fades `node` whole, added when it has none; null for no node.
engine::UiGroup* GroupOf(engine::Node* node);

void SetAlpha(engine::Graphic* graphic, float alpha);

// A popup's grow-in: `node` is set to `fromScale` and grows back to whole size with an overshoot,
// on real time so that it plays while the game is paused.
engine::Tween* GrowIn(engine::Node* node, float fromScale, float duration);

// A popup that fades in whole while its content grows from `fromScale` to whole size with an
// overshoot. The sequence runs on the game's clock unless the caller makes it unscaled.
engine::Sequence* FadeAndGrowIn(const engine::Object* owner, engine::UiGroup* group, engine::Node* content,
                                float fromScale, float fadeSeconds, float scaleSeconds);

// A popup whose dim fades in over `backgroundSeconds` while its panel, when both the panel and its
// group are there, grows from nothing with an overshoot and fades in over `seconds`. On the game's
// clock unless the caller makes it unscaled.
engine::Sequence* PanelEntrance(const engine::Object* owner, engine::UiGroup* background,
                                float backgroundSeconds, engine::Node* panel, engine::UiGroup* panelGroup,
                                float seconds);

// The entrance of the shared detail and reward popups: the dim behind fades in to `dimAlpha` while
// the panel grows from nothing with a slight overshoot, on real time. Either part may be missing.
constexpr float kPopupDimAlpha = 0.98f;
engine::Sequence* PopupEntrance(const engine::Object* owner, engine::UiGroup* background,
                                engine::Node* container, float duration, float dimAlpha = kPopupDimAlpha);

}  // namespace cb::UiTweens
