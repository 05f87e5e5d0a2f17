// The card service's life: start-up, the event subscriptions, the two resets of the battle state,
// and the mode tests that every card rule asks.
#include "battle/cards/card_manager.h"

#include <fmt/format.h>

#include "battle/cards/card_links.h"
#include "battle/flow/level/level_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_wiring.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"

namespace cb {

namespace {
// Nothing here reads this constant. Its constructor does the work, during static initialisation.
const ManagerRegistration<CardManager> kCardManagerRow("CardManager");

// Every member the per-unit counters hold: the twelve units, the bunker and "no unit".
std::vector<EUnitType> CountedUnitTypes() {
    // InitializeAsync() and ResetUnitCounters() both walk this list, so a type missing from it
    // would get no zeroed entry in either counter.
    std::vector<EUnitType> types = engine::EnumValues<EUnitType>();
    types.push_back(static_cast<EUnitType>(9999));
    return types;
}
}  // namespace

CardManager::CardManager() = default;

engine::Ref<CardManager> CardManager::Find() { return Managers::Find<CardManager>(); }

// Tables and counters are ready before the base initialisation is awaited. Counters start at plain
// zero here; the starting selections from chips are added by ResetInGameData().
engine::Task<> CardManager::InitializeAsync() {
    CardLinks::Current().InitializeEffectProcessors();
    LoadCardTable();
    LoadSideTables();
    _acquiredCardIDs.clear();
    _unitEnhancementCounts.clear();
    _unitCardSelectionCounts.clear();
    for (EUnitType type : CountedUnitTypes()) {
        _unitEnhancementCounts[type] = 0;
        _unitCardSelectionCounts[type] = 0;
    }
    _cardSelectionCounts.clear();
    _cardSelectionQueue.clear();
    _isProcessingCardSelection = false;
    InitializeRefreshTrackingSystem();
    co_await BaseManager::InitializeAsync();
}

void CardManager::Cleanup() {
    // Events are cut off first, so that none can queue a new selection while the state is being
    // torn down.
    WireEvents(false);
    ResetInGameData();
    // Needed even after the reset: StopSelections() has just put a new cancel source in place, and
    // this one is cancelled and released for good.
    if (_cardSelectionProcessCts) _cardSelectionProcessCts->Cancel();
    _cardSelectionProcessCts.reset();
    CardLinks::Current().CleanupEffectProcessors();
    BaseManager::Cleanup();
}

void CardManager::OnEnable() { WireEvents(true); }
void CardManager::OnDisable() { WireEvents(false); }

// Subscribing and unsubscribing share one list, so an event added here is also removed again.
// OnDisable() and Cleanup() both unsubscribe, so a removal can follow another.
void CardManager::WireEvents(bool subscribe) {
    WireEvent<LevelUpEventData>(subscribe, GameEventType::LevelUp, this, &CardManager::OnLevelUp);
    WireEvent<CardSelectionEventData>(subscribe, GameEventType::CardSelectionRequired, this,
                                      &CardManager::OnCardSelectionRequired);
    WireEvent<StageEventData>(subscribe, GameEventType::StageStarted, this, &CardManager::OnStageStarted);
    WireEvent<UnitEventData>(subscribe, GameEventType::UnitSpawned, this,
                             &CardManager::OnUnitSpawnedForSkinSkillCard);
    WireEvent<WaveEventData>(subscribe, GameEventType::WaveStarted, this,
                             &CardManager::OnWaveStartedForPunchKing);
    WireEvent<EnemyEventData>(subscribe, GameEventType::EnemySpawned, this,
                              &CardManager::OnEnemySpawnedForPunchKing);
    WireEvent<EnemyEventData>(subscribe, GameEventType::EnemyDied, this,
                              &CardManager::OnEnemyDiedForPunchKing);
}

// ---- Resets ----

void CardManager::ResetInGameData() {
    // The flag works once. With two cards picked before the stage starts, this reset keeps them
    // and their counts, and the next reset, with the flag down, clears them.
    if (_preserveInitialSelection) {
        // The initial selections of the special modes ran before the stage started: keep them.
        _preserveInitialSelection = false;
        _currentStageAdUsageCount = 0;
        _cardSelectionQueue.clear();
        StopSelections();
        ClearPunchKingTargets();
        return;
    }
    _acquiredCardIDs.clear();
    ResetUnitCounters(true);
    _cardSelectionCounts.clear();
    _currentStageAdUsageCount = 0;
    _cardSelectionQueue.clear();
    StopSelections();
    ClearPunchKingTargets();
}

// Unlike ResetInGameData(), this ignores the preserve flag, adds no chip selections and leaves the
// queue and its run alone, but it forgets the battle's identifier and the pre-battle effects mark.
void CardManager::ClearInGameCardData() {
    _acquiredCardIDs.clear();
    ResetUnitCounters(false);
    _cardSelectionCounts.clear();
    _pendingPunchKingCardSelectionCount = 0;
    // Effects are stopped before the list is cleared, because the entries are what
    // StopPunchKingTargetEffect() needs to find them.
    for (auto& info : _punchKingWaveTargets) StopPunchKingTargetEffect(*info);
    _punchKingWaveTargets.clear();
    _currentGameUID.clear();
    _preBattleEffectsApplied = false;
}

void CardManager::ResetUnitCounters(bool applyChipStartingSelections) {
    for (EUnitType type : CountedUnitTypes()) {
        _unitEnhancementCounts[type] = 0;
        _unitCardSelectionCounts[type] = 0;
    }
    // Comes after the loop, which would otherwise wipe what the chips add.
    if (applyChipStartingSelections) ApplyStartingCardSelectionsFromChips();
}

void CardManager::StopSelections() {
    _isProcessingCardSelection = false;
    IsCardSelectionActive = false;
    CurrentChoices.clear();
    // The old source is cancelled before it is replaced, so work holding it is told to stop. The
    // new one lets the next run start uncancelled.
    if (_cardSelectionProcessCts) _cardSelectionProcessCts->Cancel();
    _cardSelectionProcessCts = std::make_unique<engine::CancelSource>();
    // The run that was working ends at its next check; its number is no longer current.
    ++_queueRunId;
    // A resume owed by a stopped run belongs to its battle, not to the next one's queue.
    _resumeWhenQueueEnds = false;
}

void CardManager::ClearPunchKingTargets() {
    _pendingPunchKingCardSelectionCount = 0;
    for (auto& info : _punchKingWaveTargets) StopPunchKingTargetEffect(*info);
    _punchKingWaveTargets.clear();
}

void CardManager::GenerateNewGameUID() {
    // A battle's identifier only has to differ from the others of the run; it comes from a source
    // of its own so that it leaves the game's draws alone.
    static engine::Random uidSource(0x5eed'ca4d'0000'0001ULL);
    // Each initialiser finishes before the next, so a to d take four draws in a fixed order.
    const uint32_t a = uidSource.NextU32(), b = uidSource.NextU32(), c = uidSource.NextU32(),
                   d = uidSource.NextU32();
    // Version 4, variant 1.
    const uint32_t versioned = (b & 0xffff0fffu) | 0x00004000u;
    // Forces the top two bits to 10, so the fourth group starts with 8, 9, a or b: 0xffffffff
    // becomes 0xbfffffff and prints as bfff.
    const uint32_t varied = (c & 0x3fffffffu) | 0x80000000u;
    // The two middle words are split into 16-bit halves to give groups of 8-4-4-4-12 digits. A b
    // of 0x12345678 becomes 0x12344678 and prints as 1234-4678.
    _currentGameUID = fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", a, versioned >> 16,
                                  versioned & 0xffffu, varied >> 16, varied & 0xffffu, d);
}

// ---- Mode tests ----

bool CardManager::IsGameActive() const {
    // A standard exception from any of these lookups counts as "no active battle", so callers need
    // no handler of their own.
    try {
        if (!Managers::Instance()) return false;
        auto stages = Managers::Find<StageManager>();
        if (!stages || !stages->IsStageActive) return false;
        // A stage can still be marked active while a revive offer or result screen is open, so
        // both tests are needed.
        return !CardLinks::Current().IsBattleEndScreenOpen();
    } catch (const std::exception&) {
        return false;
    }
}

GameModeType CardManager::GetGameMode() const { return SceneManager::GameModeNow(); }

bool CardManager::IsArkMode() const {
    // Either source is enough: the Ark mode being on, or the scene manager naming Ark as the
    // current mode.
    if (BattleModes::IsOn(GameModeType::Ark)) return true;
    return SceneManager::GameModeNow() == GameModeType::Ark;
}
bool CardManager::IsVanguardMode() const { return VanguardStagePlayService::IsVanguardMode(); }
bool CardManager::IsPunchKingMode() const { return SceneManager::GameModeNow() == GameModeType::PunchKing; }
bool CardManager::IsRaceTowerMode() const { return SceneManager::GameModeNow() == GameModeType::RaceTower; }
bool CardManager::IsHordeMode() const { return SceneManager::GameModeNow() == GameModeType::Horde; }
bool CardManager::IsLuckyMode() const { return SceneManager::GameModeNow() == GameModeType::Lucky; }

// ---- Random draws ----

engine::Random& CardManager::Rng() { return _random ? *_random : engine::Random::Global(); }

uint32_t CardManager::RandomBelow(size_t bound) {
    // Clamped before the cast, since a bound of 4294967296 would otherwise narrow to 0. Smaller
    // bounds, 0 included, pass through unchanged.
    return Rng().Below(static_cast<uint32_t>(std::min<size_t>(bound, UINT32_MAX)));
}

// Shares its source with RandomBelow(), so calls to either one advance the same sequence.
float CardManager::RandomValue() { return Rng().Value(); }

}  // namespace cb
