// Treasure box states, stage searches and battle results. Claims are in treasure_box_claims.cpp.
#include "meta/treasure/treasure_box_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/data/balance_data_manager.h"
#include "core/data/static_tables.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

const ManagerRegistration<TreasureBoxManager> kRow("TreasureBoxManager");

// The flag exists only to run this code during static initialization, so the alias is in place
// before LoadStageRewardData asks for the packed table.
const bool kRegistered = [] {
    ResourceManager::RegisterAlias(std::string(TreasureBoxManager::kPackedTable),
                                   "tables/treasure/StageRewardData");
    return true;
}();

// The boxes of an info are stored in this order, which follows the progress bar from its low end
// to its full end.
constexpr ETreasureBoxType kBoxOrder[] = {ETreasureBoxType::FirstClear, ETreasureBoxType::HealthOver,
                                          ETreasureBoxType::Perfect};

}  // namespace

// ---------------------------------------------------------------- rows

std::vector<std::pair<ECurrencyType, int32_t>> StageRewardDataSO::PairsOf(ETreasureBoxType box) const {
    // Gives all three slots of the box, unused ones included; AddRewardIfValid later drops those
    // without a positive count.
    switch (box) {
        case ETreasureBoxType::FirstClear:
            return {{firstClearTreasureType1, firstClearTreasureCount1},
                    {firstClearTreasureType2, firstClearTreasureCount2},
                    {firstClearTreasureType3, firstClearTreasureCount3}};
        case ETreasureBoxType::HealthOver:
            return {{healthOverClearTreasureType1, healthOverClearTreasureCount1},
                    {healthOverClearTreasureType2, healthOverClearTreasureCount2},
                    {healthOverClearTreasureType3, healthOverClearTreasureCount3}};
        case ETreasureBoxType::Perfect:
            return {{perfectClearTreasureType1, perfectClearTreasureCount1},
                    {perfectClearTreasureType2, perfectClearTreasureCount2},
                    {perfectClearTreasureType3, perfectClearTreasureCount3}};
    }
    return {};
}

StageRewardDataSO StageRewardDataSOParser::FromJson(const StageRewardDataJson& raw) {
    // The currency number is carried over as it stands. Whether a slot counts as a reward is
    // decided later by its count alone.
    auto type = [](int32_t value) { return static_cast<ECurrencyType>(value); };
    StageRewardDataSO row;
    row.stageID = raw.stageID;
    row.firstClearTreasureType1 = type(raw.firstClearTreasureType1);
    row.firstClearTreasureType2 = type(raw.firstClearTreasureType2);
    row.firstClearTreasureType3 = type(raw.firstClearTreasureType3);
    row.firstClearTreasureCount1 = raw.firstClearTreasureCount1;
    row.firstClearTreasureCount2 = raw.firstClearTreasureCount2;
    row.firstClearTreasureCount3 = raw.firstClearTreasureCount3;
    row.healthOverClearTreasureType1 = type(raw.healthOverClearTreasureType1);
    row.healthOverClearTreasureType2 = type(raw.healthOverClearTreasureType2);
    row.healthOverClearTreasureType3 = type(raw.healthOverClearTreasureType3);
    row.healthOverClearTreasureCount1 = raw.healthOverClearTreasureCount1;
    row.healthOverClearTreasureCount2 = raw.healthOverClearTreasureCount2;
    row.healthOverClearTreasureCount3 = raw.healthOverClearTreasureCount3;
    row.perfectClearTreasureType1 = type(raw.perfectClearTreasureType1);
    row.perfectClearTreasureType2 = type(raw.perfectClearTreasureType2);
    row.perfectClearTreasureType3 = type(raw.perfectClearTreasureType3);
    row.perfectClearTreasureCount1 = raw.perfectClearTreasureCount1;
    row.perfectClearTreasureCount2 = raw.perfectClearTreasureCount2;
    row.perfectClearTreasureCount3 = raw.perfectClearTreasureCount3;
    return row;
}

std::vector<StageRewardDataSO> StageRewardDataSOParser::ParseJsonToSOList(std::string_view json) {
    std::vector<StageRewardDataSO> rows;
    if (json.empty()) return rows;
    try {
        for (const StageRewardDataJson& raw : engine::ReadJsonText<StageRewardDataListWrapper>(json).datas)
            rows.push_back(FromJson(raw));
    } catch (const std::exception&) {
        // All or nothing: an error part way through discards the rows already read. The caller
        // gets the same empty list for bad text as for a table without rows.
        rows.clear();
    }
    return rows;
}

