/*
 * Registers the duel mode's record under its save kind and holds the helpers that work on it:
 * copying duel candidates to and from their wire form, counting and adding owned cards, and
 * reading the stored offer. None of them saves.
 */
#include "modes/vanguard/vanguard_save_data.h"

#include <algorithm>

#include "player/save/save_kind_registration.h"

namespace cb {

namespace {
const SaveKindRecord<VanguardSaveData> kKind(ESaveDataType::Vanguard);
}  // namespace

// The values are matched by position, so their order must follow the struct's members; swapping
// two of the same type would still compile. ToServer has the same rule.
std::vector<VanguardPendingDuelCandidate> VanguardPendingDuelCandidate::FromServer(
    const std::vector<VanguardDuelCandidate>& candidates) {
    std::vector<VanguardPendingDuelCandidate> saved;
    saved.reserve(candidates.size());
    for (const VanguardDuelCandidate& c : candidates)
        saved.push_back({c.candidateId, c.cloneType, c.displayNickname, c.tier, c.profileIcon,
                         c.profileBorder, c.atk, c.chipCount, c.winPointsPreview});
    return saved;
}

std::vector<VanguardDuelCandidate> VanguardPendingDuelCandidate::ToServer(
    const std::vector<VanguardPendingDuelCandidate>& saved) {
    std::vector<VanguardDuelCandidate> candidates;
    candidates.reserve(saved.size());
    for (const VanguardPendingDuelCandidate& c : saved)
        candidates.push_back({c.candidateId, c.cloneType, c.displayNickname, c.tier, c.profileIcon,
                              c.profileBorder, c.atk, c.chipCount, c.winPointsPreview});
    return candidates;
}

// A card without an entry counts as 0.
int32_t VanguardSaveData::GetVanguardCardCount(int32_t cardId) const {
    auto found = std::find_if(ownedCards.begin(), ownedCards.end(),
                              [&](const VanguardCardOwnedEntry& entry) { return entry.cardId == cardId; });
    return found == ownedCards.end() ? 0 : found->count;
}

void VanguardSaveData::AddVanguardCard(int32_t cardId, int32_t amount) {
    auto found = std::find_if(ownedCards.begin(), ownedCards.end(),
                              [&](const VanguardCardOwnedEntry& entry) { return entry.cardId == cardId; });
    if (found == ownedCards.end()) {
        ownedCards.push_back({cardId, 0});
        // Looked up again because push_back may move the entries and leave the old iterator
        // invalid.
        found = ownedCards.end() - 1;
    }
    found->count += amount;
}

// The pointer leads into this record and holds only until pendingDuel is replaced or cleared.
const VanguardPendingDuelData* VanguardSaveData::StoredDuelOffer() const {
    return pendingDuel && !pendingDuel->duelId.empty() ? &*pendingDuel : nullptr;
}

}  // namespace cb
