/*
 * Shows a minion's model inside a UI image by cloning its battle template under a remote root,
 * drawing it with a camera of its own into a texture and handing that texture to the image. Every
 * request ends in ShowPreviewInternal, which reuses a cached clone or makes one, starts the camera
 * and raises OnMinionChanged. LateUpdate then does the drawing. A rotation is a timed loop that
 * calls the same method with one id after another. Requests made while hidden or inactive wait in
 * the pending fields, which OnEnable takes up and OnDisable refills.
 */
#include "meta/minions/minion_preview_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "battle/flow/pools/prefab_library.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_skill_cooldown_ui.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_raw_image.h"
#include "engine/values/composite_format.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/screens/minion_utility.h"
#include "ui/widgets/preview_film.h"

namespace cb {

REGISTER_COMPONENT(MinionPreviewRenderer, "_renderCamera", "_previewRoot", "_targetImage",
                   "_rotationTweenTarget");

namespace {

constexpr float kTextureBaseSide = 1024;
constexpr std::array<int32_t, 3> kTextureSides{768, 1024, 2048};
constexpr float kSlideOutScale = 0;
// Each renderer's models stand apart from the field and from each other.
constexpr float kRootSpacing = 100;
constexpr engine::Vec2 kFirstRoot{-10000, -10000};

// Counts up for the life of the process and never gives a number back, so a renderer made later
// does not land on the place of an earlier one.
int NextRootIndex() {
    static int index = 0;
    return index++;
}

// The preview camera's mask holds kPreviewLayer alone, so a child left on its old layer would be
// missing from the picture.
void SetLayerDeep(engine::Node* node, int layer) {
    node->SetLayer(layer);
    for (engine::Node* child : node->Children()) SetLayerDeep(child, layer);
}

// The drawn parts of a model: sprites, not its particles, trails or lines.
bool Bounds(engine::Node* node, std::optional<engine::Rect>& into) {
    // An inactive node ends the walk for its whole branch, so hidden parts do not widen the box.
    if (!node->ActiveInHierarchy()) return false;
    bool found = false;
    if (auto* sprite = node->GetComponent<engine::SpriteRenderer>(); sprite && sprite->Enabled()) {
        const engine::Rect box = sprite->Bounds();
        if (!into) {
            into = box;
        } else {
            // Grows the box to cover both: spans 0 to 2 and 1 to 4 on an axis give a start of 0
            // and a size of 4.
            const float left = std::min(into->Left(), box.Left()),
                        bottom = std::min(into->Bottom(), box.Bottom());
            const float right = std::max(into->Right(), box.Right()), top = std::max(into->Top(), box.Top());
            into = engine::Rect{left, bottom, right - left, top - bottom};
        }
        found = true;
    }
    // The call stands before `|| found` on purpose. The other way round, the first sprite found
    // would short-circuit the rest and the box would miss the later children.
    for (engine::Node* child : node->Children()) found = Bounds(child, into) || found;
    return found;
}

}  // namespace

MinionPreviewRenderer::~MinionPreviewRenderer() = default;

// ---------------------------------------------------------------- sizes

int32_t MinionPreviewRenderer::CalculateOptimalTextureSize(int32_t screenWidth, int32_t screenHeight) {
    return preview_film::SnappedTextureSide(screenWidth, screenHeight, kTextureBaseSide, kTextureSides);
}

float MinionPreviewRenderer::ScreenRatio(int32_t screenWidth, int32_t screenHeight,
                                         float referenceScreenSize) {
    return preview_film::ScreenRatio(screenWidth, screenHeight, referenceScreenSize);
}

engine::Vec2 MinionPreviewRenderer::ScreenPixels() const { return preview_film::ScreenPixels(); }

// ---------------------------------------------------------------- lifecycle

void MinionPreviewRenderer::Awake() {
    // Seconds between two draws: a rate of 30 gives about 0.033. The floor of 1 keeps a rate of 0
    // or less from dividing by zero or giving a negative interval.
    _renderInterval = 1.0 / std::max(_targetFrameRate, 1);
    // Comes before the camera is switched off, because it may be the step that creates the camera.
    EnsureRoot();
    if (_renderCamera) _renderCamera->SetEnabled(false);
    if (_targetImage) {
        _targetImageRect = engine::Ref<engine::RectTransform>(_targetImage->GetRectTransform());
        ShowImage(false);
    }
}

// Without a root of the layout's own, the models stand on a world node far from the field, with
// the preview camera on it; the node goes with the renderer.
void MinionPreviewRenderer::EnsureRoot() {
    if (!_previewRoot) {
        engine::Node* root = engine::Node::Create("MinionPreviewRoot");
        const int index = NextRootIndex();
        // Index 0 stands at x -10000, index 1 at -9900 and index 2 at -9800, all at y -10000. Only
        // renderers that make their own root use up an index.
        root->SetPosition(kFirstRoot + engine::Vec2{kRootSpacing * static_cast<float>(index), 0});
        _previewRoot = engine::Ref<engine::Node>(root);
        // Marks the root as made here. OnDestroy destroys _ownRoot alone, so a root supplied by
        // the layout is left standing.
        _ownRoot = _previewRoot;
    }
    if (!_renderCamera) {
        engine::Node* node = engine::Node::Create("PreviewCamera");
        node->SetParent(_previewRoot.Get());
        node->SetLocalPosition({0, 0});
        _renderCamera = engine::Ref<engine::Camera>(node->AddComponent<engine::Camera>());
    }
}

void MinionPreviewRenderer::OnEnable() {
    SetupCamera();
    InitializeRenderTexture();
    // A renderer made with its screen is enabled before the layout step has given its image a
    // rectangle: it fits the camera once that step has run.
    const engine::Vec2 laidOut = _targetImageRect ? _targetImageRect->Size() : engine::Vec2{1, 1};
    // Without an image rectangle the size of 1 by 1 chosen above skips the wait, since no layout
    // step would ever fill it in.
    if (laidOut.x <= 0 || laidOut.y <= 0)
        _fitAfterLayoutOf = engine::Time::FrameCount();
    else
        AdjustCameraToImageSize();
    // A waiting rotation goes before a single waiting minion, as OnDisable can leave both. The ids
    // are moved to a local first because StartRotation empties _pendingRotationIds while it still
    // reads its argument by reference.
    if (!_pendingRotationIds.empty()) {
        std::vector<int32_t> ids = std::move(_pendingRotationIds);
        _pendingRotationIds.clear();
        StartRotation(ids);
    } else if (_pendingMinionId > 0) {
        const int32_t id = _pendingMinionId;
        _pendingMinionId = -1;
        StopRotation(false);
        ShowPreviewInternal(id);
    }
}

// The order matters. The ids are copied before StopRotation clears them, and the rotation is
// stopped with its model kept, so that _currentMinionId can still be noted before
// HideCurrentPreview sets it to -1. A rotation resumed later starts again from its first id.
void MinionPreviewRenderer::OnDisable() {
    std::vector<int32_t> rotation = _isRotating ? _rotationMinionIds : std::vector<int32_t>{};
    StopRotation(true);
    _pendingRotationIds = std::move(rotation);
    if (_currentMinionId > 0) _pendingMinionId = _currentMinionId;
    StopRendering();
    HideCurrentPreview();
    ReleaseRenderTexture();
}

void MinionPreviewRenderer::OnDestroy() {
    StopRotation(false);
    ClearAllPreviews();
    ReleaseRenderTexture();
    // Last, because the cached models are children of this root and ClearAllPreviews has to
    // destroy them and drop its references first.
    if (_ownRoot) _ownRoot->Destroy();
}

void MinionPreviewRenderer::LateUpdate() {
    // The frame number must have moved past the one noted in OnEnable: noted in frame 120, the fit
    // runs in frame 121 at the earliest. The reset makes it run once per enable.
    if (_fitAfterLayoutOf && engine::Time::FrameCount() > *_fitAfterLayoutOf) {
        _fitAfterLayoutOf.reset();
        AdjustCameraToImageSize();
    }
    if (!_currentPreview || !_currentPreview->ActiveInHierarchy()) return;
    if (!_renderCamera || !_renderCamera->Enabled()) return;
    preview_film::RenderWhenDue(*_renderCamera, _renderInterval, _lastRenderTime);
}

// ---------------------------------------------------------------- camera and texture

void MinionPreviewRenderer::SetupCamera() {
    // Sets the plain _cameraSize without the screen ratio, so AdjustCameraToImageSize has to
    // follow, not precede, this call. The camera is left disabled until StartRendering.
    if (!_renderCamera || !_previewRoot) return;
    PlaceCamera();
    _renderCamera->halfHeight = _cameraSize;
    _renderCamera->clears = true;
    _renderCamera->clearColor = engine::Color::Clear();
    // The mask is a bit per layer, so only nodes that SetLayerDeep has put on kPreviewLayer are
    // drawn.
    _renderCamera->cullingMask = 1u << kPreviewLayer;
    _renderCamera->renderOnDemand = true;
    _renderCamera->SetEnabled(false);
}

// The view is flat: the distance is kept for the settings, the camera stands over the root.
void MinionPreviewRenderer::PlaceCamera() {
    if (!_renderCamera || !_previewRoot) return;
    _renderCamera->GetNode()->SetPosition(_previewRoot->Position());
}

void MinionPreviewRenderer::InitializeRenderTexture() {
    // An existing texture is kept as it is. To get one of another size, call ReleaseRenderTexture
    // first.
    if (_renderTexture) return;
    const engine::Vec2 screen = ScreenPixels();
    _renderTexture = preview_film::MakeTexture(
        CalculateOptimalTextureSize(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y)),
        _renderCamera.Get(), _targetImage.Get());
}

