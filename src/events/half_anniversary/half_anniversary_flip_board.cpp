// The card-flip board: a face-down card a row of the flip table. After choosing a skin group the
// player flips cards for AnniversaryCurrency, each flip on the board costing more; a card shows a
// reward drawn by weight among those still hidden, the group's hero skin with a chance that grows
// 1.98 times with every flip already made. Finding it grants everything still hidden, turns the
// board face-down and frees the choice of group; the find goes to the server's shared list.
#include <algorithm>
#include <cmath>

#include "engine/app/random.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/kit/event_records.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "server/server_manager.h"
#include "shop/membership/membership_manager.h"

namespace cb {

namespace {

constexpr ECurrencyType kFlipCurrency = ECurrencyType::AnniversaryCurrency;

// Decides wasTarget in TryFlip, and with it whether a flip ends the board.
bool IsTarget(const HalfAnniversaryFlipTableDataData& row) { return row.isSkin && row.IsTarget; }

}  // namespace

// ---- the skin group

const HalfAnniversaryFlipGroupDataData* HalfAnniversaryManager::SelectedGroup() const {
    // Null both when nothing is chosen and when the saved index matches no row of the group table,
    // so callers test the pointer.
    if (!HasSelectedGroup()) return nullptr;
    for (const HalfAnniversaryFlipGroupDataData& group : _tables.flipGroups)
        if (group.index == _saveData->haSelectedGroupIndex) return &group;
    return nullptr;
}

bool HalfAnniversaryManager::SelectSkinGroup(int32_t groupIndex) {
    // A standing choice is not replaced here; it has to be freed first, by ResetSkinSelection or
    // by finding the target.
    if (!IsEventActive() || HasSelectedGroup()) return false;
    const bool exists = std::any_of(_tables.flipGroups.begin(), _tables.flipGroups.end(),
                                    [groupIndex](const auto& group) { return group.index == groupIndex; });
    if (!exists) return false;
    _saveData->haSelectedGroupIndex = groupIndex;
    NotifyAndSave();
    return true;
}

bool HalfAnniversaryManager::CanResetSkinSelection() const {
    return IsEventActive() && HasSelectedGroup() && _saveData->haSkinResetRemainCount > 0;
}

bool HalfAnniversaryManager::ResetSkinSelection() {
    if (!CanResetSkinSelection()) return false;
    // Opened cards are kept as row indexes, and skin rows resolve through the chosen group, so the
    // board is cleared together with the choice. Flips already paid for are not refunded, but the
    // flip cost and the target's chance fall back to their start.
    _saveData->haSelectedGroupIndex = -1;
    _saveData->haSkinResetRemainCount -= 1;
    ResetFlipField();
    NotifyAndSave();
    return true;
}

// ---- the board

bool HalfAnniversaryManager::IsRowDrawable(const HalfAnniversaryFlipTableDataData& row) const {
    // A skin row counts whatever its currencyType, since its reward comes from the group; any
    // other row without a currency is left out of draws and weights.
    return row.isSkin || row.currencyType != ECurrencyType::None;
}

bool HalfAnniversaryManager::IsRowOpened(int32_t rowIndex) const {
    // Asks whether the row was drawn into some slot, not whether a slot is open: the board holds a
    // row index per slot, or -1 while face-down.
    return event_kit::Contains(FlipBoard(), rowIndex);
}

void HalfAnniversaryManager::ResetFlipField() {
    // Overwrites the slots without resizing, so the board keeps its number of cards.
    // haFlipTotalCount is left alone and runs on across boards.
    std::fill(_saveData->haFlipBoardRewardIndexes.begin(), _saveData->haFlipBoardRewardIndexes.end(), -1);
    _saveData->haCurrentFieldFlips = 0;
}

// The lightest non-target skin row is the group's unit skin; every other one its weapon skin.
const HalfAnniversaryFlipTableDataData* HalfAnniversaryManager::FindFlipRow(int32_t rowIndex) const {
    auto row = std::find_if(_tables.flipTable.begin(), _tables.flipTable.end(),
                            [rowIndex](const auto& candidate) { return candidate.index == rowIndex; });
    return row == _tables.flipTable.end() ? nullptr : &*row;
}

// Gives the currency a row really pays. Skin rows need a chosen group and come out as None without
// one, so this must be called before the choice is cleared.
ECurrencyType HalfAnniversaryManager::GetResolvedRowCurrency(
    const HalfAnniversaryFlipTableDataData* row) const {
    if (!row) return ECurrencyType::None;
    if (!row->isSkin) return row->currencyType;
    const HalfAnniversaryFlipGroupDataData* group = SelectedGroup();
    if (!group) return ECurrencyType::None;
    if (row->IsTarget) return group->heroSkinId;
    // With non-target skin rows of weight 5 and 20, the first pays unitSkinId and the second
    // weaponSkinId. On equal weights the earlier row in the table stays the lightest.
    const HalfAnniversaryFlipTableDataData* lightest = nullptr;
    for (const HalfAnniversaryFlipTableDataData& other : _tables.flipTable)
        if (other.isSkin && !other.IsTarget && (!lightest || other.weight < lightest->weight))
            lightest = &other;
    return lightest && lightest->index == row->index ? group->unitSkinId : group->weaponSkinId;
}

int32_t HalfAnniversaryManager::GetCurrentFlipCost() const {
    const HalfAnniversaryFlipGroupDataData* group = SelectedGroup();
    if (!group) return 0;
    // With startCost 100 and costInc 50, the third flip on a board costs 100 + 50 * 2 = 200, as
    // two flips are already counted.
    for (const HalfAnniversaryFlipCostDataData& cost : _tables.flipCosts)
        if (cost.skinRarity == group->skinRarity)
            return cost.startCost + cost.costInc * _saveData->haCurrentFieldFlips;
    return 0;
}

bool HalfAnniversaryManager::CanFlip(int32_t slot) const {
    if (!IsEventActive()) return false;
    const HalfAnniversaryFlipGroupDataData* group = SelectedGroup();
    if (!group) return false;
    // Without a cost row for the rarity GetCurrentFlipCost returns 0, which would pass the wallet
    // test below as a free flip.
    const bool priced =
        std::any_of(_tables.flipCosts.begin(), _tables.flipCosts.end(),
                    [group](const auto& cost) { return cost.skinRarity == group->skinRarity; });
    if (!priced) return false;
    // The range is tested before the slot is read, so any slot number may be passed in.
    if (slot < 0 || slot >= static_cast<int32_t>(FlipBoard().size()) || FlipBoard()[slot] != -1) return false;
    const bool hidden =
        std::any_of(_tables.flipTable.begin(), _tables.flipTable.end(),
                    [this](const auto& row) { return IsRowDrawable(row) && !IsRowOpened(row.index); });
    if (!hidden) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet && wallet->GetCurrency(kFlipCurrency) >= GetCurrentFlipCost();
}

// Spending, drawing, granting and saving in one call; a draw of nothing gives the price back.
std::optional<HalfAnniversaryManager::FlipResult> HalfAnniversaryManager::TryFlip(int32_t slot) {
    if (!CanFlip(slot)) return std::nullopt;
    auto wallet = Managers::Find<CurrencyManager>();
    const int32_t cost = GetCurrentFlipCost();
    // The price is taken before the draw; if the wallet refuses it, nothing has changed yet.
    // CanFlip has already made sure that a wallet is there.
    if (!wallet->ModifyCurrency(kFlipCurrency, -cost, false, true)) return std::nullopt;
    const HalfAnniversaryFlipTableDataData* drawn = DrawWeightedRow();
    if (!drawn) {
        wallet->ModifyCurrency(kFlipCurrency, cost, false, true);
        return std::nullopt;
    }
    FlipResult result;
    result.row = *drawn;
    result.grantedType = GetResolvedRowCurrency(drawn);
    result.grantedAmount = drawn->amount;
    result.wasTarget = IsTarget(*drawn);
    wallet->ModifyCurrency(result.grantedType, result.grantedAmount, false, true);
    // The card must be written before the bonus loop below: it makes IsRowOpened true for the
    // drawn row, which would otherwise be granted a second time.
    _saveData->haFlipBoardRewardIndexes[slot] = drawn->index;
    _saveData->haFlipTotalCount += 1;
    _saveData->haCurrentFieldFlips += 1;
    if (result.wasTarget) {
        // Started before ResetFlipField sets the count to 0, so a target found on the fifth flip
        // is reported with 5. The task is not awaited, so the flip's result does not wait for the
        // server's reply.
        SendFlipRecordAsync(result.grantedType, result.grantedAmount, _saveData->haCurrentFieldFlips)
            .Forget();
        // Weight is not asked here, so a hidden row of weight 0, which no draw can take, is paid
        // out too.
        for (const HalfAnniversaryFlipTableDataData& row : _tables.flipTable) {
            if (!IsRowDrawable(row) || IsRowOpened(row.index)) continue;
            const ECurrencyType type = GetResolvedRowCurrency(&row);
            wallet->ModifyCurrency(type, row.amount, false, true);
            result.bonusGrants.emplace_back(type, row.amount);
        }
        // Comes after the loop, which needs both the opened cards and the chosen group to tell
        // what is left and what it pays.
        ResetFlipField();
        _saveData->haSelectedGroupIndex = -1;
        _saveData->haFieldResetCount += 1;
    }
    NotifyAndSave();
    return result;
}

// ---- chances

const HalfAnniversaryFlipTableDataData* HalfAnniversaryManager::TargetRow() const {
    for (const HalfAnniversaryFlipTableDataData& row : _tables.flipTable)
        if (IsRowDrawable(row) && row.IsTarget && row.weight > 0) return &row;
    return nullptr;
}

int64_t HalfAnniversaryManager::DrawableWeight() const {
    int64_t sum = 0;
    // Opened rows stay in the sum, so a row's base share does not shift as the board opens.
    for (const HalfAnniversaryFlipTableDataData& row : _tables.flipTable)
        if (IsRowDrawable(row)) sum += row.weight;
    return sum;
}

// The other rows still hidden that a draw can take.
int64_t HalfAnniversaryManager::HiddenOtherWeight() const {
    int64_t sum = 0;
    // The same conditions by which DrawWeightedRow collects its other rows; the shown chances
    // match the draw only while the two agree.
    for (const HalfAnniversaryFlipTableDataData& row : _tables.flipTable)
        if (IsRowDrawable(row) && !IsRowOpened(row.index) && !row.IsTarget && row.weight > 0)
            sum += row.weight;
    return sum;
}

// In single precision, as the chance has always been figured: 1.98 to the flips made on the board.
float HalfAnniversaryManager::GetCurrentTargetRate() const {
    const HalfAnniversaryFlipTableDataData* target = TargetRow();
    if (!target || IsRowOpened(target->index)) return 0;
    // With nothing else left to draw, the target is certain, just as DrawWeightedRow then takes it
    // without a roll.
    if (HiddenOtherWeight() < 1) return 1;
    const int64_t total = DrawableWeight();
    if (total < 1) return 0;
    // A target of weight 1 in a total of 100 starts at 0.01; after five flips it stands at about
    // 0.01 * 30.4 = 0.30, and after seven the product passes 1 and is capped.
    const float share = static_cast<float>(target->weight) / static_cast<float>(total);
    return std::min(
        share * std::pow(TargetRateGrowthPerFlip, static_cast<float>(_saveData->haCurrentFieldFlips)), 1.0f);
}

// The target is taken when a draw in [0, 1] falls below its chance; else a row of the others by
// weight.
const HalfAnniversaryFlipTableDataData* HalfAnniversaryManager::DrawWeightedRow() const {
    const HalfAnniversaryFlipTableDataData* target = nullptr;
    std::vector<const HalfAnniversaryFlipTableDataData*> others;
    for (const HalfAnniversaryFlipTableDataData& row : _tables.flipTable) {
        if (!IsRowDrawable(row) || IsRowOpened(row.index) || row.weight <= 0) continue;
        if (row.IsTarget) {
            if (!target) target = &row;
        } else {
            others.push_back(&row);
        }
    }
    auto& random = engine::Random::Global();
    // A failed roll falls through to the other rows; with neither a target nor others the result
    // is null, and TryFlip refunds the price.
    if (target && (others.empty() || random.Range(0.0f, 1.0f) < GetCurrentTargetRate())) return target;
    if (others.empty()) return nullptr;
    int64_t sum = 0;
    for (const auto* row : others) sum += row->weight;
    // With weights 10, 30 and 60 and r = 35, the first row leaves 25 and the second -5, so the
    // second is drawn. The sum is 64-bit and is capped because Below takes 32 bits.
    int64_t r = random.Below(static_cast<uint32_t>(std::min<int64_t>(sum, UINT32_MAX)));
    for (const auto* row : others) {
        r -= row->weight;
        if (r < 0) return row;
    }
    return others.back();
}

// Returns the row's fixed share of the whole table first, then its chance on the very next flip,
// which is 0 once the row is opened.
std::pair<float, float> HalfAnniversaryManager::GetRowProbability(
    const HalfAnniversaryFlipTableDataData* row) const {
    if (!row || !IsRowDrawable(*row)) return {0, 0};
    const int64_t total = DrawableWeight();
    const float base = total < 1 ? 0 : static_cast<float>(row->weight) / static_cast<float>(total);
    if (IsRowOpened(row->index)) return {base, 0};
    if (row->IsTarget) return {base, GetCurrentTargetRate()};
    const int64_t hidden = HiddenOtherWeight();
    if (hidden < 1 || row->weight <= 0) return {base, 0};
    // What the target leaves is split by weight: at a target chance of 0.2, a row of weight 30
    // among 60 still hidden gets 0.8 * 30 / 60 = 0.4.
    return {base,
            (1 - GetCurrentTargetRate()) * static_cast<float>(row->weight) / static_cast<float>(hidden)};
}

// ---- the shared list of found targets

engine::Task<> HalfAnniversaryManager::SendFlipRecordAsync(ECurrencyType rewardType, int32_t amount,
                                                           int32_t flipCount) {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    GlobalKillCountDrawRecordRequest record;
    record.level = 1;
    if (auto profile = Managers::Find<PlayerDataManager>()) {
        record.level = profile->CurrentLevel;
        record.profileBorder = profile->EquippedFrameIndex;
        record.profileIcon = profile->EquippedIconIndex;
    }
    if (auto membership = Managers::Find<MembershipManager>())
        record.appliedPassType = membership->GetAppliedPassType();
    record.selectCount = flipCount;
    record.rewardItemId = static_cast<int32_t>(rewardType);
    record.rewardItemCount = amount;
    // The manager may be gone when the reply arrives, so self is tested after the wait before any
    // member is touched.
    engine::Ref<HalfAnniversaryManager> self(this);
    auto reply = co_await server->SendHalfAnniversaryRecordAsync(record);
    if (self) event_kit::AdoptWinListReply(RewardInfoList, OnRewardInfoListUpdated, reply);
}

engine::Task<> HalfAnniversaryManager::GetRewardInfoListAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    engine::Ref<HalfAnniversaryManager> self(this);
    auto reply = co_await server->GetHalfAnniversaryRecordListAsync(RewardInfoListCount);
    if (self) event_kit::TakeWinList(RewardInfoList, OnRewardInfoListUpdated, reply);
}

engine::Task<> HalfAnniversaryManager::GetLatestRewardInfoAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return;
    engine::Ref<HalfAnniversaryManager> self(this);
    auto reply = co_await server->GetHalfAnniversaryRecordListAsync(1);
    if (!self || !reply || reply->hasError || !reply->data || reply->data->empty()) co_return;
    const LuckyRollRecordListItem& newest = reply->data->front();
    // The newest record is already at the front, told by its time and nickname together, so the
    // list stays as it is and no update is raised.
    if (!RewardInfoList.empty() && RewardInfoList.front().createdAt == newest.createdAt &&
        RewardInfoList.front().nick_name == newest.nick_name)
        co_return;
    // Puts the newest record first and refills from the old list up to RewardInfoListCount, so a
    // full list drops its last entry.
    std::vector<LuckyRollRecordListItem> list{newest};
    for (size_t i = 0; i < RewardInfoList.size() && list.size() < static_cast<size_t>(RewardInfoListCount);
         ++i)
        list.push_back(RewardInfoList[i]);
    RewardInfoList = std::move(list);
    OnRewardInfoListUpdated.Emit();
}

}  // namespace cb
