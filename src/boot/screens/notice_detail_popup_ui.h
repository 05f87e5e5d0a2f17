// One notice opened from the notice list, or one of the server's alerts queued by the lobby (alert
// mode, which does not mark it read): title, date, a scrolling body whose links can be tapped, and
// an action button when the notice carries a click action.
#pragma once
#include <memory>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Sequence;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

struct NoticeData;

class NoticeDetailPopupUI : public UIBase {
public:
    engine::Ref<engine::Node> _popupContainer;
    engine::Ref<engine::UiGroup> _backgroundCanvasGroup;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::UiText> _dateText;
    engine::Ref<engine::ScrollView> _contentScrollRect;
    engine::Ref<engine::UiText> _contentText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _actionButton;
    float _animationDuration = 0.3f;
    FIELDS(_popupContainer, _backgroundCanvasGroup, _backgroundButton, _titleText, _dateText,
           _contentScrollRect, _contentText, _closeButton, _confirmButton, _actionButton, _animationDuration)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    bool CanPlayCustomAction() const;

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void SetupNoticeDetail(std::shared_ptr<NoticeData> notice);
    void UpdateNoticeInfo();
    void MarkNoticeAsRead();
    void PlayCustomActionIfCan();
    engine::Task<> ResetScrollPositionAsync();
    void OnBackgroundClicked();
    void OnConfirmClicked();
    void OnActionClicked();
    void ClosePopup();

    std::shared_ptr<NoticeData> _noticeData;
    bool _isAlertMode = false;
    engine::Ref<engine::Sequence> _showSequence;
};

}  // namespace cb
