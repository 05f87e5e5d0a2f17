// The manager's deck verdict: one flag per placed unit and their conjunction, asked by the start
// button. Its parent rule covers chain cards only (the edit popup's covers every card with parents).
#include <algorithm>

#include "battle/cards/card_manager.h"
#include "core/managers/managers.h"
#include "modes/ark/ark_deck_rules.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_progress_services.h"
#include "ui/framework/ui_text.h"

namespace cb {

namespace {

// The rank given here sets how many slots the deck checks make room for. The context holds the
// caller's pointers, so config and save must outlive the check.
ArkDeck::Context ManagerContext(ArkUnitConfiguration* config, int32_t rank, const CardManager* cards,
                                const ArkSaveDataType* save) {
    return {config, rank, cards, save, ArkDeck::ParentRule::ChainOnly};
}

}  // namespace

std::pair<EUnitType, int32_t> ArkManager::ParseCombineCondition(EUnitRankType combineCondition) {
    return ArkDeck::ParseCombineCondition(combineCondition);
}

// Rank 0 and no card manager are enough here: the parent test compares ids in the deck, and the
// partner test reads the save.
bool ArkManager::IsChainOrComboSatisfiedInternal(ArkUnitConfiguration* config, const CardDataSO* card) const {
    return ArkDeck::IsChainOrComboSatisfied(ManagerContext(config, 0, nullptr, _saveData.get()), card,
                                            nullptr);
}

// With rank 0 the slot list is not grown, so the tier is judged on the slots the deck already has.
// Past the end of the list a tier passes if requireFull is false and fails if it is true.
bool ArkManager::IsTierCompleteInternalWithReason(ArkUnitConfiguration* config, int32_t rankLevel,
                                                  const CardManager* cardManager, bool requireFull,
                                                  std::string& reason) const {
    return ArkDeck::IsTierComplete(ManagerContext(config, 0, cardManager, _saveData.get()), rankLevel,
                                   requireFull, &reason);
}

bool ArkManager::IsTierCompleteInternal(ArkUnitConfiguration* config, int32_t rankLevel,
                                        const CardManager* cardManager, bool requireFull) const {
    return ArkDeck::IsTierComplete(ManagerContext(config, 0, cardManager, _saveData.get()), rankLevel,
                                   requireFull, nullptr);
}

// Passing the unlocked rank lets the check extend the deck with empty slots for every unlocked
// tier. The method is const, yet the configuration behind the pointer may change.
bool ArkManager::IsUnitDeckCompleteInternalWithReason(ArkUnitConfiguration* config, int32_t unlockedRank,
                                                      const CardManager* cardManager,
                                                      std::string& reason) const {
    return ArkDeck::IsDeckComplete(ManagerContext(config, unlockedRank, cardManager, _saveData.get()),
                                   &reason);
}

bool ArkManager::IsUnitInDeck(EUnitType unitType) const {
    return _saveData && ArkDeck::IsUnitEquipped(*_saveData, unitType);
}

// Rebuilds the flags from nothing, so a unit taken off the field loses its flag and no longer
// affects the verdict. Without a record or card manager the verdict is false and no flags remain.
void ArkManager::RefreshDeckCompletionAll() {
    auto cards = GetManager<CardManager>();
    _unitDeckCompletion.clear();
    if (!_saveData || !cards) {
        _isDeckComplete = false;
        return;
    }
    // Required by the check but not kept; the flag is what this pass stores.
    std::string reason;
    // Copied: a unit's first deck is made on asking, which may move the record's lists.
    const std::vector<ArkUnitSlotData> slots = _saveData->equippedUnits;
    for (const ArkUnitSlotData& slot : slots) {
        if (slot.unitType == kArkNoUnit) continue;
        const auto unit = static_cast<EUnitType>(slot.unitType);
        const int32_t rank = _saveData->GetUnitRank(unit);
        ArkUnitConfiguration& config = _saveData->GetUnitConfiguration(unit);
        // A negative rank makes the unit incomplete, and the short circuit then skips the deck
        // check.
        _unitDeckCompletion[slot.unitType] =
            rank >= 0 && IsUnitDeckCompleteInternalWithReason(&config, rank, cards.Get(), reason);
    }
    // With no unit placed the map is empty and all_of gives true, so this verdict does not tell
    // whether any unit is placed.
    _isDeckComplete = std::all_of(_unitDeckCompletion.begin(), _unitDeckCompletion.end(),
                                  [](const auto& entry) { return entry.second; });
}

// Judges one unit again and joins its flag with the flags the other units got earlier, which are
// not recomputed.
void ArkManager::RefreshDeckCompletionForUnit(EUnitType unitType) {
    auto cards = GetManager<CardManager>();
    if (!_saveData || !cards) {
        _isDeckComplete = false;
        return;
    }
    // A flag for an unplaced unit would enter the conjunction and could turn the verdict false.
    if (!IsUnitInDeck(unitType)) return;
    // An empty map holds no flags for the other placed units; filling in this unit alone would let
    // it decide the verdict for all of them.
    if (_unitDeckCompletion.empty()) {
        RefreshDeckCompletionAll();
        return;
    }
    const int32_t rank = _saveData->GetUnitRank(unitType);
    std::string reason;
    _unitDeckCompletion[static_cast<int32_t>(unitType)] =
        rank >= 0 && IsUnitDeckCompleteInternalWithReason(&_saveData->GetUnitConfiguration(unitType), rank,
                                                          cards.Get(), reason);
    _isDeckComplete = std::all_of(_unitDeckCompletion.begin(), _unitDeckCompletion.end(),
                                  [](const auto& entry) { return entry.second; });
}

// Finds the first combo card, in slot order, whose partner is not ready and gives its display
// text. The reason is cleared first, so it is empty whenever the result is false.
bool ArkManager::TryGetComboUnavailableReason(EUnitType unitType, std::string& reason) const {
    reason.clear();
    auto cards = GetManager<CardManager>();
    if (!_saveData || !cards || !IsUnitInDeck(unitType)) return false;
    const int32_t type = static_cast<int32_t>(unitType);
    // Searched by hand because GetUnitConfiguration creates a missing deck, which a const query
    // must not do. A unit without a deck has no combo card to report.
    auto config = std::find_if(_saveData->unitConfigurations.begin(), _saveData->unitConfigurations.end(),
                               [&](const ArkUnitConfiguration& entry) { return entry.unitType == type; });
    if (config == _saveData->unitConfigurations.end()) return false;
    for (int32_t id : config->equippedCardIds) {
        const CardDataSO* card = id >= 1 ? cards->GetCardData(id) : nullptr;
        if (!card || card->cardType != ECardType::Combo || card->combineCondition == EUnitRankType::None)
            continue;
        // Asks about the partner directly, so an unmet parent rule is not reported here.
        if (ArkDeck::IsComboPartnerReady(_saveData.get(), *card)) continue;
        reason = UIText::Get("ARK_CARD_DESC_6");
        return true;
    }
    return false;
}

}  // namespace cb
