// The offers that greet the player on entering the lobby from the third game on: the first-purchase
// benefit, else the newbie packages, each at most once a day by a stamp in the device store, and
// the VVIP discount whenever the membership says so.
#include <charconv>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "lobby/lobby_modules.h"
#include "lobby/lobby_popup_module.h"
#include "lobby/lobby_ui_manager.h"
#include "player/profile/player_data_manager.h"
#include "shop/free_reward/free_reward_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/packages/newbie_package_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// Compared with the total games played: a count of 2 stops every offer below, the VVIP one
// included, and 3 lets them through.
constexpr int32_t kOffersFromGame = 3;
// One hour is 3,600 seconds of 10,000,000 ticks, so a tick is 100 nanoseconds. As a double it
// keeps fractions of an hour in the division.
constexpr double kTicksPerHour = 36'000'000'000.0;

// Offers of features that register their screens by name; a feature not built yet queues nothing.
bool QueueByName(UIManager& ui, std::string_view name) {
    const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(name);
    if (!entry) return false;
    ui.ShowQueued(entry->type);
    return true;
}

// Accepts a text only if all of it is one number that fits 64 bits. "123" gives 123, while "123x",
// an empty text or a number too large gives nothing, which the caller treats as never shown.
std::optional<int64_t> ParseTicks(const std::string& text) {
    int64_t ticks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return ticks;
}

}  // namespace

// These calls only forward to the popup module, so it must have been created before any of them is
// used.
void LobbyUIManager::ShowStageInfoPopup(int32_t stageID) { _popupModule->ShowStageInfoPopup(stageID); }
bool LobbyUIManager::ValidatePatrolFeatureUnlock() { return _popupModule->ValidatePatrolFeatureUnlock(); }
engine::Task<> LobbyUIManager::ShowLevelUpNotificationAsync(int32_t oldLevel, int32_t newLevel) {
    co_await _popupModule->ShowLevelUpNotificationAsync(oldLevel, newLevel);
}

bool LobbyUIManager::ShowInitialPopups() { return CheckAndShowFirstPurchaseBenefitPopup(); }

// Returns true if at least one offer was queued. The managers checked first are required; the
// newbie and membership managers are optional, and without one only its own offer is skipped.
bool LobbyUIManager::CheckAndShowFirstPurchaseBenefitPopup() {
    auto ui = UIManager::Find();
    auto freeRewards = Managers::Find<FreeRewardManager>();
    auto player = _dataModule ? _dataModule->GetPlayerDataManager() : engine::Ref<PlayerDataManager>();
    auto tutorial = Managers::Find<TutorialManager>();
    if (!ui || !freeRewards || !player || !tutorial || player->TotalGamePlayCount < kOffersFromGame)
        return false;

    bool queued = false;
    // Queueing stands last because it has an effect: it must happen only when the other checks
    // pass. The stamp follows only a successful queue, so an unregistered screen does not use up
    // the day's showing.
    if (!freeRewards->IsRewardClaimed(EFreeRewardId::FirstPurchaseBenefit) &&
        CanShowForcedPopup(FirstPurchasePopupLastShownKey) &&
        QueueByName(*ui, "SingleFirstPurchaseBenefitPopup")) {
        MarkForcedPopupShown(FirstPurchasePopupLastShownKey);
        queued = true;
    }
    // Also reached when the first offer is merely cooling down. On a second entry the same day the
    // newbie offer can therefore appear, under its own stamp.
    if (!queued) {
        auto newbie = Managers::Find<NewbiePackageManager>();
        if (newbie && !newbie->IsAllPackagesPurchased() &&
            CanShowForcedPopup(NewbiePackagePopupLastShownKey) && QueueByName(*ui, "NewbiePackageUI")) {
            MarkForcedPopupShown(NewbiePackagePopupLastShownKey);
            queued = true;
        }
    }
    // Independent of the two offers above: it can join either of them in the queue, and it neither
    // reads nor writes a stamp.
    auto membership = Managers::Find<MembershipManager>();
    if (membership && membership->CanShowVVIPDiscountPackage() &&
        QueueByName(*ui, "VVIPDiscountPackagePopup"))
        queued = true;
    return queued;
}

// Gives an empty reference until the server time is synced, so stamps are never written or
// compared with an unsynced clock.
engine::Ref<ServerTimeManager> LobbyUIManager::GetSyncedServerTimeManager() {
    auto clock = Managers::Find<ServerTimeManager>();
    return clock && clock->IsServerTimeSynced() ? clock : engine::Ref<ServerTimeManager>();
}

// Any doubt allows the popup: no settings store, no readable stamp or no synced clock each answer
// true.
bool LobbyUIManager::CanShowForcedPopup(std::string_view lastShownKey) const {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return true;
    std::optional<int64_t> shown = ParseTicks(settings->GetString(lastShownKey));
    if (!shown) return true;
    auto clock = GetSyncedServerTimeManager();
    if (!clock) return true;
    // A stamp from the future (a moved clock, a corrupt value) must not overflow the difference.
    const double elapsed = static_cast<double>(clock->NowUnscaledTick()) - static_cast<double>(*shown);
    // For example, 45,000,000,000 ticks since the stamp are 1.25 hours. A stamp ahead of the clock
    // gives a negative number, which stays below any positive cooldown.
    return elapsed / kTicksPerHour >= ForcedPopupCooldownHours;
}

// Without a store or a synced clock nothing is written, and the previous stamp stays as it was.
void LobbyUIManager::MarkForcedPopupShown(std::string_view lastShownKey) {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    auto clock = GetSyncedServerTimeManager();
    if (!settings || !clock) return;
    // Written as plain decimal digits, the form ParseTicks reads back in full.
    settings->SetString(lastShownKey, std::to_string(clock->NowUnscaledTick()));
    settings->Flush();
}

}  // namespace cb
