/*
 * Holds the player's ordinary balances in one map and passes the other types to whatever keeps
 * them: the profile, the Ark mode, the season wallet, the memberships or the battle passes. Gains
 * and spends both enter through ModifyCurrency, a spend as a negative amount; it tests the special
 * families first, opens reward tokens, converts skins and ends in ModifyOrdinaryCurrency, which
 * caps, stores, raises the event and starts the save. The overload with output lists also reports
 * what was granted, and the two call each other. Tables must be in place before
 * InitializeCurrencies, which takes the starting amounts from them.
 */
#include "player/currency/currency_manager.h"

#include <limits>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/features/ark_mode.h"
#include "core/features/battle_passes.h"
#include "core/features/membership_benefits.h"
#include "core/features/stamina_recovery.h"
#include "core/features/vanguard_season_wallet.h"
#include "core/managers/manager_definition.h"
#include "engine/values/numeric.h"
#include "player/profile/player_data_manager.h"
#include "player/save/progress_records.h"
#include "ui/framework/screen_registry.h"

namespace cb {

namespace {

using C = ECurrencyType;

const ManagerRegistration<CurrencyManager> kRow("CurrencyManager");

// The one amount whose negation does not fit in 32 bits. The modify paths below refuse it before
// they write -amount, which would overflow.
constexpr int32_t kRefusedAmount = std::numeric_limits<int32_t>::min();
// Spent stamina is this pass's experience.
constexpr const char* kSkinPassId = "SkinBattlePass";

// Present in a fresh wallet at 0, so that screens list them.
constexpr C kStartingZeroCurrencies[] = {C::ArchonKit,
                                         C::CarrierKit,
                                         C::DragoonKit,
                                         C::DrFrostKit,
                                         C::MarauderKit,
                                         C::TemplerKit,
                                         C::VesselKit,
                                         C::NinjaKit,
                                         C::ThorKit,
                                         C::AirManKit,
                                         C::LegendaryWeaponSkin,
                                         C::RareWeaponSkin,
                                         C::SpecialWeaponSkin,
                                         C::LegendaryHeroSkin,
                                         C::RareHeroSkin,
                                         C::SpecialHeroSkin,
                                         C::LegendarySpecialMaterial,
                                         C::RareSpecialMaterial,
                                         C::SpecialSpecialMaterial,
                                         C::rankup_marine_legendary,
                                         C::rankup_unit_legendary,
                                         C::rankup_weapon_legendary,
                                         C::turret_legendary_a,
                                         C::archon_legendary_a,
                                         C::drfrost_legendary_a,
                                         C::marauder_legendary_a,
                                         C::templer_legendary_a,
                                         C::marine_legendary_a,
                                         C::marine_legendary_b,
                                         C::marine_legendary_c,
                                         C::marine_legendary_d,
                                         C::marine_legendary_e,
                                         C::marine_mythic_a,
                                         C::marine_mythic_b,
                                         C::marine_mythic_c,
                                         C::marine_mythic_d,
                                         C::weapon_legendary_a,
                                         C::weapon_legendary_b,
                                         C::weapon_legendary_c,
                                         C::weapon_legendary_d,
                                         C::weapon_legendary_e,
                                         C::weapon_mythic_a,
                                         C::weapon_mythic_b,
                                         C::weapon_mythic_c,
                                         C::weapon_mythic_d,
                                         C::carrier_mythic_a,
                                         C::ninja_mythic_a,
                                         C::skinbox_marine_1,
                                         C::skinbox_marine_2,
                                         C::skinbox_marine_3,
                                         C::skinbox_marine_4,
                                         C::skinbox_unit_1,
                                         C::skinbox_unit_2,
                                         C::skinbox_unit_3,
                                         C::skinbox_unit_4,
                                         C::skinbox_weapon_1,
                                         C::skinbox_weapon_2,
                                         C::skinbox_weapon_3,
                                         C::skinbox_weapon_4,
                                         C::RareGachaKey,
                                         C::EpicGachaKey,
                                         C::ArmorKit,
                                         C::CoreKit,
                                         C::HelmetKit,
                                         C::ShieldKit,
                                         C::ShoesKit,
                                         C::WeaponKit,
                                         C::BunkerUncommon,
                                         C::BunkerRare,
                                         C::BunkerEpic,
                                         C::RefineCurrency,
                                         C::ReforgeCurrency,
                                         C::LuckyDungeonEntrance,
                                         C::LuckRandomEquipment,
                                         C::LuckRandomChip,
                                         C::WasteLandCurrency_GoldFruit,
                                         C::WasteLandCurrency_Water};

// Has to name the same families as OpenRewardToken, whose last branch takes whatever is left as a
// relic box. A family added here alone would be opened as one.
bool IsRewardToken(C type) {
    return type == C::RandomKit || IsSkinBoxType(type) || IsRandomChipType(type) ||
           IsSpecificRarityChipType(type) || type == C::RandomEquipmentKit || IsRandomEquipmentType(type) ||
           IsRandomMinionPieceType(type) || IsRelicBoxType(type);
}

}  // namespace

// The order matters: the stamina cache and the starting balances both read the tables. Running
// this again rebuilds a fresh wallet, so saved balances have to be applied afterwards.
engine::Task<> CurrencyManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // UseTables sets the flag, so tables handed in before the start are not replaced by loaded
    // ones.
    if (!_tablesLoaded) LoadCurrencySettings();
    CacheStaminaSettings();
    InitializeCurrencies();
}

