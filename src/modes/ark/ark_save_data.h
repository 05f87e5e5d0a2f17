// The player's whole Ark progress, saved as one document. Field names are the stored format:
// dates are binary dates (kind in the two top bits) unless a comment says ticks or text.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/records/fields.h"

namespace cb {

// An unlocked slot without a unit.
inline constexpr int32_t kArkNoUnit = 9999;

struct ArkUnitSlotData {
    int32_t slotIndex = 0;
    int32_t unitType = 0;  // an EUnitType value, or kArkNoUnit
    FIELDS(slotIndex, unitType)
};
struct ArkUnitRankData {
    int32_t unitType = 0;
    int32_t rank = 0;
    int32_t count = 0;  // written as 0, never read
    FIELDS(unitType, rank, count)
};
// One unit's Ark deck: card ids per deck slot, 0 for a free slot.
struct ArkUnitConfiguration {
    int32_t unitType = 0;
    int32_t unlockedRankLevel = 1;
    std::vector<int32_t> equippedCardIds;
    std::vector<int32_t> unlockReadyRanks;
    FIELDS(unitType, unlockedRankLevel, equippedCardIds, unlockReadyRanks)
};
struct ArkCardOwnedEntry {
    int32_t cardId = 0;
    int32_t count = 0;
    FIELDS(cardId, count)
};
struct ArkPendingGachaEntry {
    bool isCard = false;
    int32_t cardId = 0;
    int32_t moduleId = 0;
    FIELDS(isCard, cardId, moduleId)
};
// Times in plain ticks of the device's UTC clock.
struct ArkShopPurchaseSaveData {
    int32_t itemIndex = 0;
    int32_t purchaseCount = 0;
    int64_t lastPurchaseTime = 0;
    int32_t currentStock = 0;
    int64_t lastChargeTime = 0;
    FIELDS(itemIndex, purchaseCount, lastPurchaseTime, currentStock, lastChargeTime)
};
// One exchange-shop count; the event shop writes its stamp 0.
struct ArkEventShopPurchaseEntry {
    int32_t itemId = 0;
    int32_t count = 0;
    int64_t stamp = 0;
    FIELDS(itemId, count, stamp)
};

struct ArkSaveDataType {
    int64_t lastPlayTime = 0;
    bool hasPendingGacha = false;
    std::vector<ArkPendingGachaEntry> pendingGachaResults;
    int64_t pendingGachaTimestamp = 0;
    bool pendingGachaReturnToLobby = false;
    std::string lastSeasonStartDate;  // the season start as the server wrote it
    int32_t maxClearedStage = 0;      // a stage number: the stage id less 6000
    int32_t prevSeasonMaxClearedStage = 0;
    int32_t prevSeasonHighestClearedStage = 0;
    int32_t arkCurrency = 0;
    int32_t arkGold = 0;
    int32_t arkGem = 0;
    int32_t arkRareKey = 0;
    int32_t arkEpicKey = 0;
    int32_t atkLevel = 0;
    int32_t atkPremiumLevel = 0;
    int32_t hpLevel = 0;
    int32_t hpPremiumLevel = 0;
    std::optional<std::vector<int32_t>> unlockedUnitSlots;  // absent in records saved before slots
    std::vector<ArkUnitSlotData> equippedUnits;
    std::vector<ArkUnitRankData> unitRanks;
    std::vector<std::string> ownedModules;  // decimal texts
    std::vector<std::string> activeModules;
    std::vector<int32_t> ownedCardIds;
    std::vector<ArkCardOwnedEntry> ownedCards;
    std::vector<ArkUnitConfiguration> unitConfigurations;
    std::vector<ArkShopPurchaseSaveData> shopPurchaseData;
    std::vector<ArkEventShopPurchaseEntry> arkEventShopDailyPurchases;
    std::vector<ArkEventShopPurchaseEntry> arkEventShopSeasonPurchases;
    bool arkEventShopTabNew = false;
    int64_t lastPatrolCheckTime = 0;
    bool isPatrolInitialized = false;
    int32_t fastPatrolCharges = 0;
    int64_t lastFastPatrolChargeTime = 0;
    int32_t normalGachaRefreshCount = 0;
    int32_t specialGachaRefreshCount = 0;
    std::vector<int32_t> newCardUnits;
    std::vector<int32_t> newModules;
    bool hasEnteredLobbyThisSeason = false;
    bool hasMigratedMisplacedCurrencies = false;
    bool hasMigratedGachaRefreshCount = false;
    bool hasPendingSeasonReward = false;
    bool hasPurchasedArkSkipPackage = false;
    int64_t paidArkPassUnlockUnixTime = 0;  // a binary date despite its name
    std::string lastModulePackagePurchaseSeasonId;
    int64_t lastModulePackagePurchaseUnixTime = 0;  // a binary date too
    std::vector<int32_t> pendingModulePackageSelection;
    std::vector<int32_t> lastModulePackagePurchasedModuleIds;
    FIELDS(lastPlayTime, hasPendingGacha, pendingGachaResults, pendingGachaTimestamp,
           pendingGachaReturnToLobby, lastSeasonStartDate, maxClearedStage, prevSeasonMaxClearedStage,
           prevSeasonHighestClearedStage, arkCurrency, arkGold, arkGem, arkRareKey, arkEpicKey, atkLevel,
           atkPremiumLevel, hpLevel, hpPremiumLevel, unlockedUnitSlots, equippedUnits, unitRanks,
           ownedModules, activeModules, ownedCardIds, ownedCards, unitConfigurations, shopPurchaseData,
           arkEventShopDailyPurchases, arkEventShopSeasonPurchases, arkEventShopTabNew, lastPatrolCheckTime,
           isPatrolInitialized, fastPatrolCharges, lastFastPatrolChargeTime, normalGachaRefreshCount,
           specialGachaRefreshCount, newCardUnits, newModules, hasEnteredLobbyThisSeason,
           hasMigratedMisplacedCurrencies, hasMigratedGachaRefreshCount, hasPendingSeasonReward,
           hasPurchasedArkSkipPackage, paidArkPassUnlockUnixTime, lastModulePackagePurchaseSeasonId,
           lastModulePackagePurchaseUnixTime, pendingModulePackageSelection,
           lastModulePackagePurchasedModuleIds)

    // The unit's Ark rank; an equipped unit counts at least 1, an unused one 0.
    int32_t GetUnitRank(EUnitType unitType) const;
    // The unit's deck, made (and kept) on first asking.
    ArkUnitConfiguration& GetUnitConfiguration(EUnitType unitType);
    int32_t GetCardOwnedCount(int32_t cardId) const;
    void AddCard(int32_t cardId, int32_t amount);

    // Restores what every loaded record keeps: slot 2 open with the hero, ranks of 1 or more for
    // the hero and every placed unit, owned counts for cards saved before counts existed. True
    // when something changed, so that the caller saves.
    bool RepairDefaults();
    // Empties what lasts one season and starts the ladder again from the hero alone.
    void ResetSeasonProgress(const std::string& newSeasonStartDate);
};

}  // namespace cb
