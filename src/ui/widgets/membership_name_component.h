// Colours a player's nickname by the membership the player holds: silver and gold two-tone, and
// the rainbow with a shine for the permanent top membership.
#pragma once
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class UiText;
}  // namespace engine

namespace cb {

struct VertexGradient;

class MembershipNameComponent : public engine::Component {
public:
    // Membership kinds as the membership service reports them.
    static constexpr int kNone = 0, kSilver = 1, kGold = 2, kRainbow = 4;

    engine::Ref<engine::UiText> tmp;
    engine::Color silverTopColor{0.75f, 0.75f, 0.8f, 1};
    engine::Color silverBottomColor{1, 1, 1, 1};
    engine::Color topColor{1, 0.84f, 0, 1};
    engine::Color bottomColor{1, 1, 1, 1};
    bool applyOnTextChanged = true;
    engine::Ref<engine::Node> _shinyEffect;
    FIELDS(tmp, silverTopColor, silverBottomColor, topColor, bottomColor, applyOnTextChanged, _shinyEffect)

    void Initialize(int membershipIndex, bool startTween = false);
    void SetMembership(int membershipIndex);
    void ApplyColor();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void FindText();
    void UpdateTextSubscription();
    void ApplyTwoTone(engine::Color top, engine::Color bottom);
    void ApplyRainbow(const VertexGradient& rainbow);
    void ClearColoring();
    void ClearPreset();
    void SetShine(bool on);
    // The rainbow is loaded once for every nickname; one not loaded yet shows gold until it is.
    void WaitForRainbow();
    void StopWaitingForRainbow();
    void OnRainbowLoaded();

    int _activeMembershipType = kNone;
    bool _subscribed = false;
    bool _isApplying = false;
    bool _waitingForRainbow = false;
    std::string _appliedText;
};

}  // namespace cb
