/*
 * Fills a fixed set of row widgets from a list of wins that the derived popup fetches. Opening the
 * popup wires the close buttons and starts the fetch; once it ends, the list is copied, the rows
 * are cleared, and entries go into rows by position. A filled row keeps its win's creation time
 * and recounts the age on time ticks until it is disabled or set up anew. The manager is reached
 * through the virtual HasManager, FetchListAsync and List, and HasManager has to hold before the
 * other two are called.
 */
#include "events/kit/notable_wins_popup.h"

#include "events/kit/event_page_parts.h"

#include <algorithm>
#include <exception>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(NotableWinRow, "_iconImage", "_frameImage", "_selectCountText", "_itemDisplayComponent");

// ---------------------------------------------------------------- a row

// A win stamped ahead of this clock (the two clocks disagree) was won just now.
std::string NotableWinRow::FormatCountdown(int64_t span) {
    // The clamp comes before formatting: a span of -5 seconds is shown as 0.
    return event_page::FormatSpan(std::max<int64_t>(0, span), "win_elapsed_format_full",
                                  "win_elapsed_format_hours", "win_elapsed_format_minutes");
}

// The name is another player's: shown as typed, never read as markup.
void NotableWinRow::SetUp(const DrawRecordListItem& entry) {
    // Rows are reused between openings, so a picture with no sprite leaves the image as it was.
    if (_iconImage)
        if (auto sprite = RankingUIHelper::ProfileIconSprite(entry.profile_icon))
            _iconImage->SetSprite(sprite->path);
    if (_frameImage)
        if (auto sprite = RankingUIHelper::ProfileFrameSprite(entry.profile_border))
            _frameImage->SetSprite(sprite->path);
    if (_levelText) _levelText->SetText(std::to_string(entry.level));
    if (_nicknameText) _nicknameText->ShowLiteralText(entry.nick_name);
    if (_selectCountText)
        _selectCountText->SetText(
            LocalizationManager::GetLocalizedTextFormat("goldendozedove_announce_count", entry.select_count));
    SetTimeTextFromInfo(entry.createdAt);
    // A prize the game does not know leaves the row without a cell rather than with an empty one.
    if (_itemDisplayComponent) {
        // An entry without a reward and an id that does not parse both end as nullopt, which hides
        // the cell below.
        const auto currency =
            entry.rewardItem ? engine::ParseEnum<ECurrencyType>(entry.rewardItem->item_id) : std::nullopt;
        if (currency) _itemDisplayComponent->SetupItem(*currency, entry.rewardItem->item_count);
        // Set both ways, because an earlier entry may have hidden the cell of this reused row.
        _itemDisplayComponent->GetNode()->SetActive(currency.has_value());
    }
    GetNode()->SetActive(true);
}

void NotableWinRow::Clear() { GetNode()->SetActive(false); }

void NotableWinRow::OnDisable() { StopTicking(); }

void NotableWinRow::StopTicking() {
    // The flag pairs the calls: a row that has not registered does not unregister, and repeated
    // stops do nothing.
    if (!_ticking) return;
    if (auto time = Managers::Find<TimeManager>()) time->UnregisterHandlerOnTimeChanged(this);
    _ticking = false;
}

// A text without a zone is read as the device's local time.
void NotableWinRow::SetTimeTextFromInfo(const std::string& createdAt) {
    if (!_timeText || !Managers::Find<ServerTimeManager>()) return;
    // Comes before parsing, so a reused row drops its old handler even when the new text cannot be
    // read, and does not register twice.
    StopTicking();
    auto parsed = engine::DateTime::Parse(createdAt);
    if (!parsed) {
        _createTime.reset();
        _timeText->SetText("");
        return;
    }
    _createTime = parsed->ToUniversalTime();
    // Shows the age at once instead of leaving the text blank or stale until the first tick.
    UpdateTimeText(0);
    if (auto time = Managers::Find<TimeManager>()) {
        engine::Ref<NotableWinRow> self(this);
        time->RegisterHandlerOnTimeChanged(this, [self](int32_t seconds) {
            if (self) self->UpdateTimeText(seconds);
        });
        _ticking = true;
    }
}

// The tick's argument is ignored: the age is worked out afresh from the server clock, so a missed
// tick causes no drift.
void NotableWinRow::UpdateTimeText(int32_t) {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!_timeText || !clock || !_createTime) return;
    // The cast drops the fraction, so 59.9 seconds count as 59.
    const int64_t elapsed = static_cast<int64_t>((clock->NowUnscaled() - *_createTime).TotalSeconds());
    _timeText->SetText(FormatCountdown(elapsed));
}

// ---------------------------------------------------------------- the popup

namespace {

// A panel with no win left tall enough for its note.
constexpr float kEmptyPanelHeight = 720;

}  // namespace

void NotableWinsPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _panelFit.Capture(_rowsView.Get());
}

void NotableWinsPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) {
            // Opened runs on each opening; without the clear, handlers would pile up and one click
            // would close several times over.
            button->onClick.Clear();
            button->OnClick(this, &NotableWinsPopup::OnClickCloseButton);
        }
    // Not awaited, so the popup is on screen while the list loads.
    LoadRewardInfoListAsync().Forget();
}

void NotableWinsPopup::OnClickCloseButton() {
    AudioUtils::PlayButtonClick(1.0f);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// The rows of the last opening stay until the fetch has ended.
engine::Task<> NotableWinsPopup::LoadRewardInfoListAsync() {
    if (!HasManager()) co_return;
    // The popup can be destroyed during the await; this reference is tested before the rows are
    // touched.
    engine::Ref<NotableWinsPopup> self(this);
    ServerLoadingPopupUI::Show(UIText::Get("loading"));
    try {
        co_await FetchListAsync();
    } catch (const engine::TaskCanceled&) {
        // Cancellation passes on to the caller, but the loading overlay has to go first. Other
        // standard exceptions end here, and the rows are then drawn from whatever List returns.
        ServerLoadingPopupUI::Hide();
        throw;
    } catch (const std::exception&) {
    }
    ServerLoadingPopupUI::Hide();
    if (self) UpdateRewardInfoList();
}

void NotableWinsPopup::AllRewardInfoClear() {
    for (auto& row : _rewardInfoSlotList)
        if (row) row->Clear();
}

void NotableWinsPopup::UpdateRewardInfoList() {
    // EventNotableWinsPopup::List reads through its manager without a test, so this check must
    // stay ahead of it.
    if (!HasManager()) return;
    const std::vector<DrawRecordListItem> list = List();
    AllRewardInfoClear();
    if (_emptyImage) _emptyImage->SetActive(list.empty());
    // Stops at the shorter of the two: with 10 rows, 12 entries show the first 10, and 3 entries
    // leave 7 rows cleared.
    for (size_t i = 0; i < list.size() && i < _rewardInfoSlotList.size(); ++i)
        if (_rewardInfoSlotList[i]) _rewardInfoSlotList[i]->SetUp(list[i]);
    _panelFit.Fit(list.empty() ? kEmptyPanelHeight : 0);
}

}  // namespace cb
