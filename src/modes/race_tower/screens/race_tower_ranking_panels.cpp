/*
 * Fills the ranking, the rewards by rank and the prizes for the server's progress, each for one
 * race at a time. The ranking and prize panels keep server replies by race until Cleanup, so going
 * back to a race needs no new fetch, while the rank rewards are built from the manager's tables.
 * Rewards and prizes draw on pools of slots, hidden and reused rather than destroyed, and their
 * Initialize has to run before the first Build or LoadAsync. Claiming a prize pays the wallet,
 * records the claim in the manager, refreshes the badges and lays the list out again.
 */
#include "modes/race_tower/screens/race_tower_ranking_panels.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/stable_sort.h"
#include "meta/rankings/ui/base_top_rank_slot.h"
#include "meta/rankings/ui/ranking_display_slot.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/clear_profile.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "modes/race_tower/screens/race_tower_buff_popup.h"
#include "modes/race_tower/screens/race_tower_lobby_widgets.h"
#include "modes/race_tower/screens/race_tower_screen_kit.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "ui/framework/loop_grid_view.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(RaceTowerRankingPanel);
REGISTER_COMPONENT(RaceTowerRankRewardPanel);
REGISTER_COMPONENT(RaceTowerRankRewardSlot);
REGISTER_COMPONENT(RaceTowerServerPrizePanel);
REGISTER_COMPONENT(RaceTowerServerPrizeSlot);

namespace kit = race_tower_screens;

namespace {

// Grows the pool until the index exists and returns that slot. With 3 slots and index 4, two more
// are made. New slots start hidden, and the caller switches on the one it uses. Null means that
// the root, the template or its slot component is missing, and callers stop there.
template <class Slot>
Slot* TakeFromPool(std::vector<engine::Ref<Slot>>& pool, size_t index, engine::Node* root, const char* name) {
    while (pool.size() <= index) {
        engine::Node* node = root ? engine::TemplateLibrary::Main().Instantiate(name, root) : nullptr;
        Slot* slot = node ? node->GetComponent<Slot>() : nullptr;
        if (!slot) return nullptr;
        node->SetActive(false);
        pool.emplace_back(slot);
    }
    return pool[index].Get();
}

template <class Slot>
void HidePool(const std::vector<engine::Ref<Slot>>& pool) {
    for (const auto& slot : pool)
        if (slot) slot->GetNode()->SetActive(false);
}

// Makes slots ahead of time, so that building a list mostly reuses them. The size is no upper
// limit: TakeFromPool adds more when a list is longer.
void FillPool(engine::Node* root, int32_t size, const char* name, auto& pool) {
    for (int32_t i = 0; i < size; ++i)
        if (!TakeFromPool(pool, static_cast<size_t>(i), root, name)) return;
}

}  // namespace

// ---- the ranking

RankingItem RaceTowerRankingPanel::ToRankingItem(const RaceTowerRankingItem& entry) {
    // Turns the tower's entry into the row type that the shared ranking slots take. The stage goes
    // into stage_id; fields not set here keep their defaults.
    RankingItem row;
    row.gamerId = entry.gamerId;
    row.nick_name = entry.nick_name;
    row.profile_border = entry.profile_border;
    row.profile_icon = entry.profile_icon;
    row.applied_pass_type = entry.applied_pass_type;
    row.equip_weapon = entry.equip_weapon;
    row.equip_body = entry.equip_body;
    row.rank = entry.rank;
    row.stage_id = entry.stage;
    return row;
}

engine::Task<> RaceTowerRankingPanel::LoadAsync(EUnitRaceType race) {
    // A race already fetched is shown at once, without clearing the display or asking the server.
    if (auto cached = _cache.find(race); cached != _cache.end()) {
        ApplyData(&cached->second);
        co_return;
    }
    // Clears the previous race before the wait, so its players are not seen under the new race
    // meanwhile.
    ClearDisplay();
    kit::Show(_loadingOverlay, true);
    engine::Ref<ServerManager> server = _serverManager;
    if (!server) {
        ApplyData(nullptr);
        co_return;
    }
    engine::Ref<RaceTowerRankingPanel> self(this);
    ServerReply<RaceTowerRankResponse> reply = co_await server->GetRaceTowerRankAsync(race);
    // The panel may be gone when the reply arrives, and the cache and widgets with it.
    if (!self) co_return;
    // Only a good reply with data enters the cache. After a failure the race stays out of it, and
    // the next load asks the server again.
    if (reply && !reply->hasError && reply->data) {
        _cache[race] = *reply->data;
        ApplyData(&_cache[race]);
        co_return;
    }
    ApplyData(nullptr);
}

