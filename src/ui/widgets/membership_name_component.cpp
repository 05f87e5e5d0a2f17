#include "ui/widgets/membership_name_component.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(MembershipNameComponent, "tmp", "_shinyEffect");

namespace {
// Guards against re-entry while a colouring is written, also when writing fails.
struct ApplyGuard {
    explicit ApplyGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~ApplyGuard() { flag_ = false; }
    bool& flag_;
};
}  // namespace

void MembershipNameComponent::Awake() {
    FindText();
    if (tmp) tmp->color = engine::Color::White();
    SetShine(false);
}

void MembershipNameComponent::OnEnable() {
    FindText();
    UpdateTextSubscription();
}

void MembershipNameComponent::OnDisable() { _subscribed = false; }

void MembershipNameComponent::FindText() {
    if (!tmp) tmp = engine::Ref<engine::UiText>(GetNode()->GetComponent<engine::UiText>());
}

void MembershipNameComponent::Initialize(int membershipIndex, bool) { SetMembership(membershipIndex); }

void MembershipNameComponent::SetMembership(int membershipIndex) {
    _activeMembershipType = membershipIndex;
    UpdateTextSubscription();
    ApplyColor();
}

// A changed nickname is coloured again only for the two-tone kinds, which paint per character.
void MembershipNameComponent::UpdateTextSubscription() {
    _subscribed = applyOnTextChanged && (_activeMembershipType == kSilver || _activeMembershipType == kGold);
    if (tmp) _appliedText = tmp->text;
}

void MembershipNameComponent::LateUpdate() {
    if (!_subscribed || !tmp || tmp->text == _appliedText) return;
    _appliedText = tmp->text;
    ApplyColor();
}

void MembershipNameComponent::ApplyColor() {
    if (!tmp) return;
    SetShine(false);
    switch (_activeMembershipType) {
        case kSilver:
            ApplyTwoTone(silverTopColor, silverBottomColor);
            break;
        case kGold:
            ApplyTwoTone(topColor, bottomColor);
            break;
        case kRainbow:
            // The shared rainbow gradient of the text formats is not drawn yet; until it is, the
            // permanent membership shows gold with the shine, as it does while the gradient loads.
            ApplyTwoTone(topColor, bottomColor);
            SetShine(true);
            break;
        default:
            ClearColoring();
    }
}

void MembershipNameComponent::ApplyTwoTone(engine::Color top, engine::Color bottom) {
    if (!tmp || _isApplying || _activeMembershipType == kNone) return;
    ApplyGuard guard(_isApplying);
    tmp->Label()->SetGradient(top, bottom);
}

void MembershipNameComponent::ClearColoring() {
    if (!tmp || _isApplying) return;
    ApplyGuard guard(_isApplying);
    tmp->Label()->ClearGradient();
    SetShine(false);
}

void MembershipNameComponent::SetShine(bool on) {
    if (_shinyEffect) _shinyEffect->SetActive(on);
}

}  // namespace cb
