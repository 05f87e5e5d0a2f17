// What the badge manager listens to, and the pass that every currency change runs. Events of a
// feature manager that does not exist when the subscriptions are made are skipped for the run.
#include <utility>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "lobby/badges/red_dot_manager.h"
#include "ui/badges/feature_badges.h"

namespace cb {

void RedDotManager::WireEvents(bool subscribe) {
    using E = GameEventType;
    WireEvent(subscribe, E::UnreadMailAvailable, this, &RedDotManager::OnUnreadMailAvailable);
    WireEvent(subscribe, E::MailChecked, this, &RedDotManager::OnMailChecked);
    WireEvent(subscribe, E::CurrencyChanged, this, &RedDotManager::OnCurrencyChanged);
    for (const auto& set : FeatureBadgeSets()) set->Wire(subscribe);
}

void RedDotManager::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    _walletChanges.Add(data.CurrencyType);
    if (_currencyCheckPauseDepth >= 1) {
        _hasPendingCurrencyCheck = true;
        return;
    }
    RunAllCurrencyRelatedChecks();
}

// Every set that depends on the wallet, told what changed.
void RedDotManager::RunAllCurrencyRelatedChecks() {
    // Taken before the checks run: one of them may change the wallet again.
    const WalletChanges changed = std::exchange(_walletChanges, {});
    for (const auto& set : FeatureBadgeSets()) set->CheckAfterWalletChange(changed);
}

}  // namespace cb
