/*
 * Decides which free rewards can be claimed, pays them into the wallet and keeps their claim
 * states across sessions. The catalog says what exists and under which rule, while _stateMap holds
 * what was claimed and when; queries, claims and resets all work on that map. Initialization loads
 * the catalog, then the states, then undoes daily claims from earlier days, and only then listens
 * for day changes. Each claim or effective reset writes the whole map back into the shared Rewards
 * record and may announce the change on the event bus.
 */
#include "shop/free_reward/free_reward_manager.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "engine/log/log.h"
#include "engine/values/composite_format.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "shop/common/shop_popups.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

using engine::DateTime;

const ManagerRegistration<FreeRewardManager> kFreeRewardRow("FreeRewardManager");

// The initializer runs during static initialization, so the table type and the alias from
// RESOURCES_SO_PATH to the table's path are registered before InitializeAsync loads through that
// path.
const bool kRegistered = [] {
    RegisterRowAsset<FreeRewardSO>("free reward table");
    ResourceManager::RegisterAlias(std::string(FreeRewardManager::RESOURCES_SO_PATH),
                                   "tables/shop/FreeRewardData/FreeRewardSO");
    return true;
}();

constexpr const char* kUndefinedMessage = "정의되지 않은 보상 ID: {0}";
constexpr const char* kNoPurchaseMessage = "최초 결제 이력이 없습니다.";
constexpr const char* kClaimedMessage = "보상을 획득했습니다.";
constexpr EFreeRewardId kFirstDailyId = EFreeRewardId::ShopDailyDailyFreeGem;

// Both conditions are needed: a definition with the DailyReset rule whose id has a lower number
// than kFirstDailyId is never reset. Keep this in mind when numbering a new daily reward.
bool ResetsDaily(const FreeRewardDefinition& definition) {
    return definition.rule == EFreeRewardRule::DailyReset && definition.rewardId >= kFirstDailyId;
}

DateTime ClaimedAt(const FreeRewardItemState& state) {
    return DateTime(state.lastClaimedAtTicks, engine::DateTimeKind::Utc);
}

}  // namespace

engine::Task<> FreeRewardManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    if (auto resources = Managers::Find<ResourceManager>()) {
        // A catalog already handed over by SetCatalog is kept.
        if (!_catalog) _catalog = resources->LoadResource<FreeRewardSO>(RESOURCES_SO_PATH);
    }
    // The states must be in the map before the reset looks for old claims, and the day handler
    // comes after both, because loading clears the map and would discard a reset made earlier.
    co_await LoadStatesFromSaveAsync();
    ApplyDailyResetIfNeeded();
    if (auto time = Managers::Find<TimeManager>())
        time->RegisterHandlerOnDayChanged(this, [this](DateTime) { HandleDayChanged(); });
    co_await BaseManager::InitializeAsync();
}

void FreeRewardManager::Cleanup() {
    if (auto time = Managers::Find<TimeManager>()) time->UnregisterHandlerOnDayChanged(this);
    BaseManager::Cleanup();
}

// ---------------------------------------------------------------- queries

const FreeRewardDefinition* FreeRewardManager::GetDefinition(EFreeRewardId id) const {
    return _catalog ? _catalog->GetById(id) : nullptr;
}

// Like every text form of the manager, this one parses the text to an id; only the catalog's own
// text lookup also matches a definition's older text id.
const FreeRewardDefinition* FreeRewardManager::GetDefinition(std::string_view textId) const {
    return GetDefinition(EFreeRewardIdExtensions::Parse(textId));
}

const std::vector<FreeRewardDefinition>* FreeRewardManager::GetAllDefinitions() const {
    return _catalog ? &_catalog->rewards : nullptr;
}

// Adds an unclaimed state on first use, so even a query can grow the map, and the next save writes
// that entry too. References stay valid while other entries are added, as std::map does not move
// its elements, but not past the clear in LoadStatesFromSaveAsync.
FreeRewardItemState& FreeRewardManager::StateOf(EFreeRewardId id) {
    auto found = _stateMap.find(id);
    if (found == _stateMap.end()) {
        FreeRewardItemState state(id);
        state.id = EFreeRewardIdExtensions::ToStringId(id);
        found = _stateMap.emplace(id, state).first;
    }
    return found->second;
}

// Without a profile manager the player counts as not having purchased.
bool FreeRewardManager::HasPurchased() const {
    auto profile = Managers::Find<PlayerDataManager>();
    return profile && profile->PurchaseIAPCount() >= 1;
}

