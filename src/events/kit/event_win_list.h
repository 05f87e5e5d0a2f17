// The season's notable wins of a ticket event, shared by all players through the game server: the
// list its page and the wins popup show, the signal that it changed, and the adoption of a list
// that a posted win's reply carried.
#pragma once
#include <vector>

#include "engine/signals/signal.h"

namespace cb {

template <class Item>
class EventWinList {
public:
    std::vector<Item> RewardInfoList;
    engine::Signal<> OnRewardInfoListUpdated;

    // A list replaces the one shown; none changes nothing.
    void UpdateRewardInfoList(const std::vector<Item>* newList) {
        if (!newList) return;
        RewardInfoList = *newList;
        OnRewardInfoListUpdated.Emit();
    }
};

}  // namespace cb
