// The player's progress through the stages: clears, plays, attempts, failures, treasure boxes and
// the play times of uncleared stages. Kept in the Progress record (shared with the cache), the
// Rewards record and the play-time list.
#include <algorithm>

#include "core/features/content_gate.h"
#include "core/features/feature_ref.h"
#include "core/features/stage_unlocks.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "engine/values/invariant_text.h"
#include "engine/values/numeric.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/stage_progress_fields.h"
#include "player/save/save_data_manager.h"
#include "services/review/store_review_manager.h"

namespace cb {

namespace {

// Both ends of each range are inclusive. Ids from 4000 to 4999 fall in none of the three, so no
// highest-cleared lookup reports them.
constexpr int32_t kNormalFirst = 2000, kNormalLast = 2999;
constexpr int32_t kEliteFirst = 3000, kEliteLast = 3999;
constexpr int32_t kLuckyFirst = 5000, kLuckyLast = 5999;
// Spans the lucky range as well as 4000 to 4999, so a lucky stage is never remembered as a
// selection.
constexpr int32_t kIgnoredSelectionFirst = 4000, kIgnoredSelectionLast = 5999;
constexpr int32_t kReviewPromptEveryStages = 5;
constexpr int kLookupPollMs = 100;
// A clear whose bunker health no record holds counts as a perfect one at full health.
constexpr float kUnknownClearHealth = 100.0f;

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Ids are stored as text, so each is parsed and compared as a number. Text that does not parse is
// skipped, and the range test is made on the 64-bit value before it is narrowed. For the normal
// range, "2003", "2010" and "3001" give 2010. The result is 0 when nothing in the range is
// cleared.
int32_t HighestIn(const std::vector<std::string>& cleared, int32_t first, int32_t last) {
    int32_t best = 0;
    for (const std::string& text : cleared) {
        auto id = engine::ParseInt64(text);
        if (id && *id >= first && *id <= last) best = std::max(best, static_cast<int32_t>(*id));
    }
    return best;
}

bool IgnoredSelection(int32_t id) { return id >= kIgnoredSelectionFirst && id <= kIgnoredSelectionLast; }

}  // namespace

// The match is on text, so an id in the list must be written just as std::to_string writes it.
bool PlayerDataManager::IsStageCleared(int32_t stageId) const {
    return Contains(_progress->clearedStages, std::to_string(stageId));
}

bool PlayerDataManager::IsStagePlayed(int32_t stageId) const {
    return Contains(_progress->playedStages, std::to_string(stageId));
}

// The pointer leads into the record vector and may dangle once a record is added or the progress
// record is replaced. Use it at once and do not keep it. Null means the stage has no record, which
// can differ from not being in the cleared list until the repair has run.
const StageClearRecord* PlayerDataManager::GetStageClearRecord(int32_t stageId) const {
    for (const StageClearRecord& record : _progress->stageClearRecords)
        if (record.stageID == stageId) return &record;
    return nullptr;
}

const StagePlayRecord* PlayerDataManager::GetStagePlayRecord(int32_t stageId) const {
    for (const StagePlayRecord& record : _progress->stagePlayRecords)
        if (record.stageID == stageId) return &record;
    return nullptr;
}

int32_t PlayerDataManager::GetHighestClearedNormalStageID() const {
    return HighestIn(_progress->clearedStages, kNormalFirst, kNormalLast);
}

int32_t PlayerDataManager::GetHighestClearedEliteStageID() const {
    return HighestIn(_progress->clearedStages, kEliteFirst, kEliteLast);
}

int32_t PlayerDataManager::GetHighestClearedLuckyStageID() const {
    return HighestIn(_progress->clearedStages, kLuckyFirst, kLuckyLast);
}

int32_t PlayerDataManager::GetStageAttemptCount(int32_t stageId) const {
    return _stageAttemptCounts.GetOr(stageId, 0);
}

int32_t PlayerDataManager::GetStageFailureCount(int32_t stageId) const {
    return _stageFailureCounts.GetOr(stageId, 0);
}

// A stage or box that was never marked reads as unclaimed, and asking adds no entry to the map.
bool PlayerDataManager::IsTreasureBoxClaimed(int32_t stageId, ETreasureBoxType box) const {
    const auto* stage = _claimedTreasureBoxes.Find(stageId);
    return stage && stage->GetOr(box, false);
}

// An ignored id leaves the earlier choice in place: 5003 after 2010 keeps 2010.
void PlayerDataManager::SetLastSelectedStageID(int32_t id) {
    if (!IgnoredSelection(id)) _lastSelectedStageID = id;
}
void PlayerDataManager::SetLastSelectedNormalStageID(int32_t id) {
    if (!IgnoredSelection(id)) _lastSelectedNormalStageID = id;
}
void PlayerDataManager::SetLastSelectedEliteStageID(int32_t id) {
    if (!IgnoredSelection(id)) _lastSelectedEliteStageID = id;
}

std::vector<StageAttemptCountSaveData> PlayerDataManager::GetStageAttemptCountsForSave() const {
    std::vector<StageAttemptCountSaveData> list;
    for (const auto& [stage, count] : _stageAttemptCounts) list.push_back({stage, count});
    return list;
}

std::vector<StageFailureCountSaveData> PlayerDataManager::GetStageFailureCountsForSave() const {
    std::vector<StageFailureCountSaveData> list;
    for (const auto& [stage, count] : _stageFailureCounts) list.push_back({stage, count});
    return list;
}

// The map keeps only a claimed flag for each box, so every row of one call carries the same date,
// that of the gathering and not of the claim.
std::vector<TreasureBoxSaveData> PlayerDataManager::GetClaimedTreasureBoxesForSave() const {
    std::vector<TreasureBoxSaveData> list;
    const int64_t now = PackDate(RecordNow());
    for (const auto& [stage, boxes] : _claimedTreasureBoxes)
        for (const auto& [box, claimed] : boxes)
            if (claimed) list.push_back({stage, static_cast<int32_t>(box), now});
    return list;
}

// Keeps two views of a clear in step: the id in the cleared list, which the IsStageCleared and
// highest-stage lookups read, and one record per stage with the details. It changes memory only,
// so the caller has to start a save.
void PlayerDataManager::AddStageClearRecord(int32_t stageId, float healthPercentage, bool perfect) {
    std::string id = std::to_string(stageId);
    if (!Contains(_progress->clearedStages, id)) _progress->clearedStages.push_back(id);
    auto& records = _progress->stageClearRecords;
    auto existing =
        std::find_if(records.begin(), records.end(), [&](auto& r) { return r.stageID == stageId; });
    // No record means a first clear, even if the id was already in the cleared list. Only this
    // branch can lead to the rating prompt, so replays do not ask.
    if (existing == records.end()) {
        records.emplace_back(stageId, healthPercentage, perfect, /*firstClear=*/true);
        // Every fifth stage's first clear is a good moment to ask for a rating; the prompt itself
        // decides whether it may open (after stage 2005, not within seven days, never once answered).
        if (stageId % kReviewPromptEveryStages == 0)
            if (auto review = Managers::Find<StoreReviewManager>()) review->ReadyToOpenPopup();
        return;
    }
    // As the stage flow reports it: a lower base health replaces the record.
    if (healthPercentage < existing->baseHealthPercentage) {
        // With 80 on record, a clear at 60 takes over together with its own perfect flag and date,
        // while one at 80 or 90 changes nothing.
        existing->baseHealthPercentage = healthPercentage;
        existing->isPerfectClear = perfect;
        existing->clearTime = PackDate(RecordNow());
    }
}

// Keeps one record per stage, holding the lowest snake health reached so far, and lists the stage
// as played whatever the outcome. Like the clear record, it is changed in memory only.
void PlayerDataManager::AddStagePlayRecord(int32_t stageId, float snakeHealthPercentage, bool cleared) {
    std::string id = std::to_string(stageId);
    if (!Contains(_progress->playedStages, id)) _progress->playedStages.push_back(id);
    auto& records = _progress->stagePlayRecords;
    auto existing =
        std::find_if(records.begin(), records.end(), [&](auto& r) { return r.stageID == stageId; });
    if (existing == records.end()) {
        records.emplace_back(stageId, snakeHealthPercentage, cleared, /*firstPlay=*/true);
        return;
    }
    // An equal result also passes, unlike in the clear record. With 40 on record, a defeat at 55
    // changes nothing, another at 40 renews the date and drops the first-play mark, and a clear at
    // 0 lowers the figure and sets the clear flag.
    if (snakeHealthPercentage <= existing->snakeHealthPercentage) {
        existing->snakeHealthPercentage = snakeHealthPercentage;
        // A clear stays a clear: a later defeat with nothing left must not lock an earned box.
        existing->isStageClear = existing->isStageClear || cleared;
        existing->isFirstPlay = false;
        existing->clearTime = PackDate(RecordNow());
    }
}

// Counts one attempt for the stage and one play in total. Both counters are raised before the gate
// is asked, so that contents due at this very attempt open now and not one attempt later. Two
// saves follow because the stage counts belong to the Progress record and the total to the
// player's own.
engine::Task<> PlayerDataManager::IncrementStageAttemptCount(int32_t stageId) {
    _stageAttemptCounts[stageId] = engine::SaturatingAdd(GetStageAttemptCount(stageId), 1);
    TotalGamePlayCount = engine::SaturatingAdd(TotalGamePlayCount, 1);
    if (auto gate = GetManagerAs<ContentGate>()) {
        gate->CheckAndUnlockContentsByAttempts(stageId, GetStageAttemptCount(stageId));
        gate->CheckAndUnlockContentsByPlayCount();
    }
    co_await SaveProgressAsync(ProgressSave::Attempts);
    co_await SavePlayerDataAsync();
}

engine::Task<> PlayerDataManager::IncrementStageFailureCount(int32_t stageId) {
    _stageFailureCounts[stageId] = engine::SaturatingAdd(GetStageFailureCount(stageId), 1);
    co_await SaveProgressAsync(ProgressSave::Failures);
}

engine::Task<> PlayerDataManager::ResetStageFailureCount(int32_t stageId) {
    // A stage that never failed needs no write. An existing entry is set to 0 and not removed, so
    // the saved list still names the stage.
    if (!_stageFailureCounts.Contains(stageId)) co_return;
    _stageFailureCounts[stageId] = 0;
    co_await SaveProgressAsync(ProgressSave::Failures);
}

// Marks the box in memory; no save starts here. The load below goes through this method too.
void PlayerDataManager::SetTreasureBoxClaimed(int32_t stageId, ETreasureBoxType box) {
    _claimedTreasureBoxes[stageId][box] = true;
}

void PlayerDataManager::LoadClaimedTreasureBoxes(const std::vector<TreasureBoxSaveData>& boxes) {
    _claimedTreasureBoxes.Clear();
    for (const TreasureBoxSaveData& box : boxes)
        SetTreasureBoxClaimed(box.stageID, static_cast<ETreasureBoxType>(box.boxType));
}

// Replaces the counts altogether. If a stage appears twice in the saved list, the later entry
// wins.
void PlayerDataManager::LoadStageAttemptCounts(const std::vector<StageAttemptCountSaveData>& counts) {
    _stageAttemptCounts.Clear();
    for (const auto& entry : counts) _stageAttemptCounts[entry.stageID] = entry.attemptCount;
}

void PlayerDataManager::LoadStageFailureCounts(const std::vector<StageFailureCountSaveData>& counts) {
    _stageFailureCounts.Clear();
    for (const auto& entry : counts) _stageFailureCounts[entry.stageID] = entry.failureCount;
}

engine::Task<> PlayerDataManager::SaveStagePlayRecordAsync() {
    co_await SaveProgressAsync(ProgressSave::PlayRecord);
}

// Loads the stored Progress record, lays the manager's state over it and writes it back, so that
// fields this save does not cover keep their stored values. The argument chooses the parts: a
// play-record save leaves counts, selections and equipped pictures alone, while the other kinds
// write them. Without a save manager nothing happens.
engine::Task<> PlayerDataManager::SaveProgressAsync(ProgressSave which) {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        auto record = co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
        if (!record) record = std::make_shared<ProgressSaveDataType>();
        // After a normal load the manager and the cache share one record, so its lists are already
        // up to date. Only a different record, such as a newly made one, needs them copied over.
        if (record != _progress) {
            record->clearedStages = _progress->clearedStages;
            record->stageClearRecords = _progress->stageClearRecords;
            // The play lists are copied across only for the save that is about them.
            if (which == ProgressSave::PlayRecord) {
                record->playedStages = _progress->playedStages;
                record->stagePlayRecords = _progress->stagePlayRecords;
            }
        }
        // Without the unlock manager the record keeps the unlock lists it was loaded with.
        if (auto* unlocks = GetManagerAs<StageUnlocks>()) {
            auto [normal, elite] = unlocks->GetStageUnlockDataForSave_Separated();
            record->unlockedNormalStages = std::move(normal);
            record->unlockedEliteStages = std::move(elite);
        }
        if (which != ProgressSave::PlayRecord) {
            record->stageAttemptCounts = GetStageAttemptCountsForSave();
            record->lastSelectedNormalStageID = _lastSelectedNormalStageID;
            record->lastSelectedEliteStageID = _lastSelectedEliteStageID;
            record->equippedIconIndex = EquippedIconIndex;
            record->equippedFrameIndex = EquippedFrameIndex;
        }
        if (which == ProgressSave::Attempts || which == ProgressSave::Failures)
            record->lastRevivalCount = LastRevivalCount;
        // Failure counts are written by this kind alone; an attempts save leaves the stored ones
        // untouched.
        if (which == ProgressSave::Failures) record->stageFailureCounts = GetStageFailureCountsForSave();
        co_await saves->SaveDataAsync(ESaveDataType::Progress, engine::ShareRecord(record));
    } catch (const engine::TaskCanceled&) {
        // Cancellation passes on to the caller. Any other standard exception ends the save
        // silently, so a caller cannot tell from the finished task that the write succeeded.
        throw;
    } catch (const std::exception&) {
    }
}

