// The purchase offers and the clear guide that a lobby entry puts in front of the player, in
// their order. The offers' own rules (windows, prices, saved state) are the package managers';
// here lie the order they are asked in, the failure-streak gate before the clear-package offer,
// the limited offer that waits while a clear offer or the clear guide is coming, and the clear
// guide's once-a-day rule. Every popup waits its turn in the screen manager's queue.
#include <string>

#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/app/random.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "lobby/screens/clear_guide_popup.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/profile/player_data_manager.h"
#include "shop/packages/clear_package_manager.h"
#include "shop/packages/enchant_package_manager.h"
#include "shop/packages/equipment_package_manager.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/reforge_package_manager.h"
#include "shop/packages/revival_package_manager.h"
#include "shop/special_price/special_price_shop_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// A revival offer after a stage with revives shows on this share of lobby entries.
constexpr float kRevivalOfferChance = 0.3f;
// Holds the day without a time, so every moment of one server day gives the same string and the
// clear guide's check is a plain comparison. A changed format would make a day already stored
// differ from today's.
constexpr const char* kClearGuideDateFormat = "yyyy-MM-dd";

// Queues a screen of another feature by its name; false when that feature has no screen yet.
bool QueueByName(UIManager& ui, std::string_view name, UIParams params = {}) {
    const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(name);
    if (!entry) return false;
    ui.ShowQueued(entry->type, std::move(params));
    return true;
}

// Today on the server clock, as the clear guide's stored day is written; nothing without a clock.
std::optional<std::string> ServerToday() {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!clock) return std::nullopt;
    return clock->NowUnscaled().Format(kClearGuideDateFormat);
}

// The revival and equipment offers ask their managers the same way.
template <class Package>
engine::Task<> ShowPackageOfferIfEligibleAsync(bool afterFailure, std::string screen) {
    auto package = Managers::Find<Package>();
    if (!package) co_return;
    package->ActivateIfEligible();
    // Asked after the activation, so an offer that becomes active in this very call can show at
    // once.
    if (package->IsIconActive() && package->ShouldShowPopup(afterFailure)) {
        if (auto ui = UIManager::Find()) QueueByName(*ui, screen);
        package->MarkPopupShown();
    }
    // Reached whether or not a popup was queued; it gives the next offer a frame of its own.
    co_await engine::NextFrame();
}

}  // namespace

// Runs the offers one after the other, each awaited before the next is asked, because later ones
// depend on what earlier ones queued, set aside or consumed. willOpenDungeonUI comes in from the
// caller, which reads it at the start of the popup sequence: reopening the dungeon screen resets
// LastPlayedDungeonStageID to 0, so asking here could come too late.
engine::Task<> SceneManager::ShowBMPopupsAfterLevelUpAsync(bool willOpenDungeonUI) {
    if (WillTutorialStartInLobby() || willOpenDungeonUI) co_return;
    auto limited = Managers::Find<LimitedPackageManager>();
    // ShowInitialPopupsIfFirstLoaded runs just before this and may already have cleared
    // IsFirstLoadedLobby; then this entry goes through the full list below. Otherwise a new
    // reforge package takes the first entry for itself and the other offers are skipped.
    if (IsFirstLoadedLobby && limited && limited->HasNewlyUnlockedReforgePackage()) {
        IsFirstLoadedLobby = false;
        ShowReforgeForcedPopup();
        co_return;
    }
    co_await ShowSpecialPriceShopUnlockPopupAsync();
    // The first entry of a run leaves the other offers to the next one.
    if (IsFirstLoadedLobby) {
        IsFirstLoadedLobby = false;
        // The same question was asked at the top, so a yes here comes from a package unlocked
        // while the special price popup was awaited.
        if (limited && limited->HasNewlyUnlockedReforgePackage())
            co_await ShowNewlyUnlockedLimitedPackagePopupAsync(true);
        co_return;
    }
    co_await ShowEnchantPackagePopupIfEligibleAsync();
    co_await ShowRevivalPackagePopupAsync(false);
    co_await ShowNewlyUnlockedLimitedPackagePopupAsync(false);
    co_await ShowEquipmentPackagePopupAsync(false);

    // At most one of the three clear offers is queued per entry, in this order. The forced one
    // comes last because asking it spends its gate; when either of the first two was queued, the
    // gate is left alone.
    bool clearOfferShown = co_await ShowNewlyUnlockedClearPackagePopupAsync();
    if (!clearOfferShown) clearOfferShown = co_await ShowSequentialHighTierClearPackagePopupAsync();
    if (!clearOfferShown) clearOfferShown = co_await ShowForcedClearPackagePopupIfEligibleAsync();
    // Gives a limited offer its turn in the same entry if it was set aside above for a clear offer
    // that then did not come. Reforge packages are left out of the check, so one of those alone
    // does not open it.
    if (!clearOfferShown && limited && GetDeferredLimitedPackagePopup() &&
        limited->HasNewlyUnlockedPackage(false))
        co_await ShowDeferredLimitedPackagePopupAsync();

    // Does not depend on clearOfferShown: the guide may follow a clear offer in the same entry.
    // The condition is asked afresh, after all the waits above.
    if (_streaks.IsClearGuideDue() && !HasShownClearGuideToday()) {
        co_await ShowClearGuidePopupIfEligibleAsync();
        _streaks.OnClearGuideShown();
    }
}

