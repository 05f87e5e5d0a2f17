/*
 * Fits the scene's main camera to the screen and, in a duel scene, splits the screen between it
 * and a second camera turned half a turn. FindMainCamera picks the camera and notes its height;
 * AdjustCameraForResolution then sets size, viewport and height and announces the fit.
 * Initialization and each scene load run both steps in that order, while Update repeats only the
 * second when the screen size changes or the split view was altered. The visibility queries read
 * the cameras as the last fit left them.
 */
#include "services/camera/camera_resolution_manager.h"

#include <cmath>
#include <numbers>

#include "core/events/event_manager.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/signals/message_broker.h"
#include "engine/tasks/waits.h"
#include "services/camera/camera_load_completed.h"
#include "services/camera/camera_shake_manager.h"
#include "services/camera/duel_view.h"

namespace cb {

namespace {

const ManagerRegistration<CameraResolutionManager> kRow("CameraResolutionManager");

constexpr const char* kMainCameraTag = "MainCamera";
constexpr float kChangeEpsilonSquared = 1e-10f;

engine::Vec2 CanvasAreaPixels() {
    engine::Graphics* graphics = engine::Graphics::Current();
    if (!graphics) return {};
    engine::Letterbox fit = graphics->CanvasFit();
    return {float(fit.area.w), float(fit.area.h)};
}

// Maps a world point to a camera's viewport: 0..1 across the part of the screen it draws on.
engine::Vec2 ToViewport(const engine::Camera& camera, engine::Vec2 world) {
    const engine::Node* node = camera.GetNode();
    engine::Vec2 local = world - node->Position();
    // Turning by the opposite angle undoes the camera's roll. For a camera rolled by half a turn
    // with half-height 7, a point 1 unit above its centre gets y = -1 and lands at about 0.43,
    // below the middle.
    float turn = -node->Rotation();
    engine::Vec2 rotated{local.x * std::cos(turn) - local.y * std::sin(turn),
                         local.x * std::sin(turn) + local.y * std::cos(turn)};
    float viewWidth = camera.viewport.w * camera_fit::BASE_WIDTH;
    float viewHeight = camera.viewport.h * camera_fit::BASE_HEIGHT;
    float halfWidth = viewHeight > 0 ? camera.halfHeight * viewWidth / viewHeight : 0;
    // A camera with no visible area would divide by zero below; this far-off point makes Sees fail
    // for ordinary margins.
    if (camera.halfHeight <= 0 || halfWidth <= 0) return {-1e9f, -1e9f};
    return {(rotated.x / halfWidth + 1) * 0.5f, (rotated.y / camera.halfHeight + 1) * 0.5f};
}

// The margin is a share of the viewport, not world units: 0.1 accepts -0.1 to 1.1 on both axes,
// and a negative margin asks for a point well inside.
bool Sees(const engine::Camera& camera, engine::Vec2 world, float margin) {
    // A flat world lies in front of every camera, so only the sides are tested.
    engine::Vec2 v = ToViewport(camera, world);
    return v.x >= -margin && v.x <= 1 + margin && v.y >= -margin && v.y <= 1 + margin;
}

// A camera that films into a texture of its own (a screen's live preview) is no view of the
// scene: fitting it to the screen would change what its picture shows.
bool FilmsTheScene(const engine::Camera& camera) { return !camera.renderOnDemand && !camera.targetTexture; }

// The scene's first camera that draws onto the screen, when none is tagged as the main one.
engine::Camera* AnySceneCamera() {
    for (engine::Camera* camera : engine::Scenes::Active().FindComponents<engine::Camera>())
        if (FilmsTheScene(*camera)) return camera;
    return nullptr;
}

engine::Camera* MakeCamera(const char* name) {
    engine::Node* node = engine::Node::Create(name);
    return node->AddComponent<engine::Camera>();
}

}  // namespace

// Returns the stored function by reference, so assigning to it replaces the source of the size.
// Callers write two pairs of brackets: the first fetches the function, the second asks it for the
// size.
std::function<engine::Vec2()>& CameraResolutionManager::ScreenSizeSource() {
    static std::function<engine::Vec2()> source = CanvasAreaPixels;
    return source;
}

CameraResolutionManager::BaseResolutionInfo CameraResolutionManager::GetBaseResolutionInfo() {
    return {camera_fit::BASE_WIDTH, camera_fit::BASE_HEIGHT, camera_fit::BASE_ASPECT_RATIO,
            camera_fit::BASE_ORTHOGRAPHIC_SIZE};
}

engine::Task<> CameraResolutionManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    FindMainCamera();
    AdjustCameraForResolution();
    _currentResolution = ScreenSizeSource()();
    // The flag keeps a repeated call from subscribing twice while initialization has not finished;
    // Cleanup clears it so that a later start subscribes again.
    if (!_subscribed) {
        _subscribed = true;
        EventManager::Subscribe<std::string>(GameEventType::SceneLoad, this,
                                             &CameraResolutionManager::HandleSceneLoaded);
    }
    co_await BaseManager::InitializeAsync();
}

