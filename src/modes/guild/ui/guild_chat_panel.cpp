/*
 * Runs the guild chat, folded or expanded. BindLifecycle wires controls and events and starts
 * polling; UnbindLifecycle undoes that. Expanding loads history, folding empties the lines.
 * _chatMessages holds the lines oldest first, with their ids in _renderedChatIdSet;
 * AfterLinesChanged derives _viewItems from them, date rows included, and refreshes the grid,
 * which asks ProvideItem for rows counted from the newest. Own messages appear at once under a
 * temporary id, later replaced by the server's line or removed. Coroutines hold a Ref to the panel
 * and test it after their waits.
 */
#include "modes/guild/ui/guild_chat_panel.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/random.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"
#include "engine/values/composite_format.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/guild_messages.h"
#include "modes/guild/guild_tables.h"
#include "modes/guild/ui/guild_chat_slots.h"
#include "modes/guild/ui/guild_utils.h"
#include "modes/guild/ui/lobby_chat_ui.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "ui/framework/loop_grid_view.h"
#include "ui/framework/screen_registry.h"

namespace cb {

REGISTER_COMPONENT(GuildChatPanel);

namespace {

// The screen is opened by name, so the panel needs no header of that popup.
constexpr const char* kGiftBoxScreen = "GuildGiftBoxPopup";
constexpr int kVerticalAxis = 1;
// The stream of the device's own line ids, apart from every other draw of the launch's seed.
constexpr uint64_t kChatIdStream = 0x6775696c64636874ULL;

std::string RandomHex32() {
    // Static, so that all ids of a run draw from one sequence; a generator made anew for each call
    // would start the stream over and repeat ids.
    static engine::Random random = engine::Random::OnLaunchSeed(kChatIdStream);
    uint32_t words[4] = {random.NextU32(), random.NextU32(), random.NextU32(), random.NextU32()};
    // The form of a random GUID: version 4, variant 10.
    words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;
    // 0xFFFFFFFF becomes 0xBFFFFFFF here, so the 17th hex digit is 8, 9, a or b; the line before
    // makes the 13th digit 4.
    words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;
    // Zero padding keeps the length at exactly 32, which the fixed cuts in NewSystemId rely on.
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", words[0], words[1], words[2], words[3]);
}

}  // namespace

std::string GuildChatPanel::NewPendingId() { return "local-pending-" + RandomHex32(); }

std::string GuildChatPanel::NewSystemId() {
    // Cuts the 32 digits into the usual GUID groups of 8, 4, 4, 4 and 12.
    const std::string hex = RandomHex32();
    return "local-sys-" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20);
}

void GuildChatPanel::Awake() {
    // The panel starts folded, so its expanded parts stay hidden until something binds and expands
    // it.
    SetExpandedVisuals(false);
    SetJumpButtonVisible(false);
}

// ---------------------------------------------------------------- binding

void GuildChatPanel::BindLifecycle() {
    // A second bind without an unbind between them would subscribe to the events and start polling
    // again.
    if (_lifecycleBound) return;
    _lifecycleBound = true;
    // Emptied so that the next MyGamerId call asks the server manager afresh, in case the account
    // changed between two bindings.
    _cachedMyGamerId.clear();
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // Without a settings store or a stored value the panel counts as unlocked.
    _isLocked = settings && settings->GetInt(LockPrefsKey, 0) == 1;
    // Restored before BindControls connects OnLockChanged, so that reading the setting does not
    // write it back.
    if (_lockToggle) _lockToggle->SetIsOn(_isLocked, false);
    BindControls(true);
    if (_lobbyChatUI) {
        _lobbyChatUI->Bind();
        // The outer callback is read when the request comes, not now, so the owner may set or
        // change it after binding.
        _lobbyChatUI->OnExpandRequested = [this] {
            if (OnExpandRequested) OnExpandRequested();
        };
    }
    WireEvents(true);
    if (auto guild = Managers::Find<GuildManager>()) guild->StartChatPolling();
    // Called directly, because SetExpanded does nothing when the state is unchanged, and the
    // visuals and the lobby chat must be set in any case.
    ApplyExpandedState(false);
}