// Only the skin conversions are dropped here; the balances stay until InitializeCurrencies clears
// them.
void CurrencyManager::Cleanup() {
    BaseManager::Cleanup();
    _skinCurrencyConversionMap.Clear();
}

// Refreshes the cached stamina settings at once but leaves balances and BaseMaxStamina alone;
// those take the new tables at the next InitializeCurrencies.
void CurrencyManager::UseTables(CurrencyTables tables) {
    _tables = std::move(tables);
    _tablesLoaded = true;
    CacheStaminaSettings();
}

int32_t CurrencyManager::GetStaminaSettingValue(EStaminaSettingID id, int32_t fallback) const {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return cb::GetStaminaSettingValue(_tables.staminaSettings, id, fallback);
}

// Each cached value is its own fallback, so a setting the new tables lack keeps the value it had
// instead of dropping to zero.
void CurrencyManager::CacheStaminaSettings() {
    _cachedRecoveryTime = GetStaminaSettingValue(EStaminaSettingID::RECOVERY_TIME, _cachedRecoveryTime);
    _cachedRecoveryAmount = GetStaminaSettingValue(EStaminaSettingID::RECOVERY_AMOUNT, _cachedRecoveryAmount);
    _cachedOverflowLimit = GetStaminaSettingValue(EStaminaSettingID::OVERFLOW_LIMIT, _cachedOverflowLimit);
}

int32_t CurrencyManager::GetConfiguredMaxStamina() const {
    return GetStaminaSettingValue(EStaminaSettingID::MAX_STAMINA, DefaultMaxStamina);
}

// Starts from an empty map, so no balance of an earlier player survives. The number in each call
// is the amount used when the table has no such setting.
void CurrencyManager::InitializeCurrencies() {
    const auto& settings = _tables.currencySettings;
    _currencies.Clear();
    _currencies[C::Gold] = GetCurrencySettingValue(settings, "GOLD_START", 1000);
    _currencies[C::Gem] = GetCurrencySettingValue(settings, "GEM_START", 10);
    _currencies[C::Stamina] = GetStaminaSettingValue(EStaminaSettingID::START_STAMINA, 20);
    _currencies[C::MarineKit] = GetCurrencySettingValue(settings, "MARINEKIT_START", 10);
    _currencies[C::Revival_Injection] = GetCurrencySettingValue(settings, "REVIVAL_START", 3);
    _currencies[C::TurretKit] = GetCurrencySettingValue(settings, "TURRETKIT_START", 75);
    for (C type : kStartingZeroCurrencies) _currencies[type] = 0;
    BaseMaxStamina = GetConfiguredMaxStamina();
    // A full recovery interval counts from this moment, not from a time left by the wallet before.
    LastStaminaUpdate = RecordNow();
}

