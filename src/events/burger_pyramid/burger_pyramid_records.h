// The BurgerPyramid event's shared draws: the record of a notable win and the list that every
// player sees, of the same shape as the other events' draw records.
#pragma once
#include "server/services/draw_records.h"

namespace cb {

struct BurgerPyramidRecordRequest : DrawRecordBase {};
struct BurgerPyramidRecordListItem : DrawRecordListItem {};

}  // namespace cb
