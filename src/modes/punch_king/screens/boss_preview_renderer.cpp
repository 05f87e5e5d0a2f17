#include "modes/punch_king/screens/boss_preview_renderer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/pools/prefab_library.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/values/composite_format.h"
#include "ui/widgets/preview_film.h"

namespace cb {

REGISTER_COMPONENT(BossPreviewRenderer, "_renderCamera", "_previewRoot", "_targetImage");

namespace {

constexpr float kTextureBaseSide = 768;
constexpr std::array<int32_t, 3> kTextureSides{512, 768, 1024};
// The models stand far from the field and from the minion previews' roots, so that a camera that
// shows every layer sees them alone.
constexpr engine::Vec2 kRootPosition{10000, -10000};

}  // namespace

BossPreviewRenderer::~BossPreviewRenderer() = default;

int32_t BossPreviewRenderer::CalculateOptimalTextureSize(int32_t screenWidth, int32_t screenHeight) {
    return preview_film::SnappedTextureSide(screenWidth, screenHeight, kTextureBaseSide, kTextureSides);
}

// ---------------------------------------------------------------- lifecycle

void BossPreviewRenderer::Awake() {
    _renderInterval = 1.0 / std::max(_targetFrameRate, 1);
    EnsureRoot();
    if (_renderCamera) _renderCamera->SetEnabled(false);
    if (_targetImage) _targetImageRect = engine::Ref<engine::RectTransform>(_targetImage->GetRectTransform());
}

// The layout's screen lives on the canvas; the models need a world node, made here when the layout
// names none, with the camera on it. The node goes with the renderer.
void BossPreviewRenderer::EnsureRoot() {
    if (!_previewRoot) {
        engine::Node* root = engine::Node::Create("BossPreviewRoot");
        root->SetPosition(kRootPosition);
        _previewRoot = engine::Ref<engine::Node>(root);
        _ownRoot = _previewRoot;
    }
    if (!_renderCamera) {
        engine::Node* node = engine::Node::Create("BossPreviewCamera");
        node->SetParent(_previewRoot.Get());
        _renderCamera = engine::Ref<engine::Camera>(node->AddComponent<engine::Camera>());
    }
}

void BossPreviewRenderer::OnEnable() {
    SetupCamera();
    InitializeRenderTexture();
    AdjustCameraToImageSize();
}

void BossPreviewRenderer::OnDisable() {
    StopRendering();
    HideCurrentPreview();
    ReleaseRenderTexture();
}

void BossPreviewRenderer::OnDestroy() {
    ClearAllPreviews();
    ReleaseRenderTexture();
    if (_ownRoot) _ownRoot->Destroy();
}

void BossPreviewRenderer::LateUpdate() {
    if (!_currentPreview || !_currentPreview->ActiveInHierarchy()) return;
    if (!_renderCamera || !_renderCamera->Enabled()) return;
    preview_film::RenderWhenDue(*_renderCamera, _renderInterval, _lastRenderTime);
}

// ---------------------------------------------------------------- camera and texture

void BossPreviewRenderer::SetupCamera() {
    if (!_renderCamera || !_previewRoot) return;
    PlaceCamera();
    _renderCamera->halfHeight = _cameraSize;
    _renderCamera->clears = true;
    _renderCamera->clearColor = engine::Color::Clear();  // a transparent background
    _renderCamera->cullingMask = ~0u;
    _renderCamera->renderOnDemand = true;
    _renderCamera->SetEnabled(false);
}

// The view is flat: the camera stands over the root, and the distance behind it changes nothing
// drawn.
void BossPreviewRenderer::PlaceCamera() {
    if (!_renderCamera || !_previewRoot) return;
    _renderCamera->GetNode()->SetPosition(_previewRoot->Position());
}

void BossPreviewRenderer::InitializeRenderTexture() {
    if (_renderTexture) return;
    const engine::Vec2 screen = preview_film::ScreenPixels();
    _renderTexture = preview_film::MakeTexture(
        CalculateOptimalTextureSize(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y)),
        _renderCamera.Get(), _targetImage.Get());
}

void BossPreviewRenderer::ReleaseRenderTexture() {
    preview_film::ReleaseTexture(_renderTexture, _renderCamera.Get(), _targetImage.Get());
}

void BossPreviewRenderer::ClearRenderTexture() {
    if (_renderCamera) preview_film::ClearTexture(_renderTexture.get());
}

float BossPreviewRenderer::ScreenScaledCameraSize() const {
    const engine::Vec2 screen = preview_film::ScreenPixels();
    return _cameraSize * preview_film::ScreenRatio(static_cast<int32_t>(screen.x),
                                                   static_cast<int32_t>(screen.y), _referenceScreenSize);
}

