// Which cards may be offered now, their weights, and the normal offer of a level-up; with the
// unit-rank arithmetic that every card rule shares.
#include <cctype>
#include <cmath>

#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/managers/managers.h"

namespace cb {

namespace {
// Chip and horde buff kinds that weigh cards.
constexpr int32_t kPromotionCardProbabilityPercent = 574;
// The four buff kinds are keys for HordeBuffValue. A positive value found under one is a
// percentage added to a card's weight multiplier, so 25 adds 0.25.
constexpr int32_t kPromotionCardProbabilityBuff = 41;
constexpr int32_t kChainCardProbabilityBuff = 42;
constexpr int32_t kComboCardProbabilityBuff = 43;
constexpr int32_t kLeastUsedUnitCardProbabilityBuff = 44;
constexpr int32_t kHordeChoiceCount = 4;
// Both bounds are inclusive: outside them GetRecommendedCardIndex answers -1.
constexpr int32_t kRecommendFirstStage = 2001;
constexpr int32_t kRecommendLastStage = 2005;
// Spaces the card types so far apart that a card's position in the offer can only break ties
// within one type.
constexpr int32_t kTypePriorityScale = 100000;

// 0 stands for no stage as well, so callers ask HasCurrentStage first and do not rely on the
// number alone.
int32_t CurrentStageId() {
    auto stages = Managers::Find<StageManager>();
    return stages && stages->CurrentStageData ? stages->CurrentStageData->stageID : 0;
}
bool HasCurrentStage() {
    auto stages = Managers::Find<StageManager>();
    return stages && stages->CurrentStageData;
}
}  // namespace

// ---- Unit-rank arithmetic ----

int32_t CardManager::GetUnitSelectionCount(EUnitType unitType) const {
    // A lookup with find leaves the map as it is; a unit with no entry has chosen nothing yet.
    auto found = _unitCardSelectionCounts.find(unitType);
    const int32_t chosen = found == _unitCardSelectionCounts.end() ? 0 : found->second;
    if (!IsArkMode()) return chosen;
    // In the Ark the unit's deck counts as cards already chosen.
    int32_t deck = 0;
    // Spawn cards put the unit on the field and do not count towards its rank, and ids without
    // card data are skipped. A deck of five ids with one spawn card and one unknown id adds 3.
    if (std::optional<std::vector<int32_t>> ids = CardLinks::Current().ArkDeck(unitType))
        for (int32_t id : *ids)
            if (const CardDataSO* card = GetCardData(id); card && card->cardType != ECardType::Spawn)
                deck += 1;
    return deck + chosen;
}

// Returns the enhancement count and the rank it gives. The division drops the remainder, so the
// rank stays 1 until a full RANK_UP_REQUIREMENT is reached. The rank is not capped here, unlike in
// GetInGameUnitRank.
std::pair<int32_t, int32_t> CardManager::GetUnitEnhancementInfo(EUnitType unitType) const {
    auto found = _unitEnhancementCounts.find(unitType);
    const int32_t count = found == _unitEnhancementCounts.end() ? 0 : found->second;
    return {count, count / RANK_UP_REQUIREMENT + 1};
}

int32_t CardManager::GetInGameUnitRank(EUnitType unitType) const {
    // Rank 0 means the unit is not on the field. Without a spawn service nobody can tell, so the
    // rank then comes from the counts alone.
    if (CardLinks::Current().HasSpawnService() && !CardLinks::Current().SpawnedUnit(unitType)) return 0;
    // In the Ark the rank follows the chosen cards plus the deck and has no upper limit; elsewhere
    // it follows the enhancement count and stops at MAX_UNIT_RANK.
    if (IsArkMode()) return GetUnitSelectionCount(unitType) / RANK_UP_REQUIREMENT + 1;
    auto found = _unitEnhancementCounts.find(unitType);
    if (found == _unitEnhancementCounts.end()) return 1;
    return std::min(found->second / RANK_UP_REQUIREMENT + 1, MAX_UNIT_RANK);
}

// The Marine is the hero and takes the hero's rank; other units take their own level. Level 1 is
// assumed when the link has no answer.
int32_t CardManager::GetOutgameLevel(EUnitType unitType) const {
    std::optional<int32_t> level = unitType == EUnitType::Marine ? CardLinks::Current().HeroRank()
                                                                 : CardLinks::Current().UnitLevel(unitType);
    return level.value_or(1);
}

bool CardManager::IsSpawned(EUnitType unitType) const {
    return static_cast<bool>(CardLinks::Current().SpawnedUnit(unitType));
}

// Several field units of one type fold into one entry, and empty handles are skipped.
std::set<EUnitType> CardManager::SpawnedTypes() const {
    std::set<EUnitType> types;
    for (const FieldUnit& unit : CardLinks::Current().SpawnedUnits())
        if (unit) types.insert(unit.type);
    return types;
}

// Finds the units whose next card completes a promotion: with four cards to a promotion, those at
// 3, 7 or 11 cards. GetAvailableCards offers such a unit nothing but its promotion.
std::set<EUnitType> CardManager::GetPromotionEligibleUnits() const {
    std::set<EUnitType> eligible;
    if (!CardLinks::Current().HasSpawnService()) return eligible;
    const bool ark = IsArkMode();
    for (EUnitType type : SpawnedTypes()) {
        if (GetUnitSelectionCount(type) % CARDS_FOR_PROMOTION != CARDS_FOR_PROMOTION - 1) continue;
        // A unit at the top rank has to stay out of this set outside the Ark, or its ordinary
        // upgrades would be withheld in favour of a promotion.
        if (!ark && GetUnitEnhancementInfo(type).second >= MAX_UNIT_RANK) continue;
        eligible.insert(type);
    }
    return eligible;
}

// The result runs from 1 to CARDS_FOR_PROMOTION and is never 0: with four to a promotion, 3 chosen
// cards leave 1, and 4 chosen cards start a new round and leave 4.
int32_t CardManager::GetRemainingCardsToPromotion(EUnitType unitType) const {
    return CARDS_FOR_PROMOTION - GetUnitSelectionCount(unitType) % CARDS_FOR_PROMOTION;
}

bool CardManager::IsUnitAtMaxSelections(EUnitType unitType) const {
    return GetUnitSelectionCount(unitType) >= MAX_SELECTION_COUNT;
}

// Depends only on the place within the current promotion round. With four cards to a round, 6
// chosen cards leave a remainder of 2 and give {1, 0}, while 7 leave 3 and give {0, 1}.
std::pair<int32_t, int32_t> CardManager::GetCardConstraints(EUnitType unitType) const {
    switch (GetUnitSelectionCount(unitType) % CARDS_FOR_PROMOTION) {
        case 2:
            return {1, 0};
        case 3:
            return {0, 1};
        default:
            return {2, 0};
    }
}

int32_t CardManager::GetCardAcquiredCount(int32_t cardID) const {
    auto found = _cardSelectionCounts.find(cardID);
    return found == _cardSelectionCounts.end() ? 0 : found->second;
}

// The level limit is checked here in every mode, whereas GetAvailableCards waives it in the Ark
// and Vanguard modes. A null card counts as locked.
bool CardManager::IsCardUnlocked(const CardDataSO* card, EUnitType unitType) const {
    return card && GetOutgameLevel(unitType) >= card->unitLevelLimit;
}

bool CardManager::IsCombineConditionMet(EUnitRankType condition) const {
    return CheckCombineCondition(condition, nullptr, nullptr);
}

// The two overrides work independently: a null one falls back to the live field or the live ranks.
// With only ranks given, the unit must still really be on the field.
bool CardManager::CheckCombineCondition(EUnitRankType condition,
                                        const std::set<EUnitType>* deployedTypesOverride,
                                        const std::map<EUnitType, int32_t>* rankOverride) const {
    auto [unit, rank] = ParseUnitRankType(condition);
    if (deployedTypesOverride) {
        if (!deployedTypesOverride->contains(unit)) return false;
    } else if (!CardLinks::Current().HasSpawnService() || !IsSpawned(unit)) {
        return false;
    }
    int32_t current;
    if (rankOverride) {
        auto found = rankOverride->find(unit);
        // A deployed unit that the override does not name counts as rank 1, the rank a unit has
        // before any enhancement.
        current = found == rankOverride->end() ? 1 : found->second;
    } else {
        current = GetInGameUnitRank(unit);
    }
    return current >= rank;
}

namespace {
// A unit type by member name only: a number is no name.
std::optional<EUnitType> UnitByName(const std::string& text, bool ignoreCase) {
    // The cast matters because isalpha is undefined for negative char values.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return std::nullopt;
    std::optional<EUnitType> unit = engine::ParseEnum<EUnitType>(text, ignoreCase);
    return unit && engine::IsDefined(*unit) ? unit : std::nullopt;
}
}  // namespace

// Reads the last character as a one-digit rank and the rest as the unit, matching case: a member
// named Marine3 would give Marine and 3. A name that does not fit yields Marine at rank 1, not an
// error value.
std::pair<EUnitType, int32_t> CardManager::ParseUnitRankType(EUnitRankType condition) {
    const std::string name = engine::EnumName(condition);
    if (name.size() < 2) return {EUnitType::Marine, 1};
    const char digit = name.back();
    std::optional<EUnitType> unit = UnitByName(name.substr(0, name.size() - 1), false);
    if (!unit || digit < '0' || digit > '9') return {EUnitType::Marine, 1};
    return {*unit, digit - '0'};
}

// The stricter reading reports None or an unreadable name as no unit with rank 0, so the caller
// can tell it from a real condition. Letter case in the unit's name is ignored.
std::pair<std::optional<EUnitType>, int32_t> CardManager::ParseCombineCondition(EUnitRankType condition) {
    if (condition == EUnitRankType::None) return {std::nullopt, 0};
    const std::string name = engine::EnumName(condition);
    const size_t digit = name.find_last_of("0123456789");
    if (digit == std::string::npos || digit == 0) return {std::nullopt, 0};
    std::optional<EUnitType> unit = UnitByName(name.substr(0, digit), true);
    if (!unit) return {std::nullopt, 0};
    int32_t rank = 0;
    for (size_t i = digit; i < name.size(); ++i) {
        // Characters after the last digit make the whole name unreadable; they are not skipped.
        if (name[i] < '0' || name[i] > '9') return {std::nullopt, 0};
        rank = rank * 10 + (name[i] - '0');
    }
    return {*unit, rank};
}

int32_t CardManager::GetUnitSlotIndex(EUnitType unitType) const {
    return CardLinks::Current().HasSpawnService() ? CardLinks::Current().UnitSlotIndex(unitType) : -1;
}

// GetRecommendedCardIndex uses these ids as keys into the unit priority table; -1 marks a unit
// type without an id.
int32_t CardManager::GetUnitIdFromUnitType(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Marine:
            return 1101;
        case EUnitType::Turret:
            return 1201;
        case EUnitType::Archon:
            return 1501;
        case EUnitType::DrFrost:
            return 1301;
        case EUnitType::Marauder:
            return 1102;
        case EUnitType::Templer:
            return 1502;
        case EUnitType::Dragoon:
            return 1401;
        case EUnitType::Vessel:
            return 1202;
        case EUnitType::Carrier:
            return 1402;
        case EUnitType::Ninja:
            return 1103;
        case EUnitType::Thor:
            return 1503;
        case EUnitType::AirMan:
            return 1302;
        default:
            return -1;
    }
}