void CameraResolutionManager::Cleanup() {
    _subscribed = false;
    EventManager::Unsubscribe<std::string>(GameEventType::SceneLoad, this,
                                           &CameraResolutionManager::HandleSceneLoaded);
    // The duel cameras sit on nodes this class created, so they are destroyed; the main camera
    // belongs to the scene and is only let go.
    DestroyVanguardCameras();
    _mainCamera = {};
    _mainCameraBaseYCaptured = false;
    BaseManager::Cleanup();
}

engine::Camera* CameraResolutionManager::MainCamera() const {
    return _mainCamera ? _mainCamera.Get() : nullptr;
}
// Falls back to the scene when the manager is absent as well as when it holds no camera.
engine::Camera* CameraResolutionManager::FittedOrSceneCamera() {
    if (auto fit = Managers::Find<CameraResolutionManager>())
        if (engine::Camera* camera = fit->MainCamera()) return camera;
    return AnySceneCamera();
}
engine::Camera* CameraResolutionManager::EnabledTaggedCamera() {
    for (engine::Camera* camera : engine::Scenes::Active().FindComponents<engine::Camera>())
        if (camera->Enabled() && camera->GetNode()->CompareTag(kMainCameraTag)) return camera;
    return nullptr;
}
engine::Camera* CameraResolutionManager::OpponentCamera() const {
    return _vanguardOpponentCamera ? _vanguardOpponentCamera.Get() : nullptr;
}
engine::Camera* CameraResolutionManager::LetterboxCamera() const {
    return _vanguardLetterboxCamera ? _vanguardLetterboxCamera.Get() : nullptr;
}

void CameraResolutionManager::HandleSceneLoaded(const std::string&) { RefitAfterSceneLoadAsync().Forget(); }

// The earlier camera may have gone with its scene, so the search is repeated before the fit.
engine::Task<> CameraResolutionManager::RefitAfterSceneLoadAsync() {
    // Scaled time, as the scene's own set-up runs on it.
    co_await engine::DelayMs(kSceneSettleMs, DestroyToken());
    FindMainCamera();
    AdjustCameraForResolution();
}

// Tries an enabled tagged camera first, then a tagged one without asking whether it is enabled,
// then one that draws the scene to the screen. In the second pass the last match wins. If all
// fail, the reference is left empty and the fit does nothing.
void CameraResolutionManager::FindMainCamera() {
    engine::Camera* camera = EnabledTaggedCamera();
    if (!camera)
        for (engine::Camera* c : engine::Scenes::Active().FindComponents<engine::Camera>(true))
            if (c->GetNode()->CompareTag(kMainCameraTag)) camera = c;
    if (!camera) camera = AnySceneCamera();
    _mainCamera = engine::Ref<engine::Camera>(camera);
    if (!camera) return;
    // Noted before the fit moves the camera. AdjustCameraForResolution works from this height and
    // not from the current one, so calling it repeatedly does not add up the duel shift.
    _mainCameraBaseY = camera->GetNode()->Position().y;
    _mainCameraBaseYCaptured = true;
}