// The box is shared with the info and not copied, so a change made through the result shows there
// too. Null entries are passed over.
std::shared_ptr<TreasureBoxData> StageTreasureBoxInfo::Find(ETreasureBoxType box) const {
    for (const auto& data : TreasureBoxes)
        if (data && data->BoxType == box) return data;
    return nullptr;
}

// ---------------------------------------------------------------- start-up and clean-up

engine::Task<> TreasureBoxManager::InitializeAsync() {
    // The base start-up is awaited first, and the rows come last because they are read through
    // _balanceData. A missing player manager does not stop the start-up: boxes then read as Locked
    // and searches answer -1.
    co_await BaseManager::InitializeAsync();
    _playerData = Managers::Find<PlayerDataManager>();
    _balanceData = Managers::Find<BalanceDataManager>();
    LoadStageRewardData();
}

void TreasureBoxManager::Cleanup() {
    _rewardTable.clear();
    // Drops only the manager's own hold; an info already handed to a screen lives on until that
    // screen lets go of it.
    _current.reset();
    _playerData = {};
    _balanceData = {};
    BaseManager::Cleanup();
}

// A server table that is present but holds no valid row leaves the table empty: the packed rows
// stand in only for a missing one.
void TreasureBoxManager::LoadStageRewardData() {
    if (!_balanceData) return;
    // A table that is absent and one whose text is empty are treated alike: both lead to the
    // packed rows.
    const std::string balance = _balanceData->LoadBalanceData(kTableName).value_or("");
    std::vector<StageRewardDataSO> rows;
    if (!balance.empty()) {
        rows = StageRewardDataSOParser::ParseJsonToSOList(balance);
        if (rows.empty()) return;
    } else {
        rows = StageRewardDataSOParser::ParseJsonToSOList(StaticTables::PackedText(kPackedTable));
        if (rows.empty()) return;
        // Packed rows replace the whole table, while server rows are laid over what is already
        // there, stage by stage.
        _rewardTable.clear();
    }
    UseRows(rows);
}

// Rows with stage ID 0 are skipped. When two rows name the same stage, the later one wins.
void TreasureBoxManager::UseRows(const std::vector<StageRewardDataSO>& rows) {
    for (const StageRewardDataSO& row : rows)
        if (row.stageID != 0) _rewardTable.insert_or_assign(row.stageID, row);
}

// The pointer leads into the table itself, so use it at once and do not keep it across a reload or
// Cleanup.
const StageRewardDataSO* TreasureBoxManager::RewardRow(int32_t stageID) const {
    auto found = _rewardTable.find(stageID);
    return found == _rewardTable.end() ? nullptr : &found->second;
}

// ---------------------------------------------------------------- states

bool TreasureBoxManager::IsTreasureBoxClaimed(int32_t stageID, ETreasureBoxType boxType) const {
    return _playerData && _playerData->IsTreasureBoxClaimed(stageID, boxType);
}

ETreasureBoxState TreasureBoxManager::GetTreasureBoxState(int32_t stageID, ETreasureBoxType boxType) const {
    // Asked first, so a claimed box stays Claimed whatever the play record says, even if there is
    // no record.
    if (IsTreasureBoxClaimed(stageID, boxType)) return ETreasureBoxState::Claimed;
    if (!_playerData || !_playerData->IsStagePlayed(stageID)) return ETreasureBoxState::Locked;
    const StagePlayRecord* record = _playerData->GetStagePlayRecord(stageID);
    if (!record) return ETreasureBoxState::Locked;
    // Lower is better: a box opens once this figure is at or below its threshold, so one good
    // result can open several boxes together. Only Perfect also demands that the stage was
    // cleared; the other two can open after a lost battle.
    const float left = record->snakeHealthPercentage;
    bool open = false;
    switch (boxType) {
        case ETreasureBoxType::FirstClear:
            open = left <= kFirstClearThreshold;
            break;
        case ETreasureBoxType::HealthOver:
            open = left <= kHealthOverThreshold;
            break;
        case ETreasureBoxType::Perfect:
            open = record->isStageClear && left <= kPerfectThreshold;
            break;
    }
    return open ? ETreasureBoxState::Available : ETreasureBoxState::Locked;
}

// Entries are assigned, not summed: if two slots of a box name the same currency with 100 and 50,
// the box holds 50.
void TreasureBoxManager::AddRewardIfValid(TreasureRewards& rewards, ECurrencyType type, int32_t count) {
    if (count <= 0) return;
    rewards.InsertOrAssign(type, count);
}