// GetRecommendedCardIndex prefers the larger number, so a Combo card at 4 beats a Promotion card
// at 3, and Common comes last.
int32_t CardManager::GetCardTypePriority(ECardType cardType) {
    switch (cardType) {
        case ECardType::Spawn:
            return 5;
        case ECardType::Common:
            return 1;
        case ECardType::Chain:
            return 2;
        case ECardType::Promotion:
            return 3;
        case ECardType::Combo:
            return 4;
        default:
            return 999;
    }
}

// ---- Availability ----

namespace {

// The kinds of card a unit may be offered: only its promotion when one is due; else its spawn while
// it is not on the field and a slot is free, and its upgrades.
bool KindOffered(const CardDataSO& card, bool promotionDue, bool freeSlot, bool onField) {
    if (promotionDue) return card.cardType == ECardType::Promotion;
    switch (card.cardType) {
        case ECardType::Spawn:
            return freeSlot && !onField;
        case ECardType::Common:
        case ECardType::Chain:
        case ECardType::Combo:
            return true;
        default:
            // A promotion card lands here when its unit is not due for one, which keeps it out of
            // ordinary offers.
            return false;
    }
}

// A card that follows others comes up once one of them was taken.
bool ParentAcquired(const CardDataSO& card, const std::set<int32_t>& acquired) {
    return card.parentCardIDs.empty() || std::any_of(card.parentCardIDs.begin(), card.parentCardIDs.end(),
                                                     [&](int32_t id) { return acquired.contains(id); });
}

// The unit's rank in this battle, or as the override gives it (1 for a unit it does not name).
int32_t RankForOffer(const CardManager& cards, EUnitType unit,
                     const std::map<EUnitType, int32_t>* rankOverride) {
    if (!rankOverride) return cards.GetInGameUnitRank(unit);
    auto found = rankOverride->find(unit);
    return found == rankOverride->end() ? 1 : found->second;
}

}  // namespace

