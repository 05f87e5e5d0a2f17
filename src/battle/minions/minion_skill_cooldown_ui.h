// The gauge above a battle minion: its special skill's icon under a darkening overlay whose fill is
// the share of the cooldown still to run. It sits on a child of the minion and keeps its screen side
// and reading direction when the minion turns around by mirroring its scale.
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class SpriteRenderer;
}

namespace cb {

class MinionSkillCooldownUI : public engine::Component {
public:
    static constexpr float kVisibleProgress = 0.01f;
    static constexpr float kMinParentScale = 0.001f;
    static constexpr float kPositionEpsilonSqr = 0.0001f;
    static constexpr float kScaleEpsilon = 0.01f;

    engine::Ref<engine::SpriteRenderer> _iconRenderer;
    engine::Ref<engine::SpriteRenderer> _cooldownOverlayRenderer;  // its fill and colour are driven
    engine::Vec2 _offset{0.5f, 0.8f};
    engine::Color _cooldownColor{0, 0, 0, 0.7f};
    FIELDS(_iconRenderer, _cooldownOverlayRenderer, _offset, _cooldownColor)

    // Shows the icon (keeps the current one for an empty path), places the gauge and empties it.
    void Initialize(engine::Node* followTarget, const std::string& skillIcon);
    // 1 just used, 0 ready; the overlay shows only above a hundredth.
    void UpdateCooldown(float progress);
    void SetSkillIcon(const std::string& icon);
    void SetVisible(bool visible);

    bool IsInitialized() const { return _isInitialized; }

private:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override { _isInitialized = false; }
    void ApplyOverlayColor();

    bool _isInitialized = false;
    engine::Vec2 _baseLocalScale{1, 1};
};

}  // namespace cb
