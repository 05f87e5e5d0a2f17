/*
 * Holds the set of opened contents and decides when further ones join it. Three checks feed the
 * set: by player level, by play count and stage, and by attempts at a stage. Queries combine the
 * set with a few contents that are always open, and each change of the set comes with a Bump of
 * _unlockVersion. Saving rewrites this set and the stage progress inside the shared progress
 * record. InitializeAsync subscribes to level changes and then runs the level and play-count
 * checks once to catch up.
 */
#include "meta/quests/content_unlock_manager.h"

#include <algorithm>

#include "battle/flow/stage/stage_unlock_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/stage_progress_fields.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "ui/framework/tab_unlocks.h"

namespace cb {

namespace {

const ManagerRegistration<ContentUnlockManager> kRow("ContentUnlockManager");

using C = EContentType;

// The level table, in the order the level check walks it.
std::vector<ContentUnlockCondition> BuildUnlockConditions() {
    // GetRequiredLevelForContent reads these levels too, and the first row for a content wins.
    // UI_UnitUpgrade stands at 3 here, although the play-count check opens it from level 2.
    return {
        {C::Unit_Marauder, 2},      {C::Unit_Templer, 6},
        {C::Unit_Dragoon, 9},       {C::Unit_Vessel, 13},
        {C::Unit_Carrier, 17},      {C::Unit_Ninja, 22},
        {C::Unit_Thor, 27},         {C::Unit_AirMan, 32},
        {C::UI_HeroUpgrade, 2},     {C::UI_UnitUpgrade, 3},
        {C::Dungeon, 99},           {C::UI_Guild, 25},
        {C::Feature_Patrol, 5},     {C::Feature_NewbieTraining, 5},
        {C::Feature_Dungeon, 15},   {C::Feature_BunkerUpgrade, 30},
        {C::Feature_Minion, 40},    {C::Feature_Relic, 60},
        {C::Dungeon_Elite, 5},      {C::Dungeon_Horde, 30},
        {C::Dungeon_Ark, 35},       {C::Dungeon_Vanguard, 35},
        {C::Dungeon_PunchKing, 40}, {C::Dungeon_RaceTower, 60},
        {C::Dungeon_GuildRaid, 25},
    };
}

// The battle-count rules.
constexpr int32_t kUnitUpgradeByPlayLevel = 2;
constexpr int32_t kBattlePassPlayCount = 4;
// This level alone is not enough: the shop also waits for the ranking board's stage.
constexpr int32_t kSpecialPriceShopLevel = 8;

// One unsigned comparison covers both ends: 0 to 3 pass, while -1 turns into 4294967295 and fails.
bool IsAlwaysOpenValue(int32_t value) { return static_cast<uint32_t>(value) <= 3u; }

}  // namespace

ContentUnlockManager::ContentUnlockManager() : _unlockConditions(BuildUnlockConditions()) {}

// ---------------------------------------------------------------- queries

bool ContentUnlockManager::IsAlwaysUnlocked(EContentType content) {
    return IsAlwaysOpenValue(engine::ToUnderlying(content));
}

// Answers false while no manager can be found, even for contents that are always open.
bool ContentUnlockManager::IsUnlockedNow(EContentType content) {
    auto gate = Managers::Find<ContentUnlockManager>();
    return gate && gate->IsContentUnlocked(content);
}

bool ContentUnlockManager::IsContentUnlocked(EContentType content) const {
    return IsAlwaysUnlocked(content) || _unlockedContents.contains(content);
}

bool ContentUnlockManager::IsUnitUnlocked(EUnitType unitType) const {
    return IsContentUnlocked(GetContentTypeFromUnit(unitType));
}

EContentType ContentUnlockManager::GetContentTypeFromTab(EBottomTabType tab) {
    switch (tab) {
        case EBottomTabType::HeroUpgrade:
            return C::UI_HeroUpgrade;
        case EBottomTabType::UnitUpgrade:
            return C::UI_UnitUpgrade;
        case EBottomTabType::Dungeon:
            return C::Feature_Dungeon;
        case EBottomTabType::Guild:
            return C::UI_Guild;
        default:
            return C::Unit_Marine;  // none: an open tab
    }
}

// Unit_Marine is the mark for a tab without a gate, so a tab missing from the switch above counts
// as open.
bool ContentUnlockManager::IsTabUnlocked(EBottomTabType tab) const {
    const EContentType content = GetContentTypeFromTab(tab);
    return content == C::Unit_Marine || IsContentUnlocked(content);
}

// 0 means that the table has no row, as for Feature_BattlePass, which opens by play count; it does
// not mean that the content is open.
int32_t ContentUnlockManager::GetRequiredLevelForContent(EContentType content) const {
    for (const ContentUnlockCondition& row : _unlockConditions)
        if (row.contentType == content) return row.requiredLevel;
    return 0;
}

std::vector<EUnitType> ContentUnlockManager::GetUnlockedUnits() const {
    std::vector<EUnitType> units;
    for (EUnitType unit : engine::EnumValues<EUnitType>())
        if (IsUnitUnlocked(unit)) units.push_back(unit);
    return units;
}

std::vector<EUnitType> ContentUnlockManager::GetLockedUnits() const {
    std::vector<EUnitType> units;
    for (EUnitType unit : engine::EnumValues<EUnitType>())
        if (!IsUnitUnlocked(unit)) units.push_back(unit);
    return units;
}

// ---------------------------------------------------------------- changes

void ContentUnlockManager::UnlockContent(EContentType content) {
    // A content that is already open causes neither a version change nor a save.
    if (IsContentUnlocked(content)) return;
    SaveUnlockedContentAsync(content).Forget();
}

engine::Task<> ContentUnlockManager::SaveUnlockedContentAsync(EContentType content) {
    // The set changes before the save is awaited, because the save collects its ids from the set.
    // Unlike OpenContent, this path dispatches no event itself.
    _unlockedContents.insert(content);
    _unlockVersion.Bump();
    co_await SaveProgressDataAsync();
}

// Always-open contents stay out of reach of the lock. The version moves even when nothing was
// erased, and the change is not saved here.
void ContentUnlockManager::LockContent(EContentType content) {
    if (!IsAlwaysUnlocked(content)) _unlockedContents.erase(content);
    _unlockVersion.Bump();
}

void ContentUnlockManager::LoadUnlockData(const std::vector<int32_t>& ids) {
    // The loaded ids replace the set instead of adding to it.
    _unlockedContents.clear();
    _unlockVersion.Bump();
    for (int32_t id : ids) {
        const auto content = static_cast<EContentType>(id);
        // Ids that are always open need no entry, and numbers the enum does not define are
        // dropped, so a stale id in a save cannot enter the set.
        if (IsAlwaysOpenValue(id) || !engine::IsDefined(content)) continue;
        _unlockedContents.insert(content);
    }
}

std::vector<int32_t> ContentUnlockManager::GetUnlockDataForSave() const {
    std::vector<int32_t> ids;
    ids.reserve(_unlockedContents.size());
    for (EContentType content : _unlockedContents) ids.push_back(engine::ToUnderlying(content));
    return ids;
}

void ContentUnlockManager::OpenContent(EContentType content, int32_t playerLevel) {
    // The set and version change before the event goes out, so a listener that asks the gate finds
    // the content open. The save is only started, and the event does not wait for its result.
    _unlockedContents.insert(content);
    _unlockVersion.Bump();
    SaveProgressDataAsync().Forget();
    ContentUnlockEventData data;
    data.ContentType = content;
    data.IsUnlocked = true;
    data.PlayerLevel = playerLevel;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::ContentUnlocked, data);
}

