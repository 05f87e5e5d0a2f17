// The plain notice a mode's lobby opens when the server reports the mode under maintenance or
// counting its rankings. Its buttons always close it, whatever state it was opened with.
#pragma once
#include "engine/object/ref.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

CB_ENUM(EDungeonScheduleState, int32_t, Playable = 0, RankingAggregating = 1, Closed = 2, Maintenance = 3)

class MaintenanceNoticePopup : public UIBase {
public:
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _contentText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::UiText> _confirmButtonText;
    FIELDS(_titleText, _contentText, _closeButton, _confirmButton, _confirmButtonText)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnButtonClicked();
};

}  // namespace cb
