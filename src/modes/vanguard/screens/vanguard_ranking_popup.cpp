/*
 * Shows the duel ranking as a scrolling board with bracket headers, beside a second tab with the
 * rewards for each band of ranks. Opening the popup starts the board's request and fills the
 * rewards with the last known own rank. When the reply arrives, the board recomputes the display
 * ranks, builds one flat list of headers and entries for the grid, and stores the own rank in the
 * manager. It then calls back to the popup, which fills the rewards again with that rank.
 */
#include "modes/vanguard/screens/vanguard_ranking_popup.h"

#include <algorithm>
#include <cmath>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/loop_grid_view.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(VanguardRankingDisplaySlot, "_topRankingImage", "_maxClearStage", "_headerMedal",
                   "_attackText", "_chipCountText", "_headerMinScoreText");
REGISTER_COMPONENT(VanguardRankingBoardPanel, "_statusText", "_statusOverlay", "_myRankSlot");
REGISTER_COMPONENT(VanguardRankingRewardSlot, "_rewardFrameImage", "_myRankTag");
REGISTER_COMPONENT(VanguardRankingRewardPanel);
REGISTER_SCREEN(VanguardRankingInfoPopup, "_closeButton", "_backgroundButton");

namespace {

constexpr const char* kRowTemplate = "VanguardRankingDisplaySlot";
constexpr int32_t kUltimate = static_cast<int32_t>(EVanguardTier::Ultimate);
constexpr size_t kRewardPairs = 4;

// Runs during static initialisation, so the row type and the folder alias are in place before a
// popup loads its rewards.
const bool kRegistered = [] {
    RegisterRowAsset<VanguardRankingRewardDataSO>("Vanguard rank reward row");
    ResourceManager::RegisterAlias(std::string(VanguardRankingRewardPanel::RewardSOFolder),
                                   "tables/vanguard/rank_rewards");
    return true;
}();

void SetText(const engine::Ref<engine::UiText>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void ShowTier(const engine::Ref<engine::UiImage>& badge, const engine::Ref<engine::UiText>& name,
              EVanguardTier tier) {
    if (badge) badge->SetSprite(VanguardTierUtil::GetTierSprite(tier));
    SetText(name, VanguardTierUtil::GetLocalizedDisplayName(tier));
}

}  // namespace

// ---- a row ----

void VanguardRankingDisplaySlot::SetRankingInfoActive(bool entry) {
    // Headers and entries share one row template, so both groups are set each time; a row that
    // showed the other kind would otherwise keep it visible.
    if (_entryGroup) _entryGroup->SetActive(entry);
    if (_headerGroup) _headerGroup->SetActive(!entry);
}

std::string VanguardRankingDisplaySlot::OwnRankText(int32_t rank) {
    // The limit itself is still written exactly; the first rank above it becomes the limit with a
    // plus sign.
    return rank <= MAX_DISPLAY_RANK ? std::to_string(rank) : engine::Compose("{0}+", MAX_DISPLAY_RANK);
}

// Other players' names are shown as typed.
void VanguardRankingDisplaySlot::Init(const VanguardRankingItem& item) {
    SetRankingInfoActive(true);
    if (_userName) {
        _userName->ShowLiteralText(item.nick_name);
        TextUtility::ApplyNicknameColor(_userName.Get(), item.applied_pass_type);
    }
    SetText(_rankingText, std::to_string(item.rank));
    SetTopRankingImage(item.rank);
    LoadProfileIconAsync(item.profile_icon).Forget();
    LoadProfileFrameAsync(item.profile_border).Forget();
    const auto tier = static_cast<EVanguardTier>(item.tier);
    ShowTier(_tierBadge, _tierNameText, tier);
    // An entry carries its whole score, which is first reduced to the part inside its tier and
    // then turned into medals, so the number shown matches the stars and not the raw score.
    SetText(_pointsText, std::to_string(VanguardTierMath::GetFilledMedals(
                             tier, VanguardTierMath::GetScoreInDivision(tier, item.points))));
    SetText(_attackText, std::to_string(item.combatPower));
    SetText(_chipCountText, std::to_string(item.chipCount));
}

// Only the rank comes from the board's reply. Name, icon, tier and the other figures are read from
// the local managers, so they can be newer than the player's own entry in the list.
void VanguardRankingDisplaySlot::Init(const VanguardMyRankingItem& mine) {
    SetRankingInfoActive(true);
    if (engine::Ref<PlayerDataManager> player = Managers::Find<PlayerDataManager>(); player && _userName) {
        _userName->ShowLiteralText(player->UserNickname);
        engine::Ref<MembershipManager> membership = Managers::Find<MembershipManager>();
        TextUtility::ApplyNicknameColor(_userName.Get(), membership ? membership->GetAppliedPassType() : 0);
    }
    SetText(_rankingText, OwnRankText(mine.rank));
    SetTopRankingImage(mine.rank);
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    // Without the manager the row keeps just the name and rank set above.
    if (!manager) return;
    if (std::optional<int32_t> icon = manager->MyProfileIcon()) LoadProfileIconAsync(*icon).Forget();
    if (std::optional<int32_t> frame = manager->MyProfileBorder()) LoadProfileFrameAsync(*frame).Forget();
    if (const VanguardRankService* rank = manager->RankService()) {
        ShowTier(_tierBadge, _tierNameText, rank->Tier());
        // The own points go to the medal count directly, without the reduction to the division
        // that a board entry's score needs.
        SetText(_pointsText,
                std::to_string(VanguardTierMath::GetFilledMedals(rank->Tier(), rank->CurrentPoints())));
    }
    const VanguardStatService* stats = manager->StatService();
    // The power is rounded to a whole number, by default with halves going to the even neighbour:
    // 10.5 gives 10 and 11.5 gives 12.
    SetText(_attackText,
            std::to_string(stats ? static_cast<int64_t>(std::nearbyint(stats->AttackPower())) : 0));
    const VanguardSaveData* save = manager->SaveData();
    SetText(_chipCountText, std::to_string(save ? save->vanguardOwnedChips.size() : 0));
}

void VanguardRankingDisplaySlot::Init(const VanguardRankingHeaderInfo& header) {
    SetRankingInfoActive(false);
    // An end of 0 marks an open bracket: 1 and 10 give \"1-10\" after the label, while 401 and 0
    // give just \"401\".
    const std::string end =
        header.endRanking != 0 ? engine::Compose("-{0}", header.endRanking) : std::string();
    SetText(_headerRankingText,
            engine::Compose("{0} {1}{2}", LocalizationManager::GetLocalizedText("ranking_board_button"),
                            header.startRanking, end));
    if (_headerTierBadge)
        _headerTierBadge->SetSprite(
            VanguardTierUtil::GetTierSprite(static_cast<EVanguardTier>(header.minTier)));
    if (_headerMedal) _headerMedal->GetNode()->SetActive(header.minTier == kUltimate);
    if (_headerMinScoreText) {
        // Brackets below the top tier ask for no medals, so their count is hidden; the text set
        // next is then not seen.
        _headerMinScoreText->GetNode()->SetActive(header.minScore > 0);
        _headerMinScoreText->SetText(engine::Compose("x{0}", header.minScore));
    }
}

// ---- the board ----

std::vector<VanguardRankingHeaderInfo> VanguardRankingBoardPanel::BuildHeaderInfoList() {
    // Each row holds the first rank, the last rank (0 for open), the lowest tier and the lowest
    // medal count. The order runs from strictest to loosest because QualifyStartRank takes the
    // first match. The ranks must follow on without a gap: BuildScrollItems would stop at an entry
    // that falls between two brackets and leave out all those after it.
    return {{1, 10, kUltimate, 50},
            {11, 20, kUltimate, 35},
            {21, 50, kUltimate, 25},
            {51, 100, kUltimate, 5},
            {101, 200, static_cast<int32_t>(EVanguardTier::Diamond2), 0},
            {201, 400, static_cast<int32_t>(EVanguardTier::Platinum2), 0},
            {401, 0, static_cast<int32_t>(EVanguardTier::Gold3), 0}};
}

int32_t VanguardRankingBoardPanel::QualifyStartRank(const VanguardRankingItem& item,
                                                    const std::vector<VanguardRankingHeaderInfo>& brackets) {
    // Both conditions must hold. A top-tier entry with 30 medals misses the brackets asking for 50
    // and 35, meets the one asking for 25 and so starts at rank 21. An entry that meets none is
    // put with the last bracket, from 401.
    for (const VanguardRankingHeaderInfo& bracket : brackets)
        if (item.tier >= bracket.minTier && item.chaos >= bracket.minScore) return bracket.startRanking;
    return brackets.empty() ? 0 : brackets.back().startRanking;
}

void VanguardRankingBoardPanel::ApplyDisplayRanks(std::vector<VanguardRankingItem>& items,
                                                  const std::vector<VanguardRankingHeaderInfo>& brackets) {
    if (items.empty() || brackets.empty()) return;
    int32_t last = 0;
    for (VanguardRankingItem& item : items) {
        // The rank is the later of the bracket's start and the place after the previous entry, so
        // ranks strictly rise and nobody stands in a bracket they have not earned. Top-tier
        // entries with 60, 40 and 38 medals get 1, 11 and 12. An eleventh entry with 50 or more
        // gets 11, as the first bracket is full. The list must arrive best first, since it is not
        // sorted here.
        item.rank = std::max(QualifyStartRank(item, brackets), last + 1);
        last = item.rank;
    }
}

VanguardRankingResponse VanguardRankingBoardPanel::MapResponse(const VanguardRankResponse& reply,
                                                               const std::string& myGamerId) {
    VanguardRankingResponse response;
    for (const VanguardRankEntry& entry : reply.ranking)
        response.rankingResult.push_back({entry.gamerId, entry.displayNickname, entry.profileIcon,
                                          entry.profileBorder, 0, entry.rank, entry.tier, entry.chaos,
                                          entry.score, entry.atk, entry.chipCount});
    // The ranks sent by the server are replaced here, before the own rank is looked up.
    ApplyDisplayRanks(response.rankingResult, BuildHeaderInfoList());
    // The server's own rank stands only while the player is not in the list; a listed player takes
    // the recomputed rank, so the own row and the board agree.
    response.myRankInfo.rank = reply.myRank;
    // Without this check an empty id would match an entry whose id is empty too.
    if (!myGamerId.empty())
        for (const VanguardRankingItem& item : response.rankingResult)
            if (item.gamerId == myGamerId) {
                response.myRankInfo.rank = item.rank;
                break;
            }
    response.totalCount = static_cast<int32_t>(response.rankingResult.size());
    return response;
}

// Every bracket has its header, also an empty one; the entries follow in order.
std::vector<VanguardRankingScrollItem> VanguardRankingBoardPanel::BuildScrollItems(
    const std::vector<VanguardRankingItem>& items, const std::vector<VanguardRankingHeaderInfo>& brackets) {
    std::vector<VanguardRankingScrollItem> scroll;
    size_t next = 0;
    for (const VanguardRankingHeaderInfo& bracket : brackets) {
        scroll.push_back({true, {}, bracket});
        // The position in the list only moves forward, so each entry lands under one header. Ranks
        // 1, 11 and 12 give the first header with one entry, the second with two, and five bare
        // headers: ten rows in all.
        while (next < items.size() && items[next].rank >= bracket.startRanking &&
               (bracket.endRanking == 0 || items[next].rank <= bracket.endRanking))
            scroll.push_back({false, items[next++], {}});
    }
    return scroll;
}

void VanguardRankingBoardPanel::InitPanel() {
    // The brackets are set before the request starts, as its continuation builds the list from
    // them.
    _brackets = BuildHeaderInfoList();
    ShowMyRow(false);
    CachingData().Forget();
}

void VanguardRankingBoardPanel::CleanPanel() {
    _items.clear();
    if (_statusText) _statusText->GetNode()->SetActive(false);
    if (_statusOverlay) _statusOverlay->SetActive(false);
    ShowMyRow(false);
    // The grid stays initialised between openings and is only emptied; before its first set-up
    // there is no count to reset.
    if (_loopGridView && _gridInited) _loopGridView->SetListItemCount(0);
}

// The own row stands only once filled: a failed or empty board leaves it unfilled, and an unfilled
// row would show its bare template.
void VanguardRankingBoardPanel::ShowMyRow(bool shown) {
    if (_myRankSlot) _myRankSlot->GetNode()->SetActive(shown);
}

void VanguardRankingBoardPanel::ShowStatus(bool shown) {
    if (_statusText) _statusText->GetNode()->SetActive(shown);
    if (_statusOverlay) _statusOverlay->SetActive(shown);
}

engine::Task<> VanguardRankingBoardPanel::CachingData() {
    engine::Ref<VanguardRankingBoardPanel> self(this);
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    std::optional<VanguardRankResponse> reply;
    if (manager) reply = co_await manager->GetRankAsync(true);
    // The panel may be gone when the reply arrives, so no member is touched before this check.
    if (!self) co_return;
    // The status covers a failed request, and further down also an empty board. Both return before
    // the own row is filled, so it stays hidden.
    ShowStatus(!reply);
    if (!reply) co_return;
    const VanguardRankingResponse response = MapResponse(*reply, ServerManager::CurrentGamerIdOrEmpty());
    _items = BuildScrollItems(response.rankingResult, _brackets);
    ShowStatus(response.rankingResult.empty());
    if (response.rankingResult.empty()) co_return;
    co_await engine::NextFrame();
    // The extra frame is another wait in which the panel can disappear, hence the second check.
    if (!self) co_return;
    CreateScrollView();
    if (_myRankSlot) _myRankSlot->Init(response.myRankInfo);
    ShowMyRow(true);
    // Stored before the callback, because the popup answers it by reading this very value through
    // GetMyRank.
    if (manager) manager->SetLastKnownMyRank(response.myRankInfo.rank);
    if (OnMyRankResolved) OnMyRankResolved();
}

void VanguardRankingBoardPanel::CreateScrollView() {
    if (!_loopGridView) return;
    const int count = static_cast<int>(_items.size());
    // The grid is set up once. On later openings only the count changes, and the refresh redraws
    // visible rows whose index stayed the same while their entry did not.
    if (_gridInited) {
        _loopGridView->SetListItemCount(count);
        _loopGridView->RefreshAllShownItem();
        return;
    }
    LoopGridViewSettingParam settings;
    settings.mGridFixedType = GridFixedType::ColumnCountFixed;
    // A single fixed column turns the grid into a plain vertical list.
    settings.mFixedRowOrColumnCount = 1;
    _loopGridView->InitGridView(
        count, [this](LoopGridView& grid, int index, int, int) { return ItemAt(grid, index); }, settings);
    _gridInited = true;
}

LoopGridViewItem* VanguardRankingBoardPanel::ItemAt(LoopGridView& grid, int index) {
    // The grid asks by index while it scrolls, and the list behind it may have been cleared or
    // replaced, so an index outside it yields no row.
    if (index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
    LoopGridViewItem* row = grid.NewListViewItem(kRowTemplate);
    if (!row) return nullptr;
    if (auto* slot = row->GetNode()->GetComponent<VanguardRankingDisplaySlot>()) {
        const VanguardRankingScrollItem& item = _items[static_cast<size_t>(index)];
        if (item.isHeader)
            slot->Init(item.headerInfo);
        else
            slot->Init(item.rankingItem);
    }
    return row;
}

// ---- the rewards ----

std::string VanguardRankingRewardSlot::BandText(int32_t minRank, int32_t maxRank) {
    // The upper bound is exclusive, being the first rank of the next band, and 0 means no bound.
    // So 1 and 2 give \"1\", 4 and 11 give \"4-10\", and 401 and 0 give \"401-\".
    if (maxRank == 0) return engine::Compose("{0}-", minRank);
    if (maxRank - minRank == 1) return std::to_string(minRank);
    return engine::Compose("{0}-{1}", minRank, maxRank - 1);
}

bool VanguardRankingRewardSlot::HoldsRank(int32_t minRank, int32_t maxRank, int32_t myRank) {
    // Uses the same exclusive bound: the band from 4 to 11 holds ranks 4 to 10, and 11 belongs to
    // the next. An unknown rank, passed as -1, is in no band, not even an open one.
    return myRank >= 1 && myRank >= minRank && (maxRank == 0 || myRank < maxRank);
}

void VanguardRankingRewardSlot::Init(const VanguardRankingRewardDataSO& row, int32_t maxRank,
                                     int32_t myRank) {
    _minRank = row.rank;
    _maxRank = maxRank;
    _myRank = myRank;
    if (_medalImage) {
        // Bands starting at rank 1, 2 or 3 show a medal in place of the text, provided there is a
        // sprite for them: with two sprites, rank 3 falls back to text.
        const bool medal =
            _minRank >= 1 && _minRank <= 3 && static_cast<size_t>(_minRank) <= _medalSprites.size();
        _medalImage->GetNode()->SetActive(medal);
        if (medal) _medalImage->SetSprite(_medalSprites[static_cast<size_t>(_minRank - 1)]);
        if (_rankingText) {
            _rankingText->GetNode()->SetActive(!medal);
            _rankingText->SetText(BandText(_minRank, _maxRank));
        }
    }
    if (_rewardFrameImage) {
        // An id below 1 means the band gives no frame; an id without a sprite hides the image as
        // well.
        std::optional<Sprite> frame =
            row.rewardFrameId >= 1 ? RankingUIHelper::ProfileFrameSprite(row.rewardFrameId) : std::nullopt;
        _rewardFrameImage->GetNode()->SetActive(frame.has_value());
        if (frame) _rewardFrameImage->SetSprite(frame->path);
    }
    const std::pair<ECurrencyType, int32_t> pairs[kRewardPairs] = {{row.currency1Type, row.rank1Count},
                                                                   {row.currency2Type, row.rank2Count},
                                                                   {row.currency3Type, row.rank3Count},
                                                                   {row.currency4Type, row.rank4Count}};
    engine::Ref<CurrencyManager> wallet = Managers::Find<CurrencyManager>();
    // Cells and pairs are matched by position, and the shorter of the two ends the loop, so a
    // prefab with fewer or more than four cells stays within bounds.
    for (size_t i = 0; i < std::min(_rewardCells.size(), kRewardPairs); ++i) {
        ItemDisplayComponent* cell = _rewardCells[i].Get();
        if (!cell) continue;
        const auto [currency, amount] = pairs[i];
        // A pair with no currency or an amount below 1 hides its cell, which also clears what an
        // earlier filling had shown there.
        const bool shown = currency != ECurrencyType::None && amount >= 1;
        cell->GetNode()->SetActive(shown);
        if (shown) cell->SetupItem(currency, amount, wallet ? wallet->GetCurrencyData(currency) : nullptr);
    }
    if (_myRankTag) _myRankTag->SetActive(HoldsRank(_minRank, _maxRank, _myRank));
}

std::vector<VanguardRankingRewardDataSO> VanguardRankingRewardPanel::LoadSortedRows() {
    std::vector<VanguardRankingRewardDataSO> rows;
    if (engine::Ref<ResourceManager> resources = Managers::Find<ResourceManager>())
        for (const auto& row :
             resources->LoadAllResourcesInFolder<VanguardRankingRewardDataSO>(RewardSOFolder))
            if (row) rows.push_back(*row);
    // InitPanel takes each band's upper bound from the row after it, so the rows must rise by rank
    // whatever order the folder yields. Rows of equal rank keep their loading order.
    engine::StableSort(rows, [](const auto& a, const auto& b) { return a.rank < b.rank; });
    return rows;
}

void VanguardRankingRewardPanel::InitPanel(int32_t myRank) {
    _rows = LoadSortedRows();
    if (_rows.empty())
        engine::Log::Warn("[VanguardRankingRewardPanel] 보상 SO를 찾지 못함: {}", RewardSOFolder);
    // Rows starting at 1, 2 and 4 become the bands \"1\", \"2-3\" and \"4-\", the last one open
    // because no row follows. Slots beyond the rows are hidden, and rows beyond the slots are not
    // shown.
    for (size_t i = 0; i < _slots.size(); ++i) {
        VanguardRankingRewardSlot* slot = _slots[i].Get();
        if (!slot) continue;
        slot->GetNode()->SetActive(i < _rows.size());
        if (i < _rows.size()) slot->Init(_rows[i], i + 1 < _rows.size() ? _rows[i + 1].rank : 0, myRank);
    }
}

// ---- the popup ----

int32_t VanguardRankingInfoPopup::GetMyRank() {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    const std::optional<int32_t> rank = manager ? manager->LastKnownMyRank() : std::nullopt;
    // Unknown and non-positive ranks both become -1, which HoldsRank rejects, so no band is tagged
    // as the player's.
    return rank && *rank >= 1 ? *rank : -1;
}

void VanguardRankingInfoPopup::OnCreate() {
    VanguardPopupBase::OnCreate();
    // Guards the connections below, so a repeated creation does not make one click act twice.
    if (_bound) return;
    _bound = true;
    if (_backgroundButton) _backgroundButton->OnClick(this, &VanguardRankingInfoPopup::ClosePopup);
    if (_rankingTabButton) _rankingTabButton->OnClick(this, &VanguardRankingInfoPopup::OnClickRankingTab);
    if (_rewardTabButton) _rewardTabButton->OnClick(this, &VanguardRankingInfoPopup::OnClickRewardTab);
}

void VanguardRankingInfoPopup::OnClickRankingTab() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    SwitchTab(true);
    OpenBoardPanel();
}

void VanguardRankingInfoPopup::OnClickRewardTab() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    SwitchTab(false);
    OpenRewardPanel();
}

