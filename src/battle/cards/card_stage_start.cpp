// What a stage start hands out before the first level-up: extra selections of elite and horde
// stages and chips, cards named by chips, chip head starts on units' card counts, skin-skill cards,
// the Ark decks and the duel mode's owned season cards.
#include <cmath>

#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"
#include "battle/flow/battle_types.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr int32_t kCardSelectionOnStageStart = 572;
constexpr int32_t kAcquireCardOnStageStart = 573;
constexpr int32_t kEliteStageSelections = 2;
constexpr int32_t kHordeStageSelections = 1;
// Together with the step count this bounds the wait for units at 20 x 100 ms, about two seconds.
constexpr int32_t kUnitWaitStepMs = 100;
constexpr int32_t kUnitWaitSteps = 20;

// The chip that gives each unit a head start on its card count.
std::optional<int32_t> StartingSelectionsChip(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Marine:
            return 584;
        case EUnitType::Turret:
            return 585;
        case EUnitType::Archon:
            return 586;
        case EUnitType::DrFrost:
            return 587;
        case EUnitType::Marauder:
            return 588;
        case EUnitType::Templer:
            return 589;
        case EUnitType::Dragoon:
            return 590;
        case EUnitType::Vessel:
            return 591;
        case EUnitType::Carrier:
            return 592;
        case EUnitType::Ninja:
            return 593;
        case EUnitType::Thor:
            return 594;
        case EUnitType::AirMan:
            return 595;
        default:
            return std::nullopt;
    }
}

// Counts and ids taken from chip values: nearest, halves to even.
int32_t ChipInt(float value) { return engine::RoundToInt(value); }

// Level 1 stands in when no level manager is registered, so requests can still be queued.
int32_t CurrentLevelOrOne() {
    auto levels = Managers::Find<LevelManager>();
    return levels ? levels->CurrentLevel() : 1;
}
}  // namespace

// The order matters: the new battle id and the reset come first, because the skin-skill step
// counts cards again that the reset has cleared. Ark mode leaves early and gets neither the elite
// and horde extras nor the chip selections and chip cards; Vanguard mode goes on through all of
// them.
void CardManager::OnStageStarted(const StageEventData& data) {
    GenerateNewGameUID();
    ResetInGameData();
    RestoreSkinSkillCardsForSpawnedUnits();
    // Without a settings store the battle statistics are skipped and the stage still starts.
    if (engine::KeyValueStore* settings = engine::Device::CurrentSettings()) {
        engine::KeyValueStore& prefs = *settings;
        prefs.SetInt(PREF_TOTAL_BATTLES, prefs.GetInt(PREF_TOTAL_BATTLES, 0) + 1);
        prefs.SetInt(PREF_CURRENT_BATTLE_CARD_SELECTIONS, 0);
        prefs.Flush();
    }
    if (IsVanguardMode()) ApplyVanguardGrantedCardsAsync().Forget();
    if (IsArkMode()) {
        ApplyArkEquippedCardsAsync().Forget();
        const int32_t selections = CardLinks::Current().ArkStageStartSelectionCount();
        if (selections >= 1) {
            // The battle waits for these picks; the card screen resumes it, or the queue does when
            // none of them can be offered.
            engine::Time::SetScale(0);
            _resumeWhenQueueEnds = true;
            for (int32_t i = 0; i < selections; ++i) EnqueueCardSelectionRequest(CurrentLevelOrOne(), false);
        }
        return;
    }
    // Missing stage data is treated as stage id 0.
    const int32_t stageId = data.StageData ? data.StageData->stageID : 0;
    int32_t extra = 0;
    if (stage_ids::IsElite(stageId)) extra = kEliteStageSelections;
    // The horde range includes both ends and replaces the elite number instead of adding to it:
    // stage 4000 gets 1 extra selection, not 3.
    if (stageId >= 4000 && stageId <= 4999) extra = kHordeStageSelections;
    for (int32_t i = 0; i < extra; ++i) EnqueueCardSelectionRequest(CurrentLevelOrOne(), false);
    if (!CardLinks::Current().HasChipService()) return;
    int32_t chipSelections = 0;
    for (const CardLinks::ChipEffect& chip : CardLinks::Current().GlobalChipEffects())
        if (chip.effectType == kCardSelectionOnStageStart) chipSelections += ChipInt(chip.effectValue);
    for (int32_t i = 0; i < chipSelections; ++i) EnqueueCardSelectionRequest(CurrentLevelOrOne(), false);
    ProcessAcquireCardsFromChipEffects();
}

// Gathers card ids from the global chips and from those applied to each unit on the field, then
// hands the list to one task. Ids of zero or less and cards already acquired are left out.
void CardManager::ProcessAcquireCardsFromChipEffects() {
    if (!CardLinks::Current().HasChipService()) return;
    std::vector<int32_t> ids;
    auto collect = [&](const std::vector<CardLinks::ChipEffect>& effects) {
        for (const CardLinks::ChipEffect& chip : effects) {
            if (chip.effectType != kAcquireCardOnStageStart) continue;
            const int32_t id = ChipInt(chip.effectValue);
            if (id <= 0 || _acquiredCardIDs.contains(id)) continue;
            // Units of the same type can report the same chips, so an id enters the list once; the
            // first find sets its place in the order.
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        }
    };
    collect(CardLinks::Current().GlobalChipEffects());
    if (CardLinks::Current().HasSpawnService())
        for (const FieldUnit& unit : CardLinks::Current().SpawnedUnits())
            if (unit) collect(CardLinks::Current().AppliedChipEffects(unit.type));
    if (!ids.empty()) ProcessAcquireCardsInTurnAsync(std::move(ids)).Forget();
}