void RaceTowerRankingPanel::ClearDisplay() {
    for (const auto& slot : {_top1Slot, _top2Slot, _top3Slot})
        if (slot) slot->SetMarineDisplayVisible(false);
    if (_myRankingSlot) _myRankingSlot->GetNode()->SetActive(false);
    _rankingItems.clear();
    // The grid accepts a count only once FillGrid has initialised it; before that it has no rows
    // to clear.
    if (_loopGridView && _isGridViewInited) {
        _loopGridView->SetListItemCount(0);
        _loopGridView->RefreshAllShownItem();
    }
}

void RaceTowerRankingPanel::ApplyData(const RaceTowerRankResponse* reply) {
    _rankingItems.clear();
    if (!reply) {
        // Without data the overlay stays up, covering the list, and the player's own row is
        // hidden.
        kit::Show(_loadingOverlay, true);
        if (_myRankingSlot) _myRankingSlot->GetNode()->SetActive(false);
        return;
    }
    _rankingItems = reply->ranking;
    FillPodium();
    FillOwnRow(*reply);
    // An empty ranking differs from a failed one: the player's own row is still filled, while the
    // overlay stays over the list.
    if (_rankingItems.empty()) {
        kit::Show(_loadingOverlay, true);
        return;
    }
    kit::Show(_loadingOverlay, false);
    FillGrid();
}

void RaceTowerRankingPanel::FillPodium() {
    const engine::Ref<BaseTopRankSlot> places[] = {_top1Slot, _top2Slot, _top3Slot};
    for (size_t i = 0; i < std::size(places); ++i) {
        if (!places[i]) continue;
        // Places follow the order of the reply, entry 0 on the first. With two entries, the third
        // place only has its figure hidden. A place missing from the layout is skipped without
        // moving the others up.
        const bool present = i < _rankingItems.size();
        if (present) {
            places[i]->GetNode()->SetActive(true);
            places[i]->Init(ToRankingItem(_rankingItems[i]));
        }
        places[i]->SetMarineDisplayVisible(present);
    }
}

void RaceTowerRankingPanel::FillOwnRow(const RaceTowerRankResponse& reply) {
    if (!_myRankingSlot) return;
    RankingItem mine;
    // A rank below 1 means unranked, and then the stage is zeroed too, whatever the reply holds.
    const bool ranked = reply.myRank >= 1;
    mine.rank = ranked ? reply.myRank : 0;
    mine.stage_id = ranked ? reply.myStage : 0;
    if (auto player = Managers::Find<PlayerDataManager>()) {
        mine.gamerId = player->UserID;
        mine.nick_name = player->UserNickname;
    }
    // Name and ID come from the player data, the looks from the current profile, because the reply
    // gives only rank and stage for the player.
    const ClearProfile profile = ClearProfile::Current();
    mine.profile_border = profile.profile_border;
    mine.profile_icon = profile.profile_icon;
    mine.applied_pass_type = profile.applied_pass_type;
    _myRankingSlot->GetNode()->SetActive(true);
    _myRankingSlot->Init(mine);
}

void RaceTowerRankingPanel::FillGrid() {
    if (!_loopGridView) return;
    const int count = static_cast<int>(_rankingItems.size());
    if (!_isGridViewInited) {
        LoopGridViewSettingParam settings;
        settings.mGridFixedType = GridFixedType::ColumnCountFixed;
        settings.mFixedRowOrColumnCount = 1;
        // The grid is initialised once and keeps this callback, which reads _rankingItems whenever
        // a row is needed. Later fills only change the count and refresh, so the list must be
        // replaced before the count is.
        _loopGridView->InitGridView(
            count, [this](LoopGridView& grid, int index, int, int) { return ItemAt(grid, index); }, settings);
        _isGridViewInited = true;
        return;
    }
    _loopGridView->SetListItemCount(count);
    _loopGridView->RefreshAllShownItem();
}

LoopGridViewItem* RaceTowerRankingPanel::ItemAt(LoopGridView& grid, int index) {
    // The grid can ask for an index that the list no longer has after it shrank; null tells it
    // that there is no row.
    if (index < 0 || index >= static_cast<int>(_rankingItems.size())) return nullptr;
    LoopGridViewItem* item = grid.NewListViewItem(kRowTemplate);
    if (!item) return nullptr;
    if (auto* row = item->GetNode()->GetComponent<RankingDisplaySlot>())
        row->Init(ToRankingItem(_rankingItems[static_cast<size_t>(index)]));
    return item;
}