// Builds a snapshot: states and progress are those of this moment and do not follow later claims
// or battles. All three boxes are present, even one whose reward list is empty.
std::shared_ptr<StageTreasureBoxInfo> TreasureBoxManager::CreateStageTreasureBoxInfo(
    int32_t stageID, const StageRewardDataSO& row) const {
    auto info = std::make_shared<StageTreasureBoxInfo>();
    info->StageID = stageID;
    for (ETreasureBoxType type : kBoxOrder) {
        auto box = std::make_shared<TreasureBoxData>();
        box->BoxType = type;
        box->State = GetTreasureBoxState(stageID, type);
        for (const auto& [currency, count] : row.PairsOf(type))
            AddRewardIfValid(box->Rewards, currency, count);
        info->TreasureBoxes.push_back(std::move(box));
    }
    info->Progress = CalculateProgressByHealth(stageID);
    return info;
}

// Without a reward row _current stays as it was and may belong to another stage, so callers must
// compare its StageID afterwards.
void TreasureBoxManager::UpdateStageTreasureBoxInfo(int32_t stageID) {
    if (const StageRewardDataSO* row = RewardRow(stageID))
        _current = CreateStageTreasureBoxInfo(stageID, *row);
}

// Builds a new info on each call and leaves _current alone, so looking up a stage here does not
// change which one the manager keeps up to date.
std::shared_ptr<StageTreasureBoxInfo> TreasureBoxManager::GetStageTreasureBoxInfo(int32_t stageID) const {
    const StageRewardDataSO* row = RewardRow(stageID);
    return row ? CreateStageTreasureBoxInfo(stageID, *row) : nullptr;
}

std::shared_ptr<TreasureBoxData> TreasureBoxManager::GetTreasureBoxData(int32_t stageID,
                                                                        ETreasureBoxType boxType) {
    // Asking for another stage makes that stage the current one. For the same stage the stored
    // snapshot is used, which is why claims and battle results must rebuild it.
    if (!_current || _current->StageID != stageID) UpdateStageTreasureBoxInfo(stageID);
    // Checked again because a stage without a reward row leaves the previous info in place, and
    // its boxes must not be returned for this stage.
    if (!_current || _current->StageID != stageID) return nullptr;
    return _current->Find(boxType);
}

// Works from the states alone and builds no info, which keeps the searches over many stages light.
// A stage without a reward row counts 0, whatever its play record would open.
int32_t TreasureBoxManager::CountAvailableRewards(int32_t stageID) const {
    if (!RewardRow(stageID)) return 0;
    int32_t count = 0;
    for (ETreasureBoxType type : kBoxOrder)
        if (GetTreasureBoxState(stageID, type) == ETreasureBoxState::Available) ++count;
    return count;
}

// The two halves of the bar run FirstClear to HealthOver and HealthOver to Perfect.
float TreasureBoxManager::ProgressOf(float p) {
    // The input is the health left, so the bar grows as it falls. In the first branch 10 below
    // kFirstClearThreshold gives 10 / 50 = 0.2; in the second, 10 below kHealthOverThreshold gives
    // 0.5 + 0.2 * 0.5 = 0.6. From 50 below that threshold on, the bar is full.
    float progress = 0;
    if (p > kFirstClearThreshold)
        progress = 0;
    else if (p >= kHealthOverThreshold)
        progress = (kFirstClearThreshold - p) / 50.0f;
    else
        progress = 0.5f + std::min(1.0f, (kHealthOverThreshold - p) / 50.0f) * 0.5f;
    return std::clamp(progress, 0.0f, 1.0f);
}

float TreasureBoxManager::CalculateProgressByHealth(int32_t stageID) const {
    if (!_playerData) return 0;
    const StagePlayRecord* record = _playerData->GetStagePlayRecord(stageID);
    // A stage with no play record shows an empty bar, the same as one played without reaching the
    // first threshold.
    return record ? ProgressOf(record->snakeHealthPercentage) : 0;
}

// ---------------------------------------------------------------- battle results

void TreasureBoxManager::UpdateTreasureBoxStatesByGameResult(int32_t stageID, float snakeHealthPercentage,
                                                             bool isCleared) {
    if (!_playerData) return;
    if (isCleared) {
        // The stage flow has just recorded this clear with the bunker's health left. A record of
        // none left and perfect would replace it as the lower figure, so that every clear read as
        // perfect with its health lost: this one only marks a clear that no flow recorded.
        if (!_playerData->HasStageClearRecord(stageID)) _playerData->AddStageClearRecord(stageID, 0, true);
        // A clear counts as no health left, whatever figure the caller passed in.
        snakeHealthPercentage = 0;
    }
    _playerData->AddStagePlayRecord(stageID, snakeHealthPercentage, isCleared);
    // Must follow the new play record, because the rebuilt states and progress are read from it.
    RebuildCurrentIfShown(stageID);
    _playerData->SaveStagePlayRecordAsync().Forget();
}

