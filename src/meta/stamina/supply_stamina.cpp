// Supply stamina: one free bundle every creation interval, stamped with its scheduled time and
// expiring a fixed time after it, at most a storage limit of live bundles; while the store is
// full the creation clock waits. Saved as kind SupplyStamina.
#include <algorithm>
#include <limits>

#include "core/assets/game_assets.h"
#include "core/events/event_manager.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "meta/stamina/stamina_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

constexpr std::string_view kSupplySettings = "tables/stamina/SupplyStaminaSettingData";
constexpr int kGatherPlace = 13;

// The same record type has to serve this registration, the load in LoadAndApplySupplyRecordAsync
// and the save in SaveSupplyStaminaDataAsync, as all three work with the one save kind.
const SaveKindRecord<SupplyStaminaSaveDataType> kSupplyKind(ESaveDataType::SupplyStamina);

const SaveGatherRegistration kGatherSupply(
    ESaveDataType::SupplyStamina, kGatherPlace,
    &GatherRecordOf<StaminaManager, &StaminaManager::GetSupplyStaminaSaveData>);

// Whole seconds from now to `until`, truncated toward zero; too large a span gives the largest int.
int32_t SecondsUntil(engine::DateTime now, engine::DateTime until) {
    const int64_t seconds = (until - now).Ticks() / engine::TimeSpan::kTicksPerSecond;
    // The clamp runs on the 64-bit count, before the narrowing. A date further off than 2147483647
    // seconds, about 68 years, therefore reads as that largest value and can't wrap round to a
    // negative one.
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

engine::TimeSpan Seconds(int32_t seconds) {
    // The seconds are widened before they are multiplied, so the tick count is formed in 64 bits.
    // Lifetimes such as 648000 seconds would leave little room in 32.
    return engine::TimeSpan(int64_t{seconds} * engine::TimeSpan::kTicksPerSecond);
}

}  // namespace

// ---------------------------------------------------------------- settings and start

void StaminaManager::LoadSupplyStaminaSettings() {
    try {
        engine::Assets* assets = GameAssets();
        auto text = assets ? assets->TryLoad<engine::TextAsset>(kSupplySettings) : nullptr;
        // A missing asset leaves the settings as they were, while a parse error clears them.
        // Without settings no bundle is made, and the count and amount getters fall back to their
        // default constants.
        if (text) _supplyStaminaSettings = engine::ReadJsonText<SupplyStaminaSettingDataSO>(text->text);
    } catch (const std::exception& error) {
        _supplyStaminaSettings.reset();
        engine::Log::Warn("the supply stamina settings did not load: {}", error.what());
    }
}

// A new store has its first bundle due at once.
void StaminaManager::InitializeSupplyStaminaSystem() {
    if (!_supplyStaminaSettings) return;
    const engine::DateTime now = GetCurrentServerTime();
    // Creation looks for bundles due at the clock plus one interval, so a clock set one interval
    // back makes the first one due exactly now. At 12:00 with a six-hour interval the clock reads
    // 06:00 and a single bundle is made.
    if (_supplyStaminaBundles.empty())
        _lastCreationCheckTime = now - Seconds(_supplyStaminaSettings->creationTimeSeconds);
    CreateNewSupplyStaminaBundlesIfNeeded(now);
    RemoveExpiredSupplyStaminaBundles(now);
}

engine::Task<> StaminaManager::LoadAndApplySupplyRecordAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        auto record = co_await saves->LoadDataAsync<SupplyStaminaSaveDataType>(ESaveDataType::SupplyStamina);
        // The record is handed over as a pointer that may be null; a null record and a thrown
        // error both end in ResetSupplyStaminaData. With no save manager the method returns
        // earlier and the current bundles stay.
        LoadSupplyStaminaFromSaveData(record.get());
    } catch (const std::exception& error) {
        engine::Log::Warn("the supply stamina record did not apply: {}", error.what());
        ResetSupplyStaminaData();
    }
}

void StaminaManager::LoadSupplyStaminaFromSaveData(const SupplyStaminaSaveDataType* record) {
    if (!record) {
        ResetSupplyStaminaData();
        return;
    }
    const engine::DateTime now = GetCurrentServerTime();
    _supplyStaminaBundles = record->staminaBundles;
    // A stored zero means that no clock was saved. The clock then starts at now, which puts the
    // next bundle one full interval away.
    _lastCreationCheckTime =
        record->lastCreationCheckTime != 0 ? UnpackDate(record->lastCreationCheckTime) : now;
    RemoveExpiredSupplyStaminaBundles(now);
}