engine::Task<> SceneManager::ShowSpecialPriceShopUnlockPopupAsync() {
    auto gate = Managers::Find<ContentUnlockManager>();
    auto shop = Managers::Find<SpecialPriceShopManager>();
    auto ui = UIManager::Find();
    if (!gate || !shop || !ui) co_return;
    if (!gate->IsContentUnlocked(EContentType::Feature_SpecialPriceShop) || shop->HasShownUnlockPopup() ||
        !shop->IsShopActive())
        co_return;
    QueueByName(*ui, "SpecialPriceShopPopup");
    // Awaited before the next offer starts. There is no catch here, so an exception ends the whole
    // popup sequence in RunLobbyPopupsAsync.
    co_await shop->MarkUnlockPopupShownAsync();
    co_await engine::NextFrame();
}

engine::Task<> SceneManager::ShowEnchantPackagePopupIfEligibleAsync() {
    auto enchant = Managers::Find<EnchantPackageManager>();
    if (!enchant || !enchant->ShouldShowFirstPopup()) co_return;
    try {
        // Shown at once, ahead of the queue.
        if (UIManager::Find()) ScreenRegistry::ShowIfBuilt("EnchantPackagePopup");
        // Inside the try on purpose: if opening the screen throws, the mark is skipped, and the
        // sequence still goes on to the next offer.
        enchant->MarkFirstPopupShown();
    } catch (const std::exception& error) {
        engine::Log::Warn("the enchant package offer did not open: {}", error.what());
    }
    co_await engine::NextFrame();
}

engine::Task<> SceneManager::ShowRevivalPackagePopupAsync(bool afterFailure) {
    // The revival offer only reads the last failure; the equipment offer after it consumes it.
    afterFailure = afterFailure || _streaks.LastStageFailed();
    auto player = Managers::Find<PlayerDataManager>();
    if (!player || player->GetLastRevivalCount() == 0) co_return;
    // A draw of 0.29 goes on, a draw of 0.3 leaves. A player whose last revival count is 0 has
    // already left above, without a draw.
    if (engine::Random::Global().Value() >= kRevivalOfferChance) co_return;
    co_await ShowRevivalPackagePopupIfEligibleAsync(afterFailure);
}

engine::Task<> SceneManager::ShowRevivalPackagePopupIfEligibleAsync(bool afterFailure) {
    // The task is handed on without being awaited here. The helper takes the screen name as its
    // own std::string, so the name lives as long as the coroutine does.
    return ShowPackageOfferIfEligibleAsync<RevivalPackageManager>(afterFailure, "RevivalPackagePopup");
}

engine::Task<> SceneManager::ShowEquipmentPackagePopupAsync(bool afterFailure) {
    afterFailure = afterFailure || _streaks.LastStageFailed();
    // Consumed only after it was read into afterFailure, and spent even if the equipment offer
    // then stays hidden. It must also stay behind the revival offer, which reads the same failure.
    _streaks.ConsumeLastStageFailed();
    co_await ShowEquipmentPackagePopupIfEligibleAsync(afterFailure);
}

engine::Task<> SceneManager::ShowEquipmentPackagePopupIfEligibleAsync(bool afterFailure) {
    return ShowPackageOfferIfEligibleAsync<EquipmentPackageManager>(afterFailure, "EquipmentPackagePopup");
}

