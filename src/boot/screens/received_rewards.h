// The rewards popup of the settings screen's flows (coupon, mail, account link): it only shows
// what the wallet has granted already.
#pragma once
#include <string>

#include "player/currency/currency_manager.h"

namespace cb {

struct GrantedRewards {
    CurrencyManager::CurrencyMap granted;
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;

    bool Empty() const { return granted.empty() && chips.empty() && equipment.empty(); }
    // Hands the server's changed items to the wallet, when there is one. `requestId` is the grant's
    // written-down request (PendingGrants): the wallet keeps it with the items, a grant of nothing
    // needs no asking again, and one that found no wallet is asked for again at the next launch.
    static GrantedRewards Apply(const std::vector<RewardItem>& changedItems,
                                const std::string& requestId = {});
    // Nothing when there is nothing to show.
    void Show(const std::string& title, const std::string& description) const;
};

}  // namespace cb
