// The stage reward table, the box snapshots built from it, and the payloads of the box events.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/events/event_payloads.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"
#include "player/save/progress_records.h"

namespace engine {
class RectTransform;
}

namespace cb {

class Chip;
class Equipment;

CB_ENUM(ETreasureBoxState, int32_t, Locked = 0, Available = 1, Claimed = 2)

using TreasureRewards = engine::OrderedMap<ECurrencyType, int32_t>;

// One stage's three boxes, three (currency, count) pairs each. Read-only once loaded.
struct StageRewardDataSO {
    int32_t stageID = 0;
    ECurrencyType firstClearTreasureType1{}, firstClearTreasureType2{}, firstClearTreasureType3{};
    int32_t firstClearTreasureCount1 = 0, firstClearTreasureCount2 = 0, firstClearTreasureCount3 = 0;
    ECurrencyType healthOverClearTreasureType1{}, healthOverClearTreasureType2{},
        healthOverClearTreasureType3{};
    int32_t healthOverClearTreasureCount1 = 0, healthOverClearTreasureCount2 = 0,
            healthOverClearTreasureCount3 = 0;
    ECurrencyType perfectClearTreasureType1{}, perfectClearTreasureType2{}, perfectClearTreasureType3{};
    int32_t perfectClearTreasureCount1 = 0, perfectClearTreasureCount2 = 0, perfectClearTreasureCount3 = 0;

    // The box's pairs in the order 1, 2, 3.
    std::vector<std::pair<ECurrencyType, int32_t>> PairsOf(ETreasureBoxType box) const;
};

// The raw row as the balance table writes it: every field a JSON integer.
struct StageRewardDataJson {
    int32_t stageID = 0;
    int32_t firstClearTreasureType1 = 0, firstClearTreasureCount1 = 0;
    int32_t firstClearTreasureType2 = 0, firstClearTreasureCount2 = 0;
    int32_t firstClearTreasureType3 = 0, firstClearTreasureCount3 = 0;
    int32_t healthOverClearTreasureType1 = 0, healthOverClearTreasureCount1 = 0;
    int32_t healthOverClearTreasureType2 = 0, healthOverClearTreasureCount2 = 0;
    int32_t healthOverClearTreasureType3 = 0, healthOverClearTreasureCount3 = 0;
    int32_t perfectClearTreasureType1 = 0, perfectClearTreasureCount1 = 0;
    int32_t perfectClearTreasureType2 = 0, perfectClearTreasureCount2 = 0;
    int32_t perfectClearTreasureType3 = 0, perfectClearTreasureCount3 = 0;
    FIELDS(stageID, firstClearTreasureType1, firstClearTreasureCount1, firstClearTreasureType2,
           firstClearTreasureCount2, firstClearTreasureType3, firstClearTreasureCount3,
           healthOverClearTreasureType1, healthOverClearTreasureCount1, healthOverClearTreasureType2,
           healthOverClearTreasureCount2, healthOverClearTreasureType3, healthOverClearTreasureCount3,
           perfectClearTreasureType1, perfectClearTreasureCount1, perfectClearTreasureType2,
           perfectClearTreasureCount2, perfectClearTreasureType3, perfectClearTreasureCount3)
};

struct StageRewardDataListWrapper {
    std::vector<StageRewardDataJson> datas;
    FIELDS(datas)
};

struct StageRewardDataSOParser {
    // Empty text, a missing or empty list, or text that does not read give no rows.
    static std::vector<StageRewardDataSO> ParseJsonToSOList(std::string_view json);
    // Copies every field as it comes; currency numbers are not checked.
    static StageRewardDataSO FromJson(const StageRewardDataJson& raw);
};

// One box, built on demand.
struct TreasureBoxData {
    ETreasureBoxType BoxType = ETreasureBoxType::FirstClear;
    ETreasureBoxState State = ETreasureBoxState::Locked;
    TreasureRewards Rewards;
};

// One stage's boxes in the order FirstClear, HealthOver, Perfect, built on demand.
struct StageTreasureBoxInfo {
    int32_t StageID = 0;
    std::vector<std::shared_ptr<TreasureBoxData>> TreasureBoxes;
    float Progress = 0;  // 0..1

    std::shared_ptr<TreasureBoxData> Find(ETreasureBoxType box) const;
};

// Published on every box tap; the manager refills one record for each, so listeners copy it.
struct TreasureBoxClickEventData : Stamped {
    int32_t StageID = 0;
    ETreasureBoxType BoxType = ETreasureBoxType::FirstClear;
    ETreasureBoxState State = ETreasureBoxState::Locked;  // at the tap
    TreasureRewards Rewards;                              // the box's table rewards
    // A preview for an available box; none otherwise.
    std::optional<TreasureRewards> ActualRewards;
    std::optional<std::vector<std::shared_ptr<Chip>>> GeneratedChips;
    std::optional<std::vector<std::shared_ptr<Equipment>>> GeneratedEquipments;
    engine::Ref<engine::RectTransform> ClickedTransform;  // where the tapped box sits on screen
};

// Once per claimed box.
struct TreasureBoxStateChangedEventData : Stamped {
    int32_t StageID = 0;
    ETreasureBoxType BoxType = ETreasureBoxType::FirstClear;
    ETreasureBoxState OldState = ETreasureBoxState::Available;
    ETreasureBoxState NewState = ETreasureBoxState::Claimed;
};

// Once per claimed box, after its state change.
struct TreasureBoxRewardClaimedEventData {
    int32_t StageID = 0;
    ETreasureBoxType BoxType = ETreasureBoxType::FirstClear;
    std::map<ECurrencyType, int32_t> ClaimedRewards;  // what the claim has granted so far
    float Timestamp = 0;
};

}  // namespace cb