void ContentUnlockManager::MarkProfileItemsForUnit(EContentType content) {
    EUnitType unit{};
    // Contents that are not units have no profile items to mark here.
    if (!TryGetUnitTypeFromContent(content, unit)) return;
    TryMarkProfileIconsForUnitUnlock(unit);
    TryMarkProfileFramesForUnitUnlock(unit);
}

void ContentUnlockManager::CheckAndUnlockContentsByLevel() {
    auto player = GetManager<PlayerDataManager>();
    if (!player) return;
    const int32_t level = player->CurrentLevel;
    for (const ContentUnlockCondition& row : _unlockConditions) {
        // Rows with an attempt requirement are left to the attempts check, and a level below 1
        // never opens by level. At player level 6, Unit_Templer (6) passes while Unit_Dragoon (9)
        // waits.
        if (level < row.requiredLevel || row.requiredLevel < 1 || row.requiredAttempts != 0) continue;
        // This test keeps later level-ups from saving and announcing the same content again.
        if (IsContentUnlocked(row.contentType)) continue;
        OpenContent(row.contentType, level);
        MarkProfileItemsForUnit(row.contentType);
    }
}

void ContentUnlockManager::CheckAndUnlockContentsByPlayCount() {
    auto player = GetManager<PlayerDataManager>();
    if (!player) return;
    const int32_t plays = player->TotalGamePlayCount;
    const int32_t level = player->CurrentLevel;
    // Opened again on every battle start at this level, as the rule has always done: listeners of
    // the announcement rely on hearing it.
    if (level >= kUnitUpgradeByPlayLevel) OpenContent(C::UI_UnitUpgrade, level);
    if (plays >= kBattlePassPlayCount && !IsContentUnlocked(C::Feature_BattlePass))
        OpenContent(C::Feature_BattlePass, level);
    auto stages = GetManager<StageUnlockManager>();
    // The ranking board and the special price shop share this condition; without a stage manager
    // the stage counts as closed.
    const bool rankingStageOpen = stages && stages->IsStageUnlocked(kRankingBoardStage);
    if (!IsContentUnlocked(C::Feature_RankingBoard) && rankingStageOpen)
        OpenContent(C::Feature_RankingBoard, level);
    if (level >= kSpecialPriceShopLevel && !IsContentUnlocked(C::Feature_SpecialPriceShop) &&
        rankingStageOpen)
        OpenContent(C::Feature_SpecialPriceShop, level);
}

