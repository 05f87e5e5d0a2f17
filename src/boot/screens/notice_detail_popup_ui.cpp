/*
 * Shows one notice in a popup that plays in on opening and hides itself on any of its buttons.
 * Opened reads the notice and the alert flag from the parameters, fills the texts, marks the
 * notice read unless it is an alert, and starts the show animation. The scroll position is put
 * back to the top a frame later by a task that may outlive the popup. The action button is shown,
 * and its action run, under the same test, CanPlayCustomAction.
 */
#include "boot/screens/notice_detail_popup_ui.h"

#include "boot/screens/notice_targets.h"
#include "boot/screens/small_popup_show.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "player/profile/player_data_manager.h"
#include "server/services/mail_records.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(NoticeDetailPopupUI);

namespace {
// The axis and the normalized position handed to the scroll view: 1 is the top end, where reading
// starts.
constexpr int kVertical = 1;
constexpr float kTop = 1;
}  // namespace

void NoticeDetailPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &NoticeDetailPopupUI::OnBackgroundClicked);
    if (_closeButton) _closeButton->OnClick(this, &NoticeDetailPopupUI::OnBackgroundClicked);
    if (_confirmButton) _confirmButton->OnClick(this, &NoticeDetailPopupUI::OnConfirmClicked);
    if (_actionButton) _actionButton->OnClick(this, &NoticeDetailPopupUI::OnActionClicked);
    // The container starts at zero size and the background fully transparent, so neither is seen
    // before the show animation takes over.
    if (_popupContainer) _popupContainer->SetLocalScale(0.0f);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_contentScrollRect) _contentScrollRect->SetNormalizedPosition(kVertical, kTop);
}

void NoticeDetailPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Parameter 0 is the notice and parameter 1 the optional alert flag. A missing flag counts as
    // false, and the mode is set anew at each opening, before SetupNoticeDetail, which depends on
    // it.
    const bool* alert = params.Count() >= 2 ? params.Get<bool>(1) : nullptr;
    _isAlertMode = alert && *alert;
    // The notice may come as a shared record or as a plain one. A plain one is copied into a
    // shared record of its own, because _noticeData outlives this call and the parameters.
    if (const auto* notice = params.Get<std::shared_ptr<NoticeData>>(0); notice && *notice)
        SetupNoticeDetail(*notice);
    else if (const auto* plain = params.Get<NoticeData>(0))
        SetupNoticeDetail(std::make_shared<NoticeData>(*plain));
    SmallPopupShow::Play(this, _showSequence, _backgroundCanvasGroup.Get(), _popupContainer.Get(),
                         _animationDuration);
}

void NoticeDetailPopupUI::Closed(const UIParams& params) {
    SmallPopupShow::Stop(_showSequence);
    UIBase::Closed(params);
}

// Covers a popup destroyed without having been closed, whose sequence would otherwise go on
// working on its nodes.
void NoticeDetailPopupUI::OnDestroy() { SmallPopupShow::Stop(_showSequence); }

void NoticeDetailPopupUI::SetupNoticeDetail(std::shared_ptr<NoticeData> notice) {
    _noticeData = std::move(notice);
    UpdateNoticeInfo();
    // An alert is shown again after later battles: it stays unread.
    if (!_isAlertMode) MarkNoticeAsRead();
}

void NoticeDetailPopupUI::UpdateNoticeInfo() {
    if (!_noticeData) return;
    // A notice is the crew's own words, as they posted it: shown as written.
    if (_titleText) {
        if (_noticeData->title.empty())
            _titleText->SetText(UIText::Get("title_missing"));
        else
            _titleText->ShowLiteralText(_noticeData->title);
    }
    if (_dateText) {
        // Stays empty when the date cannot be parsed and also when it cannot be formatted; both
        // end in the same "missing" text.
        std::optional<std::string> date;
        if (auto created = NoticeRules::ParseDate(_noticeData->createdAt))
            date = created->Format(UIText::Get("date_format"));
        _dateText->SetText(date.value_or(UIText::Get("date_missing")));
    }
    if (_contentText) {
        if (_noticeData->content.empty())
            _contentText->SetText(UIText::Get("content_missing"));
        else
            _contentText->ShowLiteralText(_noticeData->content);
    }
    if (_actionButton) _actionButton->GetNode()->SetActive(CanPlayCustomAction());
    ResetScrollPositionAsync().Forget();
}

void NoticeDetailPopupUI::MarkNoticeAsRead() {
    if (!_noticeData) return;
    // Without a player manager nothing is recorded, and the notice stays unread.
    if (auto player = Managers::Find<PlayerDataManager>()) player->MarkNoticeAsRead(_noticeData->_id);
}

bool NoticeDetailPopupUI::CanPlayCustomAction() const {
    return _noticeData && NoticeTarget<EAcquisitionRouteType>::CanPlay(_noticeData->click_action);
}

void NoticeDetailPopupUI::PlayCustomActionIfCan() {
    // Tests again, although the button is hidden when there is nothing to play: the next line
    // reads _noticeData without a null check of its own.
    if (!CanPlayCustomAction()) return;
    NoticeTargets::Go(NoticeTarget<EAcquisitionRouteType>::ForClickAction(_noticeData->click_action));
}

// The body's height is known only after the layout has run.
engine::Task<> NoticeDetailPopupUI::ResetScrollPositionAsync() {
    if (!_contentScrollRect) co_return;
    // The popup can be destroyed during the frame waited for. After the wait, self has to be
    // tested before any member is touched, which is why it comes first in the condition.
    engine::Ref<NoticeDetailPopupUI> self(this);
    co_await engine::NextFrame();
    if (!self || !_contentScrollRect) co_return;
    // The text is laid out before the content around it, so the content is measured with the
    // text's new height. The position is a fraction of that height and is set last.
    if (_contentText) engine::UiLayout::RebuildNow(_contentText->GetNode());
    if (_contentScrollRect->content) engine::UiLayout::RebuildNow(_contentScrollRect->content->GetNode());
    _contentScrollRect->SetNormalizedPosition(kVertical, kTop);
}

void NoticeDetailPopupUI::OnBackgroundClicked() {
    AudioUtils::PlayButtonClick();
    ClosePopup();
}

void NoticeDetailPopupUI::OnConfirmClicked() { OnBackgroundClicked(); }

void NoticeDetailPopupUI::OnActionClicked() {
    AudioUtils::PlayButtonClick();
    // The action runs while the popup still holds its notice; the popup then closes whether or not
    // there was anything to play.
    PlayCustomActionIfCan();
    ClosePopup();
}

void NoticeDetailPopupUI::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<NoticeDetailPopupUI>();
}

}  // namespace cb