void MinionPreviewRenderer::ReleaseRenderTexture() {
    preview_film::ReleaseTexture(_renderTexture, _renderCamera.Get(), _targetImage.Get());
}

void MinionPreviewRenderer::ClearRenderTexture() {
    if (_renderCamera) preview_film::ClearTexture(_renderTexture.get());
}

void MinionPreviewRenderer::AdjustCameraToImageSize() {
    if (!_renderCamera) {
        engine::Log::Warn("[MinionPreviewRenderer] _renderCamera is null");
        return;
    }
    if (!_targetImageRect) {
        engine::Log::Warn("[MinionPreviewRenderer] _targetImageRect is null");
        return;
    }
    const engine::Vec2 size = _targetImageRect->Size();
    // The image's size only decides whether the fit can run. The result comes from _cameraSize and
    // the screen ratio: a size of 2 at a ratio of 1.5 gives a half height of 3.
    if (size.x <= 0 || size.y <= 0) {
        engine::Log::Warn("{}", engine::Compose("[MinionPreviewRenderer] Invalid rect: {0}",
                                                engine::Compose("({0}, {1})", size.x, size.y)));
        return;
    }
    const engine::Vec2 screen = ScreenPixels();
    const float ratio =
        ScreenRatio(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y), _referenceScreenSize);
    const float ortho = _cameraSize * ratio;
    // The logged ScreenSize is the side of a square with the screen's area: 1080 by 1920 gives
    // 1440.
    engine::Log::Debug(
        "{}{}{}", engine::Compose("[MinionPreviewRenderer] Screen: {0}x{1}, ", screen.x, screen.y),
        engine::Compose("ScreenSize: {0:F0}, Ratio: {1:F2}, ", std::sqrt(screen.x * screen.y), ratio),
        engine::Compose("BaseSize: {0}, NewOrthoSize: {1:F3}", _cameraSize, ortho));
    // The texture is square; the camera takes its aspect from it.
    _renderCamera->halfHeight = ortho;
}

