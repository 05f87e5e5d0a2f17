// Fits the scene's game camera to the screen so that every screen shows the reference world
// area, and in the duel mode splits it: the player's half below, the opponent's half above and
// upside down, black around them. Follows the camera of each scene that loads, re-fits when the
// screen changes, and announces every fit.
#pragma once
#include <functional>

#include "core/managers/base_manager.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "services/camera/camera_fit.h"

namespace engine {
class Camera;
}

namespace cb {

class CameraResolutionManager : public BaseManager {
public:
    struct BaseResolutionInfo {
        float width, height, aspectRatio, orthographicSize;
    };
    static constexpr int kSceneSettleMs = 100;
    static constexpr float kSizeTolerance = 0.05f;
    static constexpr float kViewportTolerance = 0.01f;
    static constexpr int kLetterboxDepthBelow = 10;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void RefreshCameraAdjustment() { AdjustCameraForResolution(); }
    float GetCurrentOrthographicSize() const { return _currentOrthographicSize; }
    engine::Camera* MainCamera() const;
    // The main camera that the fit found, or else the active scene's first camera: the camera
    // through which a touch or the field's edge is turned into the world.
    static engine::Camera* FittedOrSceneCamera();
    // The active scene's enabled camera tagged as the main one, or none.
    static engine::Camera* EnabledTaggedCamera();
    bool IsWorldPositionVisibleOnGameCameras(engine::Vec2 worldPosition, float viewportPadding) const;
    // The game camera that shows a world point: the main one, else the duel's rival half; none
    // when neither does.
    engine::Camera* GameCameraSeeing(engine::Vec2 worldPosition, float viewportPadding) const;
    // The world direction that reads as up on the screen at a world point: the rival half is seen
    // turned, so there it is the world's down.
    engine::Vec2 ScreenUpAt(engine::Vec2 worldPosition, float viewportPadding) const;
    static BaseResolutionInfo GetBaseResolutionInfo();
    engine::Camera* OpponentCamera() const;
    engine::Camera* LetterboxCamera() const;

    // The pixel size of what the cameras draw into; tests set their own.
    static std::function<engine::Vec2()>& ScreenSizeSource();

    float _vanguardZoomOut = 1.4f;
    float _vanguardCameraYOffset = 0.783158f;

private:
    void Update() override;
    void HandleSceneLoaded(const std::string& sceneName);
    engine::Task<> RefitAfterSceneLoadAsync();
    void FindMainCamera();
    void AdjustCameraForResolution();
    bool IsVanguardGameScene() const;
    void EnsureVanguardLetterboxCamera();
    void EnsureVanguardOpponentCamera(float left, float widthShare);
    void DestroyVanguardCameras();
    void TellShakeRestPosition();
    bool NeedsDuelRepair(engine::Vec2 screen) const;

    // The scene's camera is not ours and goes with its scene: held weakly.
    engine::Ref<engine::Camera> _mainCamera;
    float _currentOrthographicSize = 0;
    engine::Vec2 _currentResolution;
    engine::Ref<engine::Camera> _vanguardOpponentCamera;
    engine::Ref<engine::Camera> _vanguardLetterboxCamera;
    float _mainCameraBaseY = 0;
    bool _mainCameraBaseYCaptured = false;
    bool _subscribed = false;
};

}  // namespace cb
