// The wallet: how much the player owns of every currency, and the one road by which features
// change it. Each change raises CurrencyChanged and, when asked, starts a guarded save of the wallet
// record. Reward tokens (random kits, skin boxes, relic boxes...) are never stored: granting one
// resolves it at once into concrete items (currency_rewards.cpp). Experience goes to the player
// profile; the seasonal and duel currencies are forwarded to their modes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/values/date_time.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_type.h"
#include "player/tables/currency_tables.h"
#include "server/server_response.h"
#include "services/analytics/analytics_event_params.h"

namespace cb {

struct CurrencySaveDataType;
struct CurrencyEntrySaveData;
class Chip;
class Equipment;
enum class EPatrolType : int32_t;

class CurrencyManager : public BaseManager {
public:
    using CurrencyMap = engine::OrderedMap<ECurrencyType, int32_t>;

    static constexpr int32_t DefaultMaxStamina = 30;
    static constexpr int32_t EPIC_MINION_MAX_INDEX_BALANCE_ID = 21;
    static constexpr int32_t kDailyDoubleRewardLimit = 3;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Amounts.
    int32_t GetCurrency(ECurrencyType type) const;
    int32_t GetCurrencyAmount(ECurrencyType type) const { return GetCurrency(type); }
    bool CanAfford(ECurrencyType type, int32_t amount, bool isShowItemDisplay = false);
    bool SpendCurrency(ECurrencyType type, int32_t amount, bool autoSave = true);
    bool ModifyCurrency(ECurrencyType type, int32_t amount, bool isNaturalRecovery = false,
                        bool autoSave = true);
    // The same change, reporting what was granted: wallet currencies, new chips, new equipment.
    bool ModifyCurrency(ECurrencyType type, int32_t amount, CurrencyMap& granted,
                        std::vector<std::shared_ptr<Chip>>& chips,
                        std::vector<std::shared_ptr<Equipment>>& equipment, bool isNaturalRecovery = false,
                        bool autoSave = true);
    bool ModifyCurrency(ECurrencyType type, int32_t amount, CurrencyMap& granted, bool isNaturalRecovery,
                        bool autoSave);
    void SetCurrency(ECurrencyType type, int32_t amount);
    void SetCurrencies(const CurrencyMap& amounts);
    CurrencyMap GetAllCurrencies() const { return _currencies; }
    const CurrencyDataSO* GetCurrencyData(ECurrencyType type) const;

    // Skin currencies of a skin at its highest rank go elsewhere.
    void RegisterSkinCurrencyConversion(ECurrencyType source, ECurrencyType target);
    int32_t ConvertOwnedSkinCurrency(ECurrencyType source, ECurrencyType target);

    // Stamina.
    int32_t MaxStamina() const;
    int32_t BaseMaxStamina = DefaultMaxStamina;
    engine::DateTime LastStaminaUpdate = engine::DateTime::SystemUtcNow();
    void LoadStaminaSettings(int32_t baseMaxStamina, engine::DateTime lastUpdate);
    void UpdateLastStaminaRecoveryTime(engine::DateTime time) { LastStaminaUpdate = time; }
    int32_t GetConfiguredMaxStamina() const;
    std::pair<int32_t, int32_t> GetStaminaRecoverySettings() const {
        return {_cachedRecoveryTime, _cachedRecoveryAmount};
    }
    int32_t GetStaminaOverflowLimit() const { return _cachedOverflowLimit; }

    // Whether the wallet holds the server's stored amounts; the save guard depends on it.
    bool IsServerDataApplied = false;
    void MarkServerDataApplied() { IsServerDataApplied = true; }
    void ResetToDefault();

    // The ad-doubled battle reward, three a day by the server date.
    int32_t GetDailyDoubleRewardCount();
    bool CanUseDoubleReward();
    bool IncrementDailyDoubleRewardCount();
    void ResetDailyDoubleRewardData();
    void LoadDailyDoubleRewardData(int32_t count, engine::DateTime lastResetDate);
    int32_t GetDailyDoubleRewardCountForSave() const { return _dailyDoubleRewardCount; }
    engine::DateTime GetLastDoubleRewardResetDateForSave() const { return _lastDoubleRewardResetDate; }

    // Seasonal currencies that ended up in the wallet.
    CurrencyMap GetAndClearMisplacedArkCurrencies();
    void ClearMisplacedVanguardSeasonCurrencies();