void CameraResolutionManager::AdjustCameraForResolution() {
    engine::Camera* camera = MainCamera();
    if (!camera) return;
    engine::Vec2 screen = ScreenSizeSource()();
    // Guards the division below. The camera keeps its last fit, and no completion message is sent.
    if (screen.x < 1 || screen.y < 1) return;
    _currentResolution = screen;
    float aspect = screen.x / screen.y;
    float fullSize = camera_fit::CalculateOrthographicSize(aspect);
    engine::Node* node = camera->GetNode();
    // The shift keeps the lower edge of the view where the full view has it, before the extra
    // offset. At full size 7 and zoom 1 the duel size is 3.5, so the camera drops by 3.5 and its
    // lower edge stays 7 below the base height.
    if (IsVanguardGameScene()) {
        camera_fit::DuelLayout duel = camera_fit::VanguardLayout(aspect, _vanguardZoomOut);
        camera->halfHeight = duel.size;
        camera->viewport = duel.lower();
        _currentOrthographicSize = duel.size;
        if (_mainCameraBaseYCaptured)
            node->SetPosition(
                {node->Position().x, _mainCameraBaseY + (duel.size - fullSize) + _vanguardCameraYOffset});
        TellShakeRestPosition();
        EnsureVanguardLetterboxCamera();
        // Comes after the main camera is sized and moved, because the opponent camera copies both
        // values.
        EnsureVanguardOpponentCamera(duel.left, duel.widthShare);
    } else {
        // Also undoes an earlier duel fit: the whole viewport, the base height and a single camera
        // come back.
        camera->halfHeight = fullSize;
        camera->viewport = camera_fit::FULL_VIEWPORT_RECT;
        _currentOrthographicSize = fullSize;
        if (_mainCameraBaseYCaptured) node->SetPosition({node->Position().x, _mainCameraBaseY});
        TellShakeRestPosition();
        DestroyVanguardCameras();
    }
    // Sent last, so that listeners find the main camera and the duel cameras in their final state.
    engine::MessageBroker::Publish(OnCameraLoadCompleted{});
}

// Called after the node has been placed, so the shake manager is told while the camera stands at
// its fitted position.
void CameraResolutionManager::TellShakeRestPosition() {
    if (auto shake = GetManager<CameraShakeManager>()) shake->ResetCameraPosition();
}

// Gives the screen a black ground for the strips beside the two halves, which appear when the
// screen is wider than the reference aspect. The camera is made once and its settings are written
// again on each fit.
void CameraResolutionManager::EnsureVanguardLetterboxCamera() {
    engine::Camera* main = MainCamera();
    if (!main) return;
    if (!_vanguardLetterboxCamera)
        _vanguardLetterboxCamera = engine::Ref<engine::Camera>(MakeCamera("VanguardLetterboxCamera"));
    engine::Camera* box = _vanguardLetterboxCamera.Get();
    // No layer is drawn; this camera only clears.
    box->cullingMask = 0;
    box->clears = true;
    box->clearColor = engine::Color::Black();
    box->depth = main->depth - kLetterboxDepthBelow;
    box->viewport = camera_fit::FULL_VIEWPORT_RECT;
}

// Mirrors the main camera onto the upper half, with the same size and layers. Position and roll
// are derived from the main camera each time, so a refit moves both views together.
void CameraResolutionManager::EnsureVanguardOpponentCamera(float left, float widthShare) {
    engine::Camera* main = MainCamera();
    if (!main) return;
    if (!_vanguardOpponentCamera)
        _vanguardOpponentCamera = engine::Ref<engine::Camera>(MakeCamera("VanguardOpponentCamera"));
    engine::Camera* opponent = _vanguardOpponentCamera.Get();
    opponent->halfHeight = main->halfHeight;
    opponent->cullingMask = main->cullingMask;
    opponent->clears = true;
    opponent->clearColor = engine::Color::Black();
    opponent->depth = main->depth + 1;
    engine::Node* node = opponent->GetNode();
    const DuelView* view = detail::RegisteredDuelView();
    // Without a registered duel view the offset is zero and both cameras look at the same place.
    node->SetPosition(main->GetNode()->Position() + (view ? view->opponentFieldOffset : engine::Vec2{}));
    // Half a turn in radians, so the opponent's field appears upside down in the upper half.
    node->SetRotation(main->GetNode()->Rotation() + std::numbers::pi_v<float>);
    opponent->viewport = {left, camera_fit::VANGUARD_HALF, widthShare, camera_fit::VANGUARD_HALF};
}