void MinionPreviewRenderer::EnsureInitialized() {
    // The texture stands for the whole setup, so this does nothing once one exists. The camera is
    // prepared before the texture that is bound to it, and the fit comes last because SetupCamera
    // resets the half height.
    if (_renderTexture) return;
    SetupCamera();
    InitializeRenderTexture();
    AdjustCameraToImageSize();
}

// ---------------------------------------------------------------- settings

void MinionPreviewRenderer::SetTextureSize(int32_t width, int32_t height) {
    const engine::Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    if (size.x == _textureSize.x && size.y == _textureSize.y) return;
    _textureSize = size;
    ReleaseRenderTexture();
    InitializeRenderTexture();
}

void MinionPreviewRenderer::SetPreviewScale(float scale) {
    _previewScale = scale;
    // Touches only the model held as current; a new clone takes the stored _previewScale when it
    // is made.
    if (_currentPreview) _currentPreview->SetLocalScale(scale);
}

void MinionPreviewRenderer::SetPreviewOffset(engine::Vec2 offset) {
    _previewOffset = offset;
    // Moves the image on the screen, not the model under the camera. It replaces the position
    // rather than adding to it, so applying the same settings twice does not shift the image
    // further.
    if (_targetImage) _targetImage->GetNode()->SetLocalPosition(offset);
}

