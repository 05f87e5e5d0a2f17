// The duel mode's saved state: one document of the kind Vanguard, shared by the manager and every
// rule service of the mode, which write into it and then ask the manager to save. The field names
// and their order are those of the stored document.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "server/services/vanguard_records.h"

namespace cb {

struct VanguardUnitSlotData {
    int32_t slotIndex = 0;
    int32_t unitType = 9999;  // an EUnitType value; 9999 is an empty line-up slot
    FIELDS(slotIndex, unitType)
};

// A season card the player owns, and how many.
struct VanguardCardOwnedEntry {
    int32_t cardId = 0;
    int32_t count = 0;
    FIELDS(cardId, count)
};

struct VanguardOwnedChip {
    std::string chipId;
    int32_t count = 0;
    FIELDS(chipId, count)
};

struct VanguardEquippedChip {
    int32_t kind = 0;  // an EVanguardChipKind value
    int32_t slotIndex = 0;
    std::string chipId;
    FIELDS(kind, slotIndex, chipId)
};

struct VanguardPendingChipSelection {
    std::string battlePassTypeID;
    int32_t level = 0;
    int32_t trackIndex = 0;
    std::vector<std::string> chipIds;
    FIELDS(battlePassTypeID, level, trackIndex, chipIds)
};

struct VanguardShopPurchaseEntry {
    int32_t productId = 0;
    int32_t count = 0;
    std::string periodKey;
    int32_t currentStock = 0;
    int64_t lastChargeTime = 0;  // ticks
    bool stockInitialized = false;
    FIELDS(productId, count, periodKey, currentStock, lastChargeTime, stockInitialized)
};

struct VanguardStageModifierEntry {
    int32_t stage = 0;
    float modifier = 0;
    FIELDS(stage, modifier)
};

// A stored duel candidate: the wire candidate's members, so that an offer shows again offline.
struct VanguardPendingDuelCandidate {
    std::string candidateId;
    std::string cloneType;
    std::string displayNickname;
    int32_t tier = 0;
    int32_t profileIcon = 0;
    int32_t profileBorder = 0;
    int32_t atk = 0;
    int32_t chipCount = 0;
    int32_t winPointsPreview = 0;
    FIELDS(candidateId, cloneType, displayNickname, tier, profileIcon, profileBorder, atk, chipCount,
           winPointsPreview)