void RaceTowerRankingPanel::Cleanup() {
    _rankingItems.clear();
    // Dropping the replies makes the next load fetch fresh standings.
    _cache.clear();
    if (_loopGridView && _isGridViewInited) _loopGridView->SetListItemCount(0);
}

// ---- the rank rewards

std::string RaceTowerRankRewardSlot::FormatRankRange(int32_t start, int32_t end) {
    // A single rank is written alone: 1 to 1 gives "1", while 4 to 10 gives "4-10".
    if (start == end) return std::to_string(start);
    return UIText::FormatText("{0}-{1}", {std::to_string(start), std::to_string(end)});
}

void RaceTowerRankRewardSlot::Setup(const RaceTowerRankRewardDataSO& row, const RaceTowerBuffDataSO& buff) {
    const int32_t rank = row.rankStart;
    // A medal needs a band of exactly one rank, within the top places, with a sprite set for it.
    // Rank 2 reads sprite 1. The lower bound is tested before the casts, since rank 0 would
    // otherwise wrap round to a huge index. Bands such as 2 to 3 show the range as text instead.
    const bool medal = row.rankStart == row.rankEnd && rank >= 1 && rank <= TopRankCount &&
                       static_cast<size_t>(rank) <= _topRankSprites.size() &&
                       !_topRankSprites[static_cast<size_t>(rank - 1)].empty();
    if (_rankBadgeImage) {
        _rankBadgeImage->GetNode()->SetActive(medal);
        if (medal) _rankBadgeImage->SetSprite(_topRankSprites[static_cast<size_t>(rank - 1)]);
    }
    if (_rankRangeText) {
        _rankRangeText->GetNode()->SetActive(!medal);
        _rankRangeText->SetText(FormatRankRange(row.rankStart, row.rankEnd));
    }
    if (_buffNameText) _buffNameText->SetText(UIText::Get(buff.buffName));
    if (_buffDescText) _buffDescText->SetText(RaceTowerBuffInfoComponent::DescriptionOf(buff));
    // The icon keeps the buff's address, so the record must live on in the buff service after this
    // call.
    if (_buffIconImage) _buffIconImage->Setup(&buff, false);
}

void RaceTowerRankRewardPanel::Initialize(engine::Ref<RaceTowerManager> manager) {
    _manager = std::move(manager);
    FillPool(_listRoot.Get(), _poolSize, kSlotTemplate, _pool);
    HideAll();
}

RaceTowerRankRewardSlot* RaceTowerRankRewardPanel::TakeSlot(size_t index) {
    return TakeFromPool(_pool, index, _listRoot.Get(), kSlotTemplate);
}

void RaceTowerRankRewardPanel::Build(EUnitRaceType race) {
    // The list depends on the race alone, so asking for the same race again keeps the slots as
    // they are. Cleanup resets the mark to force a new build.
    if (race == _builtRaceType) return;
    HideAll();
    kit::Show(_loadingOverlay, true);
    // Leaves before the race is marked as built, so a later call with the manager in place still
    // builds it.
    if (!_manager || !_listRoot) return;
    _builtRaceType = race;
    size_t used = 0;
    for (const RaceTowerRankRewardDataSO& row : _manager->GetRankRewards(race)) {
        const RaceTowerBuffDataSO* buff = _manager->BuffService().GetBuffData(row.buffId);
        // A row whose buff is unknown is left out and uses no slot. Of three rows with the second
        // unknown, the list shows Band1 and Band2 without a gap.
        if (!buff) continue;
        RaceTowerRankRewardSlot* slot = TakeSlot(used++);
        if (!slot) break;
        slot->GetNode()->SetActive(true);
        slot->GetNode()->SetName("Band" + std::to_string(used));
        slot->Setup(row, *buff);
    }
    kit::Show(_loadingOverlay, false);
}

void RaceTowerRankRewardPanel::HideAll() { HidePool(_pool); }

void RaceTowerRankRewardPanel::Cleanup() {
    HideAll();
    _builtRaceType = EUnitRaceType::None;
}

// ---- the server prizes

void RaceTowerServerPrizeSlot::OnDestroy() {
    if (_rewardItem) _rewardItem->OnItemClicked.DisconnectOwner(this);
}