void MinionPreviewRenderer::SetCameraDistance(float distance) {
    _cameraDistance = distance;
    PlaceCamera();
}

void MinionPreviewRenderer::SetCameraSize(float size) {
    // Stored before the camera check, so a size set without a camera is used by the next
    // SetupCamera. Unlike AdjustCameraToImageSize, this needs no laid-out image.
    _cameraSize = size;
    if (!_renderCamera) return;
    const engine::Vec2 screen = ScreenPixels();
    const float ratio =
        ScreenRatio(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y), _referenceScreenSize);
    const float ortho = size * ratio;
    _renderCamera->halfHeight = ortho;
    engine::Log::Debug("{}{}",
                       engine::Compose("[MinionPreviewRenderer] SetCameraSize - BaseSize: {0}, ", size),
                       engine::Compose("ScreenRatio: {0:F2}, NewOrthoSize: {1:F3}", ratio, ortho));
}

void MinionPreviewRenderer::ApplyPreviewSetting(const MinionPreviewSettings& settings) {
    _previewSettings = settings;
    SetPreviewScale(settings._previewScale);
    SetPreviewOffset(settings._previewOffset);
    SetCameraDistance(settings._cameraDistance);
    // _cameraSize therefore holds the already scaled value, and SetCameraSize applies the screen
    // ratio on top of it. The scale must not be applied again later.
    SetCameraSize(settings._cameraSize * CAMERA_RESOLUTION_SCALE);
}

// ---------------------------------------------------------------- showing

// A running rotation is ended and its model put away; without one, the model shown stays, so that
// asking again for the minion on show changes nothing.
void MinionPreviewRenderer::ShowPreview(int32_t minionId) {
    StopRotation(!_isRotating);
    ShowPreviewInternal(minionId);
}

// Hidden by a node of its own or of the screen: while the screen is being shown, its children are
// not yet marked active when the renderer hears of it, so the nodes' own switches decide.
bool MinionPreviewRenderer::IsImageHidden() const {
    if (!_targetImage) return false;
    const engine::Node* node = _targetImage->GetNode();
    if (node->ActiveInHierarchy()) return false;
    for (; node; node = node->Parent())
        if (!node->ActiveSelf()) return true;
    return false;
}

