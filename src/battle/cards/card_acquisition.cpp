// A chosen or granted card takes effect: the battle's bookkeeping first (acquired cards, counts,
// analytics, the card-selected event), then the card itself (a unit placed, or effects handed to
// its unit's processor), then the two chip bonuses of every pick.
#include <fmt/format.h>

#include "battle/cards/card_links.h"
#include "battle/cards/card_manager.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/log/log.h"
#include "engine/values/numeric.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"

namespace cb {

namespace {
// Chip effects that act on every pick.
constexpr int32_t kBunkerHealOnCardSelection = 207;
constexpr int32_t kCarrierMechaDronePerCardSelection = 620;

// The card funnel: picks 1 to 19 are steps 04 to 22, picks 20 to 38 steps 39 to 57.
constexpr int32_t kFirstFunnelRangeEnd = 18;
constexpr int32_t kSecondFunnelRangeEnd = 37;
constexpr int32_t kFirstFunnelOffset = 4;
constexpr int32_t kSecondFunnelOffset = 20;

// The unsigned cast turns a negative value into a huge one, so a single comparison accepts exactly
// 0 to 99.
bool IsCommon(ECardEffectType type) { return static_cast<uint32_t>(type) < 100; }

}  // namespace

// A call with no active selection, an empty list or an index outside it does nothing, so a late or
// repeated tap after the selection has ended is harmless.
engine::Task<> CardManager::SelectCard(int32_t choiceIndex) {
    if (!IsCardSelectionActive || CurrentChoices.empty() || choiceIndex < 0 ||
        choiceIndex >= static_cast<int32_t>(CurrentChoices.size()))
        co_return;
    // The card is held before the await, since the choices or the card table may change while a
    // unit is being placed.
    std::shared_ptr<const CardDataSO> card = Hold(CurrentChoices[static_cast<size_t>(choiceIndex)]);
    if (!card) co_return;
    co_await AcquireCardAsync(card);
    // The selection ends only after the card has taken effect. If the choices were already emptied
    // during the await, the active flag is left as it stands.
    if (!CurrentChoices.empty()) {
        IsCardSelectionActive = false;
        CurrentChoices.clear();
    }
}

// Counts go up before the event is sent, so its listeners see this pick included. A spawn card
// counts by its id only; other cards also count toward their target unit, which may switch on that
// unit's ultra energy mode before the card's own effect is applied.
void CardManager::RecordAcquisition(const CardDataSO* card) {
    _acquiredCardIDs.insert(card->cardID);
    if (card->cardType != ECardType::Spawn) {
        UpdateCardSelectionCount(card->targetUnit);
        UpdateEnhancementCount(card->targetUnit);
    }
    UpdateCardSelectionCount(card->cardID);
    LogCardSelectionAnalytics();
    PublishCardSelected(card, GetUnitSlotIndex(card->targetUnit));
}

void CardManager::PublishCardSelected(const CardDataSO* card, int32_t slotIndex) {
    _cardSelectedEventData.SelectedCard = card;
    // Always -1: direct grants come through here too, so listeners cannot learn the chosen
    // position from this event.
    _cardSelectedEventData.ChoiceIndex = -1;
    _cardSelectedEventData.TargetUnit = card->targetUnit;
    _cardSelectedEventData.TargetSlotIndex = slotIndex;
    _cardSelectedEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::CardSelected, _cardSelectedEventData);
}

// Finds the shared owner of a raw card by address, so that the card survives a reload of the
// table. For a card outside the table the result points to it but owns nothing, and the caller
// must make sure it lives long enough.
std::shared_ptr<const CardDataSO> CardManager::Hold(const CardDataSO* card) const {
    if (!card) return nullptr;
    for (const auto& row : _allCardData)
        if (row.get() == card) return row;
    // A row from outside the table: its owner keeps it.
    return std::shared_ptr<const CardDataSO>(std::shared_ptr<const void>(), card);
}