// Settles a new package against the flag that an earlier one was set aside. New and free of
// conflict is queued; new with a conflict sets the flag; already flagged waits until the conflict
// is gone and the streaks allow it; flagged but no longer new only drops the flag.
engine::Task<bool> SceneManager::ShowNewlyUnlockedLimitedPackagePopupAsync(bool includeReforge) {
    try {
        auto limited = Managers::Find<LimitedPackageManager>();
        if (!limited) co_return false;
        const bool fresh = limited->HasNewlyUnlockedPackage(includeReforge);
        const bool deferred = GetDeferredLimitedPackagePopup();
        if (!fresh && !deferred) co_return false;
        if (!fresh) {
            // Nothing new is left behind the flag, so it is dropped; otherwise it would hold for a
            // package that no longer counts as new.
            SetDeferredLimitedPackagePopup(false);
            co_return false;
        }
        // A clear offer or the clear guide coming in this entry goes first; the limited offer
        // waits for an entry without them.
        bool conflict = WillShowClearGuidePopup() || WillShowForcedClearPackagePopup();
        if (!conflict) {
            auto clear = Managers::Find<ClearPackageManager>();
            conflict = clear && clear->HasNextHighTierForcedPackage();
        }
        // The flag stays set on this way out, so the offer can still be taken up by the deferred
        // check later in this entry or by a later one.
        if (deferred && (!_streaks.IsClearPackageOfferArmed() || conflict)) co_return false;
        if (!deferred && conflict) {
            SetDeferredLimitedPackagePopup(true);
            co_return false;
        }
        auto ui = UIManager::Find();
        if (!ui) co_return false;
        // Cleared only once the UI manager is found; without one the flag stays as it was.
        SetDeferredLimitedPackagePopup(false);
        QueueByName(*ui, "LimitedPackagePopup");
        co_await engine::NextFrame();
        co_return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("the limited package offer failed: {}", error.what());
        co_return false;
    }
}

// Leaves the conditions to its caller: it looks neither for a new package nor for a conflict, so
// call it only after both have been checked.
engine::Task<> SceneManager::ShowDeferredLimitedPackagePopupAsync() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    try {
        SetDeferredLimitedPackagePopup(false);
        QueueByName(*ui, "LimitedPackagePopup");
    } catch (const std::exception& error) {
        engine::Log::Warn("the deferred limited package offer failed: {}", error.what());
    }
    co_await engine::NextFrame();
}

engine::Task<bool> SceneManager::ShowNewlyUnlockedClearPackagePopupAsync() {
    try {
        auto clear = Managers::Find<ClearPackageManager>();
        auto ui = UIManager::Find();
        // Without a UI manager this leaves before the mark, so the packages stay new for a later
        // entry.
        if (!clear || !clear->HasNewlyUnlockedPackage() || !ui) co_return false;
        QueueByName(*ui, "ClearPackagePopup");
        // One popup stands for all new packages: three unlocked since the last entry give one
        // popup, and all three are marked together.
        clear->MarkAllNewlyUnlockedPopupsShown();
        co_await engine::NextFrame();
        co_return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("the new clear package offer failed: {}", error.what());
        co_return false;
    }
}

engine::Task<bool> SceneManager::ShowSequentialHighTierClearPackagePopupAsync() {
    try {
        auto clear = Managers::Find<ClearPackageManager>();
        auto ui = UIManager::Find();
        if (!clear || !ui) co_return false;
        // An empty id means no high-tier offer is waiting. Otherwise one product is queued per
        // call, and its id goes to both the popup and the mark, so the two always speak of the
        // same product.
        const std::string productId = clear->GetNextHighTierForcedProductId();
        if (productId.empty()) co_return false;
        QueueByName(*ui, "ClearPackagePopup", {productId});
        clear->MarkHighTierForcedPopupShown(productId);
        co_await engine::NextFrame();
        co_return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("the high-tier clear package offer failed: {}", error.what());
        co_return false;
    }
}

