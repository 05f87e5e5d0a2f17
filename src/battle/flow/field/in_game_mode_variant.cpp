/*
 * Runs a one-time widening in three steps: OnEnable waits for the camera message, OnCameraLoaded
 * starts the watch, and Update calls Mode360Setter in the first frame where the stage manager
 * reports the 360 mode. Disabling drops the subscription and the watch, and enabling again starts
 * over.
 */
#include "battle/flow/field/in_game_mode_variant.h"

#include "battle/flow/stage/stage_manager.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/signals/message_broker.h"
#include "engine/templates/component_registry.h"
#include "services/camera/camera_load_completed.h"

namespace cb {

REGISTER_COMPONENT(InGameModeVariant, "backgroundImage", "lBlackScreen", "rBlackScreen");

void InGameModeVariant::OnEnable() {
    _applied = false;
    _cameraSubscription = engine::MessageBroker::Subscribe<OnCameraLoadCompleted>(
        this, [this](const OnCameraLoadCompleted&) { OnCameraLoaded(); });
}

void InGameModeVariant::OnDisable() {
    // An id of 0 means no subscription, as after OnCameraLoaded has dropped it.
    if (_cameraSubscription) engine::MessageBroker::Unsubscribe<OnCameraLoadCompleted>(_cameraSubscription);
    _cameraSubscription = 0;
    _watching = false;
}

// Only the first fitting counts; then the stage manager is watched frame by frame.
void InGameModeVariant::OnCameraLoaded() {
    if (_cameraSubscription) engine::MessageBroker::Unsubscribe<OnCameraLoadCompleted>(_cameraSubscription);
    _cameraSubscription = 0;
    // With no stage manager at this moment the watch stays off, and it cannot start before the
    // component is enabled again, since the subscription is gone.
    _watching = bool(Managers::Find<StageManager>());
}

void InGameModeVariant::Update() {
    if (!_watching || _applied) return;
    auto stages = Managers::Find<StageManager>();
    if (!stages || !stages->Is360AttackModeEnabled) return;
    _watching = false;
    Mode360Setter();
}

void InGameModeVariant::Mode360Setter() {
    _applied = true;
    if (mainCamera) mainCamera->halfHeight = kWideHalfHeight;
    if (backgroundImage)
        backgroundImage->GetNode()->SetLocalScale({kWideBackgroundScale, kWideBackgroundScale});
    if (lBlackScreen && rBlackScreen) {
        // Only x changes: by default the bars go to -7.4 and 7.4, and each keeps its height.
        lBlackScreen->SetLocalPosition({-_blockBaseX, lBlackScreen->LocalPosition().y});
        rBlackScreen->SetLocalPosition({_blockBaseX, rBlackScreen->LocalPosition().y});
    }
}

}  // namespace cb