// Runs each card through the filters below and keeps table order. The overrides replace the field,
// the ranks and the acquired ids; free slots, selection counts and per-card counts stay live. The
// returned pointers belong to _allCardData and must not outlive its rows.
std::vector<const CardDataSO*> CardManager::GetAvailableCards(
    const std::set<EUnitType>& promotionEligibleUnits, const std::set<EUnitType>* spawnedTypesOverride,
    const std::map<EUnitType, int32_t>* rankOverride, const std::set<int32_t>* acquiredOverride) const {
    std::vector<const CardDataSO*> available;
    if (!CardLinks::Current().HasSpawnService()) return available;
    const std::set<EUnitType> spawned = spawnedTypesOverride ? *spawnedTypesOverride : SpawnedTypes();
    const bool freeSlot = CardLinks::Current().HasAvailableSlot();
    const bool ark = IsArkMode();
    const bool vanguard = IsVanguardMode();
    const std::set<int32_t>& acquired = acquiredOverride ? *acquiredOverride : _acquiredCardIDs;
    for (const auto& row : _allCardData) {
        const CardDataSO* card = row.get();
        if (!card) continue;
        const EUnitType unit = card->targetUnit;
        if (ark && CardLinks::Current().IsArkUnitBanned(engine::EnumName(unit))) continue;
        const bool isSpawn = card->cardType == ECardType::Spawn;
        if (!KindOffered(*card, promotionEligibleUnits.contains(unit), freeSlot, spawned.contains(unit)))
            continue;
        // Upgrades need their unit on the field. Spawn cards are exempt, since KindOffered has
        // already required the opposite of them.
        if (!isSpawn && !spawned.contains(unit)) continue;
        if (!isSpawn && !ark && !vanguard && GetUnitSelectionCount(unit) >= MAX_SELECTION_COUNT) continue;
        if (!ParentAcquired(*card, acquired)) continue;
        if (card->cardType == ECardType::Combo && card->combineCondition != EUnitRankType::None &&
            !CheckCombineCondition(card->combineCondition, spawnedTypesOverride, rankOverride))
            continue;
        if (card->unitLevelLimit > 0 && !ark && !vanguard && GetOutgameLevel(unit) < card->unitLevelLimit)
            continue;
        // Spawn cards skip the rank check because a unit that is not on the field has rank 0 and
        // would fail it. A cardRank of 0 sets no requirement.
        if (card->cardRank > 0 && !isSpawn && RankForOffer(*this, unit, rankOverride) < card->cardRank)
            continue;
        // A maxCount of 0 means no limit on how often the card can be taken.
        if (card->maxCount > 0 && GetCardAcquiredCount(card->cardID) >= card->maxCount) continue;
        available.push_back(card);
    }
    // Has to follow the loop, because the rule depends on both cards having passed the filters.
    ApplyCard201111And201114ExclusiveLogic(available);
    return available;
}

