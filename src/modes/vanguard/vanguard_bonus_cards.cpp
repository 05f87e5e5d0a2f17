// The catch-up bonus cards of a match: one generator per match from its seed, so that one match
// always deals the same cards, and each side's cards of the current round.
#include "battle/cards/card_manager.h"
#include "modes/vanguard/vanguard_manager.h"

namespace cb {

namespace {

engine::Random FromMatchSeed(const VanguardActiveMatch* match) {
    const uint32_t low = match ? static_cast<uint32_t>(static_cast<uint64_t>(match->matchSeed)) : 0;
    return engine::Random(low);
}

}  // namespace

void VanguardManager::BeginBonusCardSession() {
    _bonusCardRng = FromMatchSeed(CurrentMatch());
    _selfBonusCardIds.clear();
    _opponentBonusCardIds.clear();
}

const CardDataSO* VanguardManager::GrantCatchupBonusCard(bool forOpponent) {
    auto cards = GetManager<CardManager>();
    if (!cards) return nullptr;
    if (!_bonusCardRng) _bonusCardRng = FromMatchSeed(CurrentMatch());
    std::vector<int32_t>& granted = forOpponent ? _opponentBonusCardIds : _selfBonusCardIds;
    const CardDataSO* card = cards->GetVanguardBonusCard(forOpponent, &*_bonusCardRng, &granted);
    if (!card) return nullptr;
    if (forOpponent)
        cards->ApplyVanguardBonusCardToOpponent(card);
    else
        cards->AcquireCardDirectly(card);
    granted.push_back(card->cardID);
    return card;
}

const std::vector<int32_t>& VanguardManager::GetGrantedBonusCardIds(bool forOpponent) const {
    return forOpponent ? _opponentBonusCardIds : _selfBonusCardIds;
}

void VanguardManager::ClearRoundBonusCards() {
    _selfBonusCardIds.clear();
    _opponentBonusCardIds.clear();
}

}  // namespace cb