void GuildChatPanel::UnbindLifecycle() {
    // Lowered first; the steps below then take down what BindLifecycle put up, and a repeated call
    // returns at the check above.
    if (!_lifecycleBound) return;
    _lifecycleBound = false;
    if (auto guild = Managers::Find<GuildManager>()) guild->StopChatPolling();
    WireEvents(false);
    if (_lobbyChatUI) {
        _lobbyChatUI->OnExpandRequested = nullptr;
        _lobbyChatUI->Unbind();
    }
    BindControls(false);
    ClearLines();
    _isLoadingHistory = false;
    _historyExhausted = false;
    _expanded = false;
    SetExpandedVisuals(false);
    SetJumpButtonVisible(false);
}

void GuildChatPanel::BindControls(bool bind) {
    // With bind false each target gets a null action, so one list of buttons serves both
    // connecting and disconnecting.
    auto button = [bind](const engine::Ref<engine::Button>& target, std::function<void()> action) {
        GuildUtils::BindButton(target, bind ? std::move(action) : nullptr);
    };
    button(_sendButton, [this] { OnSendClicked(); });
    button(_giftButton, [] { ScreenRegistry::ShowByName(kGiftBoxScreen); });
    button(_jumpToBottomButton, [this] { ScrollToBottomImmediate(); });
    // A locked panel ignores its close button. Otherwise it only raises the request; folding
    // happens when SetExpanded is called.
    button(_chatPanelCloseButton, [this] {
        if (!_isLocked && OnCollapseRequested) OnCollapseRequested();
    });
    if (_inputField) {
        // Cleared before connecting, so that repeated binds leave one handler and one submit does
        // not send twice.
        _inputField->onSubmit.Clear();
        _inputField->characterLimit = ClanConstDataParser::ChatMaxLen();
        if (bind) _inputField->onSubmit.Connect(this, [this](const std::string&) { OnSendClicked(); });
    }
    if (_lockToggle) {
        _lockToggle->onValueChanged.Clear();
        if (bind) _lockToggle->onValueChanged.Connect(this, [this](bool on) { OnLockChanged(on); });
    }
    if (engine::ScrollView* scroll = Scroll()) {
        // Removes this panel's handler alone; clearing the whole event would also cut off others
        // that listen to the same scroll view.
        scroll->onValueChanged.DisconnectOwner(this);
        if (bind) scroll->onValueChanged.Connect(this, [this](engine::Vec2) { OnScrollChanged(); });
    }
}

// The two halves must list the same events and handlers: one missing from the second half would
// stay subscribed after the unbind.
void GuildChatPanel::WireEvents(bool subscribe) {
    using E = GameEventType;
    if (subscribe) {
        EventManager::Subscribe(E::GuildChatReceived, this, &GuildChatPanel::OnChatReceived);
        EventManager::Subscribe(E::GuildMemberJoined, this, &GuildChatPanel::OnMemberJoined);
        EventManager::Subscribe(E::GuildMemberLeft, this, &GuildChatPanel::OnMemberLeft);
        EventManager::Subscribe(E::GuildLevelUp, this, &GuildChatPanel::OnLevelUp);
        EventManager::Subscribe(E::GuildGiftClaimStateChanged, this,
                                &GuildChatPanel::OnGiftClaimStateChanged);
    } else {
        EventManager::Unsubscribe(E::GuildChatReceived, this, &GuildChatPanel::OnChatReceived);
        EventManager::Unsubscribe(E::GuildMemberJoined, this, &GuildChatPanel::OnMemberJoined);
        EventManager::Unsubscribe(E::GuildMemberLeft, this, &GuildChatPanel::OnMemberLeft);
        EventManager::Unsubscribe(E::GuildLevelUp, this, &GuildChatPanel::OnLevelUp);
        EventManager::Unsubscribe(E::GuildGiftClaimStateChanged, this,
                                  &GuildChatPanel::OnGiftClaimStateChanged);
    }
}

// ---------------------------------------------------------------- opening and folding

void GuildChatPanel::SetExpanded(bool expanded) {
    if (expanded != _expanded) ApplyExpandedState(expanded);
}

