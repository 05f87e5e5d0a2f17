// The gate's part in the two passes over the saved state: the open contents come from the loaded
// progress record, and the save of everything assembles the progress record from the gate, the
// stage unlocks and the profile.
#include "battle/flow/stage/stage_unlock_manager.h"
#include "engine/records/record_json.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/stage_progress_fields.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"

namespace cb {

namespace {

engine::Task<> ApplyOpenContents(std::shared_ptr<ProgressSaveDataType> record) {
    if (auto gate = Managers::Find<ContentUnlockManager>(); gate && record)
        gate->LoadUnlockData(record->unlockedFeatures);
    co_return;
}

// After the profile's own step at the same place, which takes the record's stage lists.
const SaveApplyRegistration<ProgressSaveDataType> kApplyOpenContents(ESaveDataType::Progress,
                                                                     PlayerDataManager::kApplyProgressPlace,
                                                                     &ApplyOpenContents);

constexpr int kGatherProgressPlace = 6;

engine::Task<engine::AnyRecord> GatherProgress(engine::DateTime) {
    auto stages = Managers::Find<StageUnlockManager>();
    auto gate = Managers::Find<ContentUnlockManager>();
    auto player = Managers::Find<PlayerDataManager>();
    auto saves = Managers::Find<SaveDataManager>();
    if (!stages || !gate || !player || !saves) co_return engine::AnyRecord();
    auto [normal, elite] = stages->GetStageUnlockDataForSave_Separated();
    auto cached = co_await saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress);
    auto record = std::make_shared<ProgressSaveDataType>();
    record->unlockedFeatures = gate->GetUnlockDataForSave();
    record->unlockedNormalStages = std::move(normal);
    record->unlockedEliteStages = std::move(elite);
    WriteStageProgress(*player, *record, true);
    record->equippedIconIndex = player->EquippedIconIndex;
    record->equippedFrameIndex = player->EquippedFrameIndex;
    record->stageAttemptCounts = player->GetStageAttemptCountsForSave();
    record->stageFailureCounts = player->GetStageFailureCountsForSave();
    if (cached) {
        record->firstEventRecordedStages = cached->firstEventRecordedStages;
        record->eliteCardFirstTryBonusAppliedStages = cached->eliteCardFirstTryBonusAppliedStages;
        // The profile grants live only in this record: a rebuilt one without them would erase them.
        record->timedProfileFrames = cached->timedProfileFrames;
        record->permanentProfileFrames = cached->permanentProfileFrames;
        record->permanentProfileIcons = cached->permanentProfileIcons;
    }
    co_return engine::ShareRecord(record);
}

const SaveGatherRegistration kGatherProgress(ESaveDataType::Progress, kGatherProgressPlace, &GatherProgress);

}  // namespace

}  // namespace cb
