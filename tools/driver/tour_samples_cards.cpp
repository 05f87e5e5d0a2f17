// Tour samples of the card screens: cards from the card table, opened as the unit screens and the
// card offer open them.
#include <vector>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/cards/card_types.h"
#include "battle/cardscreens/initial_selection_data.h"
#include "driver/tour_samples.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace driver {

namespace {

// A unit whose cards open at several unit levels, the first after the hero.
constexpr cb::EUnitType kSampleUnit = cb::EUnitType::Turret;

const cb::CardDataSO* FirstCard(cb::ECardType type) {
    auto cards = cb::CardManager::Find();
    if (!cards) return nullptr;
    for (const cb::CardDataSO* card : cards->AllCards())
        if (card && card->cardType == type) return card;
    return nullptr;
}

// The first chain card whose chain has this shape, and the cards its panel draws.
cb::UIParams ChainOf(cb::EChainCardPattern pattern) {
    auto cards = cb::CardManager::Find();
    if (!cards) return {};
    for (const cb::CardDataSO* card : cards->AllCards())
        if (card && card->cardType == cb::ECardType::Chain && cards->DetectChainPattern(card) == pattern)
            return cb::UIParams{card, cards->GetChainDisplayCards(card, pattern)};
    return {};
}

// The cards that the unit's first unit level with new cards opens, under the unit's name.
cb::UIParams CardUnlock() {
    auto cards = cb::CardManager::Find();
    if (!cards) return {};
    std::vector<const cb::CardDataSO*> unlockable = cards->GetUnitUnlockableCards(kSampleUnit);
    int32_t level = 0;
    for (const cb::CardDataSO* card : unlockable)
        if (card && card->unitLevelLimit > 0 && (level == 0 || card->unitLevelLimit < level))
            level = card->unitLevelLimit;
    std::vector<const cb::CardDataSO*> opened;
    for (const cb::CardDataSO* card : unlockable)
        if (card && card->unitLevelLimit == level) opened.push_back(card);
    if (opened.empty()) return {};
    return cb::UIParams{opened, cb::UnitUpgradeManager::GetUnitDisplayName(kSampleUnit)};
}

cb::UIParams NormalCard() {
    const cb::CardDataSO* card = FirstCard(cb::ECardType::Common);
    return card ? cb::UIParams{card, cb::ECardType::Common} : cb::UIParams{};
}

cb::UIParams ComboCard() {
    const cb::CardDataSO* card = FirstCard(cb::ECardType::Combo);
    return card ? cb::UIParams{card} : cb::UIParams{};
}

// Outside a battle the pick opens only for a mode's opening rounds: the punch king's first of three,
// offering the first common cards of the table.
cb::UIParams OpeningOffer() {
    constexpr size_t kChoices = 3;
    constexpr int32_t kRounds = 3;
    auto cards = cb::CardManager::Find();
    if (!cards) return {};
    cb::PunchKingInitialSelectionData offer;
    offer.TotalRounds = kRounds;
    for (const cb::CardDataSO* card : cards->AllCards())
        if (card && card->cardType == cb::ECardType::Common && offer.Choices.size() < kChoices)
            offer.Choices.push_back(card);
    if (offer.Choices.empty()) return {};
    return cb::UIParams{offer};
}

cb::UIParams CombineInfo() { return cb::UIParams{kSampleUnit}; }

const TourSampleRegistration kCardUnlock("CardUnlockPopupUI", &CardUnlock);
const TourSampleRegistration kNormal("NormalCardDetailPanel", &NormalCard);
const TourSampleRegistration kCombine("CombineCardDetailPanel", &ComboCard);
const TourSampleRegistration kCardSelection("CardSelectionUI", &OpeningOffer);
const TourSampleRegistration kCombineInfo("CombineInfoPanel", &CombineInfo);
const TourSampleRegistration kSingle("SingleChainCardDetailPanel",
                                     [] { return ChainOf(cb::EChainCardPattern::Single); });
const TourSampleRegistration kDouble("DoubleChainCardDetailPanel",
                                     [] { return ChainOf(cb::EChainCardPattern::Double); });
const TourSampleRegistration kLinearThree("LinearThreeChainCardDetailPanel",
                                          [] { return ChainOf(cb::EChainCardPattern::LinearThree); });
const TourSampleRegistration kBranchMerge("BranchMergeChainCardDetailPanel",
                                          [] { return ChainOf(cb::EChainCardPattern::BranchMerge); });

}  // namespace

}  // namespace driver