// The losing card goes only when the winner is in the same list; on its own, either one stays.
void CardManager::ApplyCard201111And201114ExclusiveLogic(std::vector<const CardDataSO*>& cards) {
    auto has = [&](int32_t id) {
        return std::any_of(cards.begin(), cards.end(),
                           [id](const CardDataSO* c) { return c && c->cardID == id; });
    };
    if (has(kExclusiveWinnerCardId) && has(kExclusiveLoserCardId))
        std::erase_if(cards, [](const CardDataSO* c) { return c && c->cardID == kExclusiveLoserCardId; });
}

// ---- Weights and draws ----

float CardManager::GetStageUnitWeightMultiplier(int32_t stageID, EUnitType unitType) const {
    auto row = _unitWeightSettingData.find(stageID);
    // A stage without a row, like a row without this unit's column, leaves the weight unchanged.
    if (row == _unitWeightSettingData.end()) return 1;
    return row->second.ColumnOf(unitType).value_or(1.0f);
}

bool CardManager::IsLeastUsedUnitCard(const CardDataSO* card) const {
    if (!card || card->cardType == ECardType::Spawn || !CardLinks::Current().HasSpawnService()) return false;
    const std::set<EUnitType> spawned = SpawnedTypes();
    // With a single unit type on the field there is nothing to compare, so no card earns the
    // bonus.
    if (spawned.size() <= 1) return false;
    // Counts only cards chosen in this battle, without the Ark deck that GetUnitSelectionCount
    // adds.
    auto countOf = [&](EUnitType type) {
        auto found = _unitCardSelectionCounts.find(type);
        return found == _unitCardSelectionCounts.end() ? 0 : found->second;
    };
    int32_t lowest = INT32_MAX;
    for (EUnitType type : spawned) lowest = std::min(lowest, countOf(type));
    // Ties all qualify: with counts of 2, 2 and 5, cards of both units at 2 get the bonus.
    return spawned.contains(card->targetUnit) && countOf(card->targetUnit) == lowest;
}

