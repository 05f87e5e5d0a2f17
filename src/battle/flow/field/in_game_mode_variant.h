// Widens the battle camera for the 360-degree attack mode: once the camera has been fitted to the
// screen, it waits for the stage manager to report the mode and then zooms out, enlarges the
// background and moves the two black bars to the sides.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Node;
}  // namespace engine

namespace cb {

class InGameModeVariant : public engine::Component {
public:
    static constexpr float kWideHalfHeight = 8;
    static constexpr float kWideBackgroundScale = 1.1f;

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::SpriteRenderer> backgroundImage;
    engine::Ref<engine::Node> lBlackScreen;
    engine::Ref<engine::Node> rBlackScreen;
    float _blockBaseX = 7.4f;
    FIELDS(mainCamera, backgroundImage, lBlackScreen, rBlackScreen)

    void Mode360Setter();
    bool IsWidened() const { return _applied; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCameraLoaded();

    uint64_t _cameraSubscription = 0;
    bool _watching = false;
    bool _applied = false;
};

}  // namespace cb