// There is no catch here, so a failing save reaches whoever awaits it, unlike in
// SaveProgressAsync.
engine::Task<> PlayerDataManager::SaveStagePlayTimeRecordAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    co_await saves->SaveDataAsync(ESaveDataType::StagePlayTimeRecord, engine::ShareRecord(_stagePlayTimes));
}

engine::Task<> PlayerDataManager::LoadFromStagePlayTimeSaveDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    auto list = co_await saves->LoadDataAsync<StagePlayTimeRecordList>(ESaveDataType::StagePlayTimeRecord);
    // When the load yields nothing, an empty list takes its place, so the pointer is set after
    // every completed load.
    _stagePlayTimes = list ? list : std::make_shared<StagePlayTimeRecordList>();
}

// Gives every cleared stage whose id parses both a clear record and a play record, and corrects
// impossible ones. For a lone "2004" in the cleared list it adds a clear at 100 health and a play
// with 0 snake health left, both dated now. The result tells the caller whether a save is needed;
// a second run over the same data finds nothing to change.
bool PlayerDataManager::RepairStageClearRecords() {
    bool changed = MendBoxesOwnClearRecords();
    const std::vector<std::string> cleared = _progress->clearedStages;
    for (const std::string& text : cleared) {
        auto parsed = engine::ParseInt64(text);
        // Text that is not a number gets no records but stays in the cleared list.
        if (!parsed) continue;
        const int32_t stage = static_cast<int32_t>(*parsed);
        const int64_t now = PackDate(RecordNow());
        if (!GetStageClearRecord(stage)) {
            // Full health is the highest starting figure, so the next real clear at less than 100
            // replaces it under the rule of AddStageClearRecord.
            StageClearRecord record(stage, kUnknownClearHealth, /*perfect=*/true, /*firstClear=*/false);
            record.clearTime = now;
            _progress->stageClearRecords.push_back(record);
            changed = true;
        }
        // Checked apart from the clear record, since a stage may lack only one of the two.
        if (!GetStagePlayRecord(stage)) {
            StagePlayRecord record(stage, 0.0f, /*cleared=*/true, /*firstPlay=*/false);
            record.clearTime = now;
            _progress->stagePlayRecords.push_back(record);
            if (!Contains(_progress->playedStages, text)) _progress->playedStages.push_back(text);
            changed = true;
        }
    }
    return changed;
}

