// The red dot on one element (a button, tab, slot or icon) that says something new waits behind
// it. It follows one node of the badge tree: registered under the node's id, it shows or hides
// its dot, with a pop and a fade in unscaled time, whenever the badge manager refreshes it. A
// screen can also drive the dot directly with SetRedDotActive and no node.
#pragma once
#include <string>

#include "core/features/feature_ref.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/values/enum_names.h"

namespace engine {
class Sequence;
class UiGroup;
class UiImage;
class RectTransform;
}  // namespace engine

namespace cb {

class RedDotTree;

CB_ENUM(RedDotPosition, int32_t, TopLeft = 0, TopRight = 1, TopCenter = 2, BottomLeft = 3, BottomRight = 4,
        BottomCenter = 5, CenterLeft = 6, CenterRight = 7, Center = 8, Custom = 9)

class RedDotComponent : public engine::Component {
public:
    static constexpr std::string_view kDotTemplate = "Prefabs/UI/Reddot";
    static constexpr std::string_view kDotSprite = "Sprites/UI/Reddot";

    std::string _nodeID;
    bool _autoRegister = true;
    bool _autoCreateRedDot = true;
    std::string _redDotPrefab;
    RedDotPosition _position = RedDotPosition::TopRight;
    engine::Vec2 _customOffset;
    engine::Vec2 _redDotSize{80, 80};
    engine::Color _redDotColor{1, 1, 1, 1};
    bool _ignoreUIScale = false;
    bool _showInInactiveState = false;
    FIELDS(_nodeID, _autoRegister, _autoCreateRedDot, _redDotPrefab, _position, _customOffset, _redDotSize,
           _redDotColor, _ignoreUIScale, _showInInactiveState)

    // The element's badge, added with the defaults when it has none; null for no element.
    static RedDotComponent* GetOrAdd(engine::Node* element);

    const std::string& NodeID() const { return _nodeID; }
    // A different id moves the badge to it; the same id changes nothing.
    void SetNodeID(const std::string& nodeId);
    bool IsActive() const { return _isActive; }
    engine::Node* RedDotInstance() const { return _redDotInstance.Get(); }
    RedDotPosition Position() const { return _position; }
    void SetPosition(RedDotPosition position) { _position = position; }
    engine::Vec2 CustomOffset() const { return _customOffset; }
    void SetCustomOffset(engine::Vec2 offset) { _customOffset = offset; }
    // Puts the dot at the element's centre moved by the offset.
    void SetCustomPosition(engine::Vec2 offset) {
        _position = RedDotPosition::Custom;
        _customOffset = offset;
    }

    void SetRedDotActive(bool isActive);
    void SetRedDotActive(bool isActive, engine::Vec2 size);
    void SetRedDotActive(bool isActive, float size) { SetRedDotActive(isActive, engine::Vec2{size, size}); }
    void CreateRedDotInstance();
    void RegisterToManager();
    void UnregisterFromManager();

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void SetupInstanceParts();
    void ApplyColorAndSize();
    void PlaceRedDot();
    void PlaceNextFrame();
    void PlayShow();
    void PlayHide();
    void StopAnimation();

    engine::Ref<engine::Node> _redDotInstance;
    engine::Ref<engine::UiImage> _redDotImage;
    engine::Ref<engine::UiGroup> _redDotGroup;
    engine::Ref<engine::Sequence> _animation;
    bool _isActive = false;
    bool _isRegistered = false;
    FeatureRef<RedDotTree> _redDotManager;
};

}  // namespace cb
