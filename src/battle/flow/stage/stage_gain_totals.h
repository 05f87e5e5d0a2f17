// What a clear of a stage pays before its drops: the stage row's least experience, gold, unit kits
// and bunker material, raised by its extra rewards; every other extra reward is kept apart, since
// it is granted with the items it makes. The battle's result and the lucky dungeon's sweep share it.
#pragma once
#include <cstdint>

#include "battle/flow/tables/stage_rows.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

struct StageGainTotals {
    int32_t exp = 0, gold = 0, kits = 0, bunker = 0;
    engine::OrderedMap<ECurrencyType, int32_t> others;

    static StageGainTotals Of(const StageDataSO& stage) {
        return {stage.minExpGain, stage.minGoldGain, stage.minKitGain, stage.minBunkerUncommonGain, {}};
    }

    void Add(ECurrencyType type, int32_t amount) {
        switch (type) {
            case ECurrencyType::EXP:
                exp += amount;
                break;
            case ECurrencyType::Gold:
                gold += amount;
                break;
            case ECurrencyType::RandomKit:
                kits += amount;
                break;
            case ECurrencyType::BunkerUncommon:
                bunker += amount;
                break;
            default:
                others[type] += amount;
        }
    }
};

}  // namespace cb