// Forgets the grant ids and the daily count along with the balances. It starts no save; that is
// left to the caller.
void CurrencyManager::ResetToDefault() {
    InitializeCurrencies();
    _grantIds.clear();
    ResetDailyDoubleRewardData();
}

// Asks the keeper of each type, and a keeper that is absent counts as 0. Reading adds no entry to
// the map, so an unknown type stays out of it.
int32_t CurrencyManager::GetCurrency(C type) const {
    if (type == C::EXP) {
        auto profile = Managers::Find<PlayerDataManager>();
        return profile ? profile->CurrentExp : 0;
    }
    if (IsVanguardSeasonCurrency(type)) {
        auto* vanguard = Managers::FindAs<VanguardSeasonWallet>();
        return vanguard ? vanguard->GetSeasonCurrency(type) : 0;
    }
    // The Ark currencies too: the wallet's own entry, normally absent (the Ark mode holds them).
    return _currencies.GetOr(type, 0);
}

// The first row of the type wins; null means there is none. The pointer leads into the tables held
// here, so it must not be kept across UseTables.
const CurrencyDataSO* CurrencyManager::GetCurrencyData(C type) const {
    for (const CurrencyDataSO& row : _tables.currencyData)
        if (row.currencyType == type) return &row;
    return nullptr;
}

// Writes the map entry directly, without the conversion, stamina cap, event and save that
// ModifyCurrency brings. An amount of -5 is stored as 0, and the guild stat is left untouched
// because the server decides it.
void CurrencyManager::SetCurrency(C type, int32_t amount) {
    if (IsServerAuthoritativeGuildStat(type)) return;
    _currencies[type] = std::max(amount, 0);
}

// Merges: a type that is not in `amounts` keeps its balance.
void CurrencyManager::SetCurrencies(const CurrencyMap& amounts) {
    for (const auto& [type, amount] : amounts) SetCurrency(type, amount);
}

// Only compares, taking nothing. With isShowItemDisplay a shortage also opens a screen, so a mere
// query should pass false.
bool CurrencyManager::CanAfford(C type, int32_t amount, bool isShowItemDisplay) {
    // Experience is answered first, so a lack of it opens no screen.
    if (type == C::EXP) return GetCurrency(C::EXP) >= amount;
    if (GetCurrency(type) >= amount) return true;
    if (!isShowItemDisplay) return false;
    // The shortage shows where the player can get more: stamina and gems have their shops, anything
    // else its detail with what is owned against what is needed.
    if (type == C::Stamina)
        ScreenRegistry::ShowByName("StaminaPurchasePopupUI");
    else if (type == C::Gem)
        ScreenRegistry::ShowByName("GemShopPopup");
    else
        ScreenRegistry::ShowByName("ItemDetailPopupUI", UIParams{type, GetCurrency(type), amount});
    return false;
}

// Spending 30 becomes a change of -30 and runs through the same family tests as a gain. False
// comes back when the balance or its keeper refuses.
bool CurrencyManager::SpendCurrency(C type, int32_t amount, bool autoSave) {
    return ModifyCurrency(type, engine::SaturatingNegate(amount), false, autoSave);
}

// Callers store the new balance first, so a listener that reads the wallet during the event finds
// the same amount as in the payload.
void CurrencyManager::RaiseCurrencyChanged(C type, int32_t newAmount, int32_t changeAmount) {
    CurrencyChangedEventData data;
    data.CurrencyType = type;
    data.NewAmount = newAmount;
    data.ChangeAmount = changeAmount;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::CurrencyChanged, data);
}

