// The entrance that the battle's result screen and the Ark's share, on real time (the battle's time
// stands still under them): the emblem that grows past its size and settles while the title texts
// grow and fade in, each at its own moment, and the entries of a list that pop in one after another.
#pragma once
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
class Object;
class Tween;
class UiText;
}  // namespace engine

namespace cb::ResultEntrance {

// No size and see-through, until its entrance.
void Hide(engine::Node* node);

// From its present scale to whole size, overshooting a little.
engine::Tween* GrowIn(engine::Node* node, float seconds);

// When a title text starts to grow in and to fade in, counted from the emblem's peak.
struct TextTimes {
    float scaleAt = 0, fadeAt = 0;
};

// The emblem, when there is one, grows to its peak and settles; text i grows and fades in at
// times[i] after the emblem's peak (after the start without an emblem). A missing text leaves its
// times unused.
void PlayEmblemAndTexts(const engine::Object* owner, engine::Node* emblem,
                        std::initializer_list<engine::UiText*> texts, std::span<const TextTimes> times);

// Each node hidden, then each in turn grows and fades in over `seconds`, the next `stepMs` later.
// False when `token` ended the wait first.
engine::Task<bool> RevealInTurn(std::vector<engine::Ref<engine::Node>> nodes, float seconds, int stepMs,
                                engine::CancelToken token);

}  // namespace cb::ResultEntrance