// Older builds let the treasure boxes record every clear again as none of the bunker left and
// perfect, a clear that cannot be (a perfect one keeps the bunker whole). As the lowest figure it
// stood for good: its stage read perfect in the treasure list whatever a later clear left, and the
// result screen called every replay a new record. It is read as the clear of unknown health that it
// is, as a cleared stage without a record is, so that the next clear records its own.
bool PlayerDataManager::MendBoxesOwnClearRecords() {
    bool mended = false;
    for (StageClearRecord& record : _progress->stageClearRecords)
        if (record.isPerfectClear && record.baseHealthPercentage <= 0) {
            // At 0 no later clear could be lower. At 100, a clear that leaves 70 replaces the
            // record and brings its own perfect flag.
            record.baseHealthPercentage = kUnknownClearHealth;
            mended = true;
        }
    return mended;
}

// Takes a loaded record over as the manager's state. The order matters: stored unlocks first, then
// the shared record and its repair, then the unlock derived from the clears, then selections and
// counts, and a save only at the end. The record must not be null.
engine::Task<> PlayerDataManager::ApplyProgressRecordAsync(std::shared_ptr<ProgressSaveDataType> record) {
    // The open contents are the content gate's to load (its step follows this one).
    auto unlocks = FeatureRef<StageUnlocks>::Find();
    // The unlock manager may still be starting, so its state is polled every 100 ms before the
    // stored lists are handed to it. If there is none, the remaining steps go on without it.
    if (unlocks) {
        while (!unlocks.Manager().IsInitialized()) co_await engine::RealDelayMs(kLookupPollMs);
        unlocks->LoadStageUnlockData(record->unlockedNormalStages, record->unlockedEliteStages);
    }
    _progress = record;  // the cached record's lists become the manager's own
    // Works through the progress pointer, so it has to follow the assignment above. Since the
    // record is shared, the repairs land in it directly.
    const bool repaired = RepairStageClearRecords();
    // The stage after the highest cleared one opens, also when the stored unlocks lack it.
    if (unlocks) unlocks->RefreshUnlockStageFromClearData();
    const int32_t normal = record->lastSelectedNormalStageID;
    const int32_t elite = record->lastSelectedEliteStageID;
    // A stored 0, a negative id or one from 4000 to 5999 falls back to the first stage of its
    // kind: a normal selection of 4500 becomes 2001, while 2014 is kept.
    _lastSelectedNormalStageID = normal > 0 && !IgnoredSelection(normal) ? normal : 2001;
    _lastSelectedEliteStageID = elite > 0 && !IgnoredSelection(elite) ? elite : 3001;
    LoadStageAttemptCounts(record->stageAttemptCounts);
    LoadStageFailureCounts(record->stageFailureCounts);
    EquippedIconIndex = record->equippedIconIndex;
    EquippedFrameIndex = record->equippedFrameIndex;
    // Saved only now: the save rewrites the attempt counts and selections from the manager, which
    // holds them only once they are loaded above.
    if (repaired) SaveProgressAsync(ProgressSave::Attempts).Forget();
}

// Fills a record supplied by the caller from the manager's public getters and saves nothing
// itself. Without play records, the played lists and the revival count in the target stay as they
// were. Attempt counts, failure counts, unlocks and equipped pictures are not touched in either
// case.
void WriteStageProgress(const PlayerDataManager& player, ProgressSaveDataType& record, bool withPlayRecords) {
    record.clearedStages = player.ClearedStages();
    record.stageClearRecords = std::vector<StageClearRecord>(player.StageClearRecords());
    record.lastSelectedNormalStageID = player.LastSelectedNormalStageID();
    record.lastSelectedEliteStageID = player.LastSelectedEliteStageID();
    if (withPlayRecords) {
        record.playedStages = std::vector<std::string>(player.PlayedStages());
        record.stagePlayRecords = std::vector<StagePlayRecord>(player.StagePlayRecords());
        record.lastRevivalCount = player.GetLastRevivalCount();
    }
}

}  // namespace cb