engine::Task<> CardManager::ProcessAcquireCardsInTurnAsync(std::vector<int32_t> cardIds) {
    // One after another: two spawn cards placed at once would be given the same slot.
    for (int32_t id : cardIds) co_await ProcessAcquireCardOnStageStartAsync(id);
}

// An id that is not in the card table is passed over, and the next card in the list still gets its
// turn.
engine::Task<> CardManager::ProcessAcquireCardOnStageStartAsync(int32_t cardId) {
    if (const CardDataSO* card = GetCardByID(cardId)) co_await ProcessCardAcquisitionAsync(card);
}

// The head start is assigned, not added, to both the selection and the enhancement count. A chip
// total of 2 makes both 2 whatever they were before, so this must run before any pick is counted.
// Totals that round to zero or less leave the counts alone.
void CardManager::ApplyStartingCardSelectionsFromChips() {
    if (!CardLinks::Current().HasChipService()) return;
    for (EUnitType type : engine::EnumValues<EUnitType>()) {
        std::optional<int32_t> chip = StartingSelectionsChip(type);
        if (!chip) continue;
        const int32_t head = ChipInt(CardLinks::Current().TotalChipEffect(type, *chip, false));
        if (head <= 0) continue;
        _unitCardSelectionCounts[type] = head;
        _unitEnhancementCounts[type] = head;
    }
}

// The flag lets the head start through once. A second run would set the counts back to the chip
// values and lose the picks counted since.
void CardManager::ApplyPreBattleCardEffects() {
    if (_preBattleEffectsApplied) return;
    ApplyStartingCardSelectionsFromChips();
    _preBattleEffectsApplied = true;
}

void CardManager::RestoreSkinSkillCardsForSpawnedUnits() {
    if (!CardLinks::Current().HasSpawnService()) return;
    for (const FieldUnit& unit : CardLinks::Current().SpawnedUnits()) ProcessSkinSkillCardForUnit(unit);
}

// Covers units that arrive after the stage start, whereas RestoreSkinSkillCardsForSpawnedUnits
// covers those already on the field.
void CardManager::OnUnitSpawnedForSkinSkillCard(const UnitEventData& data) {
    if (!data.UnitController || IsArkMode()) return;
    ProcessSkinSkillCardForUnit(CardLinks::Current().Describe(data.UnitController));
}

// Each equipped skill for this unit's type ends in one of three ways: skipped when its card is
// already acquired, only counted again when this very unit already carries it, or acquired anew
// and noted in _skinSkillCardsApplied.
void CardManager::ProcessSkinSkillCardForUnit(const FieldUnit& unit) {
    if (!unit || CardLinks::Current().IsArkServiceMode()) return;
    std::optional<std::vector<CardLinks::SkinSkillCard>> skills =
        CardLinks::Current().EquippedSkinSkillCards();
    if (!skills || skills->empty()) return;
    // Drops notes about units whose object is gone, so the list does not grow with every unit
    // lost. Entries with a default handle never had an object to lose, so they are kept.
    std::erase_if(_skinSkillCardsApplied, [](const auto& entry) {
        return entry.first.handle.GetObject() == nullptr && entry.first.handle != UnitRef{};
    });
    const EUnitType type = unit.type;
    for (const CardLinks::SkinSkillCard& skill : *skills) {
        if (skill.targetUnit != type || _acquiredCardIDs.contains(skill.cardID)) continue;
        const CardDataSO* card = GetCardByID(skill.cardID);
        if (!card) continue;
        const bool alreadyOnUnit =
            std::any_of(_skinSkillCardsApplied.begin(), _skinSkillCardsApplied.end(),
                        [&](const auto& e) { return e.first.SameAs(unit) && e.second == card->cardID; });
        if (alreadyOnUnit) {
            // The unit kept the card's effect through the stage-start reset: count it again, once.
            _acquiredCardIDs.insert(card->cardID);
            // A spawn card adds nothing to its unit's counts; only the count of the card itself
            // goes up below.
            if (card->cardType != ECardType::Spawn) {
                UpdateCardSelectionCount(card->targetUnit);
                UpdateEnhancementCount(card->targetUnit);
            }
            UpdateCardSelectionCount(card->cardID);
            continue;
        }
        // The note holds unit and card together, which is how a later call tells this unit from
        // another of the same type.
        _skinSkillCardsApplied.emplace_back(unit, card->cardID);
        ProcessCardAcquisitionSync(card, unit);
    }
}

