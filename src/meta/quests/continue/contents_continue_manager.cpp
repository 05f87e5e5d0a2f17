/*
 * Keeps the level-reward track: a checked, sorted table of entries and the set of claimed indices.
 * Start-up fills the table through LoadTable and SetTable, while the claimed set arrives
 * separately from the save record, so neither step touches the other's data. The queries combine
 * both with the player's current level, read afresh on each call. A claim pays through the wallet
 * first, then marks the entry, starts the save and announces the change.
 */
#include "meta/quests/continue/contents_continue_manager.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/stable_sort.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"
#include "player/tables/currency_tables.h"

namespace cb {

namespace {

const ManagerRegistration<ContentsContinueManager> kContentsContinueManagerRow("ContentsContinueManager");
const SaveKindRecord<ContentsContinueSaveDataType> kContentsContinueKind(ESaveDataType::ContentsContinue);

constexpr int kApplyPlace = 11;

engine::Task<> ApplyContentsContinue(std::shared_ptr<ContentsContinueSaveDataType> record) {
    // A null record becomes an empty list, which clears the claimed set rather than keeping the
    // one in memory.
    if (auto track = Managers::Find<ContentsContinueManager>())
        track->LoadFromSaveData(record ? record->claimedContentIndices : std::vector<int32_t>{});
    co_return;
}
const SaveApplyRegistration<ContentsContinueSaveDataType> kApply(ESaveDataType::ContentsContinue, kApplyPlace,
                                                                 &ApplyContentsContinue);

const bool kRegistered = [] {
    RegisterRowAsset<ContentsContinueDataSO>("contents-continue row");
    ResourceManager::RegisterAlias(std::string(ContentsContinueManager::kTablePath),
                                   "tables/quests/continue/ContentsContinueData");
    return true;
}();

bool IsValid(const ContentsContinueDataSO& row) {
    return row.index >= 1 && row.levelCount >= 1 && !row.title.empty();
}

}  // namespace

engine::Task<> ContentsContinueManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    LoadTable();
}

void ContentsContinueManager::LoadTable() {
    // An exception ends as a warning and an empty result returns early, so in both cases the lists
    // stay as they were and initialisation still completes.
    try {
        auto resources = Managers::Find<ResourceManager>();
        if (!resources) return;
        auto assets = resources->LoadAllCached<ContentsContinueDataSO>(kTablePath);
        if (assets.empty()) return;
        std::vector<ContentsContinueDataSO> rows;
        for (const auto& asset : assets)
            if (asset) rows.push_back(*asset);
        SetTable(std::move(rows));
    } catch (const std::exception& error) {
        engine::Log::Warn("the contents-continue table did not load: {}", error.what());
    }
}

// Rows that fail IsValid are dropped. Both vectors are rebuilt here, so a pointer or reference
// into the earlier entries must not be kept across this call.
void ContentsContinueManager::SetTable(std::vector<ContentsContinueDataSO> rows) {
    _allContents.clear();
    for (ContentsContinueDataSO& row : rows)
        if (IsValid(row)) _allContents.push_back(std::move(row));
    _activeContents = _allContents;
    // The order of the two sorts matters: the second is stable, so entries of equal level keep
    // their index order. Level/index pairs 5/3, 5/1, 2/4 become 5/1, 5/3, 2/4 and then 2/4, 5/1,
    // 5/3.
    engine::StableSortBy(_activeContents, [](const ContentsContinueDataData& row) { return row.index; });
    engine::StableSortBy(_activeContents, [](const ContentsContinueDataData& row) { return row.levelCount; });
}

int32_t ContentsContinueManager::PlayerLevel(bool& known) const {
    auto player = Managers::Find<PlayerDataManager>();
    known = static_cast<bool>(player);
    return player ? player->CurrentLevel : 0;
}

bool ContentsContinueManager::HasUnclaimedReward() const {
    bool known = false;
    const int32_t level = PlayerLevel(known);
    if (!known) return false;
    for (const ContentsContinueDataData& row : _activeContents)
        if (row.levelCount <= level && !IsClaimed(row.index)) return true;
    return false;
}

bool ContentsContinueManager::ClaimContentReward(int32_t index, CurrencyMap& obtainedRewards) {
    obtainedRewards = CurrencyMap{};
    const ContentsContinueDataData* row = nullptr;
    for (const ContentsContinueDataData& candidate : _activeContents)
        if (candidate.index == index) {
            row = &candidate;
            break;
        }
    if (!row || IsClaimed(index)) return false;
    bool known = false;
    // PlayerLevel must be called before known is read, because the call sets it. With the operands
    // swapped, the initial false would refuse every claim.
    if (PlayerLevel(known) < row->levelCount || !known) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    // Payment comes before the mark, so a refused payment leaves the entry unclaimed and it can be
    // tried again.
    if (!wallet->ModifyCurrency(row->currencyType, row->amount, obtainedRewards, chips, equipment, false,
                                true))
        return false;
    // The index goes in before the save and the event: the save copies the set, and listeners that
    // ask IsClaimed must already get true.
    _claimedIndices.insert(index);
    SaveClaimData();
    _claimChangedEventData.ContentIndex = index;
    EventManager::Dispatch(GameEventType::ContentsContinueClaimChanged, _claimChangedEventData);
    return true;
}

bool ContentsContinueManager::IsAllRewardsClaimed() const {
    // An empty table counts as not finished; without this check the loop would fall through to
    // true.
    if (_activeContents.empty()) return false;
    for (const ContentsContinueDataData& row : _activeContents)
        if (!IsClaimed(row.index)) return false;
    return true;
}

int32_t ContentsContinueManager::HideLevel() const {
    // The list is sorted by level, so the last entry has the highest one: a last level of 30 gives
    // 40. An empty table gives the lowest int32 value, which every player level reaches.
    return _activeContents.empty() ? kNoHideLevel : _activeContents.back().levelCount + HIDE_LEVEL_OFFSET;
}

void ContentsContinueManager::LoadFromSaveData(const std::vector<int32_t>& claimedContentIndices) {
    // Replaces the set instead of merging. Duplicates collapse, and GetSaveData later writes
    // ascending order: 5, 2, 5 is saved as 2, 5.
    _claimedIndices = std::set<int32_t>(claimedContentIndices.begin(), claimedContentIndices.end());
}

ContentsContinueSaveDataType ContentsContinueManager::GetSaveData() const {
    ContentsContinueSaveDataType record;
    record.claimedContentIndices.assign(_claimedIndices.begin(), _claimedIndices.end());
    return record;
}

void ContentsContinueManager::SaveClaimData() {
    auto saves = Managers::Find<SaveDataManager>();
    // Before the load is done the set may lack earlier claims, so writing it then could replace a
    // fuller record. A skipped claim stays in memory, and the next save that runs includes it
    // because the whole set is written.
    if (!saves || saves->IsSavingBlocked || !saves->IsDataLoaded) return;
    saves
        ->SaveDataAsync(ESaveDataType::ContentsContinue,
                        engine::ShareRecord(std::make_shared<ContentsContinueSaveDataType>(GetSaveData())))
        .Forget();
}

}  // namespace cb