// The texture is square and the image shows all of it: the camera takes its aspect from the
// texture, and the image's rectangle only has to be there.
void BossPreviewRenderer::AdjustCameraToImageSize() {
    if (!_renderCamera) return;
    _renderCamera->halfHeight = ScreenScaledCameraSize();
}

// ---------------------------------------------------------------- settings

void BossPreviewRenderer::SetPreviewScale(float scale) {
    _previewScale = scale;
    if (_currentPreview) _currentPreview->SetLocalScale(scale);
}

void BossPreviewRenderer::SetCameraSize(float size) {
    _cameraSize = size;
    if (_renderCamera) _renderCamera->halfHeight = ScreenScaledCameraSize();
}

void BossPreviewRenderer::SetCameraDistance(float distance) {
    _cameraDistance = distance;
    PlaceCamera();
}

// ---------------------------------------------------------------- showing

engine::Task<> BossPreviewRenderer::ShowPreviewAsync(int32_t bossId) {
    if (bossId == _currentBossId && _currentPreview && _currentPreview->ActiveSelf()) co_return;
    HideCurrentPreview();
    if (auto cached = _previewCache.find(bossId); cached != _previewCache.end() && cached->second) {
        engine::Node* instance = cached->second.Get();
        instance->SetActive(true);
        _currentPreview = cached->second;
        _currentBossId = bossId;
        if (auto* animator = instance->GetComponentInChildren<engine::Animator>()) animator->Play(IdleHash);
        StartRendering();
        AdjustCameraToImageSize();
        co_return;
    }
    const engine::Ref<BossPreviewRenderer> self(this);
    engine::Ref<engine::Node> instance = co_await CreatePreviewInstanceAsync(bossId);
    if (!instance) co_return;
    // The lobby may have gone, or been hidden, while the model was made: it is not kept then.
    if (!self || !GetNode()->ActiveInHierarchy()) {
        instance->Destroy();
        co_return;
    }
    _previewCache[bossId] = instance;
    _currentPreview = instance;
    _currentBossId = bossId;
    StartRendering();
    AdjustCameraToImageSize();
}

// A model, not an enemy: nothing of the battle runs on it and nothing hits it.
engine::Task<engine::Ref<engine::Node>> BossPreviewRenderer::CreatePreviewInstanceAsync(int32_t bossId) {
    if (!_previewRoot) co_return engine::Ref<engine::Node>{};
    engine::Node* prefab = PrefabLibrary::Load(engine::Compose("Prefabs/Enemies/{0}", bossId), true);
    if (!prefab) co_return engine::Ref<engine::Node>{};
    ++_loadCount;
    engine::Node* instance = prefab->CloneInactive(_previewRoot.Get());
    instance->SetLocalPosition({0, 0});
    instance->SetLocalRotation(0);
    instance->SetLocalScale(_previewScale);
    if (auto* enemy = instance->GetComponent<BaseEnemyController>()) enemy->SetEnabled(false);
    std::vector<engine::Collider*> colliders;
    instance->GetComponentsInChildren<engine::Collider>(colliders, true);
    for (engine::Collider* collider : colliders) collider->SetEnabled(false);
    // The lobby may stand the game's clock still; the model moves on through it.
    std::vector<engine::Animator*> animators;
    instance->GetComponentsInChildren<engine::Animator>(animators, true);
    for (engine::Animator* animator : animators) animator->unscaledTime = true;
    instance->SetActive(true);
    if (auto* animator = instance->GetComponentInChildren<engine::Animator>()) animator->Play(IdleHash);
    co_return engine::Ref<engine::Node>(instance);
}

void BossPreviewRenderer::HideCurrentPreview() {
    if (_currentPreview) _currentPreview->SetActive(false);
    _currentBossId = -1;
    StopRendering();
}

void BossPreviewRenderer::ClearPreview() {
    HideCurrentPreview();
    ClearRenderTexture();
}

void BossPreviewRenderer::ClearAllPreviews() {
    for (auto& [id, instance] : _previewCache)
        if (instance) instance->Destroy();
    _previewCache.clear();
    _currentPreview = {};
    _currentBossId = -1;
    StopRendering();
}

void BossPreviewRenderer::StartRendering() {
    if (!_renderCamera) return;
    _renderCamera->SetEnabled(true);
    _lastRenderTime = 0;
}

void BossPreviewRenderer::StopRendering() {
    if (_renderCamera) _renderCamera->SetEnabled(false);
}

}  // namespace cb