void MinionPreviewRenderer::ShowPreviewInternal(int32_t minionId) {
    // A hidden screen remembers the minion and shows it when it comes back.
    if (IsImageHidden()) {
        _pendingMinionId = minionId;
        return;
    }
    // The model already on show is left alone: its animation does not restart and OnMinionChanged
    // is not raised. HideCurrentPreview resets the id, so a hidden model does not match here.
    if (minionId == _currentMinionId && _currentPreview && _currentPreview->ActiveSelf()) return;
    EnsureInitialized();
    HideCurrentPreview();
    // The reference is tested as well as the key: if the clone was destroyed elsewhere, the other
    // branch makes a new one and overwrites the entry.
    if (auto cached = _previewCache.find(minionId); cached != _previewCache.end() && cached->second) {
        engine::Node* instance = cached->second.Get();
        instance->SetActive(true);
        // Set before ApplyPreviewSetting below, which scales whatever _currentPreview points to.
        _currentPreview = cached->second;
        _currentMinionId = minionId;
        if (auto* animator = instance->GetComponentInChildren<engine::Animator>(); animator)
            animator->Play(IdleHash);
        // Scale, image offset and camera size belong to the renderer, so the values left by the
        // previous minion are replaced on each return to a cached one.
        if (!_useInspectorDefaults)
            if (auto* controller = instance->GetComponent<BaseMinionController>())
                ApplyPreviewSetting(controller->_previewSettings);
        StartRendering();
        ShowImage(true);
    } else {
        engine::Node* instance = CreatePreviewInstance(minionId);
        // The previous model is already hidden by now, so a failure leaves nothing on show, the
        // current id at -1 and no signal raised.
        if (!instance) return;
        _previewCache[minionId] = engine::Ref<engine::Node>(instance);
        _currentPreview = engine::Ref<engine::Node>(instance);
        _currentMinionId = minionId;
        StartRendering();
        ShowImage(true);
        // Not awaited: the model is shown at once and centred a little later. Only a new clone is
        // centred, not one taken from the cache.
        AlignNextFrameAsync(engine::Ref<engine::Node>(instance), minionId).Forget();
    }
    OnMinionChanged.Emit(minionId);
}

engine::Node* MinionPreviewRenderer::CreatePreviewInstance(int32_t minionId) {
    auto minions = Managers::Find<MinionManager>();
    const MinionDataSO* row = minions ? minions->GetMinionData(minionId) : nullptr;
    // Answers null when there is no manager or no row for the id, and below when the template or
    // the root is missing. The caller takes null as nothing to show.
    if (!row) return nullptr;
    BaseMinionController* prefab = MinionIconProvider::Instance().GetPrefab(minionId, row);
    if (!prefab || !_previewRoot) return nullptr;
    engine::Node* instance = prefab->GetNode()->Clone(_previewRoot.Get());
    instance->SetLocalPosition({0, 0});
    instance->SetLocalRotation(0);
    SetLayerDeep(instance, kPreviewLayer);
    instance->SetActive(true);
    if (auto* controller = instance->GetComponent<BaseMinionController>()) {
        if (!_useInspectorDefaults) ApplyPreviewSetting(controller->_previewSettings);
        // A model, not a minion: nothing of the battle runs on it.
        controller->SetEnabled(false);
        if (auto* gauge = instance->GetComponentInChildren<MinionSkillCooldownUI>(true))
            gauge->SetVisible(false);
    }
    // Set directly, because _currentPreview does not point to this clone yet and
    // ApplyPreviewSetting has not scaled it.
    instance->SetLocalScale(_previewScale);
    if (auto* animator = instance->GetComponentInChildren<engine::Animator>(); animator)
        animator->Play(IdleHash);
    return instance;
}

engine::Task<> MinionPreviewRenderer::AlignNextFrameAsync(engine::Ref<engine::Node> instance,
                                                          int32_t minionId) {
    try {
        // Centring waits for the next frame and then for its end, so that the bounds are measured
        // on a model that has been through a frame. The token ends the wait when the renderer is
        // destroyed.
        co_await engine::NextFrame(DestroyToken());
        co_await engine::EndOfFrame(DestroyToken());
    } catch (const engine::TaskCanceled&) {
        co_return;
    }
    // The clone may have been destroyed during the wait, which the reference shows.
    if (instance) CenterPreviewInstance(instance.Get(), minionId);
}