// Does not wait for the save, so a caller's true says that the change is made in memory, not that
// it is written.
void CurrencyManager::StartSave() { SaveCurrencyDataAsync().Forget(); }

// Membership days are not kept in the wallet: they start or lengthen a membership.
bool CurrencyManager::HandleMembershipDayCurrencyReward(C type, int32_t amount) {
    auto membership = Managers::FindAs<MembershipBenefits>();
    // Amounts below 1 are refused, as days can be added but not spent. The tests run from left to
    // right, so the membership is not touched when it is absent.
    return amount >= 1 && membership && membership->ActivateMembershipByDays(type, amount);
}

// Returns false when the change was refused. The family tests come before the ordinary path
// because those types have no proper entry in the map; reaching it, they would be stored where
// GetCurrency does not look or the server's value would be overruled.
bool CurrencyManager::ModifyCurrency(C type, int32_t amount, bool isNaturalRecovery, bool autoSave) {
    if (IsMembershipDayCurrency(type)) return HandleMembershipDayCurrencyReward(type, amount);
    if (IsBattlePassUnlockCurrency(type)) {
        auto* passes = Managers::FindAs<BattlePasses>();
        // A ticket is redeemed on arrival and not stored, so there is nothing to spend and amounts
        // below 1 fail.
        return amount >= 1 && passes && passes->RedeemUnlockTicket(amount);
    }
    if (IsArkCurrency(type)) return ModifyArkCurrency(type, amount);
    if (IsVanguardSeasonCurrency(type)) return ModifyVanguardSeasonCurrency(type, amount, autoSave);
    // Reports success without a change, so a reward that includes this stat does not count as
    // failed.
    if (IsServerAuthoritativeGuildStat(type)) return true;
    // Gained tokens are opened by the longer overload, and its lists are dropped here because this
    // caller did not ask for them. A negative amount skips this and is charged as an ordinary
    // balance.
    if (amount >= 1 && IsRewardToken(type)) {
        CurrencyMap granted;
        std::vector<std::shared_ptr<Chip>> chips;
        std::vector<std::shared_ptr<Equipment>> equipment;
        return ModifyCurrency(type, amount, granted, chips, equipment, isNaturalRecovery, autoSave);
    }
    // Only gains are converted; a spend charges exactly the type it names. The target does not
    // pass through the family tests above again.
    if (amount >= 1)
        if (const C* target = _skinCurrencyConversionMap.Find(type)) type = *target;
    if (type == C::EXP) {
        auto profile = Managers::Find<PlayerDataManager>();
        // Experience only grows, and without a profile there is nowhere to put it.
        if (amount < 1 || !profile) return false;
        profile->AddExp(amount);
        RaiseCurrencyChanged(C::EXP, profile->CurrentExp, amount);
        return true;
    }
    return ModifyOrdinaryCurrency(type, amount, isNaturalRecovery, autoSave);
}

// The Ark mode keeps these and raises their change events itself.
bool CurrencyManager::ModifyArkCurrency(C type, int32_t amount) {
    auto* ark = Managers::FindAs<ArkMode>();
    // Checked before the sign is turned below, since the Ark mode takes a spend as a positive
    // amount.
    if (amount == kRefusedAmount || !ark) return false;
    if (amount < 0) return ark->SpendCurrency(type, -amount);
    ark->AddCurrency(type, amount);
    return true;
}

