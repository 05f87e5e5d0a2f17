/*
 * Turns a membership kind into a gradient on the nickname's label. SetMembership stores the kind,
 * decides whether text changes matter and calls ApplyColor, which picks the two-tone, rainbow or
 * plain path. LateUpdate compares the text with the last one seen and colours again when it
 * differs. If the rainbow gradient isn't loaded, the component connects to the loaded signal and
 * ApplyColor runs again from OnRainbowLoaded.
 */
#include "ui/widgets/membership_name_component.h"

#include "core/text/text_colors.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(MembershipNameComponent, "tmp", "_shinyEffect");

namespace {
// Guards against re-entry while a colouring is written, also when writing fails.
struct ApplyGuard {
    // The flag is held by reference, so the guard must not outlive the component that owns it.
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

void MembershipNameComponent::OnDisable() {
    // OnEnable works the subscription out again from the stored kind, so nothing is lost by
    // dropping it here.
    _subscribed = false;
    StopWaitingForRainbow();
}

void MembershipNameComponent::OnDestroy() { StopWaitingForRainbow(); }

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
    // Taking the present text as already seen keeps LateUpdate from colouring it a second time.
    if (tmp) _appliedText = tmp->text;
}

void MembershipNameComponent::LateUpdate() {
    if (!_subscribed || !tmp || tmp->text == _appliedText) return;
    _appliedText = tmp->text;
    ApplyColor();
}

void MembershipNameComponent::ApplyColor() {
    if (!tmp) return;
    // The shine is switched off first, so only a successful rainbow turns it back on and a change
    // from rainbow to gold leaves none behind.
    SetShine(false);
    switch (_activeMembershipType) {
        case kSilver:
            ApplyTwoTone(silverTopColor, silverBottomColor);
            break;
        case kGold:
            ApplyTwoTone(topColor, bottomColor);
            break;
        case kRainbow:
            if (!TextUtility::RainbowGradient()) {
                ClearPreset();
                // Connecting before the load starts means a load that finishes at once is still
                // heard.
                WaitForRainbow();
                TextUtility::LoadRainbowGradientAsync();
            }
            // The gradient is asked for again because the load may already have delivered it; if
            // not, the gold colours stand in.
            if (const VertexGradient* rainbow = TextUtility::RainbowGradient()) {
                ApplyRainbow(*rainbow);
                SetShine(true);
            } else {
                ApplyTwoTone(topColor, bottomColor);
            }
            break;
        // Takes kNone and any value without a case, such as 3, back to uncoloured text.
        default:
            ClearColoring();
    }
}

void MembershipNameComponent::ApplyTwoTone(engine::Color top, engine::Color bottom) {
    if (!tmp || _isApplying || _activeMembershipType == kNone) return;
    ApplyGuard guard(_isApplying);
    ClearPreset();
    tmp->Label()->SetGradient(top, bottom);
}

void MembershipNameComponent::ApplyRainbow(const VertexGradient& rainbow) {
    if (!tmp || _isApplying) return;
    ApplyGuard guard(_isApplying);
    engine::Node* node = tmp->GetNode();
    auto* preset = node->GetOrAddComponent<TextGradientPreset>();
    preset->preset = rainbow;
    tmp->Label()->SetCornerGradient(rainbow.topLeft, rainbow.topRight, rainbow.bottomLeft,
                                    rainbow.bottomRight);
}

void MembershipNameComponent::ClearColoring() {
    if (!tmp || _isApplying) return;
    ApplyGuard guard(_isApplying);
    ClearPreset();
    tmp->Label()->ClearGradient();
    SetShine(false);
}

void MembershipNameComponent::ClearPreset() {
    if (!tmp) return;
    // Only the stored gradient is emptied; the component stays on the node for ApplyRainbow to
    // reuse.
    if (auto* preset = tmp->GetNode()->GetComponent<TextGradientPreset>()) preset->preset.reset();
}

void MembershipNameComponent::WaitForRainbow() {
    // The flag allows one connection at a time, however often ApplyColor runs before the gradient
    // arrives.
    if (_waitingForRainbow) return;
    _waitingForRainbow = true;
    TextUtility::OnRainbowGradientLoaded().Connect(this, &MembershipNameComponent::OnRainbowLoaded);
}

void MembershipNameComponent::StopWaitingForRainbow() {
    if (!_waitingForRainbow) return;
    _waitingForRainbow = false;
    TextUtility::OnRainbowGradientLoaded().DisconnectOwner(this);
}

void MembershipNameComponent::OnRainbowLoaded() {
    StopWaitingForRainbow();
    // A nickname on an inactive node is not coloured here.
    if (GetNode()->ActiveInHierarchy()) ApplyColor();
}

void MembershipNameComponent::SetShine(bool on) {
    if (_shinyEffect) _shinyEffect->SetActive(on);
}

}  // namespace cb
