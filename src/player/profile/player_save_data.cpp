/*
 * Ties the two saved profile types to their save kinds through file-level constants, and builds
 * the level-up record, which is stamped with the current UTC time as it is made.
 */
#include "player/profile/player_save_data.h"

#include "player/currency/currency_type.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

const SaveKindRecord<PlayerSaveDataType> kPlayerKind(ESaveDataType::Player);
const SaveKindRecord<StagePlayTimeRecordList> kPlayTimeKind(ESaveDataType::StagePlayTimeRecord);

}  // namespace

LevelUpRecord::LevelUpRecord(int32_t from, int32_t to, int32_t gold, int32_t gem)
    : fromLevel(from),
      toLevel(to),
      rewardGold(gold),
      rewardGem(gem),
      levelUpTime(engine::DateTime::SystemUtcNow()) {}

// A record with 500 gold and 0 gems gives a map with the gold entry alone.
engine::OrderedMap<ECurrencyType, int32_t> LevelUpRecord::GetRewardsAsDictionary() const {
    engine::OrderedMap<ECurrencyType, int32_t> rewards;
    if (rewardGold > 0) rewards[ECurrencyType::Gold] = rewardGold;
    if (rewardGem > 0) rewards[ECurrencyType::Gem] = rewardGem;
    return rewards;
}

}  // namespace cb
