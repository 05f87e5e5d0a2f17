/*
 * Looks up and edits entries of the Ark save record, fills gaps in it and resets it for a new
 * season. The lists are plain vectors searched by key, and a missing entry reads as a default.
 * RepairDefaults adds what is missing, while ResetSeasonProgress clears progress; both leave the
 * centre slot unlocked and the hero with at least rank 1. Nothing here writes to storage, so
 * saving is up to the caller.
 */
#include "modes/ark/ark_save_data.h"

#include <algorithm>

namespace cb {

namespace {

constexpr int32_t kCentreSlot = 2;
constexpr int32_t kHero = static_cast<int32_t>(EUnitType::Marine);

// The member pointer names the key field, so one search serves all the entry types. It returns the
// first match, or end() if there is none.
template <class List, class Key>
auto FindBy(List& list, Key key, auto member) {
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.*member == key; });
}

// A rank entry of 1 or more for the unit; true when one had to be made or raised.
bool EnsureRank(std::vector<ArkUnitRankData>& ranks, int32_t unitType) {
    auto rank = FindBy(ranks, unitType, &ArkUnitRankData::unitType);
    if (rank == ranks.end()) {
        ranks.push_back({unitType, 1, 0});
        return true;
    }
    if (rank->rank >= 1) return false;
    rank->rank = 1;
    return true;
}

}  // namespace

int32_t ArkSaveDataType::GetUnitRank(EUnitType unitType) const {
    const int32_t type = static_cast<int32_t>(unitType);
    const bool equipped = std::any_of(equippedUnits.begin(), equippedUnits.end(),
                                      [&](const ArkUnitSlotData& slot) { return slot.unitType == type; });
    auto rank = FindBy(unitRanks, type, &ArkUnitRankData::unitType);
    if (rank == unitRanks.end()) return equipped ? 1 : 0;
    // An equipped unit is reported as rank 1 even if its entry is missing or lower. The record
    // itself is not corrected here; EnsureRank does that.
    return rank->rank < 1 && equipped ? 1 : rank->rank;
}

// Adds an empty configuration when the unit has none, so even a lookup can change the record. The
// reference points into the vector and may dangle once another unit's configuration is added.
ArkUnitConfiguration& ArkSaveDataType::GetUnitConfiguration(EUnitType unitType) {
    const int32_t type = static_cast<int32_t>(unitType);
    auto found = FindBy(unitConfigurations, type, &ArkUnitConfiguration::unitType);
    if (found != unitConfigurations.end()) return *found;
    ArkUnitConfiguration made;
    made.unitType = type;
    unitConfigurations.push_back(std::move(made));
    return unitConfigurations.back();
}

int32_t ArkSaveDataType::GetCardOwnedCount(int32_t cardId) const {
    auto found = FindBy(ownedCards, cardId, &ArkCardOwnedEntry::cardId);
    return found == ownedCards.end() ? 0 : found->count;
}

void ArkSaveDataType::AddCard(int32_t cardId, int32_t amount) {
    auto found = FindBy(ownedCards, cardId, &ArkCardOwnedEntry::cardId);
    if (found == ownedCards.end()) {
        ownedCards.push_back({cardId, 0});
        found = ownedCards.end() - 1;
    }
    // A new entry starts at 0 and is raised here, so adding 3 of an unknown card gives a count of
    // 3. The id list is kept alongside and holds the card once, however many are owned.
    found->count += amount;
    if (std::find(ownedCardIds.begin(), ownedCardIds.end(), cardId) == ownedCardIds.end())
        ownedCardIds.push_back(cardId);
}

bool ArkSaveDataType::RepairDefaults() {
    bool changed = false;
    // A record with ids but no counts gets one copy per distinct id: ids 4, 4, 9 become one of
    // card 4 and one of card 9. Counts that already exist are not touched.
    if (!ownedCardIds.empty() && ownedCards.empty()) {
        for (int32_t id : ownedCardIds)
            if (FindBy(ownedCards, id, &ArkCardOwnedEntry::cardId) == ownedCards.end())
                ownedCards.push_back({id, 1});
        changed = true;
    }
    // The optional must hold a list before the search below dereferences it.
    if (!unlockedUnitSlots) {
        unlockedUnitSlots.emplace();
        changed = true;
    }
    if (std::find(unlockedUnitSlots->begin(), unlockedUnitSlots->end(), kCentreSlot) ==
        unlockedUnitSlots->end()) {
        unlockedUnitSlots->push_back(kCentreSlot);
        changed = true;
    }
    // Only a missing entry is filled in; a centre slot that holds another unit, or none, stays as
    // it is.
    if (FindBy(equippedUnits, kCentreSlot, &ArkUnitSlotData::slotIndex) == equippedUnits.end()) {
        equippedUnits.push_back({kCentreSlot, kHero});
        changed = true;
    }
    // The hero gets a rank even when not equipped. `|=` always runs EnsureRank, whereas `changed
    // || ...` would skip the repair once something had changed.
    changed |= EnsureRank(unitRanks, kHero);
    for (const ArkUnitSlotData& slot : equippedUnits)
        if (slot.unitType != kArkNoUnit) changed |= EnsureRank(unitRanks, slot.unitType);
    return changed;
}

// Fields are cleared one by one, so a new field that belongs to a season needs its own line here
// or it carries over.
void ArkSaveDataType::ResetSeasonProgress(const std::string& newSeasonStartDate) {
    hasPendingGacha = false;
    pendingGachaResults.clear();
    pendingGachaTimestamp = 0;
    pendingGachaReturnToLobby = false;
    ownedCardIds.clear();
    ownedCards.clear();
    unitConfigurations.clear();
    ownedModules.clear();
    activeModules.clear();
    shopPurchaseData.clear();
    arkEventShopDailyPurchases.clear();
    arkEventShopSeasonPurchases.clear();
    pendingModulePackageSelection.clear();
    lastModulePackagePurchasedModuleIds.clear();
    maxClearedStage = 0;
    arkGold = arkGem = arkRareKey = arkEpicKey = 0;
    atkLevel = atkPremiumLevel = hpLevel = hpPremiumLevel = 0;
    lastPatrolCheckTime = 0;
    // Stops the patrol from paying until InitializePatrolTimer sets new stamps for the season.
    isPatrolInitialized = false;
    fastPatrolCharges = 0;
    lastFastPatrolChargeTime = 0;
    normalGachaRefreshCount = specialGachaRefreshCount = 0;
    hasEnteredLobbyThisSeason = false;
    hasPurchasedArkSkipPackage = false;
    paidArkPassUnlockUnixTime = 0;
    lastModulePackagePurchaseUnixTime = 0;
    lastModulePackagePurchaseSeasonId.clear();
    lastSeasonStartDate = newSeasonStartDate;
    // These three lines are the state RepairDefaults aims for, so a repair straight after a reset
    // finds nothing to change.
    unlockedUnitSlots = std::vector<int32_t>{kCentreSlot};
    equippedUnits = {{kCentreSlot, kHero}};
    unitRanks = {{kHero, 1, 0}};
}

}  // namespace cb