    // Reward tokens (currency_rewards.cpp).
    bool HandleRandomKitReward(int32_t amount, CurrencyMap& granted);
    bool HandleSkinBoxReward(ECurrencyType box, int32_t amount, CurrencyMap& granted);
    bool HandleRandomEquipmentKitReward(int32_t amount, CurrencyMap& granted);
    bool HandleRelicBoxReward(ECurrencyType box, int32_t count, CurrencyMap& granted);
    bool HandleRandomMinionPieceReward(ECurrencyType type, int32_t amount, CurrencyMap& granted);
    bool HandleRandomChipReward(ECurrencyType type, int32_t amount, std::vector<std::shared_ptr<Chip>>& chips,
                                bool autoSave = true);
    bool HandleSpecificRarityChipReward(ECurrencyType type, int32_t amount,
                                        std::vector<std::shared_ptr<Chip>>& chips, bool autoSave = true);
    bool HandleRandomEquipmentReward(ECurrencyType type, int32_t amount,
                                     std::vector<std::shared_ptr<Equipment>>& equipment,
                                     bool autoSave = true);
    bool HandleStageRandomKitReward(int32_t amount, CurrencyMap& granted);
    CurrencyMap DistributePatrolRandomKits(int32_t count, EPatrolType patrolType);
    bool HandleMembershipDayCurrencyReward(ECurrencyType type, int32_t amount);
    bool TryProcessRandomRewardForDisplay(ECurrencyType type, int32_t amount, CurrencyMap* granted,
                                          std::vector<std::shared_ptr<Chip>>* chips,
                                          std::vector<std::shared_ptr<Equipment>>* equipment);
    // `grantId`, when given, is the request id of the grant: the wallet keeps it with the items, so
    // the saved wallet tells whether it holds them (PendingGrants).
    CurrencyMap ApplyChangedItemRewards(const std::vector<RewardItem>& items,
                                        std::vector<std::shared_ptr<Chip>>& chips,
                                        std::vector<std::shared_ptr<Equipment>>& equipment,
                                        const std::string& grantId = {});
    // The request ids of the grants the wallet holds, newest last. No fewer are kept than the
    // server keeps answers for: an id the server can still answer is one the wallet still shows,
    // so a device asking again for it (after another device's launches) is never granted twice.
    static constexpr size_t kKeptGrantIds = 64;
    const std::vector<std::string>& GrantIds() const { return _grantIds; }
    void SetGrantIds(std::vector<std::string> ids) { _grantIds = std::move(ids); }
    std::vector<ECurrencyType> GetUnlockedUnitKits() const;
    ECurrencyType GetRandomKitType() const;
    const SkinDropDataSO* GetSkinDropData(ECurrencyType box) const;
    std::vector<ECurrencyType> GetMarineSkinDropTypes(ECurrencyType box) const;
    // The record of one skin box opening, as the game server's log receives it.
    static AnalyticsEventParams SkinBoxOpenEvent(ECurrencyType box, int32_t amount, const CurrencyMap& skins,
                                                 bool success, const std::string& failureReason);

    // Saving (currency_save.cpp).
    engine::Task<> SaveCurrencyDataAsync();
    engine::Task<> SaveCurrencyDataSilentAsync();
    CurrencySaveDataType GetCurrencyDataForSave() const;
    CurrencySaveDataType BuildCurrencySaveData() const;
    // The record of the player-facing save: every field and the list of the rest.
    CurrencySaveDataType BuildFullCurrencySaveData() const;
    std::vector<CurrencyEntrySaveData> BuildAdditionalCurrenciesForSave() const;
    engine::Task<bool> ShouldBlockCurrencySaveAsync(std::string callerName, int32_t gold, int32_t gem,
                                                    int32_t stamina);

    // The tables, for tests and tools that load them by hand.
    void LoadCurrencySettings();
    void UseTables(CurrencyTables tables);

private:
    void InitializeCurrencies();
    void CacheStaminaSettings();
    int32_t GetStaminaSettingValue(EStaminaSettingID id, int32_t fallback) const;
    bool ModifyOrdinaryCurrency(ECurrencyType type, int32_t amount, bool isNaturalRecovery, bool autoSave);
    bool ModifyArkCurrency(ECurrencyType type, int32_t amount);
    bool ModifyVanguardSeasonCurrency(ECurrencyType type, int32_t amount, bool autoSave);
    void RaiseCurrencyChanged(ECurrencyType type, int32_t newAmount, int32_t changeAmount);
    void StartSave();
    void RollDoubleRewardDay();
    engine::DateTime Today() const;
    // Adds draws to the wallet one currency at a time, without saves.
    void GrantWithoutSave(const CurrencyMap& granted);
    void NoteGrant(const std::string& grantId);
    ECurrencyType SelectRandomSkinByWeight(const SkinDropDataSO& row) const;
    const RelicBoxDataSO* SelectRelicBoxEntryByWeight(
        const std::vector<const RelicBoxDataSO*>& entries) const;
    void LogSkinBoxOpen(ECurrencyType box, int32_t amount, const CurrencyMap& skins, bool success,
                        std::string failureReason) const;
    enum class WalletBuilder { Full, Silent, Gather };
    CurrencySaveDataType BuildRecord(WalletBuilder builder) const;

    CurrencyMap _currencies;
    CurrencyTables _tables;
    bool _tablesLoaded = false;
    int32_t _cachedRecoveryTime = 300;
    int32_t _cachedRecoveryAmount = 1;
    int32_t _cachedOverflowLimit = 10000;
    int32_t _dailyDoubleRewardCount = 0;
    engine::DateTime _lastDoubleRewardResetDate = engine::DateTime::SystemUtcNow().Date();
    engine::OrderedMap<ECurrencyType, ECurrencyType> _skinCurrencyConversionMap;
    std::vector<std::string> _grantIds;
};

}  // namespace cb