// Other stages need no work here: their info is built from the latest records when it is next
// asked for.
void TreasureBoxManager::RebuildCurrentIfShown(int32_t stageID) {
    if (_current && _current->StageID == stageID) UpdateStageTreasureBoxInfo(stageID);
}

// ---------------------------------------------------------------- searches

std::vector<int32_t> TreasureBoxManager::StageIdsOf(EStageType stageType, bool descending) const {
    // Whatever is not Elite gets the normal range, so a caller with other stage types must sort
    // them out first, as the badge check does. Both ends of a range belong to it.
    const bool elite = stageType == EStageType::Elite;
    const int32_t first = elite ? kEliteFirst : kNormalFirst, last = elite ? kEliteLast : kNormalLast;
    std::vector<int32_t> ids;
    for (const auto& [id, row] : _rewardTable)
        if (id >= first && id <= last) ids.push_back(id);
    // Descending order is a plain reversal and relies on the table being walked in rising stage
    // ID.
    if (descending) std::reverse(ids.begin(), ids.end());
    return ids;
}

// Covers the whole table, both ladders included, and returns the first match or -1. Having been
// played is enough; the stage need not be cleared.
int32_t TreasureBoxManager::GetStageWithAvailableRewards() const {
    if (!_playerData) return -1;
    for (const auto& [id, row] : _rewardTable)
        if (_playerData->IsStagePlayed(id) && CountAvailableRewards(id) >= 1) return id;
    return -1;
}

int32_t TreasureBoxManager::GetStageWithAvailableRewards(EStageType stageType) const {
    if (!_playerData) return -1;
    for (int32_t id : StageIdsOf(stageType, false))
        if (_playerData->IsStagePlayed(id) && CountAvailableRewards(id) >= 1) return id;
    return -1;
}

// Stricter than the search without an order: the stage must be cleared. One whose box opened after
// a lost battle is found there but passed over here, so the two can disagree even in ascending
// order.
int32_t TreasureBoxManager::GetStageWithAvailableRewards(EStageType stageType, bool isDescendingOrder) const {
    if (!_playerData) return -1;
    for (int32_t id : StageIdsOf(stageType, isDescendingOrder))
        if (_playerData->IsStageCleared(id) && CountAvailableRewards(id) >= 1) return id;
    return -1;
}

// ---------------------------------------------------------------- taps

void TreasureBoxManager::OnTreasureBoxClicked(int32_t stageID, ETreasureBoxType boxType,
                                              engine::Ref<engine::RectTransform> clickedTransform) {
    // The lookup makes the tapped stage the current one. A stage without a reward row yields no
    // box, and the tap then sends no event.
    const std::shared_ptr<TreasureBoxData> box = GetTreasureBoxData(stageID, boxType);
    if (!box) return;
    TreasureBoxClickEventData& data = _clickEvent;
    data.StageID = stageID;
    data.BoxType = boxType;
    data.State = box->State;
    data.Rewards = box->Rewards;
    // The payload member is reused, so both branches set all three optional parts; otherwise a tap
    // on a locked box would still carry the rewards of an earlier one. For an available box the
    // item lists are present but empty, since nothing has been granted yet.
    if (box->State == ETreasureBoxState::Available) {
        data.ActualRewards = CalculateActualRewards(box->Rewards);
        data.GeneratedChips.emplace();
        data.GeneratedEquipments.emplace();
    } else {
        data.ActualRewards.reset();
        data.GeneratedChips.reset();
        data.GeneratedEquipments.reset();
    }
    data.ClickedTransform = clickedTransform;
    data.UpdateTimestamp();
    // Listeners claim inside this dispatch, which refills the other payloads and the current
    // info; hand them a copy so that what they read stays the state at the tap.
    const TreasureBoxClickEventData copy = data;
    EventManager::Dispatch(GameEventType::TreasureBoxClicked, copy);
}

// Only sums up what the box lists, for display. The wallet is not touched, and what it makes of an
// entry is known only once GrantBox runs.
TreasureRewards TreasureBoxManager::CalculateActualRewards(const TreasureRewards& originalRewards) {
    TreasureRewards actual;
    for (const auto& [currency, amount] : originalRewards)
        if (amount > 0) actual[currency] += amount;
    return actual;
}

}  // namespace cb