std::shared_ptr<const EliteRewardDataSO> CardManager::Hold(const EliteRewardDataSO* settings) const {
    if (!settings) return nullptr;
    for (const auto& row : _eliteRewardData)
        if (row.get() == settings) return row;
    // As for cards, this pointer is not null but has no owner and will never delete the settings.
    return std::shared_ptr<const EliteRewardDataSO>(std::shared_ptr<const void>(), settings);
}

// The shared pointer is taken by value so that the coroutine itself keeps the card alive across
// the spawn.
engine::Task<> CardManager::AcquireCardAsync(std::shared_ptr<const CardDataSO> held) {
    const CardDataSO* card = held.get();
    if (!card) co_return;
    RecordAcquisition(card);
    if (card->cardType != ECardType::Spawn)
        ApplyCardEffect(card, FieldUnit{});
    else
        co_await SpawnFromCardAsync(held, -1);
    // The bonuses come last, so a Carrier placed by this very card is already on the field when
    // the drone bonus looks for it.
    ApplyBunkerHealOnCardSelection();
    ApplyMechaDroneCountOnCardSelection();
}

// The variant for callers that cannot await. An empty specificUnit means the spawned unit of the
// card's target type. A spawn is started and left to run, so the unit may not be there yet when
// this returns.
void CardManager::ProcessCardAcquisitionSync(const CardDataSO* card, const FieldUnit& specificUnit) {
    if (!card) return;
    RecordAcquisition(card);
    if (card->cardType != ECardType::Spawn)
        ApplyCardEffect(card, specificUnit);
    else
        HandleSpawnCardAsync(card, -1).Forget();
    ApplyBunkerHealOnCardSelection();
    ApplyMechaDroneCountOnCardSelection();
}

// A quiet grant: the card's id is recorded and counted, but there are no unit counts,
// card-selected event, analytics or pick bonuses. True means the card was accepted, even if no
// unit was there to take its effects; null and spawn cards are refused.
bool CardManager::AcquireCardDirectly(const CardDataSO* cardData) {
    if (!cardData || cardData->cardType == ECardType::Spawn) return false;
    _acquiredCardIDs.insert(cardData->cardID);
    UpdateCardSelectionCount(cardData->cardID);
    ApplyCardEffect(cardData, FieldUnit{});
    return true;
}

engine::Task<> CardManager::SpawnFromCardAsync(std::shared_ptr<const CardDataSO> held,
                                               int32_t targetSlotIndex) {
    const CardDataSO* spawnCard = held.get();
    if (!spawnCard || !CardLinks::Current().HasSpawnService()) co_return;
    FieldUnit unit;
    try {
        unit = co_await CardLinks::Current().SpawnUnitAsync(spawnCard->targetUnit,
                                                            targetSlotIndex >= 0 ? targetSlotIndex : -1);
    } catch (const engine::TaskCanceled&) {
        // Cancellation has to pass through to the awaiting caller; the general handler below must
        // not treat it as a failed spawn.
        throw;
    } catch (const std::exception& e) {
        // An exception ends here with a log line and no event, whereas a spawn that returns no
        // unit is published below as not applied.
        engine::Log::Warn("spawn card {} failed: {}", spawnCard->cardID, e.what());
        co_return;
    }
    const std::string unitName = engine::EnumName(spawnCard->targetUnit);
    // A spawn reports CommonIncreaseDamage whatever the card lists, so listeners must recognize it
    // by the card type.
    if (unit)
        PublishCardEffect(spawnCard, ECardEffectType::CommonIncreaseDamage, unit, true,
                          fmt::format("{} 유닛 소환", unitName));
    else
        PublishCardEffect(spawnCard, ECardEffectType::CommonIncreaseDamage, FieldUnit{}, false,
                          fmt::format("{} 유닛 소환 실패", unitName));
}