// The season wallet stores the amount, but the event and the save are started here, unlike for the
// Ark types.
bool CurrencyManager::ModifyVanguardSeasonCurrency(C type, int32_t amount, bool autoSave) {
    auto* vanguard = Managers::FindAs<VanguardSeasonWallet>();
    if (amount == kRefusedAmount || !vanguard) return false;
    if (amount >= 0)
        vanguard->AddSeasonCurrency(type, amount);
    else if (!vanguard->SpendSeasonCurrency(type, -amount))
        return false;
    // The balance is read back after the change, so the event carries what the season wallet
    // really holds.
    RaiseCurrencyChanged(type, vanguard->GetSeasonCurrency(type), amount);
    if (autoSave) StartSave();
    return true;
}

// Refusals come first, before anything is changed. After them the new value is computed, limited
// and stored, and only then are listeners told, the recovery clock set and the save started.
bool CurrencyManager::ModifyOrdinaryCurrency(C type, int32_t amount, bool isNaturalRecovery, bool autoSave) {
    if (amount == kRefusedAmount) return false;
    if (amount < 0 && !CanAfford(type, -amount)) return false;
    // A balance below 0 counts as 0, so a gain is not swallowed by an old debt.
    const int32_t current = std::max(GetCurrency(type), 0);
    // Added in 64 bits and then limited: 2147483600 plus 100 is 2147483700, which is held at
    // 2147483647, where a 32-bit sum would overflow.
    int64_t value = std::min<int64_t>(int64_t{current} + amount, std::numeric_limits<int32_t>::max());
    if (type == C::Stamina) {
        if (amount < 0)
            if (auto* passes = Managers::FindAs<BattlePasses>())
                passes->AddBattlePassXP(kSkinPassId, -amount);
        // Recovery over time stops at the player's cap, while other gains may pass it up to the
        // overflow limit. With a cap of 60, a limit of 200 and 55 stamina, 10 recovered give 60
        // but 10 from a reward give 65.
        const int64_t cap = isNaturalRecovery ? MaxStamina() : _cachedOverflowLimit;
        value = std::min(value, cap);
    }
    const int32_t stored = static_cast<int32_t>(std::max<int64_t>(value, 0));
    _currencies[type] = stored;
    // The change reported is the amount asked for, even where a limit let less through; the new
    // amount is the exact balance.
    RaiseCurrencyChanged(type, stored, amount);
    // The recovery clock starts from the moment stamina fell below the cap.
    if (type == C::Stamina && amount < 0 && current >= MaxStamina() && stored < MaxStamina()) {
        // `current` is the balance before the spend, which shows the crossing. With a cap of 60,
        // going from 62 to 55 starts the clock, but from 55 to 50 leaves it running; restarting it
        // then would throw away the waiting time already passed.
        if (auto* stamina = Managers::FindAs<StaminaRecovery>())
            stamina->OnStaminaConsumed();
        else
            LastStaminaUpdate = RecordNow();
    }
    if (autoSave) StartSave();
    return true;
}

namespace {

// A reward token opens into what it holds: currencies into `granted`, chips and equipment into
// their lists.
bool OpenRewardToken(CurrencyManager& wallet, C type, int32_t amount, CurrencyManager::CurrencyMap& granted,
                     std::vector<std::shared_ptr<Chip>>& chips,
                     std::vector<std::shared_ptr<Equipment>>& equipment, bool autoSave) {
    // Expects a type that passed IsRewardToken and an amount of at least 1. Only the chip and
    // equipment handlers are given autoSave.
    if (type == C::RandomKit) return wallet.HandleRandomKitReward(amount, granted);
    if (IsSkinBoxType(type)) return wallet.HandleSkinBoxReward(type, amount, granted);
    if (IsRandomChipType(type)) return wallet.HandleRandomChipReward(type, amount, chips, autoSave);
    if (IsSpecificRarityChipType(type))
        return wallet.HandleSpecificRarityChipReward(type, amount, chips, autoSave);
    if (type == C::RandomEquipmentKit) return wallet.HandleRandomEquipmentKitReward(amount, granted);
    if (IsRandomEquipmentType(type))
        return wallet.HandleRandomEquipmentReward(type, amount, equipment, autoSave);
    if (IsRandomMinionPieceType(type)) return wallet.HandleRandomMinionPieceReward(type, amount, granted);
    // Relic boxes are the one token family left at this point, so they need no test.
    return wallet.HandleRelicBoxReward(type, amount, granted);
}

}  // namespace