void StaminaManager::ResetSupplyStaminaData() {
    _supplyStaminaBundles.clear();
    engine::DateTime now;
    // The server time can throw std::logic_error here, and a reset also runs from the load's error
    // path, so the device's UTC clock stands in and the reset still completes.
    try {
        now = GetCurrentServerTime();
    } catch (const std::logic_error&) {
        now = engine::DateTime::SystemUtcNow();
    }
    _lastCreationCheckTime =
        _supplyStaminaSettings ? now - Seconds(_supplyStaminaSettings->creationTimeSeconds) : now;
}

// ---------------------------------------------------------------- upkeep

void StaminaManager::UpdateSupplyStaminaSystem() {
    if (!_supplyStaminaSettings) return;
    const engine::DateTime now = GetCurrentServerTime();
    CreateNewSupplyStaminaBundlesIfNeeded(now);
    RemoveExpiredSupplyStaminaBundles(now);
}

// A bundle whose expiration equals now is no longer live. RemoveExpiredSupplyStaminaBundles tests
// the exact opposite, so the two conditions must change together, or dead bundles would linger or
// live ones be erased.
bool StaminaManager::IsLive(const SupplyStaminaBundleSaveData& bundle, engine::DateTime now) const {
    return !bundle.isClaimed && UnpackDate(bundle.expirationTime) > now;
}

// Every bundle that fell due is made at once, stamped with its scheduled time; one that has
// already expired still counts against the limit for this pass.
void StaminaManager::CreateNewSupplyStaminaBundlesIfNeeded(engine::DateTime now) {
    if (!_supplyStaminaSettings) return;
    const SupplyStaminaSettingDataSO& settings = *_supplyStaminaSettings;
    int32_t live = GetAvailableSupplyStaminaBundleCount();
    // A full store leaves here with the clock untouched and without the notice at the end.
    if (live >= settings.maxStorageLimit) return;
    // The floor of one second keeps `due` moving forward. With an interval of zero the loop below
    // would stop at the storage limit alone and stamp each bundle with the same time.
    const engine::TimeSpan interval = Seconds(std::max(settings.creationTimeSeconds, 1));
    engine::DateTime due = _lastCreationCheckTime + interval;
    while (due <= now && live < settings.maxStorageLimit) {
        SupplyStaminaBundleSaveData bundle;
        bundle.creationTime = PackDate(due);
        // The lifetime counts from the scheduled time, not from when the bundle is noticed. One
        // due at 06:00 but made at 10:00 has 176 of its 180 hours left.
        bundle.expirationTime = PackDate(due + Seconds(settings.expirationTimeSeconds));
        bundle.staminaAmount = settings.staminaPerBundle;
        _supplyStaminaBundles.push_back(bundle);
        // The clock moves to the scheduled time, not to now, so part of an interval isn't lost.
        // With the clock at 00:00 and now at 13:00, bundles are stamped 06:00 and 12:00, and the
        // next is due at 18:00.
        _lastCreationCheckTime = due;
        due = due + interval;
        ++live;
    }
    EventManager::Dispatch(GameEventType::SupplyStaminaAvailable);
}

// Claimed bundles leave the list here as well. Erasing shifts the later ones down, so an index
// taken from GetAvailableSupplyStaminaBundleInfos holds only until the next removal.
void StaminaManager::RemoveExpiredSupplyStaminaBundles(engine::DateTime now) {
    std::erase_if(_supplyStaminaBundles, [now](const SupplyStaminaBundleSaveData& bundle) {
        return bundle.isClaimed || UnpackDate(bundle.expirationTime) <= now;
    });
}

// ---------------------------------------------------------------- queries

int32_t StaminaManager::GetAvailableSupplyStaminaBundleCount() const {
    const engine::DateTime now = GetCurrentServerTime();
    return static_cast<int32_t>(std::count_if(_supplyStaminaBundles.begin(), _supplyStaminaBundles.end(),
                                              [&](const auto& bundle) { return IsLive(bundle, now); }));
}

// Each pair is a bundle's position in the full list and its seconds left. Positions aren't
// renumbered: with the first of three bundles claimed, the result carries 1 and 2, which is what
// ClaimSupplyStaminaBundle expects.
std::vector<std::pair<int32_t, int32_t>> StaminaManager::GetAvailableSupplyStaminaBundleInfos() const {
    const engine::DateTime now = GetCurrentServerTime();
    std::vector<std::pair<int32_t, int32_t>> infos;
    for (size_t i = 0; i < _supplyStaminaBundles.size(); ++i)
        if (IsLive(_supplyStaminaBundles[i], now))
            infos.emplace_back(static_cast<int32_t>(i),
                               SecondsUntil(now, UnpackDate(_supplyStaminaBundles[i].expirationTime)));
    return infos;
}

int32_t StaminaManager::GetMaxSupplyStaminaBundleCount() const {
    return _supplyStaminaSettings ? _supplyStaminaSettings->maxStorageLimit : kDefaultBundleLimit;
}

