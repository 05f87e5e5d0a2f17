// A minion's battle model, drawn by a camera of its own into a square texture that a raw image on
// a screen shows. Keeps one model per minion, centres a new one by what it draws, fits the camera
// to the screen, draws at a fixed rate, and can cycle through several minions with a
// shrink-and-grow switch. The shared target display and the event boards show minions with it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "battle/minions/minion_preview_settings.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace engine {
class Camera;
class RectTransform;
class UiRawImage;
}  // namespace engine

namespace cb {

// One minion's position correction, added after the model is centred.
struct MinionPreviewOffset {
    int32_t minionId = 0;
    engine::Vec2 offset;
    FIELDS(minionId, offset)
};

class MinionPreviewRenderer : public engine::Component {
public:
    static constexpr int RENDER_TEXTURE_DEPTH = 24;
    static constexpr int RENDER_TEXTURE_FORMAT = 0;  // 8 bits a channel with alpha
    static constexpr int ANTI_ALIASING_LEVEL = 4;
    static constexpr float CAMERA_RESOLUTION_SCALE = 0.75f;
    static constexpr const char* IdleHash = "Idle";
    // The node layer of the models, which only the preview camera shows.
    static constexpr int kPreviewLayer = 29;

    engine::Ref<engine::Camera> _renderCamera;     // made under the root when unset
    engine::Ref<engine::Node> _previewRoot;        // a world node of its own when unset
    engine::Ref<engine::UiRawImage> _targetImage;  // shows the texture
    engine::Vec2 _textureSize{512, 512};
    bool _useInspectorDefaults = false;
    float _previewScale = 1.5f;
    engine::Vec2 _previewOffset;
    float _cameraDistance = 5;
    float _cameraSize = 0.4f;
    int32_t _targetFrameRate = 30;
    float _referenceScreenSize = 2092.65f;
    float _rotationInterval = 3;
    bool _useRotationTween = true;
    float _rotationTweenDuration = 0.2f;
    engine::Ref<engine::RectTransform> _rotationTweenTarget;
    bool _autoAlign = true;
    float _verticalOffset = 0;
    std::vector<MinionPreviewOffset> _minionOffsets;
    FIELDS(_renderCamera, _previewRoot, _targetImage, _textureSize, _useInspectorDefaults, _previewScale,
           _previewOffset, _cameraDistance, _cameraSize, _targetFrameRate, _referenceScreenSize,
           _rotationInterval, _useRotationTween, _rotationTweenDuration, _rotationTweenTarget, _autoAlign,
           _verticalOffset, _minionOffsets)

    engine::Signal<int32_t> OnMinionChanged;

    ~MinionPreviewRenderer() override;

    void ShowPreview(int32_t minionId);
    void StartRotation(const std::vector<int32_t>& minionIds, std::optional<float> interval = std::nullopt);
    void StopRotation(bool keepCurrent);
    bool IsRotating() const { return _isRotating; }
    void ClearPreview();
    void ClearAllPreviews();

    void SetTextureSize(int32_t width, int32_t height);
    void SetPreviewScale(float scale);
    void SetPreviewOffset(engine::Vec2 offset);
    void SetCameraDistance(float distance);
    void SetCameraSize(float size);
    void ApplyPreviewSetting(const MinionPreviewSettings& settings);

    // The texture's side for a screen: the short side scaled from 1440 to 1024, snapped to 768,
    // 1024 or 2048.
    static int32_t CalculateOptimalTextureSize(int32_t screenWidth, int32_t screenHeight);
    // How the screen's size scales the camera's base size.
    static float ScreenRatio(int32_t screenWidth, int32_t screenHeight, float referenceScreenSize);

    int32_t CurrentMinionId() const { return _currentMinionId; }
    engine::Node* CurrentPreview() const { return _currentPreview.Get(); }
    const engine::RenderTexture* Texture() const { return _renderTexture.get(); }
    size_t CachedCount() const { return _previewCache.size(); }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void EnsureRoot();
    void EnsureInitialized();
    void SetupCamera();
    void PlaceCamera();
    void InitializeRenderTexture();
    void ReleaseRenderTexture();
    void ClearRenderTexture();
    void AdjustCameraToImageSize();
    bool IsImageHidden() const;
    void ShowPreviewInternal(int32_t minionId);
    engine::Node* CreatePreviewInstance(int32_t minionId);
    engine::Task<> AlignNextFrameAsync(engine::Ref<engine::Node> instance, int32_t minionId);
    void CenterPreviewInstance(engine::Node* instance, int32_t minionId);
    engine::Vec2 GetMinionOffset(int32_t minionId) const;
    void HideCurrentPreview();
    void StartRendering();
    void StopRendering();
    void ShowImage(bool shown);
    engine::Task<> RotationLoopAsync(engine::CancelToken token);
    engine::Task<> SwitchWithTweenAsync(int32_t nextId, engine::CancelToken token);
    engine::RectTransform* GetRotationScaleTarget() const;
    engine::Vec2 ScreenPixels() const;

    MinionPreviewSettings _previewSettings;
    std::unique_ptr<engine::RenderTexture> _renderTexture;
    engine::Ref<engine::Node> _currentPreview;
    int32_t _currentMinionId = -1;
    double _lastRenderTime = 0;
    double _renderInterval = 1.0 / 30;
    engine::Ref<engine::RectTransform> _targetImageRect;
    // The frame in which the renderer was enabled before its image had been laid out: the screen
    // fit waits for the layout step, which comes after the frame's updates.
    std::optional<uint64_t> _fitAfterLayoutOf;
    int32_t _pendingMinionId = -1;
    std::optional<engine::CancelSource> _rotationCts;
    std::vector<int32_t> _rotationMinionIds;
    size_t _rotationIndex = 0;
    bool _isRotating = false;
    engine::Vec2 _rotationTargetOriginalScale{1, 1};
    std::vector<int32_t> _pendingRotationIds;
    std::unordered_map<int32_t, engine::Ref<engine::Node>> _previewCache;
    engine::Ref<engine::Node> _ownRoot;  // the root this renderer made, and destroys
};

}  // namespace cb