// For reward screens: does the same change and fills the lists with what came of it. Tokens are
// opened here, and everything else goes through the plain overload.
bool CurrencyManager::ModifyCurrency(C type, int32_t amount, CurrencyMap& granted,
                                     std::vector<std::shared_ptr<Chip>>& chips,
                                     std::vector<std::shared_ptr<Equipment>>& equipment,
                                     bool isNaturalRecovery, bool autoSave) {
    // Emptied before any test, so a refused change leaves empty lists and a caller may reuse its
    // own without seeing the last result.
    granted.Clear();
    chips.clear();
    equipment.clear();
    if (IsMembershipDayCurrency(type) || IsBattlePassUnlockCurrency(type)) {
        // Nothing is stored, but the reward screens show what was granted.
        if (!ModifyCurrency(type, amount, isNaturalRecovery, autoSave)) return false;
        granted[type] = amount;
        return true;
    }
    // The lists stay empty for these types, even on success.
    if (IsArkCurrency(type)) return ModifyCurrency(type, amount, isNaturalRecovery, autoSave);
    if (amount >= 1 && IsRewardToken(type)) {
        const bool ok = OpenRewardToken(*this, type, amount, granted, chips, equipment, autoSave);
        // Kits and minion pieces are granted without a save of their own; keep them.
        if (ok && autoSave &&
            (type == C::RandomKit || type == C::RandomEquipmentKit || IsRandomMinionPieceType(type)))
            StartSave();
        return ok;
    }
    // Spends and zero amounts grant nothing, so they are passed on without an entry.
    if (amount < 1) return ModifyCurrency(type, amount, isNaturalRecovery, autoSave);
    // Converted here as well as in the plain overload, so that `granted` names the target and not
    // the source the caller passed.
    if (const C* target = _skinCurrencyConversionMap.Find(type)) type = *target;
    if (!ModifyCurrency(type, amount, isNaturalRecovery, autoSave)) return false;
    // The map was emptied above, so the entry starts at 0 and ends as the amount asked for, even
    // when a cap stored less.
    granted[type] = engine::SaturatingAdd(granted[type], amount);
    return true;
}

// For callers that show currencies only; the chip and equipment lists end with this call.
bool CurrencyManager::ModifyCurrency(C type, int32_t amount, CurrencyMap& granted, bool isNaturalRecovery,
                                     bool autoSave) {
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    return ModifyCurrency(type, amount, granted, chips, equipment, isNaturalRecovery, autoSave);
}

// Affects later gains only; what is already owned moves through ConvertOwnedSkinCurrency. A second
// target for one source replaces the first, and a pair with None or with itself is ignored.
void CurrencyManager::RegisterSkinCurrencyConversion(C source, C target) {
    if (source == target || source == C::None || target == C::None) return;
    _skinCurrencyConversionMap[source] = target;
}

// Moves the whole balance and returns how much moved. With 5 of the source and 3 of the target it
// leaves 0 and 8, raises changes of -5 and +5, and returns 5.
int32_t CurrencyManager::ConvertOwnedSkinCurrency(C source, C target) {
    const int32_t moved = GetCurrency(source);
    // Converting a type into itself would end at the same balance, yet raise two events and start
    // a save.
    if (source == target || moved < 1) return 0;
    _currencies[source] = 0;
    // Saturates: a converted total past the limit would wrap into debt.
    const int32_t total = engine::SaturatingAdd(std::max(GetCurrency(target), 0), moved);
    _currencies[target] = total;
    // Both balances are written before the first event, so no listener sees the amount missing
    // from both.
    RaiseCurrencyChanged(source, 0, -moved);
    RaiseCurrencyChanged(target, total, moved);
    StartSave();
    return moved;
}