void CameraResolutionManager::DestroyVanguardCameras() {
    // Pointers to the two members are walked so that the members themselves are emptied. A node
    // already waiting for destruction is not destroyed again.
    for (engine::Ref<engine::Camera>* camera : {&_vanguardOpponentCamera, &_vanguardLetterboxCamera}) {
        if (*camera && !(*camera)->GetNode()->IsDestroyPending()) (*camera)->GetNode()->Destroy();
        *camera = {};
    }
}

bool CameraResolutionManager::IsWorldPositionVisibleOnGameCameras(engine::Vec2 worldPosition,
                                                                  float viewportPadding) const {
    const engine::Camera* camera = MainCamera();
    if (!camera) camera = EnabledTaggedCamera();
    if (!camera) return true;  // never hide damage numbers for want of a camera
    return GameCameraSeeing(worldPosition, viewportPadding) != nullptr;
}

// The main camera is asked first, so a point that both views show is credited to it. Null means
// that neither sees the point.
engine::Camera* CameraResolutionManager::GameCameraSeeing(engine::Vec2 worldPosition,
                                                          float viewportPadding) const {
    engine::Camera* camera = MainCamera();
    if (!camera) camera = EnabledTaggedCamera();
    if (camera && Sees(*camera, worldPosition, viewportPadding)) return camera;
    engine::Camera* opponent = OpponentCamera();
    return opponent && Sees(*opponent, worldPosition, viewportPadding) ? opponent : nullptr;
}

// Gives the world direction that looks upward on screen at this point. For the opponent camera,
// rolled half a turn from an upright main camera, that is about (0, -1); where no camera sees the
// point, plain world up is used.
engine::Vec2 CameraResolutionManager::ScreenUpAt(engine::Vec2 worldPosition, float viewportPadding) const {
    const engine::Camera* camera = GameCameraSeeing(worldPosition, viewportPadding);
    if (!camera) return {0, 1};
    const float roll = camera->GetNode()->Rotation();
    return {-std::sin(roll), std::cos(roll)};
}

void CameraResolutionManager::Update() {
    if (!IsInitialized()) return;
    engine::Vec2 screen = ScreenSizeSource()();
    engine::Vec2 change = screen - _currentResolution;
    if (change.x * change.x + change.y * change.y >= kChangeEpsilonSquared) {
        // Stored before the fit, which can return early without storing it; otherwise the same
        // change would be found again every frame.
        _currentResolution = screen;
        AdjustCameraForResolution();
    } else if (NeedsDuelRepair(screen)) {
        AdjustCameraForResolution();
    }
}

// Something else changed the split view (a variant resized the camera): put it back.
bool CameraResolutionManager::NeedsDuelRepair(engine::Vec2 screen) const {
    const engine::Camera* camera = MainCamera();
    // Outside a duel there is nothing to repair, so a view of any size is left alone there.
    if (!camera || screen.y < 1 || !IsVanguardGameScene()) return false;
    float expected = camera_fit::VanguardOrthoFrom(camera_fit::CalculateOrthographicSize(screen.x / screen.y),
                                                   _vanguardZoomOut);
    // The tolerances absorb float rounding, so a view that was just fitted is not refitted every
    // frame. A missing opponent camera also counts as damage and is made anew by the fit.
    return !OpponentCamera() ||
           std::abs(camera->viewport.h - camera_fit::VANGUARD_HALF) > kViewportTolerance ||
           std::abs(camera->halfHeight - expected) > kSizeTolerance;
}

}  // namespace cb
