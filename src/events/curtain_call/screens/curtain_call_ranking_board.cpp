/*
 * Shows the event ranking as a scrolling list of section headers and player rows, with a separate
 * row for the player's own entry. SetRankingData stores the entries, merges them with the headers
 * into one flat list and passes that to the list view. The view works out a position for each
 * entry, then keeps rows only for those in view and reuses them through two pools. InitPanel comes
 * before SetRankingData, because it supplies the row templates and, where unset, the content whose
 * height the data determines.
 */
#include "events/curtain_call/screens/curtain_call_ranking_board.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ui/ranking_ui_helper.h"

namespace cb {

REGISTER_COMPONENT(CurtaincallEventRankingDisplaySlot, "_profileIconImage", "_profileFrameImage",
                   "_topRankingImage", "_userName", "_maxClearStage", "_rankingText", "_pointText",
                   "_lastConnect", "_rect");
REGISTER_COMPONENT(CurtaincallSlotHeader, "_headerRankingText", "_headerRequiredPoint", "_rect");
REGISTER_COMPONENT(CurtaincallRecycleListView, "_content", "_viewport");
REGISTER_COMPONENT(CurtaincallEventRankingBoardPanel, "_myRankingSlot");

namespace {

// Looks the transform up on the row's own node and stores it in the caller's member, so later
// calls skip the search. The result is null if the node has none, which callers have to check.
engine::RectTransform* OwnRect(engine::Ref<engine::RectTransform>& rect, engine::Component& row) {
    if (!rect)
        rect = engine::Ref<engine::RectTransform>(row.GetNode()->GetComponent<engine::RectTransform>());
    return rect.Get();
}

}  // namespace

// ---------------------------------------------------------------- the rows

engine::RectTransform* CurtaincallEventRankingDisplaySlot::Rect() { return OwnRect(_rect, *this); }
void CurtaincallEventRankingDisplaySlot::SetActive(bool active) { GetNode()->SetActive(active); }

std::string CurtaincallEventRankingDisplaySlot::LastUpdateText(const std::string& updatedAt) {
    auto clock = Managers::Find<ServerTimeManager>();
    ServerTimeManager::RelativeTime relative;
    // The clock is tested first because the second test calls through it. A missing clock or a
    // time that cannot be converted shows a dash.
    if (!clock || !clock->GetRelativeTime(updatedAt, relative)) return "-";
    std::vector<engine::FormatArg> args(relative.args.begin(), relative.args.end());
    return LocalizationManager::FormatText(LocalizationManager::kTableName, relative.key, args);
}

void CurtaincallEventRankingDisplaySlot::Bind(const ICurtaincallItemData* data) {
    const auto* slot = dynamic_cast<const CurtaincallSlotData*>(data);
    // A null pointer, data of another kind and a slot without an entry all hide the row. The last
    // case is how the player's own row disappears when there is no ranking entry for them.
    if (!slot || !slot->RankingItem) {
        SetActive(false);
        return;
    }
    const CurtainCallRankEntry& entry = *slot->RankingItem;
    RankingUIHelper::ShowNickname(_userName.Get(), entry.nick_name, entry.applied_pass_type);
    if (_rankingText) _rankingText->SetText(std::to_string(entry.rank));
    if (_pointText) _pointText->SetText(std::to_string(entry.minigame_point));
    if (_lastConnect) _lastConnect->SetText(LastUpdateText(entry.updatedAt));
    SetTopRankingImage(entry.rank);
    // Neither load is awaited, so Bind returns without waiting for the pictures.
    LoadProfileIconAsync(entry.profile_icon).Forget();
    LoadProfileFrameAsync(entry.profile_border).Forget();
}

engine::RectTransform* CurtaincallSlotHeader::Rect() { return OwnRect(_rect, *this); }
void CurtaincallSlotHeader::SetActive(bool active) { GetNode()->SetActive(active); }

void CurtaincallSlotHeader::Bind(const ICurtaincallItemData* data) {
    const auto* header = dynamic_cast<const CurtaincallHeaderData*>(data);
    // Other data leaves the header's texts and visibility as they were, unlike a player row, which
    // hides itself.
    if (!header) return;
    if (_headerRankingText) _headerRankingText->SetText(LocalizationManager::GetLocalizedText(header->Title));
    if (_headerRequiredPoint)
        _headerRequiredPoint->SetText(
            LocalizationManager::GetLocalizedTextFormat("CurtainCall_RankneedPoint", header->RequiredPoint));
}

// ---------------------------------------------------------------- the list

void CurtaincallRecycleListView::Init(engine::TemplateRef slotTemplate, engine::TemplateRef headerTemplate) {
    _slotTemplate = std::move(slotTemplate);
    _headerTemplate = std::move(headerTemplate);
    // A content or viewport that is already set wins; the scroll view's own are only a fallback.
    if (_scrollRect && !_content) _content = _scrollRect->content;
    if (_scrollRect && !_viewport) _viewport = _scrollRect->viewport;
    if (_scrollRect) {
        // Disconnecting first keeps a single handler when Init runs again; otherwise each scroll
        // would update the rows more than once.
        _scrollRect->onValueChanged.DisconnectOwner(this);
        _scrollRect->onValueChanged.Connect(this, &CurtaincallRecycleListView::OnScroll);
    }
    _initialized = true;
    // Data may have been set while there were no templates to make rows from, so the entries in
    // view are filled in now.
    UpdateVisibleItems();
}

void CurtaincallRecycleListView::OnDestroy() {
    if (_scrollRect) _scrollRect->onValueChanged.DisconnectOwner(this);
}

void CurtaincallRecycleListView::OnScroll(engine::Vec2) {
    if (_initialized) UpdateVisibleItems();
}

void CurtaincallRecycleListView::SetData(std::vector<std::shared_ptr<ICurtaincallItemData>> items) {
    _items = std::move(items);
    // Positions must match the new items before Refresh, which reads both by the same index.
    CalculatePositions();
    Refresh();
}

// Each entry starts where the one before it ends plus the spacing, and no spacing follows the
// last. Heights of 50, 100 and 100 with a spacing of 10 give positions 0, 60 and 170 and a content
// height of 270. An empty list gives height 0.
void CurtaincallRecycleListView::CalculatePositions() {
    _itemPositions.clear();
    float y = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        _itemPositions.push_back(y);
        y += _items[i]->ItemHeight();
        if (i + 1 < _items.size()) y += _spacing;
    }
    if (_content) _content->SetSizeWithCurrentAnchors(1, y);
}

