// The badges of the duel mode: its lobby entry, chips, chest shop and exchange, pass, fortress,
// duels, leaderboard and auto patrol. Each check sets its nodes on every run; a missing manager or
// service counts as nothing to do.
#pragma once
#include "ui/badges/feature_badges.h"

namespace cb {

class CurrencyManager;
class VanguardManager;
struct EmptyEventData;
enum class ECurrencyType : int32_t;
enum class EVanguardChestType : int32_t;

class VanguardBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAll() override { CheckAllVanguardStates(); }
    void CheckAllVanguardStates();
    // The chest shop, the fortress and the duels cost what the wallet holds.
    void CheckAfterWalletChange(const WalletChanges& changed) override;
    void Wire(bool subscribe) override;

    void CheckVanguardLobbyEntryAvailability();
    void CheckVanguardChipAvailability();
    void CheckVanguardShopAvailability();
    void CheckVanguardPassRewardAvailability();
    void CheckVanguardFortressAvailability();
    // A duel waiting to be continued hides the new-duel badge.
    void CheckVanguardDuelAvailability();
    void CheckVanguardLeaderboardAvailability();
    void CheckVanguardAutoPatrolAvailability();

    static bool CanAffordVanguardOpen(const VanguardManager& vanguard, CurrencyManager& wallet,
                                      EVanguardChestType chest, ECurrencyType payCurrency);
    static bool HasPurchasableVanguardExchange(const VanguardManager& vanguard);

private:
    void OnVanguardChipChanged() {
        CheckVanguardShopAvailability();
        CheckVanguardChipAvailability();
    }
    void OnVanguardTierChanged() {
        CheckVanguardLeaderboardAvailability();
        CheckVanguardAutoPatrolAvailability();
        CheckVanguardDuelAvailability();
    }
    void OnVanguardShopPurchased() { CheckVanguardShopAvailability(); }
    void OnVanguardDuelStateChanged() { CheckVanguardDuelAvailability(); }
    void OnVanguardSeasonChanged() { CheckAllVanguardStates(); }
    void OnVanguardStatUpgraded(const EmptyEventData&) { CheckVanguardFortressAvailability(); }
};

}  // namespace cb
