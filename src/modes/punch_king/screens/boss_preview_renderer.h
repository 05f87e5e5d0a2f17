// A boss's battle model, filmed by a camera of its own into a square texture that a raw image on
// the punch king's lobby shows. The model stands still (its enemy behaviour and colliders off) and
// plays its idle; the camera draws by hand at a fixed rate on unscaled time, so the preview moves
// while the game's clock stands. One model per boss is kept, hidden while another is shown.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"

namespace engine {
class Camera;
class RectTransform;
class UiRawImage;
}  // namespace engine

namespace cb {

class BossPreviewRenderer : public engine::Component {
public:
    static constexpr int RENDER_TEXTURE_DEPTH = 24;
    static constexpr int RENDER_TEXTURE_FORMAT = 0;  // 8 bits a channel with alpha
    static constexpr int ANTI_ALIASING_LEVEL = 4;
    static constexpr const char* IdleHash = "Idle";

    engine::Ref<engine::Camera> _renderCamera;     // made on the root when unset
    engine::Ref<engine::Node> _previewRoot;        // a world node of its own when unset
    engine::Ref<engine::UiRawImage> _targetImage;  // shows the texture
    float _previewScale = 1;
    float _cameraDistance = 5;
    float _cameraSize = 4.7f;
    int32_t _targetFrameRate = 30;
    float _referenceScreenSize = 2092.65f;
    FIELDS(_renderCamera, _previewRoot, _targetImage, _previewScale, _cameraDistance, _cameraSize,
           _targetFrameRate, _referenceScreenSize)

    ~BossPreviewRenderer() override;

    // Shows the boss, making its model the first time; runs on without being awaited.
    engine::Task<> ShowPreviewAsync(int32_t bossId);
    // Hides the model on show and clears the texture to transparent.
    void ClearPreview();
    // Destroys every kept model and stops drawing.
    void ClearAllPreviews();
    void SetPreviewScale(float scale);
    void SetCameraSize(float size);
    void SetCameraDistance(float distance);

    // The texture's side for a screen: the short side scaled from 1440 to 768, snapped to 512, 768
    // or 1024.
    static int32_t CalculateOptimalTextureSize(int32_t screenWidth, int32_t screenHeight);

    int32_t CurrentBossId() const { return _currentBossId; }
    engine::Node* CurrentPreview() const { return _currentPreview.Get(); }
    const engine::RenderTexture* Texture() const { return _renderTexture.get(); }
    size_t CachedCount() const { return _previewCache.size(); }
    // Models made so far, kept or not: each boss is made once.
    int32_t LoadCount() const { return _loadCount; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void EnsureRoot();
    void SetupCamera();
    void PlaceCamera();
    void InitializeRenderTexture();
    void ReleaseRenderTexture();
    void ClearRenderTexture();
    void AdjustCameraToImageSize();
    engine::Task<engine::Ref<engine::Node>> CreatePreviewInstanceAsync(int32_t bossId);
    void HideCurrentPreview();
    void StartRendering();
    void StopRendering();
    float ScreenScaledCameraSize() const;

    std::unique_ptr<engine::RenderTexture> _renderTexture;
    engine::Ref<engine::Node> _currentPreview;
    int32_t _currentBossId = -1;
    double _lastRenderTime = 0;
    double _renderInterval = 1.0 / 30;
    engine::Ref<engine::RectTransform> _targetImageRect;
    std::unordered_map<int32_t, engine::Ref<engine::Node>> _previewCache;
    engine::Ref<engine::Node> _ownRoot;  // the root this renderer made, and destroys
    int32_t _loadCount = 0;
};

}  // namespace cb
