// The spawn order of one snake body, and the body table of one snake enemy.
#pragma once
#include <vector>

#include "battle/enemies/enemy_types.h"
#include "engine/records/fields.h"

namespace cb {

struct SnakeBodyInfo {
    ESnakeBodyType BodyType = ESnakeBodyType::Normal;
    float BodyHp = 0;          // before coefficients
    int32_t SegmentOrder = 0;  // drawing order of the body's first segment
};

// "ScriptableObjects/EnemySnakeHPData/{id}": one kind and one health per body, head side first.
// The number of bodies is the length of BodyHP; a missing kind counts as Normal.
struct EnemySnakeHPDataSO {
    int32_t EnemyID = 0;
    std::vector<ESnakeBodyType> SnakeBodyType;
    std::vector<float> BodyHP;
    FIELDS(EnemyID, SnakeBodyType, BodyHP)

    ESnakeBodyType KindAt(size_t index) const {
        return index < SnakeBodyType.size() ? SnakeBodyType[index] : ESnakeBodyType::Normal;
    }
};

}  // namespace cb