void CurtaincallRecycleListView::Refresh() {
    // All rows go back, even those still in view, because UpdateVisibleItems skips any index that
    // already has a row and would leave it showing the old data.
    for (auto& [index, row] : _active) ReturnToPool(row);
    _active.clear();
    UpdateVisibleItems();
}

// Only the entries in view have rows; positions were worked out once for the data.
void CurtaincallRecycleListView::UpdateVisibleItems() {
    if (_items.empty() || !_content) return;
    const float height = _viewport ? _viewport->Size().y : 0;
    // The content moves up as the list is scrolled down, so its y is the distance scrolled.
    const float scrolled = _content->AnchoredPosition().y;
    int32_t first = -1, last = -1;
    for (size_t i = 0; i < _items.size(); ++i) {
        const float top = _itemPositions[i];
        // Entries that only touch an edge count as visible. With positions 0, 60 and 170, heights
        // 50, 100 and 100 and a viewport of 100, a scroll of 55 shows only the second entry; at 50
        // the first still counts, since it ends exactly there.
        const bool visible = top <= scrolled + height && top + _items[i]->ItemHeight() >= scrolled;
        if (visible) {
            if (first < 0) first = static_cast<int32_t>(i);
            last = static_cast<int32_t>(i);
        } else if (first >= 0) {
            // Positions ascend, so once a visible run has ended nothing further down can be in
            // view.
            break;
        }
    }
    // With nothing in view, the rows already placed are left as they are.
    if (first < 0) return;
    // Rows that left the view are returned before new ones are requested, so the same pass can
    // reuse them.
    for (auto it = _active.begin(); it != _active.end();) {
        if (it->first < first || it->first > last) {
            ReturnToPool(it->second);
            it = _active.erase(it);
        } else {
            ++it;
        }
    }
    const float width = std::max(0.0f, _content->Size().x - _paddingLeft - _paddingRight);
    for (int32_t i = first; i <= last; ++i) {
        // A row already placed keeps its position and binding, so scrolling rebinds only entries
        // that come into view.
        if (_active.count(i)) continue;
        ICurtaincallCellView* row = GetFromPool(*_items[i]);
        // The index is not recorded, so a later pass tries this entry again.
        if (!row) continue;
        if (engine::RectTransform* rect = row->Rect()) {
            engine::Node* node = rect->GetNode();
            if (node->Parent() != _content->GetNode()) node->SetParent(_content->GetNode(), false);
            // Anchors and pivot sit at the top left, where y grows upwards, so an entry at
            // position 60 is placed at -60.
            rect->SetAnchors({0, 1}, {0, 1});
            rect->SetPivot({0, 1});
            rect->SetAnchoredPosition({_paddingLeft, -_itemPositions[i]});
            rect->SetSizeDelta({width, _items[i]->ItemHeight()});
        }
        // Activated before Bind, because Bind may hide the row again and that has to be the last
        // word.
        row->SetActive(true);
        row->Bind(_items[i].get());
        _active[i] = row;
    }
}

ICurtaincallCellView* CurtaincallRecycleListView::GetFromPool(const ICurtaincallItemData& entry) {
    // Anything that is not slot data is treated as a header.
    const bool slot = dynamic_cast<const CurtaincallSlotData*>(&entry) != nullptr;
    std::deque<ICurtaincallCellView*>& pool = slot ? _slotPool : _headerPool;
    if (!pool.empty()) {
        ICurtaincallCellView* row = pool.front();
        pool.pop_front();
        return row;
    }
    const engine::TemplateRef& made = slot ? _slotTemplate : _headerTemplate;
    if (made.Empty() || !_content) return nullptr;
    engine::Node* node = made.Instantiate(_content->GetNode());
    if (!node) return nullptr;
    if (slot) return node->GetComponent<CurtaincallEventRankingDisplaySlot>();
    return node->GetComponent<CurtaincallSlotHeader>();
}

