/*
 * Fills one row of the notice list and reports presses on it through a callback. SetupNoticeItem
 * stores the notice and draws title, age, "new" mark and unread badge. The age and the mark are
 * worked out from the notice's creation date against the current UTC time, while the badge follows
 * the player's own record of read notices. After a press only the badge is drawn again.
 */
#include "boot/screens/notice_item_component.h"

#include "boot/settings/notice_rules.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "player/profile/player_data_manager.h"
#include "server/services/mail_records.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(NoticeItemComponent, "_redDotComponent");

void NoticeItemComponent::Awake() {
    if (_noticeButton) _noticeButton->OnClick(this, &NoticeItemComponent::OnNoticeClicked);
}

void NoticeItemComponent::OnDestroy() {
    if (_noticeButton) _noticeButton->onClick.DisconnectOwner(this);
}

void NoticeItemComponent::SetupNoticeItem(std::shared_ptr<NoticeData> notice, ClickCallback callback) {
    _noticeData = std::move(notice);
    _onClickCallback = std::move(callback);
    if (_noticeData) {
        UpdateTexts();
        UpdateIndicators();
    }
    // Called even for a null notice, as SetupRedDot checks for one itself.
    SetupRedDot();
}

// Today and yesterday have fixed texts, and an age of 3 days puts "3" into the days-ago text. The
// Date kind leaves the switch and is written by kDatePattern, for example 2024.03.05. The current
// time is a parameter, so the caller decides which moment the age is measured from.
std::string NoticeItemComponent::FormatDateString(engine::DateTime created, engine::DateTime nowUtc) {
    const NoticeAge age = NoticeRules::AgeOf(created, nowUtc);
    switch (age.kind) {
        case NoticeAge::Kind::Today:
            return UIText::Get("notice_today");
        case NoticeAge::Kind::Yesterday:
            return UIText::Get("notice_yesterday");
        case NoticeAge::Kind::DaysAgo:
            return UIText::Format("notice_dayago", {std::to_string(age.days)});
        case NoticeAge::Kind::Date:
            break;
    }
    return created.Format(kDatePattern).value_or(UIText::GetOr("notice_no_date", kNoDate));
}

void NoticeItemComponent::UpdateTexts() {
    // A notice's title is the crew's own words, as they posted it.
    if (_titleText) {
        if (_noticeData->title.empty())
            _titleText->SetText(UIText::GetOr("notice_no_title", kNoTitle));
        else
            _titleText->ShowLiteralText(_noticeData->title);
    }
    if (!_dateText) return;
    auto created = NoticeRules::ParseDate(_noticeData->createdAt);
    _dateText->SetText(created ? FormatDateString(*created, engine::DateTime::SystemUtcNow())
                               : UIText::GetOr("notice_no_date", kNoDate));
}

void NoticeItemComponent::UpdateIndicators() {
    if (!_newIndicator) return;
    auto created = NoticeRules::ParseDate(_noticeData->createdAt);
    // A date that cannot be parsed counts as not new, so the mark is switched off rather than left
    // as it was.
    _newIndicator->SetActive(created && NoticeRules::IsNew(*created, engine::DateTime::SystemUtcNow()));
}

void NoticeItemComponent::SetupRedDot() {
    if (_noticeButton && _noticeData) UpdateRedDotState();
}

void NoticeItemComponent::UpdateRedDotState() {
    if (!_redDotComponent || !_noticeData) return;
    // Without a player manager the read state is unknown, and the badge keeps the state it had.
    if (auto player = Managers::Find<PlayerDataManager>())
        _redDotComponent->SetActive(!player->IsNoticeRead(_noticeData->_id));
}

// The detail popup has marked the notice read by the time the callback returns.
void NoticeItemComponent::OnNoticeClicked() {
    if (!_noticeData || !_onClickCallback) return;
    _onClickCallback(_noticeData);
    UpdateRedDotState();
}

}  // namespace cb
