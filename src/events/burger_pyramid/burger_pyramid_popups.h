// The BurgerPyramid rules popup, which leads to the pyramid's odds, and the season's showcase of the
// top floor's prize, which the manager opens once a season and waits for.
#pragma once
#include <optional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "events/kit/event_page_parts.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class EventBurgerPyramidTutorialPopup : public EventTutorialPopupBase {
protected:
    EventRewardProbabilitySource ProbabilitySource() const override {
        return EventRewardProbabilitySource::BurgerPyramidRoulette;
    }
};

class BurgerPyramidShowcasePopup : public UIBase {
public:
    static constexpr int32_t kTopFloor = 5;
    static constexpr int32_t kGlobalGuaranteeSpins = 150;

    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton, _confirmButton;
    engine::Ref<engine::UiText> _nameText, _descriptionText, _floorInfoText;
    FIELDS(_closeButton, _backgroundCloseButton, _confirmButton, _nameText, _descriptionText, _floorInfoText)

    // Completes when the popup closes, however it closes.
    engine::Task<> PlayAndWaitForCloseAsync();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnClickClose();
    void Finish();

    std::optional<engine::CompletionSource<>> _closed;
};

}  // namespace cb
