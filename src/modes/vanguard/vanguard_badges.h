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

    void CheckAll() override;
    // The chest shop, the fortress and the duels cost what the wallet holds.
    void CheckAfterWalletChange(const WalletChanges& changed) override;
    void Wire(bool subscribe) override;

    void CheckLobbyEntry();
    void CheckChips();
    void CheckShop();
    void CheckPass();
    void CheckFortress();
    // A duel waiting to be continued hides the new-duel badge.
    void CheckDuel();
    void CheckLeaderboard();
    void CheckAutoPatrol();

    static bool CanAffordOpen(const VanguardManager& vanguard, CurrencyManager& wallet,
                              EVanguardChestType chest, ECurrencyType payCurrency);
    static bool HasPurchasableExchange(const VanguardManager& vanguard);

private:
    void OnChipChanged() {
        CheckShop();
        CheckChips();
    }
    void OnTierChanged() {
        CheckLeaderboard();
        CheckAutoPatrol();
        CheckDuel();
    }
    void OnStatUpgraded(const EmptyEventData&) { CheckFortress(); }
};

}  // namespace cb
