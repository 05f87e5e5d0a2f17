// The opening of a claimed gift box, in the look of its grade: the claim flows show it and wait
// for its end before they show the reward. The animation decides every moment: it lights the
// grade's effects and reports its end through the relay on the animated object.
#pragma once
#include <memory>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "meta/relics/relic_types.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Node;
class UiImage;
struct AnimationEvent;
}  // namespace engine

namespace cb {

class GuildGiftRewardEffectPopup : public UIBase {
public:
    static constexpr const char* OpenTrigger = "Open";

    struct GradeVfxEntry {
        ERelicGrade grade = ERelicGrade::Epic;
        engine::Ref<engine::Node> vfxRoot;
        FIELDS(grade, vfxRoot)
    };

    engine::Ref<engine::UiImage> _boxTopImage;
    engine::Ref<engine::UiImage> _boxBottomImage;
    engine::Ref<engine::UiImage> _lockImage;
    engine::Ref<engine::Node> _epicVfx;
    engine::Ref<engine::Node> _legendaryVfx;
    engine::Ref<engine::Node> _mythicVfx;
    engine::Ref<engine::Animator> _effectAnimator;
    FIELDS(_boxTopImage, _boxBottomImage, _lockImage, _epicVfx, _legendaryVfx, _mythicVfx, _effectAnimator)

    // Opens the effect for the grade and completes when that showing ends, at once without it.
    static engine::Task<> ShowAndWaitAsync(ERelicGrade grade);
    static ERelicGrade ParseGrade(const UIParams& params);

    void Opened(const UIParams& params) override;
    void OnShowWhileOpen(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnGradeVfxActivate() { ApplyVfx(_currentGrade); }
    void OnEffectFinished();
    void ApplyVfx(ERelicGrade grade);
    engine::Task<> AwaitFinishAsync() const;
    ERelicGrade CurrentGrade() const { return _currentGrade; }

protected:
    void OnCreate() override;

private:
    void Bind(ERelicGrade grade);
    void FinishShowing();

    std::vector<GradeVfxEntry> _gradeVfx;
    std::shared_ptr<engine::CompletionSource<>> _finishedSource;
    ERelicGrade _currentGrade = ERelicGrade::Epic;
};

// On the animated box: the opening animation's two events reach the popup through it.
class GuildGiftRewardEffectAnimRelay : public engine::Component {
public:
    static constexpr const char* kGradeVfxEvent = "OnGradeVfxActivate";
    static constexpr const char* kFinishedEvent = "OnEffectFinished";

    engine::Ref<GuildGiftRewardEffectPopup> _popup;
    FIELDS(_popup)

    void OnGradeVfxActivate();
    void OnEffectFinished();

private:
    void Awake() override;
    void OnAnimationEvent(const engine::AnimationEvent& event);
};

}  // namespace cb
