/*
 * Shows a notice whose title, message and button label are picked by the schedule state passed as
 * the first open parameter. The texts come from a small table of keys, looked up at opening. Both
 * buttons lead to one handler that plays a click and hides the notice.
 */
#include "ui/popups/maintenance_notice_popup.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(MaintenanceNoticePopup);

namespace {

struct NoticeTexts {
    EDungeonScheduleState state;
    std::string_view title, content, button;
};

// Playable and Closed have no row here, so opening with either changes no text. A new state needs
// a row to get its own wording.
constexpr NoticeTexts kNotices[] = {
    {EDungeonScheduleState::Maintenance, "maintenance_title", "maintenance_message", "confirm"},
    {EDungeonScheduleState::RankingAggregating, "maintenance_notice_title", "maintenance_notice_desc",
     "confirm"},
};

}  // namespace

void MaintenanceNoticePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Bound once, for every state: a notice opened with a state it has no texts for must still close.
    _closeButton->OnClick(this, &MaintenanceNoticePopup::OnButtonClicked);
    _confirmButton->OnClick(this, &MaintenanceNoticePopup::OnButtonClicked);
}

void MaintenanceNoticePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* state = params.Get<EDungeonScheduleState>(0);
    // Without a state of the right type the labels keep the texts they already had.
    if (!state) return;
    for (const NoticeTexts& notice : kNotices) {
        if (notice.state != *state) continue;
        _titleText->SetText(UIText::Get(notice.title));
        _contentText->SetText(UIText::Get(notice.content));
        _confirmButtonText->SetText(UIText::Get(notice.button));
    }
}

void MaintenanceNoticePopup::OnButtonClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    if (auto ui = UIManager::Find()) ui->Hide<MaintenanceNoticePopup>();
}

}  // namespace cb