void MinionPreviewRenderer::CenterPreviewInstance(engine::Node* instance, int32_t minionId) {
    if (!_autoAlign || !instance || !_previewRoot) return;
    std::optional<engine::Rect> bounds;
    if (!Bounds(instance, bounds) || !bounds) return;
    const engine::Vec2 root = _previewRoot->Position();
    const engine::Vec2 target{root.x, root.y + _verticalOffset};
    const engine::Vec2 centre{bounds->x + bounds->w / 2, bounds->y + bounds->h / 2};
    // Moves the model by the gap between the middle of its sprites and the target, so the
    // template's pivot does not matter. With the target at x -10000 and the middle at -9999.8, it
    // moves by -0.2. The minion's own offset is added afterwards, since centring first would
    // cancel it.
    instance->SetPosition(instance->Position() + (target - centre));
    instance->SetLocalPosition(instance->LocalPosition() + GetMinionOffset(minionId));
}

engine::Vec2 MinionPreviewRenderer::GetMinionOffset(int32_t minionId) const {
    // The first entry for the id wins; an id without an entry gets no shift.
    for (const MinionPreviewOffset& entry : _minionOffsets)
        if (entry.minionId == minionId) return entry.offset;
    return {};
}

void MinionPreviewRenderer::HideCurrentPreview() {
    // The clone is only switched off. It stays in _previewCache, and _currentPreview keeps
    // pointing to it; the id of -1 is what says that nothing is shown.
    if (_currentPreview) _currentPreview->SetActive(false);
    _currentMinionId = -1;
    StopRendering();
    ShowImage(false);
}

void MinionPreviewRenderer::ClearPreview() {
    HideCurrentPreview();
    ClearRenderTexture();
}

void MinionPreviewRenderer::ClearAllPreviews() {
    for (auto& [id, instance] : _previewCache)
        if (instance) instance->Destroy();
    _previewCache.clear();
    _currentPreview = {};
    _currentMinionId = -1;
    StopRendering();
}

void MinionPreviewRenderer::StartRendering() {
    if (!_renderCamera) return;
    _renderCamera->SetEnabled(true);
    // Starts the time over for the model now shown instead of carrying on from the last draw of
    // the one before.
    _lastRenderTime = 0;
}

void MinionPreviewRenderer::StopRendering() {
    if (_renderCamera) _renderCamera->SetEnabled(false);
}

void MinionPreviewRenderer::ShowImage(bool shown) {
    if (_targetImage && _targetImage->Enabled() != shown) _targetImage->SetEnabled(shown);
}

// ---------------------------------------------------------------- rotation

void MinionPreviewRenderer::StartRotation(const std::vector<int32_t>& minionIds,
                                          std::optional<float> interval) {
    // An empty list is a request to stop, and it also hides the model. This keeps the loop's
    // modulo by the list size away from zero.
    if (minionIds.empty()) {
        StopRotation(false);
        return;
    }
    // A missing, zero or negative interval leaves the earlier one in force, also for later
    // rotations.
    if (interval && *interval > 0) _rotationInterval = *interval;
    // One id needs no loop: it is shown as a plain preview, and _isRotating stays false.
    if (minionIds.size() == 1) {
        StopRotation(false);
        ShowPreviewInternal(minionIds.front());
        return;
    }
    _rotationMinionIds = minionIds;
    _rotationIndex = 0;
    _pendingRotationIds.clear();
    // The scale the target has now is the one SwitchWithTweenAsync grows back to and StopRotation
    // restores.
    if (engine::RectTransform* target = GetRotationScaleTarget())
        _rotationTargetOriginalScale = target->GetNode()->LocalScale();
    // While the renderer is inactive no loop is started; OnEnable calls this method again with the
    // kept ids.
    if (!GetNode()->ActiveInHierarchy()) {
        _pendingRotationIds = minionIds;
        return;
    }
    _isRotating = true;
    // The old loop is cancelled before a new source replaces it. Two live loops would both move
    // _rotationIndex and switch the same model.
    if (_rotationCts) _rotationCts->Cancel();
    _rotationCts.emplace();
    RotationLoopAsync(_rotationCts->Token()).Forget();
}

