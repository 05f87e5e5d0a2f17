// The settings screen's notice tab: the server's notices, newest first, fetched each time the tab
// opens. A notice whose date cannot be read goes last instead of emptying the list.
#include "boot/screens/notice_detail_popup_ui.h"
#include "boot/screens/notice_item_component.h"
#include "boot/screens/settings_ui.h"
#include "boot/settings/notice_rules.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "server/server_manager.h"
#include "server/services/mail_records.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

namespace {
// The fallback row shows month and day without the year, so 5 March appears as 03/05.
constexpr std::string_view kBasicItemPattern = "MM/dd";
}  // namespace

// The reply is gathered in a local list and reaches `_noticeList` only at the end. A reply with an
// error, a reply without data and an exception all arrive there as an empty list, which replaces
// the previous one.
engine::Task<> SettingsUI::LoadNoticeListAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    // Taken before the await, because the screen may be destroyed while the request runs; the code
    // after it tests this reference before touching members.
    engine::Ref<SettingsUI> self(this);
    ServerLoadingPopupUI::Show(UIText::GetOr("notice_loading", ""));
    std::vector<std::shared_ptr<NoticeData>> loaded;
    try {
        ServerReply<NoticeListResponse> reply = co_await server->GetNoticeListAsync();
        if (reply && !reply->hasError && reply->data)
            for (NoticeData& notice : reply->data->notices)
                loaded.push_back(std::make_shared<NoticeData>(std::move(notice)));
        // Newest first: undated, 1 March, 5 March becomes 5 March, 1 March, undated. Two undated
        // notices compare as equal, as a sort's ordering requires, and the stable sort leaves them
        // in the server's order.
        engine::StableSort(loaded, [](const auto& a, const auto& b) {
            auto da = NoticeRules::ParseDate(a->createdAt);
            auto db = NoticeRules::ParseDate(b->createdAt);
            if (!da || !db) return da.has_value() && !db.has_value();
            return *da > *db;
        });
    } catch (const std::exception& error) {
        engine::Log::Warn("the notice list did not load: {}", error.what());
        loaded.clear();
    }
    // Comes before the test of `self`, so the loading popup closes even when the screen has gone.
    ServerLoadingPopupUI::Hide();
    if (!self) co_return;
    self->_noticeList = std::move(loaded);
    self->RefreshNoticeList();
}

// Rebuilds the rows from `_noticeList`. The old rows go first, otherwise a second load would add
// its rows after them.
void SettingsUI::RefreshNoticeList() {
    CleanupNoticeItems();
    if (_noticeEmptyText) _noticeEmptyText->GetNode()->SetActive(_noticeList.empty());
    for (const auto& notice : _noticeList) CreateNoticeItem(notice);
}

void SettingsUI::CreateNoticeItem(const std::shared_ptr<NoticeData>& notice) {
    if (!_noticeScrollView || !_noticeScrollView->content) return;
    engine::Node* item = engine::TemplateLibrary::Main().Instantiate(kNoticeItemTemplate,
                                                                     _noticeScrollView->content->GetNode());
    if (!item) return;
    // Recorded before it is filled, so CleanupNoticeItems reaches the row whichever way it is set
    // up below.
    _noticeItemObjects.emplace_back(item);
    engine::Ref<SettingsUI> self(this);
    if (auto* component = item->GetComponent<NoticeItemComponent>()) {
        component->SetupNoticeItem(notice, [self](std::shared_ptr<NoticeData> opened) {
            if (self) self->OnNoticeItemClicked(std::move(opened));
        });
    } else {
        SetupBasicNoticeItem(*item, notice);
    }
}

void SettingsUI::SetupBasicNoticeItem(engine::Node& item, const std::shared_ptr<NoticeData>& notice) {
    if (auto* label = item.GetComponentInChildren<engine::UiText>(true)) {
        auto created = NoticeRules::ParseDate(notice->createdAt);
        std::string date = created ? created->Format(kBasicItemPattern).value_or("") : "";
        label->SetText(notice->title + " - " + date);
    }
    if (auto* button = item.GetComponentInChildren<engine::Button>(true)) {
        engine::Ref<SettingsUI> self(this);
        // The handler shares ownership of the notice, which therefore stays valid after a later
        // load replaces `_noticeList`.
        button->onClick.Connect(this, [self, notice] {
            if (self) self->OnNoticeItemClicked(notice);
        });
    }
}

void SettingsUI::CleanupNoticeItems() { DestroyAll(_noticeItemObjects); }

void SettingsUI::OnNoticeItemClicked(std::shared_ptr<NoticeData> notice) {
    AudioUtils::PlayButtonClick();
    if (auto ui = UIManager::Find()) ui->Show<NoticeDetailPopupUI>({notice});
}

}  // namespace cb