void ContentUnlockManager::CheckAndUnlockContentsByAttempts(int32_t stageId, int32_t attemptCount) {
    // Starts the check without waiting, so the caller may go on before the unlocks are saved.
    RunAttemptsCheckAsync(stageId, attemptCount).Forget();
}

engine::Task<> ContentUnlockManager::RunAttemptsCheckAsync(int32_t stageId, int32_t attemptCount) {
    if (!GetManager<PlayerDataManager>()) co_return;
    // A copy: the walk awaits saves, and the table must not be read through a suspended iterator.
    const std::vector<ContentUnlockCondition> rows = _unlockConditions;
    for (const ContentUnlockCondition& row : rows) {
        // The reverse of the level check: only rows with an attempt requirement for this very
        // stage count. A requirement of 3 is met from the third attempt on.
        if (row.requiredAttempts < 1 || row.targetStageID != stageId || row.requiredAttempts > attemptCount)
            continue;
        if (IsContentUnlocked(row.contentType)) continue;
        // Each row is opened in memory and then saved before the next is looked at. Profile items
        // are marked after the save, and no ContentUnlocked event is dispatched here.
        _unlockedContents.insert(row.contentType);
        _unlockVersion.Bump();
        co_await SaveProgressDataAsync();
        MarkProfileItemsForUnit(row.contentType);
    }
}