int32_t StaminaManager::GetStaminaPerBundle() const {
    return _supplyStaminaSettings ? _supplyStaminaSettings->staminaPerBundle : kDefaultStaminaPerBundle;
}

// Without settings the largest int stands for no creation in sight. A bundle that is already due
// gives 0, not a negative time.
int32_t StaminaManager::GetTimeToNextSupplyStaminaCreation() const {
    if (!_supplyStaminaSettings) return std::numeric_limits<int32_t>::max();
    const engine::DateTime next =
        _lastCreationCheckTime + Seconds(_supplyStaminaSettings->creationTimeSeconds);
    return std::max(SecondsUntil(GetCurrentServerTime(), next), 0);
}

int32_t StaminaManager::GetTotalSupplyStaminaBundleCount() const {
    const int32_t live = GetAvailableSupplyStaminaBundleCount();
    // The bundle still being counted down to is added as one more: three live bundles with two
    // hours to go give 4, and the same three with the countdown at 0 give 3.
    return live + (GetTimeToNextSupplyStaminaCreation() > 0 ? 1 : 0);
}

int32_t StaminaManager::GetTimeToOldestSupplyStaminaExpiration() const {
    std::optional<int32_t> earliest;
    for (const auto& [index, seconds] : GetAvailableSupplyStaminaBundleInfos())
        if (!earliest || seconds < *earliest) earliest = seconds;
    // Zero has two readings here: no live bundle, or one with less than a second left.
    return earliest.value_or(0);
}

// ---------------------------------------------------------------- claims

bool StaminaManager::ClaimSupplyStaminaBundle(int32_t bundleIndex) {
    if (bundleIndex < 0 || bundleIndex >= static_cast<int32_t>(_supplyStaminaBundles.size())) return false;
    SupplyStaminaBundleSaveData& bundle = _supplyStaminaBundles[bundleIndex];
    // The index may come from a popup drawn earlier, so the bundle is tested again; one claimed or
    // expired since then is refused.
    if (!IsLive(bundle, GetCurrentServerTime())) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    // The bundle is marked before the wallet changes: the wallet's notice rebuilds the popup.
    bundle.isClaimed = true;
    // `bundle` refers into the list, and the notices from here on may reach code that changes that
    // list, so it isn't read again after this call.
    wallet->ModifyCurrency(ECurrencyType::Stamina, bundle.staminaAmount, false, true);
    SaveSupplyStaminaDataAsync().Forget();
    EventManager::Dispatch(GameEventType::SupplyStaminaAvailable);
    EventManager::Dispatch(GameEventType::SupplyStaminaClaimed);
    return true;
}

int32_t StaminaManager::ClaimAllSupplyStaminaBundles() {
    const engine::DateTime now = GetCurrentServerTime();
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return 0;
    int64_t sum = 0;
    int32_t claimed = 0;
    // The loop only marks and adds up. The wallet and the events wait until it has ended, so no
    // listener can change the list while it is being walked.
    for (SupplyStaminaBundleSaveData& bundle : _supplyStaminaBundles) {
        if (!IsLive(bundle, now)) continue;
        bundle.isClaimed = true;
        sum += bundle.staminaAmount;
        ++claimed;
    }
    // The sum is kept in 64 bits and capped here, so many large bundles can't overflow the amount
    // passed to the wallet.
    const auto granted = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    if (granted > 0) {
        wallet->ModifyCurrency(ECurrencyType::Stamina, granted, false, true);
        SaveSupplyStaminaDataAsync().Forget();
    }
    // Listeners get one claimed notice per bundle, though the wallet changed once for the whole
    // sum.
    for (int32_t i = 0; i < claimed; ++i) EventManager::Dispatch(GameEventType::SupplyStaminaClaimed);
    EventManager::Dispatch(GameEventType::SupplyStaminaAvailable);
    return granted;
}

// ---------------------------------------------------------------- saving

SupplyStaminaSaveDataType StaminaManager::GetSupplyStaminaSaveData() const {
    SupplyStaminaSaveDataType record;
    // Claimed bundles not yet removed are saved with their mark, and loading drops them.
    record.staminaBundles = _supplyStaminaBundles;
    record.lastCreationCheckTime = PackDate(_lastCreationCheckTime);
    return record;
}

engine::Task<> StaminaManager::SaveSupplyStaminaDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) co_return;
    try {
        // The record is a fresh copy, so a claim made while the save is under way doesn't alter
        // it. Callers don't wait for the result, which is why a failure is caught and logged here.
        co_await saves->SaveDataAsync(
            ESaveDataType::SupplyStamina,
            engine::ShareRecord(std::make_shared<SupplyStaminaSaveDataType>(GetSupplyStaminaSaveData())));
    } catch (const std::exception& error) {
        engine::Log::Warn("the supply stamina was not saved: {}", error.what());
    }
}

}  // namespace cb
