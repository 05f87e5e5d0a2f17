// The guide quest chain's saved kind and its part in the two passes over the saved state.
#include "engine/records/record_json.h"
#include "meta/quests/guide_quest_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

// Moves the guide quest chain between its saved record and the live GuideQuestManager. On apply,
// the two id lists, the progress and the two totals of the record go into the manager; on gather,
// the same five values come back out into a new record. The namespace-scope objects register the
// record kind and the two functions, so a field added to one direction has to be added to the
// other.
const SaveKindRecord<GuideQuestSaveDataType> kGuideQuestKind(ESaveDataType::GuideQuest);

constexpr int kApplyPlace = 10;
constexpr int kGatherPlace = 14;

engine::Task<> ApplyGuideQuests(std::shared_ptr<GuideQuestSaveDataType> record) {
    auto guide = Managers::Find<GuideQuestManager>();
    if (!guide) co_return;
    // A missing record becomes a default one, so the manager is still loaded, with empty lists and
    // zeros.
    if (!record) record = std::make_shared<GuideQuestSaveDataType>();
    guide->LoadFromSaveData(record->guideQuestCompletedQuestIDs, record->guideQuestRewardClaimedQuestIDs,
                            record->guideQuestCurrentProgress, record->totalChipEquipCount,
                            record->totalEquipmentEnhanceCount);
}

engine::Task<engine::AnyRecord> GatherGuideQuests(engine::DateTime) {
    auto guide = Managers::Find<GuideQuestManager>();
    if (!guide) co_return engine::AnyRecord();
    // The names bind by position in the SaveData tuple; swapping two of the last three, all
    // int32_t, would still compile.
    auto [completed, claimed, progress, chipEquips, enhancements] = guide->GetSaveData();
    auto record = std::make_shared<GuideQuestSaveDataType>();
    record->guideQuestCompletedQuestIDs = std::move(completed);
    record->guideQuestRewardClaimedQuestIDs = std::move(claimed);
    record->guideQuestCurrentProgress = progress;
    record->totalChipEquipCount = chipEquips;
    record->totalEquipmentEnhanceCount = enhancements;
    co_return engine::ShareRecord(record);
}

const SaveApplyRegistration<GuideQuestSaveDataType> kApplyGuideQuests(ESaveDataType::GuideQuest, kApplyPlace,
                                                                      &ApplyGuideQuests);
const SaveGatherRegistration kGatherGuideQuests(ESaveDataType::GuideQuest, kGatherPlace, &GatherGuideQuests);

}  // namespace

}  // namespace cb
