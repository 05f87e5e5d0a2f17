// The tutorial's touch blocker: an invisible full-screen surface that swallows every touch on the
// screens below while a scripted step runs. The pointer overlay, drawn above it, offers the only
// touch area the player can use.
#pragma once
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class UiGroup;
}

namespace cb {

class TutorialBlockerUI : public UIBase {
public:
    engine::Ref<engine::UiGroup> _canvasGroup;
    FIELDS(_canvasGroup)

    bool IsBlocking() const;

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
};

}  // namespace cb