// Stricter than CanClaim: for the first-purchase benefit it also wants the purchase itself.
bool FreeRewardManager::IsRewardAvailable(EFreeRewardId id) {
    const FreeRewardDefinition* definition = GetDefinition(id);
    if (!definition || !CanClaim(id)) return false;
    return id != EFreeRewardId::FirstPurchaseBenefit || HasPurchased();
}

// The definition is tested first, so an id outside the catalog reads as unclaimed and leaves no
// state behind in the map.
bool FreeRewardManager::IsRewardClaimed(EFreeRewardId id) { return GetDefinition(id) && StateOf(id).claimed; }

bool FreeRewardManager::IsVisible(EFreeRewardId id) {
    const FreeRewardDefinition* definition = GetDefinition(id);
    if (!definition) return false;
    // A daily reward stays on show after its claim, since it comes back; a one-time reward
    // disappears for good.
    return definition->rule == EFreeRewardRule::DailyReset || !StateOf(id).claimed;
}

bool FreeRewardManager::CanClaim(EFreeRewardId id) {
    const FreeRewardDefinition* definition = GetDefinition(id);
    if (!definition) return false;
    // The rule is a number read from the table, so a value outside the two known ones is refused
    // rather than treated as either.
    if (definition->rule != EFreeRewardRule::DailyReset &&
        definition->rule != EFreeRewardRule::PermanentOneTime)
        return false;
    return !StateOf(id).claimed;
}

// Searches the map directly, as StateOf would add an entry. Resets clear only the claimed flag and
// leave the stamp, so a reward that is claimable again still reports its previous claim.
std::optional<DateTime> FreeRewardManager::GetLastClaimedTime(EFreeRewardId id) const {
    auto found = _stateMap.find(id);
    if (found == _stateMap.end() || found->second.lastClaimedAtTicks <= 0) return std::nullopt;
    return ClaimedAt(found->second);
}

void FreeRewardManager::CheckAvailableFreeRewards() {
    if (!_catalog || _catalog->rewards.empty()) return;
    // An exception, from a listener for example, ends the whole scan: the rewards after it and the
    // closing event without an id are not announced, but the caller is not disturbed.
    try {
        bool any = false;
        for (const FreeRewardDefinition& definition : _catalog->rewards) {
            if (definition.rewardId == EFreeRewardId::None) continue;
            const FreeRewardItemState& state = StateOf(definition.rewardId);
            if (state.claimed) continue;
            if (definition.rewardId == EFreeRewardId::FirstPurchaseBenefit && !HasPurchased()) continue;
            EventManager::Dispatch(GameEventType::FreeRewardAvailable,
                                   FreeRewardEventData(definition.rewardId));
            any = true;
        }
        if (any) EventManager::Dispatch(GameEventType::FreeRewardAvailable);
    } catch (const std::exception& error) {
        engine::Log::Warn("the free reward scan failed: {}", error.what());
    }
}

// ---------------------------------------------------------------- claiming

// The claim grants, shows and marks the reward before its first wait, so a second claim started
// meanwhile finds it claimed.
engine::Task<FreeRewardClaimResult> FreeRewardManager::ClaimAsyncDetailed(EFreeRewardId id) {
    FreeRewardClaimResult result;
    result.rewardId = id;
    const FreeRewardDefinition* definition = GetDefinition(id);
    if (!definition) {
        result.errorCode = "NotFound";
        result.message = engine::Compose(kUndefinedMessage, engine::EnumName(id));
        co_return result;
    }
    result.rule = definition->rule;
    // Tested before CanClaim so that a player without a purchase gets the message that says so,
    // not the general refusal.
    if (id == EFreeRewardId::FirstPurchaseBenefit && !HasPurchased()) {
        result.errorCode = "PrerequisiteNotMet";
        result.message = kNoPurchaseMessage;
        co_return result;
    }
    if (!CanClaim(id)) {
        result.errorCode = "NotClaimable";
        result.message = UIText::Get("free_reward_not_claimable");
        co_return result;
    }
    if (auto wallet = Managers::Find<CurrencyManager>())
        for (const FreeRewardGrant& grant : definition->grants) {
            // Zero and negative amounts are skipped, so a table entry can never take currency
            // away. Each remaining grant gets a popup of its own: gems and one other currency make
            // two.
            if (grant.amount < 1) continue;
            wallet->ModifyCurrency(grant.currencyType, grant.amount, false, true);
            ShowClaimedRewards({{grant.currencyType, grant.amount}}, UIText::Get("congratulations"),
                               RewardClaimPopupUI::DefaultDescription(), {});
        }
    // The unscaled clock, which the resets read too: the scaled one stands still in pauses and
    // runs ahead at battle speeds, and a stamp from it could unclaim a reward early or late.
    FreeRewardItemState& state = StateOf(id);
    state.claimed = true;
    state.lastClaimedAtTicks = RecordNow().Ticks();
    // If saving throws, neither the event nor the success result follows, although the reward is
    // already paid and marked in memory.
    co_await SaveStatesAsync();
    EventManager::Dispatch(GameEventType::FreeRewardClaimed, FreeRewardEventData(id));
    result.message = kClaimedMessage;
    result.success = true;
    co_return result;
}