// Overwrites only the parts whose manager is present. Without a player or stage manager, those
// fields keep what the record already held.
void ContentUnlockManager::FillProgressRecord(ProgressSaveDataType& record, bool withPlayRecords) const {
    record.unlockedFeatures = GetUnlockDataForSave();
    if (auto player = GetManager<PlayerDataManager>()) WriteStageProgress(*player, record, withPlayRecords);
    if (auto stages = GetManager<StageUnlockManager>()) {
        auto [normal, elite] = stages->GetStageUnlockDataForSave_Separated();
        record.unlockedNormalStages = std::move(normal);
        record.unlockedEliteStages = std::move(elite);
    }
}

engine::Task<> ContentUnlockManager::SaveProgressDataAsync() {
    auto saves = GetManager<SaveDataManager>();
    if (!saves) co_return;
    try {
        // The stored record is loaded first and then changed, so that fields not filled here
        // survive the save. When there is none yet, a fresh record is used.
        auto record = co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        if (!record) record = std::make_shared<ProgressSaveDataType>();
        FillProgressRecord(*record, true);
        co_await saves->SaveDataAsync(ESaveDataType::Progress, engine::ShareRecord(record));
    } catch (const engine::TaskCanceled&) {
        // Cancellation must reach whoever awaits this task, unlike the other errors, which end in
        // the handler below.
        throw;
    } catch (const std::exception&) {
        // The content stays open in memory; the next save of the record writes it.
    }
}

// ---------------------------------------------------------------- lifecycle

engine::Task<> ContentUnlockManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    EventManager::Subscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, this,
                                                    &ContentUnlockManager::OnPlayerLevelChanged);
    // The tab bar asks through its own seam, so the interface layer names no feature.
    TabUnlocks::SetSource({[](EBottomTabType tab) {
                               // The manager is looked up on each question instead of being
                               // captured, so the functions hold no pointer that could outlive it.
                               // Without a manager, tabs are closed and the required level is 0.
                               auto gate = Managers::Find<ContentUnlockManager>();
                               return gate && gate->IsTabUnlocked(tab);
                           },
                           [](EBottomTabType tab) {
                               auto gate = Managers::Find<ContentUnlockManager>();
                               return gate ? gate->GetRequiredLevelForContent(GetContentTypeFromTab(tab)) : 0;
                           }});
    // If the resource manager or the sprite is missing, _lockSprite keeps its value and start-up
    // goes on.
    if (auto resources = GetManager<ResourceManager>())
        if (auto sprite = resources->LoadResource<Sprite>(kLockSpritePath)) _lockSprite = sprite->path;
    // Awaited before the checks, because a unit opened by the level check goes on to mark profile
    // items.
    co_await BuildProfileTablesAsync();
    // Catches up on levels and plays reached before the subscription above.
    CheckAndUnlockContentsByLevel();
    CheckAndUnlockContentsByPlayCount();
    CleanupExpiredTimedFramesAsync().Forget();
    // Skin unlocks raise first-unlock badges only once the listeners are bound.
    BindSkinManagersAsync().Forget();
}

void ContentUnlockManager::Cleanup() {
    // Undoes the subscription made in InitializeAsync, with the same event, object and method. The
    // tab source stays set and finds the manager by lookup.
    EventManager::Unsubscribe<PlayerLevelChangedData>(GameEventType::PlayerLevelChanged, this,
                                                      &ContentUnlockManager::OnPlayerLevelChanged);
    UnbindSkinManagers();
    _unlockVersion.Bump();
    BaseManager::Cleanup();
}

void ContentUnlockManager::OnPlayerLevelChanged(const PlayerLevelChangedData& data) {
    // The check reads the level from PlayerDataManager, not from the event; the event's old and
    // new levels serve the profile items, which need the range that was crossed.
    CheckAndUnlockContentsByLevel();
    TryMarkProfileIconsForLevel(data.OldLevel, data.NewLevel);
    TryMarkProfileFramesForLevel(data.OldLevel, data.NewLevel);
}

int32_t ContentUnlockManager::PlayerLevel() const {
    auto player = GetManager<PlayerDataManager>();
    // Without a player manager the level is 0, which is below every row of the level table.
    return player ? player->CurrentLevel : 0;
}

}  // namespace cb
