/*
 * Places a copy of a template that is removed after a delay, and replays the look of a node that
 * already exists.
 */
#include "battle/bunker/bunker_spawning.h"

#include "battle/flow/pools/prefab_library.h"
#include "engine/object/ref.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
engine::Task<> DestroyAfterAsync(engine::Ref<engine::Node> node, float seconds) {
    co_await engine::Delay(seconds);
    // The node may have been destroyed during the wait, so the handle is tested before use.
    if (node) node->Destroy();
}
}  // namespace

void SpawnForAWhile(const std::string& templatePath, engine::Vec2 position, float seconds) {
    if (engine::Node* copy = PrefabLibrary::Instantiate(templatePath, position.x, position.y, true))
        DestroyAfterAsync(engine::Ref<engine::Node>(copy), seconds).Forget();
}

}  // namespace cb

namespace cb {

void RestartLook(engine::Node* look) {
    if (!look) return;
    // A look that is already on still gets a real change from off to on this way.
    look->SetActive(false);
    look->SetActive(true);
    if (auto* particles = look->GetComponentInChildren<engine::ParticleEmitter>(true)) {
        particles->Reset();
        particles->Play();
    }
}

}  // namespace cb