// Bonuses add up and do not multiply one another. A stage multiplier of 1, a chip bonus of 50 and
// a horde buff of 25 make 1.75, so a weight of 10 becomes 17.5 and is rounded up to 18.
int32_t CardManager::ApplyHordeDungeonCardProbabilityBuffs(const CardDataSO* card) const {
    if (!card) return 0;
    float multiplier = 1;
    if (HasCurrentStage()) multiplier = GetStageUnitWeightMultiplier(CurrentStageId(), card->targetUnit);
    if (card->cardType == ECardType::Promotion && CardLinks::Current().HasChipService()) {
        float sum = 0;
        for (const CardLinks::ChipEffect& chip : CardLinks::Current().GlobalChipEffects())
            if (chip.effectType == kPromotionCardProbabilityPercent) sum += chip.effectValue;
        if (sum > 0) multiplier += sum / 100.0f;
    }
    if (IsHordeMode()) {
        std::optional<int32_t> buff;
        switch (card->cardType) {
            case ECardType::Promotion:
                buff = kPromotionCardProbabilityBuff;
                break;
            case ECardType::Chain:
                buff = kChainCardProbabilityBuff;
                break;
            case ECardType::Combo:
                buff = kComboCardProbabilityBuff;
                break;
            default:
                break;
        }
        if (buff)
            if (std::optional<int32_t> value = CardLinks::Current().HordeBuffValue(*buff);
                value && *value > 0)
                multiplier += static_cast<float>(*value) / 100.0f;
        if (std::optional<int32_t> value =
                CardLinks::Current().HordeBuffValue(kLeastUsedUnitCardProbabilityBuff);
            value && *value > 0 && IsLeastUsedUnitCard(card))
            multiplier += static_cast<float>(*value) / 100.0f;
    }
    const float weighted = multiplier * static_cast<float>(card->weight);
    // Rounding up keeps a small weight in the draw: 0.5 becomes 1 instead of 0.
    return static_cast<int32_t>(std::ceil(weighted));
}

// Draws a number below the total and walks the running sum until it passes that number. With
// weights 3, 0 and 5, draws 0 to 2 take the first card and 3 to 7 the third; the zero weight is
// never hit.
const CardDataSO* CardManager::SelectSingleCardByWeight(const std::vector<const CardDataSO*>& cards) {
    if (cards.empty()) return nullptr;
    std::vector<int32_t> weights;
    weights.reserve(cards.size());
    int64_t total = 0;
    for (const CardDataSO* card : cards) {
        weights.push_back(ApplyHordeDungeonCardProbabilityBuffs(card));
        total += weights.back();
    }
    // When no card carries weight, each gets an equal chance, so a list with entries still yields
    // one.
    if (total < 1) return cards[RandomBelow(cards.size())];
    const int64_t draw = RandomBelow(static_cast<size_t>(total));
    int64_t running = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        running += weights[i];
        if (running > draw) return cards[i];
    }
    return cards.back();
}