void VanguardRankingInfoPopup::OpenBoardPanel() {
    if (_boardPanel) _boardPanel->GetNode()->SetActive(true);
    if (_rewardPanel) _rewardPanel->GetNode()->SetActive(false);
}

void VanguardRankingInfoPopup::OpenRewardPanel() {
    if (_boardPanel) _boardPanel->GetNode()->SetActive(false);
    if (_rewardPanel) _rewardPanel->GetNode()->SetActive(true);
}

void VanguardRankingInfoPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    if (_boardPanel) {
        // Set before the request starts, so the callback is there whenever the reply arrives. The
        // rewards do not wait for it: they are filled below with the last known rank and again
        // once the new one is stored.
        _boardPanel->OnMyRankResolved = [this] { RefreshRewardPanelRank(); };
        _boardPanel->InitPanel();
    }
    if (_rewardPanel) _rewardPanel->InitPanel(GetMyRank());
    SwitchTab(true);
    OpenBoardPanel();
}

void VanguardRankingInfoPopup::Closed(const UIParams& params) {
    VanguardPopupBase::Closed(params);
    if (_boardPanel) {
        // A request may still be running when the popup closes, and this keeps its late reply from
        // reaching the rewards through a popup already shut.
        _boardPanel->OnMyRankResolved = nullptr;
        _boardPanel->CleanPanel();
    }
    if (_rewardPanel) _rewardPanel->CleanPanel();
}

void VanguardRankingInfoPopup::RefreshRewardPanelRank() {
    // Repeats the whole filling, loading the rows again, since both the tag and the bands are
    // written by the same slot set-up.
    if (_rewardPanel) _rewardPanel->InitPanel(GetMyRank());
}

// Changes only the tab marks and label colours; the callers switch the panels themselves, so the
// two calls belong together.
void VanguardRankingInfoPopup::SwitchTab(bool board) {
    if (_rankingIndicator) _rankingIndicator->SetActive(board);
    if (_rewardIndicator) _rewardIndicator->SetActive(!board);
    if (_rankingTabText) _rankingTabText->color = board ? engine::Color::White() : _dimLabelColor;
    if (_rewardTabText) _rewardTabText->color = board ? _dimLabelColor : engine::Color::White();
}

}  // namespace cb