void GuildChatPanel::ApplyExpandedState(bool expanded) {
    _expanded = expanded;
    if (auto guild = Managers::Find<GuildManager>()) guild->SetChatPanelExpanded(expanded);
    SetExpandedVisuals(expanded);
    if (_lobbyChatUI) _lobbyChatUI->SetVisible(!expanded);
    // Each expansion loads from the newest page again, because folding below empties the lines.
    if (expanded) {
        InitialLoadAsync().Forget();
        return;
    }
    // Lines, flags and jump button go back to their starting state, so the next expansion does not
    // take an old end of history for its own.
    ClearLines();
    _isLoadingHistory = false;
    _historyExhausted = false;
    SetJumpButtonVisible(false);
}

void GuildChatPanel::SetExpandedVisuals(bool on) {
    engine::Node* list = _loopGridView ? _loopGridView->GetNode() : nullptr;
    engine::Node* close = _chatPanelCloseButton ? _chatPanelCloseButton->GetNode() : nullptr;
    // Absent parts are skipped, and nodes already in the wanted state are not switched again.
    for (engine::Node* node : {_topBox.Get(), _chatInputRoot.Get(), list, close})
        if (node && node->ActiveSelf() != on) node->SetActive(on);
}

void GuildChatPanel::SetJumpButtonVisible(bool visible) {
    if (_jumpToBottomButton && _jumpToBottomButton->GetNode()->ActiveSelf() != visible)
        _jumpToBottomButton->GetNode()->SetActive(visible);
}

// ---------------------------------------------------------------- the lines

void GuildChatPanel::ClearLines() {
    _chatMessages.clear();
    // The ids must go together with the lines; one left behind would make the same line count as
    // held and be refused when it is loaded again.
    _renderedChatIdSet.clear();
    _viewItems.clear();
    if (_gridInited && _loopGridView) _loopGridView->SetListItemCount(0, true);
}

void GuildChatPanel::Trim() {
    // Drops the oldest lines with their ids, so that scrolling up can fetch them again. For the
    // same reason each drop reopens the history: what was just removed is now older than the
    // oldest line held.
    while (_chatMessages.size() > MaxRetainedMessages) {
        _renderedChatIdSet.erase(_chatMessages.front().Id);
        _chatMessages.erase(_chatMessages.begin());
        _historyExhausted = false;
    }
}

// Puts a date row before the first line of each new day. Lines of Monday, Monday and Tuesday give
// five items: date, line, line, date, line.
std::vector<ChatViewItem> GuildChatPanel::BuildViewItems(const std::vector<GuildChatMessage>& lines) {
    std::vector<ChatViewItem> items;
    std::optional<engine::DateTime> lastDate;
    for (const GuildChatMessage& line : lines) {
        // A line without a time gets no date row and leaves the current day as it was.
        if (line.SentAt != engine::DateTime()) {
            // Days are those of the device: a line sent at 23:30 UTC falls on the next day for a
            // reader at UTC+2.
            const engine::DateTime day = line.SentAt.ToLocalTime().Date();
            if (!lastDate || *lastDate != day) {
                items.push_back({true, day, std::nullopt});
                lastDate = day;
            }
        }
        items.push_back({false, {}, line});
    }
    return items;
}

void GuildChatPanel::AfterLinesChanged(bool invalidateHeights) {
    _viewItems = BuildViewItems(_chatMessages);
    // Before the grid is set up only the items are prepared; the count reaches the grid at the
    // next change after that.
    if (!_gridInited || !_loopGridView) return;
    // Rows are counted from the newest, so a line added at the bottom moves the older rows to
    // other indexes, and heights kept from before would fit the wrong rows.
    if (invalidateHeights) _loopGridView->InvalidateRowHeightCache();
    _loopGridView->SetListItemCount(static_cast<int>(_viewItems.size()), false);
    _loopGridView->RefreshAllShownItem();
}

bool GuildChatPanel::AppendChat(const GuildChatMessage& chat) {
    // A line without an id could not be told from a repeat, so it is refused like one already
    // held.
    if (chat.Id.empty() || _renderedChatIdSet.contains(chat.Id)) return false;
    _chatMessages.push_back(chat);
    _renderedChatIdSet.insert(chat.Id);
    Trim();
    EnsureGridInited();
    AfterLinesChanged(true);
    engine::ScrollView* scroll = Scroll();
    // The vertical position is 0 at the bottom, so the list follows new lines only for a reader
    // who is there already; one reading older lines is not pulled down.
    if (!scroll || scroll->NormalizedPosition().y <= ScrollBottomEpsilon)
        ScrollToBottomNextFrameAsync().Forget();
    return true;
}