void CardManager::PublishCardEffect(const CardDataSO* card, ECardEffectType effectType, const FieldUnit& unit,
                                    bool applied, std::string description) {
    // The payload object is reused between events; a field not set here would keep its value from
    // the previous one.
    _cardEffectEventData.CardID = card->cardID;
    _cardEffectEventData.CardType = card->cardType;
    _cardEffectEventData.EffectType = effectType;
    _cardEffectEventData.TargetUnit = unit.handle;
    _cardEffectEventData.EffectApplied = applied;
    _cardEffectEventData.EffectDescription = std::move(description);
    _cardEffectEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::CardEffectApplied, _cardEffectEventData);
}

// Turns a unit reference into its field description. A null reference becomes an empty unit, which
// the other overload replaces with the spawned one.
void CardManager::ApplyCardEffect(const CardDataSO* card, const UnitRef& specificUnit) {
    ApplyCardEffect(card, specificUnit ? CardLinks::Current().Describe(specificUnit) : FieldUnit{});
}

void CardManager::ApplyCardEffect(const CardDataSO* card, const FieldUnit& specificUnit) {
    if (!card) return;
    FieldUnit target = specificUnit;
    // With no unit given, the effect goes to the spawned unit of the target type; if there is
    // none, nothing is applied and no event is sent.
    if (!target) {
        if (!CardLinks::Current().HasSpawnService()) return;
        target = CardLinks::Current().SpawnedUnit(card->targetUnit);
        if (!target) return;
    }
    // Types and values are matched by position and any surplus is ignored: three types with two
    // values give two effects.
    const size_t pairs = std::min(card->effectTypes.size(), card->effectValues.size());
    bool applied = false;
    // The call stands before the "or" on purpose: with the operands swapped, the first success
    // would short-circuit the rest and later effects would never run.
    for (size_t i = 0; i < pairs; ++i)
        applied =
            ApplyEffectWithProcessor(card, target, card->effectTypes[i], card->effectValues[i]) || applied;
    if (applied && card->cardType != ECardType::Spawn) PlayUnitUpgradeEffect(target);
    // One event covers the whole card: it names the first effect type only, and its applied flag
    // is true if at least one effect took hold.
    const ECardEffectType first =
        card->effectTypes.empty() ? ECardEffectType::CommonIncreaseDamage : card->effectTypes.front();
    PublishCardEffect(card, first, target, applied, card->cardDescription);
}

bool CardManager::ApplyEffectWithProcessor(const CardDataSO* card, const FieldUnit& unit,
                                           ECardEffectType effectType, float effectValue) {
    if (!card || !unit) return false;
    // A common effect belongs to whatever unit takes it; a unit effect to the unit that knows it.
    const auto choice =
        IsCommon(effectType) ? CardLinks::ProcessorChoice::ByUnitType : CardLinks::ProcessorChoice::ByEffect;
    return CardLinks::Current().ProcessCardEffect(choice, *card, effectType, effectValue, unit);
}

void CardManager::UpdateCardSelectionCount(int32_t cardID) { _cardSelectionCounts[cardID] += 1; }

void CardManager::UpdateCardSelectionCount(EUnitType unitType) {
    auto entry = _unitCardSelectionCounts.find(unitType);
    // Only units that already have an entry are counted; unlike the card counts, a missing one is
    // not created here.
    if (entry == _unitCardSelectionCounts.end()) return;
    entry->second += 1;
    // Equality makes the mode start on the pick that reaches the maximum and not again on the
    // picks after it.
    if (entry->second == MAX_SELECTION_COUNT) TriggerUltraEnergyMode(unitType);
}

void CardManager::UpdateEnhancementCount(EUnitType unitType) { _unitEnhancementCounts[unitType] += 1; }