engine::Task<> MinionPreviewRenderer::RotationLoopAsync(engine::CancelToken token) {
    if (_rotationMinionIds.empty()) co_return;
    try {
        // The first model appears at once, without a tween. With three ids the index then runs 1,
        // 2, 0, 1 and so on.
        ShowPreviewInternal(_rotationMinionIds[_rotationIndex]);
        _rotationIndex = (_rotationIndex + 1) % _rotationMinionIds.size();
        while (true) {
            // The wait begins after the previous switch has finished, so the tweens add to the
            // period: an interval of 3 s with tweens of 0.2 s changes the model about every 3.4 s.
            co_await engine::RealDelay(_rotationInterval, token);
            // StopRotation can empty the list while the loop is suspended, so both conditions are
            // tested after every wait, before the list is indexed or its size used as a divisor.
            if (token.IsCancelled() || _rotationMinionIds.empty()) co_return;
            co_await SwitchWithTweenAsync(_rotationMinionIds[_rotationIndex % _rotationMinionIds.size()],
                                          token);
            if (token.IsCancelled() || _rotationMinionIds.empty()) co_return;
            _rotationIndex = (_rotationIndex + 1) % _rotationMinionIds.size();
        }
    } catch (const engine::TaskCanceled&) {
    }
}

engine::Task<> MinionPreviewRenderer::SwitchWithTweenAsync(int32_t nextId, engine::CancelToken token) {
    engine::RectTransform* target = GetRotationScaleTarget();
    // Held as a reference because the node may be destroyed during the waits; it is tested again
    // before the second tween.
    engine::Ref<engine::Node> scaled(target ? target->GetNode() : nullptr);
    if (_useRotationTween && scaled) {
        co_await engine::Tweens::ScaleTo(scaled.Get(), {kSlideOutScale, kSlideOutScale},
                                         _rotationTweenDuration)
            ->SetEase(engine::Ease::InBack)
            ->SetUnscaled()
            ->AsTask();
        // A cancel during the shrink must stop here, or a model would be shown after StopRotation.
        token.ThrowIfCancelled();
    }
    // The models are exchanged while the target is at scale 0, so the change itself is not seen.
    // Without the tween this is a plain cut.
    ShowPreviewInternal(nextId);
    co_await engine::EndOfFrame(token);
    if (_useRotationTween && scaled) {
        co_await engine::Tweens::ScaleTo(scaled.Get(), _rotationTargetOriginalScale, _rotationTweenDuration)
            ->SetEase(engine::Ease::OutBack)
            ->SetUnscaled()
            ->AsTask();
    }
}

engine::RectTransform* MinionPreviewRenderer::GetRotationScaleTarget() const {
    // The tween target set in the layout comes first, then the image's rectangle. With neither,
    // the rotation still runs but switches without scaling.
    if (_rotationTweenTarget) return _rotationTweenTarget.Get();
    if (_targetImageRect) return _targetImageRect.Get();
    if (_targetImage) return _targetImage->GetRectTransform();
    return nullptr;
}

// Also called when no rotation runs, as a plain reset. With keepCurrent the model and its id stay,
// which OnDisable depends on; otherwise the model is hidden too.
void MinionPreviewRenderer::StopRotation(bool keepCurrent) {
    // Cancelling wakes the loop's waits; the tweens are killed here, so a switch never resumes.
    if (_rotationCts) _rotationCts->Cancel();
    _rotationCts.reset();
    _isRotating = false;
    _rotationMinionIds.clear();
    if (engine::RectTransform* target = GetRotationScaleTarget()) {
        engine::Node* node = target->GetNode();
        // The tween is killed before the scale is written, or its next step would overwrite the
        // restored value.
        engine::Tweens::Kill(node);
        // A recorded scale of 0 on both axes would leave the target invisible, so 1 is used
        // instead. Zero on a single axis is restored as recorded.
        const bool zero = _rotationTargetOriginalScale.x == 0 && _rotationTargetOriginalScale.y == 0;
        node->SetLocalScale(zero ? engine::Vec2{1, 1} : _rotationTargetOriginalScale);
    }
    if (!keepCurrent) HideCurrentPreview();
}

}  // namespace cb
