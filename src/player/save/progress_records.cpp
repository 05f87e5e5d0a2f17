/*
 * Ties four save kinds to their record types during static initialisation, supplies the time that
 * new stage records pack, and converts level-up records to and from their stored form.
 */
#include "player/save/progress_records.h"

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "player/profile/player_save_data.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

const SaveKindRecord<ProgressSaveDataType> kProgressKind(ESaveDataType::Progress);
const SaveKindRecord<RewardsSaveDataType> kRewardsKind(ESaveDataType::Rewards);
const SaveKindRecord<SystemSaveDataType> kSystemKind(ESaveDataType::System);
const SaveKindRecord<LuckyCardPitySaveDataType> kLuckyCardPityKind(ESaveDataType::LuckyCardPity);

}  // namespace

engine::DateTime RecordNow() {
    // The clock holds the minimum date until its first synchronisation.
    if (auto clock = Managers::Find<ServerTimeManager>())
        if (clock->NowUnscaled() != engine::DateTime::MinValue()) return clock->NowUnscaled();
    // Reached without a clock manager as well as before synchronisation, so a record made early
    // carries device time instead of the minimum date.
    return engine::DateTime::SystemUtcNow();
}

LevelUpRecordSaveData::LevelUpRecordSaveData(const LevelUpRecord& record)
    : fromLevel(record.fromLevel),
      toLevel(record.toLevel),
      rewardGold(record.rewardGold),
      rewardGem(record.rewardGem),
      levelUpTime(PackDate(record.levelUpTime)) {}

LevelUpRecord LevelUpRecordSaveData::ToLevelUpRecord() const {
    LevelUpRecord record(fromLevel, toLevel, rewardGold, rewardGem);
    // Set apart from the constructor, which takes only the levels and rewards; otherwise the
    // stored time would be lost.
    record.levelUpTime = UnpackDate(levelUpTime);
    return record;
}

// Other rewards keep an empty id: ShopTimeDailyFreeGem1 gives rewardId 3 and no text, so rewardId
// is what tells those apart.
FreeRewardItemState::FreeRewardItemState(EFreeRewardId reward) : rewardId(static_cast<int32_t>(reward)) {
    if (reward == EFreeRewardId::FirstPurchaseBenefit) id = "first_purchase_benefit";
    if (reward == EFreeRewardId::ShopDailyDailyFreeGem) id = "shop_daily_free_gem";
}

}  // namespace cb