void RaceTowerServerPrizeSlot::Setup(const RaceTowerServerPriceDataSO& row,
                                     const RaceTowerServerPrizeItem* achiever, bool claimed,
                                     std::function<void()> onClaim) {
    _onClaim = std::move(onClaim);
    if (_stageText)
        _stageText->SetText(UIText::Format("stage_name_format",
                                           {std::to_string(RaceTowerUtility::GetStageNumber(row.stage))}));
    ShowAchiever(achiever);
    if (_rewardItem) {
        _rewardItem->SetupItem(row.currencyType, row.amount);
        _rewardItem->SetShowDetailPopup(false);
        // Slots are reused, so the handler from the last Setup is removed first. Otherwise each
        // rebuild would add one more, and a single tap would claim several times.
        _rewardItem->OnItemClicked.DisconnectOwner(this);
        _rewardItem->OnItemClicked.Connect(this, [this](ECurrencyType, int) { OnClickClaim(); });
    }
    kit::Show(_claimedObject, claimed);
    kit::Show(_vfxObject, achiever && !claimed);
}

// A stage nobody has reached yet gets the placeholder text and no portrait.
void RaceTowerServerPrizeSlot::ShowAchiever(const RaceTowerServerPrizeItem* achiever) {
    if (_nameText) {
        if (achiever)
            RankingUIHelper::ShowNickname(_nameText.Get(), achiever->nick_name, achiever->applied_pass_type);
        else
            _nameText->SetText(UIText::Get("raceTower_noRanker"));
    }
    std::optional<Sprite> icon, frame;
    if (achiever) {
        icon = RankingUIHelper::ProfileIconSprite(achiever->profile_icon);
        frame = RankingUIHelper::ProfileFrameSprite(achiever->profile_border);
    }
    // Icon and frame appear together or not at all, so a portrait never stands without its frame.
    // This is also what makes it valid to read both optionals below.
    const bool shown = icon && frame;
    if (_profileIconImage) {
        _profileIconImage->GetNode()->SetActive(shown);
        if (shown) _profileIconImage->SetSprite(icon->path);
    }
    if (_profileFrameImage) {
        _profileFrameImage->GetNode()->SetActive(shown);
        if (shown) _profileFrameImage->SetSprite(frame->path);
    }
}

void RaceTowerServerPrizeSlot::OnClickClaim() {
    if (_onClaim) _onClaim();
}

void RaceTowerServerPrizePanel::Initialize(engine::Ref<ServerManager> server,
                                           engine::Ref<RaceTowerManager> manager,
                                           engine::Ref<CurrencyManager> wallet) {
    _serverManager = std::move(server);
    _manager = std::move(manager);
    _currencyManager = std::move(wallet);
    FillPool(_listRoot.Get(), _poolSize, kSlotTemplate, _pool);
    HideSlots();
}

RaceTowerServerPrizeSlot* RaceTowerServerPrizePanel::TakeSlot(size_t index) {
    return TakeFromPool(_pool, index, _listRoot.Get(), kSlotTemplate);
}

void RaceTowerServerPrizePanel::HideSlots() { HidePool(_pool); }

const RaceTowerServerPrizeResponse* RaceTowerServerPrizePanel::CachedReply() const {
    auto found = _cache.find(_currentRaceType);
    // Null covers both a race never fetched and one whose fetch was stored as empty; callers treat
    // the two alike.
    return found != _cache.end() && found->second ? &*found->second : nullptr;
}

void RaceTowerServerPrizePanel::SetCachedReplyForTests(EUnitRaceType race,
                                                       std::optional<RaceTowerServerPrizeResponse> reply) {
    // The race is set along with the reply because CachedReply looks up the current race only.
    _currentRaceType = race;
    _cache[race] = std::move(reply);
}

engine::Task<> RaceTowerServerPrizePanel::LoadAsync(EUnitRaceType race) {
    // Set before the wait, because BuildSlots and the claim read this member and not the argument.
    // If another race is chosen meanwhile, the reply is still stored under the race it was asked
    // for.
    _currentRaceType = race;
    if (!_manager || !_listRoot) co_return;
    HideSlots();
    kit::Show(_loadingOverlay, true);
    // Tests for the key, not the value: a stored empty entry counts as loaded and is not fetched
    // again.
    if (!_cache.contains(race)) {
        engine::Ref<ServerManager> server = _serverManager;
        if (!server) {
            _cache[race] = std::nullopt;
        } else {
            engine::Ref<RaceTowerServerPrizePanel> self(this);
            ServerReply<RaceTowerServerPrizeResponse> reply =
                co_await server->GetRaceTowerServerPrizeAsync(race);
            if (!self) co_return;
            // A failed fetch is remembered as nothing found until the popup closes.
            _cache[race] = reply && !reply->hasError ? reply->data : std::nullopt;
        }
    }
    BuildSlots();
}