    // Member by member, so that the stored offer and the wire offer hold the same candidates.
    static std::vector<VanguardPendingDuelCandidate> FromServer(
        const std::vector<VanguardDuelCandidate>& candidates);
    static std::vector<VanguardDuelCandidate> ToServer(
        const std::vector<VanguardPendingDuelCandidate>& saved);
};

struct VanguardPendingDuelData {
    std::string duelId;
    int32_t refreshLeft = 0;
    std::vector<VanguardPendingDuelCandidate> candidates;
    FIELDS(duelId, refreshLeft, candidates)
};

struct VanguardSaveData {
    std::string lastSeasonId;
    std::string lastSeasonStartDate;
    std::string lastCardGrantSeasonId;
    std::string lastRewardClaimedSeasonId;
    int32_t currentTier = 101;
    int32_t currentPoints = 0;
    int32_t chaos = 0;
    bool chaosCapped = false;
    int32_t winStreak = 0;
    int32_t loseStreak = 0;
    int32_t highestTierThisSeason = 101;
    int32_t maxDuelTokenHeld = 0;
    int32_t fortressAttackLevel = 0;
    int32_t fortressAttackPremiumLevel = 0;
    std::vector<int32_t> unlockedTurretSlots;
    std::vector<int32_t> equippedTurretSlots;
    std::vector<VanguardUnitSlotData> equippedUnits;
    std::vector<VanguardCardOwnedEntry> ownedCards;
    std::vector<int32_t> bonusCardConfig;
    bool berserkEnabled = false;
    bool isPatrolInitialized = false;
    int64_t lastPatrolCheckTime = 0;  // binary date-times, 0 for none
    int32_t fastPatrolCharges = 0;
    int64_t lastFastPatrolChargeTime = 0;
    std::vector<VanguardStageModifierEntry> stageModifiers;
    std::vector<VanguardShopPurchaseEntry> shopPurchases;
    std::vector<int32_t> matchStageIds;
    bool hasEnteredLobbyThisSeason = false;
    bool vanguardFirstEnterTutorialDone = false;
    std::vector<VanguardOwnedChip> vanguardOwnedChips;
    std::vector<VanguardEquippedChip> vanguardEquippedChips;
    std::vector<int32_t> vanguardUnlockedExclusiveSlots;
    int32_t vanguardStandardChestCount = 0;
    int32_t vanguardSpecialChestCount = 0;
    int32_t vanguardStandardChestOpenCount = 0;
    int32_t vanguardSpecialChestOpenCount = 0;
    std::vector<int32_t> vanguardUnlockedGeneralChipSlots;
    std::vector<int32_t> vanguardUnlockedExclusiveChipSlots;
    std::vector<VanguardPendingChipSelection> vanguardPendingChipSelections;
    std::vector<std::string> ownedModules;
    std::vector<std::string> activeModules;
    std::optional<VanguardPendingDuelData> pendingDuel;
    int32_t vanguardSeasonClearCount = 0;
    int32_t vanguardExtraRewardCount = 0;
    int64_t lastExtraRewardChargeTime = 0;
    bool leaderboardUnlockSeen = false;
    bool autoPatrolUnlockSeen = false;
    bool vanguardEventShopTabNew = false;
    std::vector<std::string> vanguardNewChipIds;
    int32_t vanguardStandardDS = 0;
    int32_t vanguardSpecialDS = 0;
    int32_t vanguardStandardKey = 0;
    int32_t vanguardSpecialKey = 0;
    int32_t vanguardDuelToken = 0;
    FIELDS(lastSeasonId, lastSeasonStartDate, lastCardGrantSeasonId, lastRewardClaimedSeasonId, currentTier,
           currentPoints, chaos, chaosCapped, winStreak, loseStreak, highestTierThisSeason, maxDuelTokenHeld,
           fortressAttackLevel, fortressAttackPremiumLevel, unlockedTurretSlots, equippedTurretSlots,
           equippedUnits, ownedCards, bonusCardConfig, berserkEnabled, isPatrolInitialized,
           lastPatrolCheckTime, fastPatrolCharges, lastFastPatrolChargeTime, stageModifiers, shopPurchases,
           matchStageIds, hasEnteredLobbyThisSeason, vanguardFirstEnterTutorialDone, vanguardOwnedChips,
           vanguardEquippedChips, vanguardUnlockedExclusiveSlots, vanguardStandardChestCount,
           vanguardSpecialChestCount, vanguardStandardChestOpenCount, vanguardSpecialChestOpenCount,
           vanguardUnlockedGeneralChipSlots, vanguardUnlockedExclusiveChipSlots,
           vanguardPendingChipSelections, ownedModules, activeModules, pendingDuel, vanguardSeasonClearCount,
           vanguardExtraRewardCount, lastExtraRewardChargeTime, leaderboardUnlockSeen, autoPatrolUnlockSeen,
           vanguardEventShopTabNew, vanguardNewChipIds, vanguardStandardDS, vanguardSpecialDS,
           vanguardStandardKey, vanguardSpecialKey, vanguardDuelToken)

    int32_t GetVanguardCardCount(int32_t cardId) const;
    // Adds to the card's first entry, made with 0 when missing; no bound, no save.
    void AddVanguardCard(int32_t cardId, int32_t amount);
    // The stored duel offer when it has an id; an offer with an empty id counts as none.
    const VanguardPendingDuelData* StoredDuelOffer() const;
};

}  // namespace cb
