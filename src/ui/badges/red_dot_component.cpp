/*
 * Shows a badge dot on a UI element and animates it in and out. The component registers under its
 * node ID with the badge tree, and SetRedDotActive turns a state into a show or hide animation.
 * The dot is a template instance, a plain image made here, or a child placed by hand; all go
 * through SetupInstanceParts, so the later steps can treat them alike. Placement is repeated
 * whenever the state, the size or the element's visibility changes.
 */
#include "ui/badges/red_dot_component.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/timers.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "ui/animation/ui_tweens.h"
#include "ui/badges/red_dot_tree.h"

namespace cb {

REGISTER_COMPONENT(RedDotComponent);

namespace {

// A dot's template by its prefab path: "Prefabs/UI/Reddot" is the template "UI_Reddot".
std::string TemplateNameOf(std::string_view prefabPath) {
    constexpr std::string_view kPrefix = "Prefabs/";
    // A path without the prefix is kept whole, so "UI/Dot" gives "UI_Dot" and a plain template
    // name passes unchanged.
    std::string name(prefabPath.starts_with(kPrefix) ? prefabPath.substr(kPrefix.size()) : prefabPath);
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

constexpr float kPopScale = 1.2f, kPopSeconds = 0.2f, kSettleSeconds = 0.1f, kFadeInSeconds = 0.3f;
constexpr float kHideSeconds = 0.2f;

// Where the dot's centre goes: `anchor` is a fraction of the element's rectangle, with (0, 0) its
// bottom left and (1, 1) its top right, and `offset` is the distance from that point.
struct Placement {
    engine::Vec2 anchor;
    engine::Vec2 offset;
};

// Half the dot's size is the inset that keeps it inside the element's edge. A 20 by 20 dot at
// TopLeft gets anchor (0, 1) and offset (10, -10). Custom ignores the size and measures from the
// centre; a position not listed falls to the top right corner.
Placement PlacementOf(RedDotPosition position, engine::Vec2 size, engine::Vec2 custom) {
    const float w = size.x / 2, h = size.y / 2;
    switch (position) {
        case RedDotPosition::TopLeft:
            return {{0, 1}, {w, -h}};
        case RedDotPosition::TopCenter:
            return {{0.5f, 1}, {0, -h}};
        case RedDotPosition::BottomLeft:
            return {{0, 0}, {w, h}};
        case RedDotPosition::BottomRight:
            return {{1, 0}, {-w, h}};
        case RedDotPosition::BottomCenter:
            return {{0.5f, 0}, {0, h}};
        case RedDotPosition::CenterLeft:
            return {{0, 0.5f}, {w, 0}};
        case RedDotPosition::CenterRight:
            return {{1, 0.5f}, {-w, 0}};
        case RedDotPosition::Center:
            return {{0.5f, 0.5f}, {0, 0}};
        case RedDotPosition::Custom:
            return {{0.5f, 0.5f}, custom};
        default:
            return {{1, 1}, {-w, -h}};
    }
}

}  // namespace

RedDotComponent* RedDotComponent::GetOrAdd(engine::Node* element) {
    if (!element) return nullptr;
    return element->GetOrAddComponent<RedDotComponent>();
}

void RedDotComponent::Awake() {
    if (_autoCreateRedDot) {
        CreateRedDotInstance();
        return;
    }
    // A dot placed by hand as a child of the element is taken as this badge's dot.
    if (_redDotPrefab.empty()) return;
    // In this mode the prefab field is the name to look up under the element, not a template path.
    // The dot is hidden until a state arrives.
    if (engine::Node* placed = GetNode()->Find(_redDotPrefab)) {
        _redDotInstance = engine::Ref<engine::Node>(placed);
        SetupInstanceParts();
        placed->SetActive(false);
    }
}

void RedDotComponent::Start() {
    if (_autoRegister && !_nodeID.empty()) RegisterToManager();
}

void RedDotComponent::OnEnable() {
    if (!_redDotInstance) return;
    PlaceRedDot();
    PlaceNextFrame();
}

void RedDotComponent::OnDestroy() {
    // Leaves the tree first, so that it no longer holds this badge while its dot is taken down.
    UnregisterFromManager();
    StopAnimation();
    // The dot is a node of its own, so removing just this component would otherwise leave it on
    // the element.
    if (_redDotInstance) _redDotInstance->Destroy();
}

void RedDotComponent::SetNodeID(const std::string& nodeId) {
    if (nodeId == _nodeID) return;
    // Must come before the assignment, since unregistering uses the old ID still held in
    // `_nodeID`.
    UnregisterFromManager();
    _nodeID = nodeId;
    if (_autoRegister && !_nodeID.empty()) RegisterToManager();
}

void RedDotComponent::RegisterToManager() {
    if (_isRegistered || _nodeID.empty()) return;
    auto manager = FeatureRef<RedDotTree>::Find();
    // The flag stays false without a manager, so a later call can try again.
    if (!manager) return;
    _redDotManager = manager;
    // Set before the call below, so that anything it triggers on this badge already finds it
    // registered.
    _isRegistered = true;
    manager->RegisterComponent(_nodeID, this);
}

void RedDotComponent::UnregisterFromManager() {
    if (!_isRegistered) return;
    if (_redDotManager && !_nodeID.empty()) _redDotManager->UnregisterComponent(_nodeID, this);
    _isRegistered = false;
    _redDotManager = {};
}

void RedDotComponent::SetRedDotActive(bool isActive) {
    // A repeated state is dropped so that the animation does not restart. A badge that also shows
    // when inactive lets repeats through and plays its show animation each time.
    if (isActive == _isActive && !_showInInactiveState) return;
    // Stored before the dot is made, because CreateRedDotInstance reads it to decide whether the
    // new dot starts visible.
    _isActive = isActive;
    if (!_redDotInstance && _autoCreateRedDot) CreateRedDotInstance();
    if (!_redDotInstance) return;
    PlaceRedDot();
    if (isActive || _showInInactiveState)
        PlayShow();
    else
        PlayHide();
}

void RedDotComponent::SetRedDotActive(bool isActive, engine::Vec2 size) {
    _redDotSize = size;
    // Applied here because the call below returns early when the state is unchanged. With no dot
    // yet, both steps do nothing and the stored size is used once one is made.
    ApplyColorAndSize();
    PlaceRedDot();
    SetRedDotActive(isActive);
}

void RedDotComponent::CreateRedDotInstance() {
    if (_redDotInstance) return;
    if (_redDotPrefab.empty()) _redDotPrefab = std::string(kDotTemplate);
    engine::Node* dot = nullptr;
    const std::string templateName = TemplateNameOf(_redDotPrefab);
    if (engine::TemplateLibrary::Main().Has(templateName))
        dot = engine::TemplateLibrary::Main().Instantiate(templateName, GetNode());
    if (!dot) {
        // No template: a plain dot of the shared picture, or a white square tinted red.
        dot = GetNode()->AddChild("RedDot");
        auto* image = dot->AddComponent<engine::UiImage>();
        if (auto sprite = ResourceUtility::LoadSprite(kDotSprite)) image->SetSprite(sprite->path);
        image->raycastTarget = false;
    }
    _redDotInstance = engine::Ref<engine::Node>(dot);
    SetupInstanceParts();
    ApplyColorAndSize();
    PlaceRedDot();
    dot->SetActive(_showInInactiveState || _isActive);
    // A hidden element needs no timer: OnEnable places the dot again when the element shows.
    if (GetNode()->ActiveInHierarchy()) PlaceNextFrame();
}

void RedDotComponent::SetupInstanceParts() {
    engine::Node* dot = _redDotInstance.Get();
    dot->GetOrAddComponent<engine::RectTransform>();
    // Null when the dot's root node has no image; ApplyColorAndSize then leaves the template's own
    // colours.
    _redDotImage = engine::Ref<engine::UiImage>(dot->GetComponent<engine::UiImage>());
    _redDotGroup = engine::Ref<engine::UiGroup>(dot->GetOrAddComponent<engine::UiGroup>());
    // The dot lies over its element and must not take the clicks meant for it.
    _redDotGroup->blocksRaycasts = false;
    // Keeps a layout group on the element from moving the dot or making room for it.
    dot->GetOrAddComponent<engine::LayoutElement>()->ignoreLayout = true;
}

void RedDotComponent::ApplyColorAndSize() {
    if (!_redDotInstance) return;
    if (_redDotImage) _redDotImage->color = _redDotColor;
    if (auto* rect = _redDotInstance->GetComponent<engine::RectTransform>()) rect->SetSizeDelta(_redDotSize);
}

void RedDotComponent::PlaceRedDot() {
    if (!_redDotInstance || !GetNode()->GetComponent<engine::RectTransform>()) return;
    auto* rect = _redDotInstance->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const Placement placement = PlacementOf(_position, _redDotSize, _customOffset);
    // Both anchors at one point, so the dot does not stretch with the element and the size delta
    // is its real size.
    rect->SetAnchors(placement.anchor, placement.anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(_redDotSize);
    const bool custom = _position == RedDotPosition::Custom;
    // For Custom the offset already is `_customOffset`, so it is not added twice. Elsewhere it
    // shifts the corner placement: (-10, -10) with a custom (5, 0) gives (-5, -10).
    rect->SetAnchoredPosition(custom ? placement.offset : placement.offset + _customOffset);
    if (auto* layout = _redDotInstance->GetComponent<engine::LayoutElement>()) layout->ignoreLayout = true;
}

// Layouts settle a frame after the element shows.
void RedDotComponent::PlaceNextFrame() {
    (void)engine::AfterReal(*this, 0, [this] { PlaceRedDot(); });
}

void RedDotComponent::StopAnimation() {
    if (_animation) _animation->Kill();
    _animation = {};
}

void RedDotComponent::PlayShow() {
    engine::Node* dot = _redDotInstance.Get();
    dot->SetActive(true);
    // Show and hide drive the same scale and alpha, so the old sequence has to end before new
    // start values are set.
    StopAnimation();
    dot->SetLocalScale(0);
    if (_redDotGroup) _redDotGroup->alpha = 0;
    engine::Sequence* show = engine::Tweens::MakeSequence(this);
    show->SetUnscaled();
    // The dot grows from nothing to 1.2 in 0.2 seconds, then settles to 1 in 0.1.
    show->Append(
        engine::Tweens::ScaleTo(dot, {kPopScale, kPopScale}, kPopSeconds)->SetEase(engine::Ease::OutBack));
    show->Append(engine::Tweens::ScaleTo(dot, {1, 1}, kSettleSeconds)->SetEase(engine::Ease::InQuad));
    if (_redDotGroup)
        show->Join(
            UiTweens::GroupAlpha(_redDotGroup.Get(), 1, kFadeInSeconds)->SetEase(engine::Ease::OutQuad));
    _animation = engine::Ref<engine::Sequence>(show);
}

void RedDotComponent::PlayHide() {
    StopAnimation();
    engine::Node* dot = _redDotInstance.Get();
    // Starts from the scale and alpha the dot has now, so a hide that cuts into a show does not
    // jump.
    engine::Sequence* hide = engine::Tweens::MakeSequence(this);
    hide->SetUnscaled();
    if (_redDotGroup)
        hide->Append(
            UiTweens::GroupAlpha(_redDotGroup.Get(), 0, kHideSeconds)->SetEase(engine::Ease::InQuad));
    hide->Join(engine::Tweens::ScaleTo(dot, {0, 0}, kHideSeconds)->SetEase(engine::Ease::InBack));
    // The node is switched off only at the end, else the shrink would not be seen. The check
    // covers a dot destroyed meanwhile.
    hide->OnComplete(this, [this] {
        if (_redDotInstance) _redDotInstance->SetActive(false);
    });
    _animation = engine::Ref<engine::Sequence>(hide);
}

}  // namespace cb
