// The LuckyCapsule season's notable wins of other players.
#pragma once
#include "events/kit/notable_wins_popup.h"

namespace cb {

class LuckyCapsuleManager;

class LuckyCapsuleRewardInfo : public NotableWinRow {};

class LuckyCapsuleRewardInfoListPopup : public EventNotableWinsPopup<LuckyCapsuleManager> {};

}  // namespace cb
