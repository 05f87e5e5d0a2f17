// The duel mode's season and matches. Only what the battle's units, damage and screens and the
// lobby call is declared so far.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"
#include "engine/values/time_span.h"
#include "server/services/vanguard_records.h"

namespace cb {

class Chip;
class VanguardChipGachaService;
class VanguardModuleService;
enum class ECurrencyType : int32_t;
enum class EUnitType : int32_t;

struct VanguardUnitSlotData {
    int32_t slotIndex = 0;
    int32_t unitType = 9999;  // an EUnitType value; 9999 is an empty line-up slot
};
// A season card the player owns, and how many.
struct VanguardCardOwnedEntry {
    int32_t cardId = 0;
    int32_t count = 0;
};
struct VanguardSaveData {
    std::vector<VanguardUnitSlotData> equippedUnits;
    std::vector<VanguardCardOwnedEntry> ownedCards;
    bool leaderboardUnlockSeen = false;
};
struct VanguardDuelOpponent {
    int32_t attack = 0;
};
struct VanguardActiveMatch {
    std::optional<VanguardLoadoutDto> opponentLoadout;
    std::optional<VanguardDuelOpponent> opponent;
    std::vector<Chip>* opponentChips = nullptr;
};
struct VanguardStatService {
    float AttackPower = 0;
    // The next fortress attack upgrade's price: in standard duel stones, or special ones when premium.
    int32_t GetUpgradeCost(bool premium) const;
};

// The player's place on the tier ladder and what it opens.
class VanguardRankService {
public:
    bool IsDuelUnlocked() const;
    // From Gold 3 on.
    bool IsLeaderboardUnlocked() const;
    // From Silver 1 on.
    bool IsAutoPatrolUnlocked() const;
};

// The mode's idle patrol.
class VanguardPatrolService {
public:
    // Whole hours of patrol times each patrol row's amount per hour; empty before the first hour.
    std::map<ECurrencyType, int32_t> CalculateAccumulatedRewards() const;
};

struct EventShopDataSO;

// A row of the Vanguard shop; one with a product id and no advert is sold in the store.
struct VanguardShopDataSO {
    std::string productId;
    bool isAd = false;
};

// Where the player's duel chips sit.
class VanguardChipService {
public:
    // Every equipped duel chip, of both kinds, in saved order.
    const std::vector<Chip>& GetAllEquippedChips() const;
};

// Which units stand in the duel's deployment slots.
class VanguardDeployProvider {
public:
    bool IsUnitDeployed(EUnitType unitType) const;
};

class VanguardManager : public BaseManager {
public:
    const VanguardActiveMatch* CurrentMatch() const;
    // The store's grant of a Vanguard shop product; false when no row sells it.
    bool GrantShopPurchase(const std::string& productId);
    const VanguardSaveData* SaveData() const;
    // The season cards the player owns at least one of; none without a save record.
    std::set<int32_t> GetSeasonCardIds() const;
    const VanguardStatService* StatService() const;
    // The duel chip draws and the chips chosen for pass rewards; none without the service.
    VanguardChipGachaService* ChipGacha() const;
    // The season modules; none without the service.
    VanguardModuleService* ModuleService() const;
    // The duel chips' slots; none without the chip service.
    VanguardChipService* ChipService() const;
    bool IsAutoSelectEnabled() const;
    bool IsInGameAutoSuspended() const;
    void NotifyManualInput();
    // The stage ids of the current match's rounds; empty without a save record.
    std::vector<int32_t> GetMatchStageIds();
    // What a match clear would pay now, as (currency, amount) pairs.
    std::vector<std::pair<ECurrencyType, int32_t>> PreviewMatchClearRewards() const;
    const VanguardDeployProvider* DeployProvider() const;
    // The season's own currencies (duel stones, keys, tokens), which the wallet forwards here.
    int32_t GetSeasonCurrency(ECurrencyType type) const;
    void AddSeasonCurrency(ECurrencyType type, int32_t amount);
    // Spends when enough is owned; false otherwise.
    bool SpendSeasonCurrency(ECurrencyType type, int32_t amount);
    // None without the service.
    const VanguardRankService* RankService() const;
    const VanguardPatrolService* PatrolService() const;
    // A started duel waits to be continued.
    bool HasWaitingDuel() const;
    bool HasDuelToken(int32_t cost) const;
    // The exchange row can be bought with the season's currencies now.
    bool CanPurchaseExchange(const EventShopDataSO& row) const;
    bool HasEnteredLobbyThisSeason() const;
    bool HasEquippableChip() const;
    bool HasNewChips() const;
    // Whether today's server date opens the duel mode in the lobby (Tuesday and Wednesday).
    bool IsVanguardVisibleByLocalSchedule() const;
    // The exchange shop, a tab of the event shop whose counts and purchases stay with the mode:
    // the time until Thursday 00:00 while visible (zero otherwise), a row's count, its purchase
    // (checked, paid, granted, counted, saved and shown here; true when bought) and the tab's mark.
    engine::TimeSpan GetExchangeScheduleTimeRemaining() const;
    int32_t GetExchangePurchasedCount(const EventShopDataSO& item) const;
    engine::Task<bool> PurchaseExchangeItemAsync(std::shared_ptr<const EventShopDataSO> item);
    bool IsExchangeShopTabNew() const;
    void MarkExchangeShopTabSeen();
    // The result of a season that ended and waits to be shown; none while nothing waits.
    const VanguardSettlementDto* PendingSeasonSettlement() const;
    // Enters the duel lobby: the season entry and its screen.
    engine::Task<> TryEnterVanguardLobbyAsync();
};

}  // namespace cb
