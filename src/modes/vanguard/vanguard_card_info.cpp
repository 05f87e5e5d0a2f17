/*
 * Works out what the popup shows: the function entries with their text arguments and on flag, and
 * the cards split into active and inactive. The live provider stores just the row's units and asks
 * the managers afresh on each call, so two calls can differ if the save changed in between. Its
 * card lists come from one pass that gathers the units' cards, filters them and puts each to the
 * activation rule, which hands chain cards to the manager's own check. The sample source skips
 * those rules and cuts one long list at a fixed position. The card pointers handed out are not
 * owned by the caller.
 */
#include "modes/vanguard/vanguard_card_info.h"

#include <algorithm>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "core/data/shared_enums.h"
#include "core/managers/managers.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/passes/battle_pass_records.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_module_service.h"

namespace cb {

namespace {
// The unit number of an empty lineup slot; BuildCardLists leaves such slots out of the deployed
// set.
constexpr int32_t kNoUnit = 9999;
// A chain card must rank above this, so rank 3 is the lowest that can qualify.
constexpr int32_t kChainBonusRank = 2;
}  // namespace

VanguardCardInfoProvider::VanguardCardInfoProvider(std::vector<EUnitType> rowUnits)
    : _rowUnits(std::move(rowUnits)) {}

// The order matters: the sample source switches off the entry at index 1, which is the pass one
// here.
std::vector<VanguardCardFunctionInfo> VanguardCardInfoProvider::GetFunctions() {
    return {{"vanguard_module_description_1", GetModuleEffectArgs(kTimedCatchupModule), true, false},
            {"vanguard_module_description_2", GetModuleEffectArgs(kRoundStartModule), IsVanguardPassOwned(),
             true}};
}

std::optional<std::vector<float>> VanguardCardInfoProvider::GetModuleEffectArgs(int32_t moduleType) {
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    VanguardModuleService* modules = manager ? manager->ModuleService() : nullptr;
    // Without the service the entry is still listed, only without arguments.
    if (!modules) return std::nullopt;
    return modules->GetFirstEffectValues(moduleType);
}

bool VanguardCardInfoProvider::IsVanguardPassOwned() {
    engine::Ref<BattlePassManager> passes = Managers::Find<BattlePassManager>();
    const BattlePassProgressSaveData* progress =
        passes ? passes->GetBattlePassProgress(PassIds::Vanguard) : nullptr;
    // Either paid track is enough; a missing manager or missing progress counts as not owned.
    return progress && (progress->isSecondTrackUnlocked || progress->isThirdTrackUnlocked);
}

bool VanguardCardInfoProvider::IsDeployed(EUnitType unit, const std::set<EUnitType>& deployed) {
    // Marine counts as deployed without holding a lineup slot.
    return unit == EUnitType::Marine || deployed.contains(unit);
}

bool VanguardManager::IsChainBonusEligible(const CardDataSO* card, const std::set<int32_t>* seasonCards) {
    if (!card || !seasonCards || card->cardType != ECardType::Chain) return false;
    // The empty check is needed because all_of is true for an empty list, which would make a chain
    // card without parents eligible.
    if (std::max(card->cardRank, 1) <= kChainBonusRank || card->parentCardIDs.empty()) return false;
    return std::all_of(card->parentCardIDs.begin(), card->parentCardIDs.end(),
                       [&](int32_t parent) { return seasonCards->contains(parent); });
}

bool VanguardCardInfoProvider::IsActivated(const CardDataSO& card, const std::set<int32_t>& seasonCards,
                                           const std::set<EUnitType>& deployed) {
    switch (card.cardType) {
        case ECardType::Common:
            return true;
        case ECardType::Chain:
            return VanguardManager::IsChainBonusEligible(&card, &seasonCards);
        case ECardType::Combo: {
            // A combo card needs its target unit and the unit named in its condition; if no unit
            // is parsed, the target alone decides.
            if (!IsDeployed(card.targetUnit, deployed)) return false;
            const std::optional<EUnitType> needed =
                CardManager::ParseCombineCondition(card.combineCondition).first;
            return !needed || IsDeployed(*needed, deployed);
        }
        default:
            return false;
    }
}

// Each card once, under the first unit that lists it; spawn, promotion and season cards are left out.
std::pair<std::vector<const CardDataSO*>, std::vector<const CardDataSO*>>
VanguardCardInfoProvider::BuildCardLists() const {
    std::vector<const CardDataSO*> on, off;
    engine::Ref<VanguardManager> manager = Managers::Find<VanguardManager>();
    engine::Ref<CardManager> cards = Managers::Find<CardManager>();
    if (!manager || !cards) return {on, off};
    // Used twice below: to drop the season's own cards from the lists and to check the parents of
    // chain cards.
    const std::set<int32_t> season = manager->GetSeasonCardIds();
    std::set<EUnitType> deployed;
    if (const VanguardSaveData* save = manager->SaveData())
        for (const VanguardUnitSlotData& slot : save->equippedUnits)
            if (slot.unitType != kNoUnit) deployed.insert(static_cast<EUnitType>(slot.unitType));
    // A copy, so that Marine can be added for the hero's cards while the stored row stays as it
    // was.
    std::vector<EUnitType> units = _rowUnits;
    if (std::find(units.begin(), units.end(), EUnitType::Marine) == units.end())
        units.push_back(EUnitType::Marine);
    std::set<int32_t> seen;
    for (EUnitType unit : units)
        for (const CardDataSO* card : cards->GetArkUnitCards(unit)) {
            // The insert fails for an id already met under an earlier unit, which keeps a shared
            // card from being listed twice.
            if (!card || !seen.insert(card->cardID).second) continue;
            const bool listed = card->cardType == ECardType::Common || card->cardType == ECardType::Chain ||
                                card->cardType == ECardType::Combo;
            if (!listed || season.contains(card->cardID)) continue;
            (IsActivated(*card, season, deployed) ? on : off).push_back(card);
        }
    // Ids are unique here thanks to the seen set, so the order is fully determined.
    auto byId = [](const CardDataSO* a, const CardDataSO* b) { return a->cardID < b->cardID; };
    std::sort(on.begin(), on.end(), byId);
    std::sort(off.begin(), off.end(), byId);
    return {on, off};
}

// ---- the sample source ----

const std::vector<EUnitType> VanguardCardInfoProviderStub::SampleUnits = {
    EUnitType::Turret, EUnitType::Marine, EUnitType::Archon, EUnitType::Dragoon};

std::vector<VanguardCardFunctionInfo> VanguardCardInfoProviderStub::GetFunctions() {
    // The functions do not depend on the row, so an empty one will do.
    std::vector<VanguardCardFunctionInfo> functions = VanguardCardInfoProvider({}).GetFunctions();
    if (functions.size() > 1) functions[1].isActivated = false;
    return functions;
}

// Index 5, for example, gives id 6, rank 5 % 3 + 1 = 3 and the sample unit at 5 % 4 = 1, Marine.
CardDataSO VanguardCardInfoProviderStub::MakeDummyCard(int32_t index) {
    CardDataSO card;
    card.cardID = index + 1;
    card.cardName = engine::Compose("테스트 카드 {0}", index + 1);
    card.cardDescription = "스크롤 테스트용 더미 카드";
    card.cardType = ECardType::Common;
    card.cardRank = index % 3 + 1;
    card.targetUnit = SampleUnits[static_cast<size_t>(index) % SampleUnits.size()];
    return card;
}

std::vector<const CardDataSO*> VanguardCardInfoProviderStub::CollectAllCards() {
    std::vector<const CardDataSO*> all;
    if (engine::Ref<CardManager> cards = Managers::Find<CardManager>()) {
        std::vector<EUnitType> units = engine::EnumValues<EUnitType>();
        std::sort(units.begin(), units.end());
        // Nothing is filtered by id here, so a card listed under two units appears twice.
        for (EUnitType unit : units)
            for (const CardDataSO* card : cards->GetArkUnitCards(unit))
                if (card) all.push_back(card);
    }
    if (!all.empty()) return all;
    // Filled once and not grown afterwards, so the pointers returned below hold as long as this
    // object does.
    if (_dummyCards.empty())
        for (int32_t i = 0; i < kDummyCardCount; ++i) _dummyCards.push_back(MakeDummyCard(i));
    for (const CardDataSO& card : _dummyCards) all.push_back(&card);
    return all;
}

std::vector<const CardDataSO*> VanguardCardInfoProviderStub::GetActivatedCards() {
    std::vector<const CardDataSO*> all = CollectAllCards();
    // The minimum keeps resize from padding a short list with null pointers.
    all.resize(std::min(all.size(), kActivatedCount));
    return all;
}

std::vector<const CardDataSO*> VanguardCardInfoProviderStub::GetDeactivatedCards() {
    std::vector<const CardDataSO*> all = CollectAllCards();
    // The rest of the same list: 16 dummy cards split into 4 and 12, and four or fewer cards leave
    // this one empty.
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), kActivatedCount)));
    return all;
}

}  // namespace cb