// The active memberships raise the cap.
int32_t CurrencyManager::MaxStamina() const {
    // Worked out at each call and not stored, so BaseMaxStamina stays the value without
    // memberships.
    auto membership = Managers::FindAs<MembershipBenefits>();
    return membership ? engine::SaturatingAdd(BaseMaxStamina, membership->GetTotalStaminaLimitIncrease())
                      : BaseMaxStamina;
}

// InitializeCurrencies writes both fields too, so loaded values must be applied after it.
void CurrencyManager::LoadStaminaSettings(int32_t baseMaxStamina, engine::DateTime lastUpdate) {
    BaseMaxStamina = baseMaxStamina;
    LastStaminaUpdate = lastUpdate;
}

// Drops the time of day, so the daily reset compares whole dates.
engine::DateTime CurrencyManager::Today() const { return RecordNow().Date(); }

// Moves forward only. With a reset on the 5th, the 6th sets the count to 0, while a clock turned
// back to the 4th keeps both count and date, so no new allowance is won.
void CurrencyManager::RollDoubleRewardDay() {
    engine::DateTime today = Today();
    if (today.Ticks() > _lastDoubleRewardResetDate.Ticks()) {
        _dailyDoubleRewardCount = 0;
        _lastDoubleRewardResetDate = today;
    }
}

// Not const, since reading on a new day resets the count first.
int32_t CurrencyManager::GetDailyDoubleRewardCount() {
    RollDoubleRewardDay();
    return _dailyDoubleRewardCount;
}

bool CurrencyManager::CanUseDoubleReward() { return GetDailyDoubleRewardCount() < kDailyDoubleRewardLimit; }

// The day is rolled before the limit is tested, or yesterday's full count would refuse today's
// first use. A refusal changes no count and starts no save.
bool CurrencyManager::IncrementDailyDoubleRewardCount() {
    RollDoubleRewardDay();
    if (_dailyDoubleRewardCount >= kDailyDoubleRewardLimit) return false;
    ++_dailyDoubleRewardCount;
    StartSave();
    return true;
}

void CurrencyManager::ResetDailyDoubleRewardData() {
    _dailyDoubleRewardCount = 0;
    _lastDoubleRewardResetDate = Today();
}

// Both fields are set before the roll, which then drops a count saved on an earlier day.
void CurrencyManager::LoadDailyDoubleRewardData(int32_t count, engine::DateTime lastResetDate) {
    _dailyDoubleRewardCount = count;
    _lastDoubleRewardResetDate = lastResetDate;
    RollDoubleRewardDay();
}

// Takes the amounts out of the wallet and hands them over, so the caller must credit the result or
// they are lost. No save is started here.
CurrencyManager::CurrencyMap CurrencyManager::GetAndClearMisplacedArkCurrencies() {
    CurrencyMap moved;
    for (C type : {C::ArkGold, C::ArkGem, C::ArkRareGachaKey, C::ArkEpicGachaKey}) {
        const int32_t* owned = _currencies.Find(type);
        if (!owned || *owned <= 0) continue;
        // Copied before the erase, because `owned` points into the map entry that goes away.
        moved[type] = *owned;
        _currencies.Erase(type);
    }
    return moved;
}

// These amounts are discarded, not handed over. A save starts only if an entry was present.
void CurrencyManager::ClearMisplacedVanguardSeasonCurrencies() {
    bool removed = false;
    // Erase stands left of the || so that it runs for each type; with `removed` first, the loop
    // would erase nothing more after its first hit.
    for (C type : {C::VanguardStandardDS, C::VanguardSpecialDS, C::VanguardStandardKey, C::VanguardSpecialKey,
                   C::VanguardDuelToken})
        removed = _currencies.Erase(type) > 0 || removed;
    if (removed) StartSave();
}

}  // namespace cb