engine::Task<bool> FreeRewardManager::ClaimAsync(EFreeRewardId id) {
    FreeRewardClaimResult result = co_await ClaimAsyncDetailed(id);
    co_return result.success;
}

// ---------------------------------------------------------------- saving and resets

// The shared record is read afresh so that the other features' lists stay as they are.
engine::Task<> FreeRewardManager::SaveStatesAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    std::shared_ptr<RewardsSaveDataType> record;
    if (saves) record = co_await saves->LoadDataAsync<RewardsSaveDataType>(ESaveDataType::Rewards);
    if (!record) record = std::make_shared<RewardsSaveDataType>();
    // Cleared and refilled only after the load has finished, so states changed during that wait
    // are written as well.
    record->freeRewardStates.clear();
    for (const auto& [id, state] : _stateMap) record->freeRewardStates.push_back(state);
    if (saves) co_await saves->SaveDataAsync(ESaveDataType::Rewards, engine::ShareRecord(record));
}

engine::Task<> FreeRewardManager::LoadStatesFromSaveAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    std::shared_ptr<RewardsSaveDataType> record;
    if (saves) record = co_await saves->LoadDataAsync<RewardsSaveDataType>(ESaveDataType::Rewards);
    if (!record) {
        record = std::make_shared<RewardsSaveDataType>();
        if (saves) co_await saves->SaveDataAsync(ESaveDataType::Rewards, engine::ShareRecord(record));
    }
    _stateMap.clear();
    for (FreeRewardItemState state : record->freeRewardStates) {
        auto id = static_cast<EFreeRewardId>(state.rewardId);
        // Older records name the reward by text alone. The number is filled in on this copy, so
        // the next save stores both forms.
        if (id == EFreeRewardId::None && !state.id.empty()) {
            id = EFreeRewardIdExtensions::Parse(state.id);
            state.rewardId = static_cast<int32_t>(id);
        }
        // Entries whose reward cannot be identified are left out, and the next save drops them
        // from the record.
        if (id == EFreeRewardId::None) continue;
        // Should the record hold the same reward twice, the later entry wins.
        _stateMap[id] = state;
    }
}

// Catches up on days that passed while the game was not running. A gem claimed on Monday at 23:50
// is free again at a start on Tuesday at 00:10, because dates are compared and not elapsed hours;
// one claimed at 00:05 is still claimed at 23:00 that day.
void FreeRewardManager::ApplyDailyResetIfNeeded() {
    auto clock = Managers::Find<ServerTimeManager>();
    if (!_catalog || !clock) return;
    const DateTime today = clock->NowUnscaled().Date();
    bool changed = false;
    for (const FreeRewardDefinition& definition : _catalog->rewards) {
        if (!ResetsDaily(definition)) continue;
        auto found = _stateMap.find(definition.rewardId);
        if (found == _stateMap.end() || !found->second.claimed) continue;
        const int64_t ticks = found->second.lastClaimedAtTicks;
        // Stamps outside the usable range count as old, and are tested first so that no DateTime
        // is made from them. A stamp later than today keeps its claim.
        if (ticks <= 0 || ticks >= DateTime::MaxValue().Ticks() || ClaimedAt(found->second).Date() < today) {
            found->second.claimed = false;
            changed = true;
        }
    }
    // Not awaited: the map is already right, and initialization goes on without waiting for the
    // write.
    if (changed) SaveStatesAsync().Forget();
}

// The day change itself is the proof that daily claims are over, so no stamp is compared here.
// With nothing to reset, it neither saves nor sends an event.
void FreeRewardManager::HandleDayChanged() {
    if (!_catalog) return;
    bool changed = false;
    for (const FreeRewardDefinition& definition : _catalog->rewards) {
        if (!ResetsDaily(definition)) continue;
        auto found = _stateMap.find(definition.rewardId);
        if (found == _stateMap.end() || !found->second.claimed) continue;
        found->second.claimed = false;
        changed = true;
    }
    if (!changed) return;
    SaveStatesAsync().Forget();
    EventManager::Dispatch(GameEventType::FreeRewardAvailable);
}

}  // namespace cb