bool RaceTowerServerPrizePanel::CanClaimServerPrize(const RaceTowerServerPriceDataSO& row) const {
    const RaceTowerServerPrizeResponse* reply = CachedReply();
    if (!reply) return false;
    // Reaching a higher stage opens the lower prizes too. If the reply's highest stage is 60, the
    // rows for 50 and 60 can be claimed and the row for 70 can't.
    return std::any_of(reply->prizes.begin(), reply->prizes.end(),
                       [&row](const RaceTowerServerPrizeItem& prize) { return prize.stage >= row.stage; });
}

void RaceTowerServerPrizePanel::BuildSlots() {
    HideSlots();
    if (!_manager) return;
    const RaceTowerServerPrizeResponse* reply = CachedReply();
    std::vector<RaceTowerServerPriceDataSO> rows = _manager->GetServerPriceDatas();
    // Claimable rows come first, then those not reached, then those already claimed, each group by
    // rising stage. With stage 10 claimed, 20 reached and 30 not, the order is 20, 30, 10. The
    // claimed test comes first, since a claimed row would usually pass the other one as well.
    auto group = [this](const RaceTowerServerPriceDataSO& row) {
        if (_manager->HasClaimedServerPrize(_currentRaceType, row.id)) return 2;
        return CanClaimServerPrize(row) ? 0 : 1;
    };
    engine::StableSort(rows, [&group](const auto& a, const auto& b) {
        const int ga = group(a), gb = group(b);
        return ga != gb ? ga < gb : a.stage < b.stage;
    });
    size_t used = 0;
    for (const RaceTowerServerPriceDataSO& row : rows) {
        RaceTowerServerPrizeSlot* slot = TakeSlot(used++);
        if (!slot) break;
        const RaceTowerServerPrizeItem* achiever = nullptr;
        if (reply)
            for (const RaceTowerServerPrizeItem& prize : reply->prizes)
                if (prize.stage == row.stage) {
                    achiever = &prize;
                    break;
                }
        slot->GetNode()->SetActive(true);
        slot->GetNode()->SetName("Prize" + std::to_string(RaceTowerUtility::GetStageNumber(row.stage)));
        // A tap on any prize claims all that are open for this race, not just the one tapped.
        slot->Setup(row, achiever, _manager->HasClaimedServerPrize(_currentRaceType, row.id),
                    [this] { ClaimAllServerPrizes(); });
    }
    kit::Show(_loadingOverlay, false);
}

// Every row is checked again here, so tapping a claimed or unreached prize pays nothing for that
// row.
void RaceTowerServerPrizePanel::ClaimAllServerPrizes() {
    if (!_manager) return;
    RaceTowerRewardMap sum;
    for (const RaceTowerServerPriceDataSO& row : _manager->GetServerPriceDatas()) {
        if (_manager->HasClaimedServerPrize(_currentRaceType, row.id) || !CanClaimServerPrize(row)) continue;
        // A grant the wallet refuses leaves the prize to claim again.
        if (!_currencyManager || !_currencyManager->ModifyCurrency(row.currencyType, row.amount, false, true))
            continue;
        // Recorded only after the wallet has accepted the amount, and before the next row, so a
        // refusal further on does not undo earlier claims.
        _manager->AddClaimedServerPrize(_currentRaceType, row.id);
        // Added up by currency for a single reward popup: two rows of 100 and 50 in the same
        // currency show as 150.
        sum[row.currencyType] += row.amount;
    }
    kit::ShowGranted(sum, UIText::Get("congratulations"));
    _manager->MarkServerPrizeClaimed(_currentRaceType);
    _manager->RefreshRankingTabRedDots();
    _manager->RefreshRedDots();
    // Runs last, when the claims are recorded, so the rows just paid move to the end and lose
    // their effect.
    BuildSlots();
}

void RaceTowerServerPrizePanel::Cleanup() {
    HideSlots();
    // Also forgets failed fetches, so the next opening tries the server again.
    _cache.clear();
}

}  // namespace cb