// The units on the field that an offer of the horde and the punch king modes gives one card at the
// most: those two cards into a promotion's four, below the top rank.
std::set<EUnitType> CardManager::UnitsLimitedToOneCard() const {
    std::set<EUnitType> units;
    for (EUnitType type : SpawnedTypes()) {
        auto found = _unitCardSelectionCounts.find(type);
        const int32_t chosen = found == _unitCardSelectionCounts.end() ? 0 : found->second;
        // With four cards to a promotion this matches 2, 6 or 10 chosen cards, where one more
        // makes the promotion due.
        if (chosen > 0 && chosen % CARDS_FOR_PROMOTION == 2 &&
            GetUnitEnhancementInfo(type).second < MAX_UNIT_RANK)
            units.insert(type);
    }
    return units;
}

std::vector<const CardDataSO*> CardManager::SelectCardsByWeight(
    const std::vector<const CardDataSO*>& availableCards, int32_t count) {
    std::vector<const CardDataSO*> result;
    if (availableCards.empty()) return result;
    // Works on a copy, because drawn cards are removed and the caller's list must stay whole.
    std::vector<const CardDataSO*> pool = availableCards;
    const std::set<EUnitType> limited =
        IsHordeMode() || IsPunchKingMode() ? UnitsLimitedToOneCard() : std::set<EUnitType>{};
    const int32_t freeSlots =
        CardLinks::Current().HasSpawnService() ? CardLinks::Current().AvailableSlotCount() : 5;
    // A negative count is raised to 0 before the conversion; as a size_t it would turn into a huge
    // number.
    const size_t wanted = std::min(static_cast<size_t>(std::max(count, 0)), availableCards.size());
    const bool horde = IsHordeMode();
    std::map<EUnitType, int32_t> perUnit;
    int32_t spawnCards = 0;
    while (result.size() < wanted && !pool.empty()) {
        const CardDataSO* card = SelectSingleCardByWeight(pool);
        // The card leaves the pool before the checks, so a rejected one cannot come up again and
        // the loop must end. Rejections fill no place, so the offer may be shorter than asked.
        pool.erase(std::find(pool.begin(), pool.end(), card));
        if (!card) continue;
        if (limited.contains(card->targetUnit) && perUnit[card->targetUnit] > 0) continue;
        if (horde && card->cardType == ECardType::Promotion &&
            std::any_of(result.begin(), result.end(), [card](const CardDataSO* c) {
                return c->cardType == ECardType::Promotion && c->targetUnit == card->targetUnit;
            }))
            continue;
        // Keeps the offer from holding more spawn cards than there are free slots: with one slot
        // left, a second spawn card is dropped.
        if (card->cardType == ECardType::Spawn && spawnCards >= freeSlots) continue;
        result.push_back(card);
        perUnit[card->targetUnit] += 1;
        if (card->cardType == ECardType::Spawn) spawnCards += 1;
    }
    return result;
}

// The extra card is rolled anew on each call, so one offer should ask once and keep the number. A
// chance of 25 adds a card when the random value is below 0.25.
int32_t CardManager::GetCardChoiceCount() {
    const GameModeType mode = GetGameMode();
    int32_t count = mode == GameModeType::Horde || mode == GameModeType::PunchKing ? kHordeChoiceCount
                                                                                   : CHOICES_PER_LEVEL;
    if (IsCardChoiceAddStage())
        if (std::optional<float> chance = CardLinks::Current().EquippedCardChoiceAddPercent();
            chance && *chance > 0)
            if (RandomValue() * 100.0f < *chance) count += 1;
    return count;
}

bool CardManager::IsCardChoiceAddStage() const {
    if (!HasCurrentStage()) return false;
    const int32_t id = CurrentStageId();
    // The lower bound belongs to the range, the upper one does not.
    return id >= CARD_CHOICE_ADD_MIN_STAGE_ID && id < CARD_CHOICE_ADD_MAX_STAGE_ID;
}

// ---- The normal offer ----

