// A closed dashed line around a sprite, placed on the sprite's node in a template. The outline
// follows the node's polygon collider (the sprite's physics shape) or, without a usable one, an
// ellipse inscribed in the drawn sprite. The dashes come from a small pattern that the component
// paints itself and tiles along the line, so every dash keeps its real length and has soft ends.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class LineRenderer;
class SpriteRenderer;
}  // namespace engine

namespace cb {

enum class DashFilterMode : int32_t { Point = 0, Bilinear = 1 };

class SpriteDashedOutline : public engine::Component {
public:
    static constexpr const char* kShaderName = "Sprites/Default";
    static constexpr const char* kMissingShaderError =
        "Sprites/Default shader not found. Cannot create dashed outline material.";
    static constexpr const char* kMaterialSuffix = "_DashedOutline_Mat";
    static constexpr const char* kTextureSuffix = "_DashPattern";

    engine::Color lineColor = engine::Color::White();
    float lineWidth = 0.05f;
    float zOffset = -0.01f;  // kept for templates; the line draws in the node's plane
    float dashLength = 0.2f;
    float gapLength = 0.1f;
    float dashOffset = 0;  // in pattern cycles
    float dashEdgeSoftness = 0.02f;
    int fallbackSegments = 32;
    int dashTextureResolution = 128;
    DashFilterMode dashFilterMode = DashFilterMode::Bilinear;

    // What the line's pattern is drawn with: the painted texture, how often it repeats around
    // the outline, and where it starts.
    struct RuntimeMaterial {
        std::string name;
        std::string mainTexture;  // empty until painted
        engine::Vec2 textureScale{1, 1};
        engine::Vec2 textureOffset{0, 0};
    };

    void UpdateOutline();
    // After a setting was changed: the set-up again and a new outline.
    void OnSettingsChanged();
    void EnsureLineRenderer();
    void ApplyRendererDefaults();
    void EnsureRuntimeMaterial();
    std::vector<engine::Vec2> CollectOutlinePoints(const engine::SpriteRenderer& sprite) const;
    void ApplyDashPattern(const std::vector<engine::Vec2>& points);
    void UpdateDashTexture(float perimeter);
    void RebuildDashTexture(float dashPortion);

    const RuntimeMaterial* Material() const { return runtimeMaterial.get(); }
    // The alpha of one pattern pixel (column x along the line, row y across it).
    static float PatternAlpha(int x, int y, int resolution, float dashPortion, float dashLength,
                              float lineWidth, float edgeSoftness);

    FIELDS(lineColor, lineWidth, zOffset, dashLength, gapLength, dashOffset, dashEdgeSoftness,
           fallbackSegments, dashTextureResolution)

private:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::shared_ptr<RuntimeMaterial> runtimeMaterial;
    std::string dashTexture;  // the painted pattern's name in the sprite atlas

    float cachedPerimeter = -1;
    float cachedCycle = -1;
    float cachedDashPortion = -1;
    int cachedResolution = -1;
    float cachedOffset = -1;
    float cachedEdgeSoftness = -1;
    float cachedLineWidth = -1;
    float cachedDashLength = -1;
    int cachedFilterMode = -1;

    // Shared by every outline so that reading a shape makes no new list.
    static std::vector<engine::Vec2>& shapeBuffer();
};

}  // namespace cb
