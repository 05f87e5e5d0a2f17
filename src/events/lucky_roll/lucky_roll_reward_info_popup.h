// The LuckyRoll season's notable wins of other players, for the edition the manager serves.
#pragma once
#include "events/kit/notable_wins_popup.h"

namespace cb {

class LuckyRollManager;

class LuckyRollRewardInfo : public NotableWinRow {};

class LuckyRollRewardInfoListPopup : public EventNotableWinsPopup<LuckyRollManager> {};

class LuckyRoll2RewardInfoListPopup : public LuckyRollRewardInfoListPopup {};

}  // namespace cb