// Works by unit type instead of by a single unit, so it neither reads nor writes
// _skinSkillCardsApplied; only the acquired ids hold a card back. Each card is awaited before the
// next begins.
engine::Task<> CardManager::ProcessSkinSkillCardForUnitAsync(EUnitType unitType) {
    std::optional<std::vector<CardLinks::SkinSkillCard>> skills =
        CardLinks::Current().EquippedSkinSkillCards();
    if (!skills) co_return;
    for (const CardLinks::SkinSkillCard& skill : *skills) {
        if (skill.targetUnit != unitType || _acquiredCardIDs.contains(skill.cardID)) continue;
        if (const CardDataSO* card = GetCardByID(skill.cardID)) co_await ProcessCardAcquisitionAsync(card);
    }
}

// Polls until a unit is on the field, and returns at once if one already is. It also returns when
// the time runs out, so callers must cope with an empty list.
engine::Task<> CardManager::WaitForSpawnedUnitsAsync() {
    for (int32_t step = 0; step < kUnitWaitSteps && CardLinks::Current().SpawnedUnits().empty(); ++step)
        co_await engine::RealDelayMs(kUnitWaitStepMs, DestroyToken());
}

// Goes through the units after the wait and takes the deck for each one's type. Spawn cards and
// unknown ids are left out. Each card is counted under its own id, but the unit's selection and
// enhancement counts are not raised here, unlike in ApplyVanguardGrantedCardsAsync.
engine::Task<> CardManager::ApplyArkEquippedCardsAsync() {
    if (!CardLinks::Current().HasSpawnService()) co_return;
    co_await WaitForSpawnedUnitsAsync();
    for (const FieldUnit& unit : CardLinks::Current().SpawnedUnits()) {
        if (!unit) continue;
        std::optional<std::vector<int32_t>> deck = CardLinks::Current().ArkDeck(unit.type);
        if (!deck) continue;
        for (int32_t id : *deck) {
            const CardDataSO* card = GetCardByID(id);
            if (!card || card->cardType == ECardType::Spawn) continue;
            _acquiredCardIDs.insert(id);
            UpdateCardSelectionCount(id);
            ApplyCardEffect(card, FieldUnit{});
        }
    }
}

// Grants owned season cards whose target unit is on the field. The owned count only decides
// whether a card is granted: a count of 3 grants it once, just as 1 does, and 0 not at all.
engine::Task<> CardManager::ApplyVanguardGrantedCardsAsync() {
    std::optional<std::vector<CardLinks::OwnedSeasonCard>> owned = CardLinks::Current().VanguardOwnedCards();
    if (!owned || owned->empty() || !CardLinks::Current().HasSpawnService()) co_return;
    co_await WaitForSpawnedUnitsAsync();
    // Taken after the wait, so it reflects who has arrived by then; with nobody there, nothing is
    // granted.
    const std::set<EUnitType> spawned = SpawnedTypes();
    if (spawned.empty()) co_return;
    for (const CardLinks::OwnedSeasonCard& entry : *owned) {
        if (entry.count <= 0) continue;
        const CardDataSO* card = GetCardByID(entry.cardId);
        if (!card || card->cardType == ECardType::Spawn || !spawned.contains(card->targetUnit)) continue;
        AcquireCardDirectly(card);
        UpdateCardSelectionCount(card->targetUnit);
        UpdateEnhancementCount(card->targetUnit);
    }
}

// Turns the bare reference into the described unit that the other overload needs; an empty
// reference does nothing.
void CardManager::ApplyVanguardSeasonCardsToUnit(const UnitRef& unit) {
    if (unit) ApplyVanguardSeasonCardsToUnit(CardLinks::Current().Describe(unit));
}

// Gives one unit the effects of all owned season cards for its type. The effects go to every unit
// passed in, but the counts belong to the player: an opponent's unit changes none of them.
void CardManager::ApplyVanguardSeasonCardsToUnit(const FieldUnit& unit) {
    if (!unit) return;
    std::optional<std::vector<CardLinks::OwnedSeasonCard>> owned = CardLinks::Current().VanguardOwnedCards();
    if (!owned || owned->empty()) return;
    const EUnitType type = unit.type;
    auto counted = _unitEnhancementCounts.find(type);
    // Read once before the loop, because the loop itself changes this count. Starting from 0,
    // three matching cards are all counted; if it were read again for each card, the first would
    // hide the other two. Starting from any other value, none is counted.
    const bool already = counted != _unitEnhancementCounts.end() && counted->second != 0;
    const bool player = !unit.isOpponent;
    for (const CardLinks::OwnedSeasonCard& entry : *owned) {
        if (entry.count <= 0) continue;
        const CardDataSO* card = GetCardByID(entry.cardId);
        if (!card || card->cardType == ECardType::Spawn || card->targetUnit != type) continue;
        ApplyCardEffect(card, unit);
        if (!player) continue;
        // A card is counted under its id only the first time, however many units receive its
        // effect.
        if (!_acquiredCardIDs.contains(card->cardID)) {
            _acquiredCardIDs.insert(card->cardID);
            UpdateCardSelectionCount(card->cardID);
        }
        if (!already) UpdateEnhancementCount(type);
    }
}

}  // namespace cb
