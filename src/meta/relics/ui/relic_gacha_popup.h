// The reveal of a relic draw: the best grade drawn colours the reveal, and when its animation ends
// the results go, summed, to the reward popup. Only the animation's end closes it.
#pragma once
#include <optional>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "meta/relics/relic_types.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Node;
struct AnimationEvent;
}  // namespace engine

namespace cb {

class RelicGachaPopup : public UIBase {
public:
    static constexpr const char* kGradeRevealEvent = "OnGradeReveal";
    static constexpr const char* kCompleteEvent = "OnAnimationComplete";

    engine::Ref<engine::Node> _rareStartVFX, _epicStartVFX, _legendaryStartVFX, _mythicStartVFX;
    engine::Ref<engine::Node> _rareRevealVFX, _epicRevealVFX, _legendaryRevealVFX, _mythicRevealVFX;
    engine::Ref<engine::Animator> _revealAnimator;
    FIELDS(_rareStartVFX, _epicStartVFX, _legendaryStartVFX, _mythicStartVFX, _rareRevealVFX, _epicRevealVFX,
           _legendaryRevealVFX, _mythicRevealVFX, _revealAnimator)

    // Called by the reveal animation's events.
    void OnGradeReveal();
    void OnAnimationComplete();
    void DeactivateAllVFX();
    ERelicGrade HighestGrade() const { return _pendingHighestGrade; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnAnimationEvent(const engine::AnimationEvent& event);
    engine::Task<> RevealSequenceAsync();
    engine::Node* StartVFX(ERelicGrade grade) const;
    engine::Node* RevealVFX(ERelicGrade grade) const;

    std::vector<RelicGachaResult> _pendingResults;
    ERelicGrade _pendingHighestGrade = ERelicGrade::Rare;
    engine::Fresh<std::optional<engine::CompletionSource<>>> _animationCompleteTcs;
};

}  // namespace cb
