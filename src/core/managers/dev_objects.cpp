/*
 * Removes marked nodes when they start, and sets the global time scale from two keys.
 */
#include "core/managers/dev_objects.h"

#include "engine/app/time.h"
#include "engine/scene/node.h"

namespace cb {

void OnlyDev::Start() { GetNode()->DestroyImmediate(); }
void OnlyBD::Start() { GetNode()->DestroyImmediate(); }

void Cheat::HandleKey(engine::Key key) {
    // Sets the scale to 5 outright; pressing again does not multiply it.
    if (key == engine::Key::F1) engine::Time::SetScale(kFastScale);
    if (key == engine::Key::F2) engine::Time::SetScale(1.0f);
}

}  // namespace cb