// A page comes newest first; each of its lines not held yet goes in at its time among the held
// lines, so that an older page stands above them and a first page under lines announced before it.
int GuildChatPanel::InsertOlderPage(const std::vector<GuildChatMessage>& page) {
    // Indexes are sorted in place of the lines, as the page is const and its original order is
    // needed to settle ties.
    std::vector<size_t> order(page.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Oldest first; lines of one moment keep the reverse of the page's order.
    std::sort(order.begin(), order.end(), [&page](size_t a, size_t b) {
        // If page[0] and page[1] share a time, 1 goes in before 0, so the line the page lists
        // first ends up as the newer one.
        return page[a].SentAt != page[b].SentAt ? page[a].SentAt < page[b].SentAt : a > b;
    });
    int inserted = 0;
    for (size_t i : order) {
        const GuildChatMessage* line = &page[i];
        if (line->Id.empty() || _renderedChatIdSet.contains(line->Id)) continue;
        // Relies on _chatMessages being in order of time. A line goes after held ones of the same
        // moment: with 10:00 and 10:05 held, another of 10:00 lands between them.
        auto at = std::upper_bound(
            _chatMessages.begin(), _chatMessages.end(), line->SentAt,
            [](engine::DateTime sentAt, const GuildChatMessage& held) { return sentAt < held.SentAt; });
        _chatMessages.insert(at, *line);
        _renderedChatIdSet.insert(line->Id);
        ++inserted;
    }
    // Counts only lines that were new; LoadOlderPageAsync takes 0 as a sign that nothing older is
    // left.
    return inserted;
}

void GuildChatPanel::ReplacePendingChat(const std::string& tempId, const GuildChatMessage& serverLine) {
    // Searched from the newest end, where a line just sent is most likely to stand.
    auto pending = std::find_if(_chatMessages.rbegin(), _chatMessages.rend(),
                                [&tempId](const GuildChatMessage& line) { return line.Id == tempId; });
    // The temporary line is absent when the message was sent while folded, or when folding emptied
    // the list during the send. An expanded panel then takes the server's line as a new one.
    if (pending == _chatMessages.rend()) {
        if (_expanded) AppendChat(serverLine);
        return;
    }
    _renderedChatIdSet.erase(tempId);
    // The announcement can bring the server's line before the reply does; the temporary copy is
    // then removed, so the message does not stand twice.
    if (_renderedChatIdSet.contains(serverLine.Id)) {
        // base() of a reverse iterator points one past its element, so stepping on by one first
        // gives the forward iterator to the pending line itself.
        _chatMessages.erase(std::next(pending).base());
    } else {
        *pending = serverLine;
        _renderedChatIdSet.insert(serverLine.Id);
    }
    AfterLinesChanged(true);
}

void GuildChatPanel::RemovePendingChat(const std::string& tempId) {
    auto pending = std::find_if(_chatMessages.rbegin(), _chatMessages.rend(),
                                [&tempId](const GuildChatMessage& line) { return line.Id == tempId; });
    // Nothing to do if the line was never shown or was cleared by folding.
    if (pending == _chatMessages.rend()) return;
    _chatMessages.erase(std::next(pending).base());
    _renderedChatIdSet.erase(tempId);
    AfterLinesChanged(true);
}

// ---------------------------------------------------------------- the list widget

void GuildChatPanel::EnsureGridInited() {
    // The grid is set up once per panel; later calls from AppendChat or InitialLoadAsync return
    // here.
    if (_gridInited || !_loopGridView) return;
    engine::ScrollView* scroll = Scroll();
    if (!_templatesAdded && scroll && scroll->content) {
        // Each kind's row template stands hidden beside the list, where the widget pools it.
        engine::Node* templates = GetNode()->AddChild("RowTemplates");
        templates->SetActive(false);
        for (EGuildChatSlotKind kind : engine::EnumValues<EGuildChatSlotKind>()) {
            const std::string name(GuildChatSlotTemplates::Of(kind));
            // A kind without a template is left out here, and ProvideItem likewise gives no row
            // for a chat line of such a kind.
            if (name.empty() || !engine::TemplateLibrary::Main().Has(name)) continue;
            engine::Node* row = engine::TemplateLibrary::Main().Instantiate(name, templates);
            if (!row) continue;
            row->SetName(name);
            // The size is noted from the untouched template, for KeepTemplateSize to put back on
            // each row made from it.
            if (auto* rect = row->GetComponent<engine::RectTransform>())
                _templateSizes[name] = rect->spec.sizeDelta;
            _loopGridView->mItemPrefabList.emplace_back(row);
        }
        _templatesAdded = true;
    }
    _gridInited = true;
    // Filling from the bottom with one fixed column turns the grid into a chat list whose index 0
    // is the lowest row.
    _loopGridView->mArrangeType = GridItemArrangeType::BottomLeftToTopRight;
    _loopGridView->mGridFixedType = GridFixedType::ColumnCountFixed;
    _loopGridView->mFixedRowOrColumnCount = 1;
    // Starts with no items; AfterLinesChanged sets the real count once there are lines.
    _loopGridView->InitGridView(
        0, [this](LoopGridView& grid, int index, int, int) { return ProvideItem(grid, index); });
}

LoopGridViewItem* GuildChatPanel::ProvideItem(LoopGridView& grid, int index) {
    const int count = static_cast<int>(_viewItems.size());
    if (index < 0 || index >= count) return nullptr;
    // Turns the order round, as the grid counts from the newest: with 5 items, index 0 reads
    // _viewItems[4] and index 4 reads _viewItems[0].
    const ChatViewItem& view = _viewItems[static_cast<size_t>(count - 1 - index)];
    if (view.IsDateSeparator) {
        LoopGridViewItem* item =
            grid.NewListViewItem(std::string(GuildChatSlotTemplates::Of(EGuildChatSlotKind::DateSeparator)));
        if (auto* separator = item ? item->GetNode()->GetComponent<GuildChatDateSeparatorSlot>() : nullptr)
            separator->Bind(view.SeparatorLocalDate);
        KeepTemplateSize(item, GuildChatSlotTemplates::Of(EGuildChatSlotKind::DateSeparator));
        return item;
    }
    const std::string& me = MyGamerId();
    const std::string_view name = GuildChatSlotTemplates::Of(
        GuildChatSlotTemplates::ResolveKind(view.Chat ? &*view.Chat : nullptr, me));
    // Checked before the grid is asked for a row, so it is not asked for a template that was never
    // added.
    if (name.empty() || !engine::TemplateLibrary::Main().Has(std::string(name))) return nullptr;
    LoopGridViewItem* item = grid.NewListViewItem(std::string(name));
    // The cast gives null for a missing item as well as for a row of another type, so one test
    // covers both.
    if (auto* slot = dynamic_cast<GuildChatSlotBase*>(item))
        slot->Bind(view.Chat ? &*view.Chat : nullptr, me);
    KeepTemplateSize(item, name);
    return item;
}

// Each kind of row keeps its template's height, which the list reads from the row.
void GuildChatPanel::KeepTemplateSize(LoopGridViewItem* item, std::string_view templateName) const {
    auto size = _templateSizes.find(std::string(templateName));
    if (!item || size == _templateSizes.end()) return;
    item->ItemSize = size->second;
    if (auto* rect = item->GetNode()->GetComponent<engine::RectTransform>()) rect->SetSizeDelta(size->second);
}

engine::ScrollView* GuildChatPanel::Scroll() const {
    // Looked up on the list's node at each call; a result that is not null also proves that
    // _loopGridView is set.
    return _loopGridView ? _loopGridView->GetNode()->GetComponent<engine::ScrollView>() : nullptr;
}

void GuildChatPanel::ScrollToBottomImmediate() {
    engine::ScrollView* scroll = Scroll();
    if (!scroll) return;
    // Keeps OnScrollChanged from treating this jump as the reader's own scrolling, which could
    // load a page or change the jump button.
    _suppressScrollEvent = true;
    // Index 0 is the newest line; setting the position to 0 afterwards covers any remaining
    // distance to the bottom.
    if (!_viewItems.empty() && _gridInited) _loopGridView->MovePanelToItemByIndex(0);
    scroll->SetNormalizedPosition(kVerticalAxis, 0);
    _suppressScrollEvent = false;
}

engine::Task<> GuildChatPanel::ScrollToBottomNextFrameAsync() {
    engine::Ref<GuildChatPanel> self(this);
    co_await engine::NextFrame();
    // The wait lets a new row take its place in the layout; the panel may have been folded or
    // destroyed in that frame.
    if (self && _expanded) ScrollToBottomImmediate();
}

void GuildChatPanel::OnScrollChanged() {
    engine::ScrollView* scroll = Scroll();
    if (_suppressScrollEvent || !scroll) return;
    const float position = scroll->NormalizedPosition().y;
    // Position 1 is the top. Scroll events come in numbers near it, and the checks in
    // LoadOlderPageAsync let only one load run at a time.
    if (position >= ScrollTopThreshold) LoadOlderPageAsync().Forget();
    SetJumpButtonVisible(position > JumpButtonShowThreshold);
}

// ---------------------------------------------------------------- loading pages

engine::Task<> GuildChatPanel::InitialLoadAsync() {
    auto guild = Managers::Find<GuildManager>();
    if (!guild) co_return;
    engine::Ref<GuildChatPanel> self(this);
    co_await engine::NextFrame();
    if (!self) co_return;
    // The list was switched on just before, so its layout is worked out before the grid is set up
    // on it.
    engine::UiLayout::RebuildNow(GetNode());
    EnsureGridInited();
    // No time is given, so this asks for the newest page; LoadOlderPageAsync passes the time of
    // its oldest line instead.
    const std::vector<GuildChatMessage> page =
        co_await guild->GetChatListAsync(InitialFetchLimit, std::nullopt);
    if (!self) co_return;
    if (page.empty()) {
        _historyExhausted = true;
    } else {
        // Lines announced during the fetch may be held already, so the page is merged into them
        // and does not replace them.
        if (InsertOlderPage(page) > 0) {
            Trim();
            AfterLinesChanged(false);
        }
        // A page shorter than the limit has reached the start of the history: if 30 were asked for
        // and 29 came, no older page is requested.
        if (page.size() < static_cast<size_t>(InitialFetchLimit)) _historyExhausted = true;
    }
    co_await engine::NextFrame();
    if (!self) co_return;
    co_await engine::NextFrame();
    if (!self) co_return;
    if (_gridInited && _loopGridView && !_viewItems.empty()) {
        engine::UiLayout::RebuildNow(GetNode());
        // Taking the count to 0 and back makes the grid place its rows anew on the rebuilt layout,
        // before the jump to the bottom.
        _loopGridView->SetListItemCount(0, false);
        _loopGridView->SetListItemCount(static_cast<int>(_viewItems.size()), false);
        _loopGridView->ForceToCheckContentPos();
        _loopGridView->RefreshAllShownItem();
    }
    ScrollToBottomImmediate();
}

engine::Task<> GuildChatPanel::LoadOlderPageAsync() {
    auto guild = Managers::Find<GuildManager>();
    // With no line held there is no time to ask from, and an exhausted history would cost a
    // useless request at each scroll to the top.
    if (_isLoadingHistory || _historyExhausted || _chatMessages.empty() || !guild) co_return;
    engine::Ref<GuildChatPanel> self(this);
    _isLoadingHistory = true;
    if (_loadingMoreIndicator) _loadingMoreIndicator->SetActive(true);
    // Time and id are copied, because inserting the page moves the front of the list and would
    // leave a reference to it invalid.
    const engine::DateTime anchorSentAt = _chatMessages.front().SentAt;
    const std::string anchorId = _chatMessages.front().Id;
    try {
        const std::vector<GuildChatMessage> page =
            co_await guild->GetChatListAsync(PageFetchLimit, anchorSentAt);
        if (self) {
            // No Trim follows here: it removes the oldest lines, which are the very ones just
            // loaded.
            const int inserted = page.empty() ? 0 : InsertOlderPage(page);
            // When nothing new came in, the oldest line is still the same and asking again would
            // use the same time, so the history counts as exhausted.
            if (inserted == 0 || page.size() < static_cast<size_t>(PageFetchLimit)) _historyExhausted = true;
            AfterLinesChanged(false);
            auto anchor = std::find_if(
                _viewItems.begin(), _viewItems.end(),
                [&anchorId](const ChatViewItem& item) { return item.Chat && item.Chat->Id == anchorId; });
            if (anchor != _viewItems.end() && _gridInited) {
                // The former oldest line stays where the eye left it.
                _suppressScrollEvent = true;
                // Turns a place in _viewItems into a grid index: with 10 items and the anchor at
                // place 4, the index is 10 - 1 - 4 = 5.
                const int index =
                    static_cast<int>(_viewItems.size()) - 1 - static_cast<int>(anchor - _viewItems.begin());
                _loopGridView->MovePanelToItemByIndex(index);
                // The suppression lasts over this frame, so that scroll events set off by the move
                // do not start another load.
                co_await engine::NextFrame();
                if (self) _suppressScrollEvent = false;
            }
        }
    } catch (...) {
        // A failed fetch must lower the loading flag too, or no older page could be loaded until
        // the panel is folded.
        if (self) {
            _isLoadingHistory = false;
            if (_loadingMoreIndicator) _loadingMoreIndicator->SetActive(false);
        }
        throw;
    }
    if (!self) co_return;
    _isLoadingHistory = false;
    if (_loadingMoreIndicator) _loadingMoreIndicator->SetActive(false);
}

// ---------------------------------------------------------------- sending

const std::string& GuildChatPanel::MyGamerId() {
    // An empty id is not kept as an answer: each call asks again until the server manager has one.
    if (_cachedMyGamerId.empty()) _cachedMyGamerId = ServerManager::CurrentGamerIdOrEmpty();
    return _cachedMyGamerId;
}

std::string GuildChatPanel::MyNickName() const {
    const std::string me = ServerManager::CurrentGamerIdOrEmpty();
    // The name in the guild's member list comes first; the player's own data serves when that list
    // lacks the player or holds no name.
    if (std::optional<GuildMember> mine = GuildChatSlotBase::FindMember(me); mine && !mine->NickName.empty())
        return mine->NickName;
    auto player = Managers::Find<PlayerDataManager>();
    return player ? player->UserNickname : std::string();
}

void GuildChatPanel::OnSendClicked() {
    // One send at a time; a submit during a send leaves the typed text in the field.
    if (_isSending || !_inputField) return;
    const std::string text = GuildUtils::TrimWhitespace(_inputField->text);
    if (text.empty()) {
        GuildUtils::Toast(EmptyMessageKey);
        return;
    }
    // The line is shown and the field emptied before the server answers; the temporary id links
    // the reply to that line.
    std::string tempId = AddPendingChat(text);
    _inputField->SetText("", false);
    SendAsync(text, std::move(tempId)).Forget();
}

std::string GuildChatPanel::AddPendingChat(const std::string& text) {
    GuildChatMessage pending;
    pending.Id = NewPendingId();
    pending.Type = EGuildChatMessageType::MEMBER;
    pending.SenderGamerId = MyGamerId();
    pending.SenderNickName = MyNickName();
    pending.Message = text;
    pending.SentAt = GuildManager::NowUtcOrFallback();
    // The id is returned even when folded and nothing is shown; ReplacePendingChat then simply
    // finds no line under it.
    if (_expanded) {
        AppendChat(pending);
        // AppendChat follows only a reader who is at the bottom, but one's own message brings the
        // list down from anywhere.
        ScrollToBottomNextFrameAsync().Forget();
    }
    return pending.Id;
}

// Both strings are taken by value, since the coroutine goes on after OnSendClicked has returned
// and its locals are gone.
engine::Task<> GuildChatPanel::SendAsync(std::string text, std::string tempId) {
    engine::Ref<GuildChatPanel> self(this);
    _isSending = true;
    if (_sendButton) _sendButton->SetInteractable(false);
    auto guild = Managers::Find<GuildManager>();
    try {
        if (!guild) {
            RemovePendingChat(tempId);
        } else {
            const std::optional<GuildChatMessage> sent = co_await guild->SendChatAsync(text);
            if (self) {
                // No line in the reply means the message was not accepted, so the temporary one is
                // taken off the list again.
                if (sent)
                    ReplacePendingChat(tempId, *sent);
                else
                    RemovePendingChat(tempId);
            }
        }
    } catch (...) {
        // The flag and the button are restored on this path as well, or no further message could
        // be sent from this panel.
        if (self) {
            _isSending = false;
            if (_sendButton) _sendButton->SetInteractable(true);
        }
        throw;
    }
    if (!self) co_return;
    _isSending = false;
    if (_sendButton) _sendButton->SetInteractable(true);
}

// ---------------------------------------------------------------- what the guild announces

void GuildChatPanel::OnChatReceived(const GuildChatReceivedMessage& message) {
    if (!_expanded) return;
    // A line older than the newest held one belongs to a page, which inserts it in its place.
    if (!_chatMessages.empty() && message.Chat.SentAt < _chatMessages.back().SentAt) return;
    // A line of the same time as the newest passes, and one already held is refused by its id. The
    // player's own line may arrive here before the send's reply, which then removes the temporary
    // copy.
    AppendChat(message.Chat);
}

void GuildChatPanel::AddLocalSystemLine(std::string_view key, const std::string& argument) {
    if (key.empty()) return;
    std::string format = LocalizationManager::GetLocalizedText(key);
    // A key without a text is shown as it stands, so the event still leaves a visible line.
    if (format.empty()) format = std::string(key);
    GuildChatMessage line;
    line.Id = NewSystemId();
    line.Type = EGuildChatMessageType::SYSTEM;
    // "Level {0}" with "7" reads "Level 7"; a format that cannot be composed is shown unfilled.
    line.Message = engine::TryCompose(format, argument).value_or(format);
    line.SentAt = GuildManager::NowUtcOrFallback();
    // The line exists only on this device, so folding the panel loses it and no fetched page
    // brings it back.
    if (_expanded) AppendChat(line);
}

void GuildChatPanel::OnMemberJoined(const GuildMemberJoinedMessage& message) {
    AddLocalSystemLine("guild_chat_system_member_joined", message.GamerId);
}

void GuildChatPanel::OnMemberLeft(const GuildMemberLeftMessage& message) {
    AddLocalSystemLine(
        message.WasKicked ? "guild_chat_system_member_kicked" : "guild_chat_system_member_left",
        message.GamerId);
}

void GuildChatPanel::OnLevelUp(const GuildLevelUpMessage& message) {
    AddLocalSystemLine("guild_chat_system_level_up", std::to_string(message.NewLevel));
}

void GuildChatPanel::OnGiftClaimStateChanged(const GuildGiftClaimStateChangedMessage& message) {
    if (!_expanded || message.GiftIdxs.empty()) return;
    bool changed = false;
    for (int32_t giftIdx : message.GiftIdxs) {
        // Only positive numbers are looked up, so a gift box without a real number is not marked
        // by a stray 0.
        if (giftIdx <= 0) continue;
        // Every held line of the gift is marked; lines already marked do not count as a change, so
        // a repeated message causes no redraw.
        for (GuildChatMessage& line : _chatMessages)
            if (line.GiftBox && line.GiftBox->GiftIdx == giftIdx && !line.GiftBox->ClaimedByMe) {
                line.GiftBox->ClaimedByMe = true;
                changed = true;
            }
    }
    if (!changed || !_gridInited) return;
    // _viewItems holds copies of the lines, so the mark shows only after a rebuild. Number and
    // order of rows stay the same, so refreshing the shown ones is enough.
    _viewItems = BuildViewItems(_chatMessages);
    _loopGridView->RefreshAllShownItem();
}

void GuildChatPanel::OnLockChanged(bool on) {
    // Skips the write when the value matches the one held, as it does when the toggle only repeats
    // the restored setting.
    if (on == _isLocked) return;
    _isLocked = on;
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) {
        settings->SetInt(LockPrefsKey, on ? 1 : 0);
        settings->Flush();
    }
}

}  // namespace cb