engine::Task<bool> SceneManager::ShowForcedClearPackagePopupIfEligibleAsync() {
    try {
        // The gate is spent here even when no package turns out to be on offer.
        if (!TryPassClearPackagePopupGate()) co_return false;
        auto ui = UIManager::Find();
        auto clear = Managers::Find<ClearPackageManager>();
        if (!ui || !clear) co_return false;
        // The loop only asks whether some product qualifies, meaning not bought and its stage
        // condition met. The first one is enough, and the popup is queued without an id.
        for (const std::string& productId : clear->GetAllProductIds()) {
            if (clear->IsPurchased(productId) || !clear->IsStageConditionMet(productId)) continue;
            QueueByName(*ui, "ClearPackagePopup");
            co_return true;
        }
        co_return false;
    } catch (const std::exception& error) {
        engine::Log::Warn("the forced clear package offer failed: {}", error.what());
        co_return false;
    }
}

bool SceneManager::TryPassClearPackagePopupGate() {
    // The draw is handed over as a function, so the gate decides itself whether a random number is
    // taken.
    return _streaks.TryPassClearPackageGate([] { return engine::Random::Global().Value(); });
}

// A forecast for the limited offer: it neither spends the gate nor draws a number. It can
// therefore say yes in an entry where ShowForcedClearPackagePopupIfEligibleAsync then queues
// nothing.
bool SceneManager::WillShowForcedClearPackagePopup() const {
    if (!_streaks.IsClearPackageGateArmed()) return false;
    auto clear = Managers::Find<ClearPackageManager>();
    if (!clear) return false;
    // The same test as in the forced offer's own loop; keep the two alike, or the limited offer
    // gives way to a popup that cannot come.
    for (const std::string& productId : clear->GetAllProductIds())
        if (!clear->IsPurchased(productId) && clear->IsStageConditionMet(productId)) return true;
    return false;
}

bool SceneManager::WillShowClearGuidePopup() const {
    // Must match the condition before the clear guide in ShowBMPopupsAfterLevelUpAsync, since the
    // limited offer steps back on this answer.
    return _streaks.IsClearGuideDue() && !HasShownClearGuideToday();
}

bool SceneManager::HasShownClearGuideToday() const {
    std::optional<std::string> today = ServerToday();
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    // Without a server day or a store the guide counts as not shown today, and the streak alone
    // decides.
    if (!today || !store) return false;
    return store->GetString(CLEAR_GUIDE_LAST_SHOWN_KEY) == *today;
}

void SceneManager::MarkClearGuideShownToday() {
    std::optional<std::string> today = ServerToday();
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    if (!today || !store) return;
    store->SetString(CLEAR_GUIDE_LAST_SHOWN_KEY, *today);
    // Flushed at once, so the day does not wait for some later save of the settings.
    store->Flush();
}

engine::Task<> SceneManager::ShowClearGuidePopupIfEligibleAsync() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    ui->ShowQueued<ClearGuidePopup>();
    // The day is marked when the popup is queued, not when the player sees or closes it.
    MarkClearGuideShownToday();
    co_await engine::NextFrame();
}

bool SceneManager::GetDeferredLimitedPackagePopup() const {
    auto limited = Managers::Find<LimitedPackageManager>();
    // The flag lives in the limited package manager, not in the scene manager; without that
    // manager it reads as false and setting it does nothing.
    return limited && limited->IsDeferredPopup();
}

void SceneManager::SetDeferredLimitedPackagePopup(bool deferred) {
    if (auto limited = Managers::Find<LimitedPackageManager>()) limited->SetDeferredPopup(deferred);
}

// A reforge offer waiting for the player's return to the lobby tab.
void SceneManager::HandleLobbyTabOpened() {
    auto reforge = Managers::Find<ReforgePackageManager>();
    auto limited = Managers::Find<LimitedPackageManager>();
    // The call refreshes the offer and consumes its popup in one go, so a yes is used up here even
    // if the check below then shows nothing.
    if (!reforge || !reforge->RefreshForLobbyReturnAndConsumePopup()) return;
    if (limited && limited->HasNewlyUnlockedReforgePackage()) ShowReforgeForcedPopup();
}

void SceneManager::ShowReforgeForcedPopup() {
    // The reforge offer opens the same LimitedPackagePopup as a deferred limited offer, so the
    // flag is dropped to keep that popup from coming a second time on its account.
    SetDeferredLimitedPackagePopup(false);
    if (auto ui = UIManager::Find()) QueueByName(*ui, "LimitedPackagePopup");
}

}  // namespace cb