void CardManager::TriggerUltraEnergyMode(EUnitType unitType) {
    if (!CardLinks::Current().HasSpawnService()) return;
    FieldUnit unit = CardLinks::Current().SpawnedUnit(unitType);
    // The unit has to be on the field; otherwise neither the mode nor its event happens.
    if (!unit) return;
    CardLinks::Current().ActivateUltraEnergyMode(unit);
    UltraEnergyEventData payload;
    payload.UnitType = unitType;
    payload.UnitController = unit.handle;
    payload.TotalCardSelections = MAX_SELECTION_COUNT;
    payload.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::UltraEnergyModeActivated, payload);
}

void CardManager::PlayUnitUpgradeEffect(const FieldUnit& targetUnit) {
    auto effects = Managers::Find<EffectManager>();
    if (!effects || !targetUnit) return;
    effects->PlayEffectUnawaited(EEffectType::VFX_Unit_Upgrade, CardLinks::Current().PositionOf(targetUnit));
}

void CardManager::ApplyBunkerHealOnCardSelection() {
    if (!CardLinks::Current().HasChipService()) return;
    float sum = 0;
    // Several such chips add up before healing: 3 and 2 heal 5 percent of maximum health, so 50
    // for a bunker with 1000.
    for (const CardLinks::ChipEffect& chip : CardLinks::Current().GlobalChipEffects())
        if (chip.effectType == kBunkerHealOnCardSelection) sum += chip.effectValue;
    if (sum <= 0) return;
    auto bases = Managers::Find<BaseSystemManager>();
    BaseController* bunker = bases ? bases->CurrentBase() : nullptr;
    if (!bunker) return;
    BattleNeighbours::HealBunker(bunker, BattleNeighbours::BunkerMaxHealth(bunker) * (sum / 100.0f));
}

void CardManager::ApplyMechaDroneCountOnCardSelection() {
    if (IsVanguardMode() || !CardLinks::Current().HasChipService()) return;
    const float total =
        CardLinks::Current().TotalChipEffect(EUnitType::Carrier, kCarrierMechaDronePerCardSelection, false);
    // Fractions are dropped, so 2.9 gives two drones and 0.9 none. The saturating cast keeps an
    // oversized total within the integer range.
    const int32_t drones = engine::SaturatingCast<int32_t>(std::trunc(total));
    if (drones < 1 || !CardLinks::Current().HasSpawnService()) return;
    if (FieldUnit carrier = CardLinks::Current().SpawnedUnit(EUnitType::Carrier))
        CardLinks::Current().ModifyInterceptorCount(carrier, drones);
}

void CardManager::LogCardSelectionAnalytics() {
    if (!CardLinks::Current().ShouldSuppressCardFunnelEvent()) {
        engine::KeyValueStore* prefs = engine::Device::CurrentSettings();
        // The count before this pick, kept on the device across battles; without a settings store
        // it reads as zero.
        const int32_t previous = prefs ? prefs->GetInt(PREF_TOTAL_CARD_SELECTIONS, 0) : 0;
        if (prefs) {
            prefs->SetInt(PREF_TOTAL_CARD_SELECTIONS, previous + 1);
            // Written out at once so that the count survives the app being closed right after the
            // pick.
            prefs->Flush();
        }
        std::optional<int32_t> step;
        // Both ranges test the count before this pick: 0 gives step 4, 18 gives 22, 19 jumps to 39
        // and 37 gives 57. From 38 on there is no step and nothing is logged.
        if (previous >= 0 && previous <= kFirstFunnelRangeEnd)
            step = previous + kFirstFunnelOffset;
        else if (previous > kFirstFunnelRangeEnd && previous <= kSecondFunnelRangeEnd)
            step = previous + kSecondFunnelOffset;
        if (step)
            AnalyticsEventLogger::LogEvent(AnalyticsEventParams(fmt::format("tutorial_{:02d}", *step))
                                               .WithAttributionAction("tutorial"));
    }
    // Outside the suppression check, so the quest advances even when the funnel event is held
    // back.
    CardLinks::Current().AdvanceSelectCardQuest();
}

}  // namespace cb