namespace {
std::vector<const CardDataSO*> TutorialFiltered(std::vector<const CardDataSO*> available) {
    if (!CardLinks::Current().ShouldExcludeMissileCards()) return available;
    std::vector<const CardDataSO*> kept;
    for (const CardDataSO* card : available)
        if (!CardLinks::Current().IsMissileCard(*card)) kept.push_back(card);
    // If the filter would remove everything, the unfiltered list is used, so it never empties an
    // offer by itself.
    return kept.empty() ? available : kept;
}
}  // namespace

// Draws the choices and marks the selection active without opening a screen, and drops the answer
// on whether anything was drawn.
void CardManager::ForceGenerateCardChoices() { DrawNormalChoices(); }

// On false the current choices and the active flag are untouched, so callers must check the result
// before showing anything.
bool CardManager::DrawNormalChoices() {
    std::vector<const CardDataSO*> available = GetAvailableCards(GetPromotionEligibleUnits());
    if (IsRaceTowerMode())
        std::erase_if(available, [](const CardDataSO* card) { return card->cardType == ECardType::Spawn; });
    std::vector<const CardDataSO*> candidates = TutorialFiltered(std::move(available));
    if (candidates.empty()) return false;
    const int32_t count = GetCardChoiceCount();
    // The first-choice override is applied after the draw and has the last word on what is
    // offered.
    CurrentChoices = CardLinks::Current().ApplyFirstChoiceOverride(SelectCardsByWeight(candidates, count));
    IsCardSelectionActive = true;
    return true;
}

void CardManager::GenerateCardChoices(int32_t, bool isBossLevelUp) {
    if (!DrawNormalChoices()) return;
    if (!Managers::Instance()) return;
    if (!CardLinks::Current().IsCardSelectionOpen()) {
        _cardChoicesEventData.Choices = CurrentChoices;
        _cardChoicesEventData.ChoiceCount = static_cast<int32_t>(CurrentChoices.size());
        // The event object is a member that is used again for each offer, so the elite and
        // forced-count fields are reset explicitly; old values would otherwise carry over.
        _cardChoicesEventData.IsEliteSelection = false;
        _cardChoicesEventData.EliteSettings = nullptr;
        _cardChoicesEventData.IsBossKill = isBossLevelUp;
        _cardChoicesEventData.ForceCardCount = 0;
        _cardChoicesEventData.UpdateTimestamp();
        // Once the screen is up, the active flag stays set until the selection is reported
        // complete.
        if (CardLinks::Current().ShowCardSelection(_cardChoicesEventData)) return;
    }
    // No new screen came up, so the offer is withdrawn; otherwise WaitForCardSelectionComplete
    // would keep polling for an answer that cannot come.
    IsCardSelectionActive = false;
    CurrentChoices.clear();
}

// Works in two passes: first the unit with the best priority among the choices, then that unit's
// best card. Returns an index into the list as passed in, or -1 for no recommendation.
int32_t CardManager::GetRecommendedCardIndex(const std::vector<const CardDataSO*>& choices) const {
    if (!HasCurrentStage()) return -1;
    const int32_t stage = CurrentStageId();
    if (stage < kRecommendFirstStage || stage > kRecommendLastStage || _unitPriorityData.empty() ||
        choices.empty())
        return -1;
    std::optional<EUnitType> bestUnit;
    int32_t bestPriority = INT32_MAX;
    for (const CardDataSO* card : choices) {
        if (!card || card->cardType == ECardType::Spawn) continue;
        auto row = _unitPriorityData.find(GetUnitIdFromUnitType(card->targetUnit));
        if (row == _unitPriorityData.end()) continue;
        // A smaller number is the better priority here, and on a tie the unit met first stays.
        if (row->second.priority < bestPriority) {
            bestPriority = row->second.priority;
            bestUnit = card->targetUnit;
        }
    }
    if (!bestUnit) return -1;
    int32_t best = -1;
    int64_t bestScore = INT64_MIN;
    for (size_t i = 0; i < choices.size(); ++i) {
        const CardDataSO* card = choices[i];
        if (!card || card->cardType == ECardType::Spawn || card->targetUnit != *bestUnit) continue;
        // Subtracting the index favours the earlier of two equal types: Combo cards at positions 1
        // and 2 score 399999 and 399998, and both beat a Chain card at position 0 with 200000.
        const int64_t score = static_cast<int64_t>(GetCardTypePriority(card->cardType)) * kTypePriorityScale -
                              static_cast<int64_t>(i);
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

}  // namespace cb
