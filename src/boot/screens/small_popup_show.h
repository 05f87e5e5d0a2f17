// How the small input and detail popups of the settings screen (coupon, account deletion, notice
// and mail detail) appear: the background fades to 0.8 while the panel grows from nothing with an
// overshoot, on real time, with the popup sound.
#pragma once
#include "engine/object/ref.h"

namespace engine {
class Node;
class Object;
class Sequence;
class UiGroup;
}  // namespace engine

namespace cb {

struct SmallPopupShow {
    static constexpr float kBackgroundAlpha = 0.8f;
    static constexpr float kDefaultDuration = 0.3f;

    // Kills `running` first; the new sequence belongs to `owner`.
    static engine::Ref<engine::Sequence> Play(engine::Object* owner, engine::Ref<engine::Sequence>& running,
                                              engine::UiGroup* background, engine::Node* panel,
                                              float duration = kDefaultDuration);
    static void Stop(engine::Ref<engine::Sequence>& running);
};

}  // namespace cb