// IsSlot has to agree with the type test in GetFromPool. A row put in the wrong pool would later
// be bound to data it cannot show.
void CurtaincallRecycleListView::ReturnToPool(ICurtaincallCellView* row) {
    if (!row) return;
    row->SetActive(false);
    (row->IsSlot() ? _slotPool : _headerPool).push_back(row);
}

// ---------------------------------------------------------------- the board

void CurtaincallEventRankingBoardPanel::InitPanel() {
    if (_recycleListView) _recycleListView->Init(_slotTemplate, _headerTemplate);
    // Starts without an entry, so the own row has something to bind to, and stays hidden, until
    // ranking data arrives.
    if (!myRankSlot) myRankSlot = std::make_shared<CurtaincallSlotData>(std::nullopt);
}

void CurtaincallEventRankingBoardPanel::SetRankingData(std::optional<std::vector<CurtainCallRankEntry>> items,
                                                       std::optional<CurtainCallRankEntry> myInfo) {
    // A missing list is handled like an empty one.
    _rankingItems = items ? std::move(*items) : std::vector<CurtainCallRankEntry>();
    if (!myRankSlot) myRankSlot = std::make_shared<CurtaincallSlotData>(std::nullopt);
    // The slot object is kept and only its entry replaced; an absent myInfo clears the previous
    // one.
    myRankSlot->RankingItem = std::move(myInfo);
    UpdateUI();
}

void CurtaincallEventRankingBoardPanel::UpdateUI() {
    if (_myRankingSlot) {
        // An earlier Bind without an entry may have hidden this row, so it is shown again before
        // binding.
        _myRankingSlot->SetActive(true);
        _myRankingSlot->Bind(myRankSlot.get());
    }
    if (!_recycleListView) return;
    // An empty ranking still goes to SetData, which clears the rows of the previous one; it gets
    // no headers.
    _recycleListView->SetData(_rankingItems.empty() ? std::vector<std::shared_ptr<ICurtaincallItemData>>()
                                                    : ProcessAndSetRankingData());
}

// Each header once, before the first player placed in its section; sections no one reaches are
// still listed when a later one is.
std::vector<std::shared_ptr<ICurtaincallItemData>>
CurtaincallEventRankingBoardPanel::ProcessAndSetRankingData() {
    std::vector<std::shared_ptr<ICurtaincallItemData>> list;
    // Room for one header per player; this is only a hint, and the list can still grow past it.
    list.reserve(_rankingItems.size() * 2);
    int32_t lastHeader = -1;
    for (const CurtainCallRankEntry& entry : _rankingItems) {
        const int32_t h = GetEligibleHeaderIndex(entry);
        // Steps through the sections between the last one and this one, so skipped headers are
        // added too. Players in sections 0, 0 and 2 give header 0, player, player, header 1,
        // header 2, player. With no sections configured h is -1 and only players are listed.
        while (h > lastHeader) {
            ++lastHeader;
            const CurtaincallRankingHeaderConfig& config = headerConfigs[lastHeader];
            list.push_back(std::make_shared<CurtaincallHeaderData>(config.Title, config.Point));
        }
        list.push_back(std::make_shared<CurtaincallSlotData>(entry));
        lastHeader = h;
    }
    return list;
}

// Takes the first section whose MaxRank reaches the rank, so headerConfigs must be sorted by
// ascending MaxRank. With limits 10, 50 and 100, rank 10 gives 0, rank 11 gives 1, and rank 500
// falls to the last, 2. An empty configuration gives -1.
int32_t CurtaincallEventRankingBoardPanel::GetHeaderIndexByRank(int32_t rank) const {
    for (size_t i = 0; i < headerConfigs.size(); ++i)
        if (headerConfigs[i].MaxRank >= rank) return static_cast<int32_t>(i);
    return static_cast<int32_t>(headerConfigs.size()) - 1;
}

// A player short of a section's points is listed under a later one; the last takes anyone.
int32_t CurtaincallEventRankingBoardPanel::GetEligibleHeaderIndex(const CurtainCallRankEntry& entry) const {
    int32_t h = GetHeaderIndexByRank(entry.rank);
    // The last section is never tested for points, which ends the search. If the first two
    // sections need 1000 and 500 points, a player ranked for section 0 with 600 points moves to
    // section 1 and stops there. The check for h >= 0 keeps an empty configuration from being
    // indexed.
    const int32_t lastSection = static_cast<int32_t>(headerConfigs.size()) - 1;
    while (h >= 0 && h < lastSection && entry.minigame_point < headerConfigs[h].Point) ++h;
    return h;
}

}  // namespace cb
