/*
 * Turns chips into per-unit effect lists and answers queries on them for the player's side and a
 * duel opponent's. RefreshAllEffects rebuilds the source lists from the duel contexts or the
 * equipped chips, then signals the change. Queries first compare the current mode with the one of
 * the last rebuild, refresh if it differs, and then fill caches that stay until the next clear.
 * Totals, grouping and the summing rules all read those cached lists.
 */
#include "meta/chips/chip_effect_manager.h"

#include <algorithm>
#include <type_traits>

#include "boot/scenes/scene_manager.h"
#include "core/data/static_tables.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_manager.h"
#include "modes/ark/ark_manager.h"

namespace cb {

namespace {

const ManagerRegistration<ChipEffectManager> kChipEffectManagerRow("ChipEffectManager");

// The queries return references, so the empty answer needs an object that outlives the call.
const ChipEffectManager::EffectList& EmptyEffects() {
    static const ChipEffectManager::EffectList empty;
    return empty;
}

float SumOf(const ChipEffectManager::EffectList& effects, bool sub) {
    float total = 0;
    for (const AppliedChipEffect& effect : effects) total += sub ? effect.subEffectValue : effect.effectValue;
    return total;
}

}  // namespace

std::optional<ChipEffectManager::EffectList>* ChipEffectManager::Side::KeptApplied(EUnitType unitType) const {
    // The unsigned cast turns a negative enum value into a large one, so a single comparison
    // rejects both ends. A null result sends the caller to the `applied` map instead.
    const auto value = static_cast<std::make_unsigned_t<std::underlying_type_t<EUnitType>>>(unitType);
    return value < kKeptUnitTypes ? &appliedByValue[value] : nullptr;
}

// The caches are derived from `units` and `global`, so they must go together with them. A list
// reference obtained from a query must not be used after this.
void ChipEffectManager::Side::Clear() {
    units.clear();
    global.clear();
    for (std::optional<EffectList>& list : appliedByValue) list.reset();
    applied.clear();
    byType.clear();
}

engine::Task<> ChipEffectManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _chipManager = Managers::Find<ChipManager>();
    // Rules from an earlier initialization must not linger. If the asset text is empty the table
    // stays empty, and each kind then sums both of its values.
    _sumRules.clear();
    if (std::string text = StaticTables::PackedText(ChipTables::kSumRulesAsset); !text.empty())
        LoadSumRules(text);
    if (ChipManager* chips = Chips()) {
        chips->OnChipEquipped.Connect(this, &ChipEffectManager::OnEquipped);
        chips->OnChipInventoryChanged.Connect(this, &ChipEffectManager::RefreshAllEffects);
    }
    // The signals report only later changes, so chips that are already equipped need this first
    // build.
    RefreshAllEffects();
}

void ChipEffectManager::Cleanup() {
    // The connections must be dropped through the same manager that InitializeAsync used, before
    // this object lets go of its state.
    if (ChipManager* chips = Chips()) {
        chips->OnChipEquipped.DisconnectOwner(this);
        chips->OnChipInventoryChanged.DisconnectOwner(this);
    }
    ClearLists();
    _vanguardChipContext.reset();
    _vanguardOpponentChipContext.reset();
    OpponentFieldActive = false;
    BaseManager::Cleanup();
}

ChipManager* ChipEffectManager::Chips() const {
    if (_chipManagerOverride) return _chipManagerOverride;
    return _chipManager ? _chipManager.Get() : nullptr;
}

void ChipEffectManager::LoadSumRules(const std::string& text) {
    try {
        // The whole text is parsed before a row is stored, so a parse failure is logged and adds
        // no rules. If a kind appears twice, the later row wins.
        const auto wrapper = engine::ReadJsonText<ChipEffectSumDataWrapper>(text);
        for (const auto& row : wrapper.datas)
            if (row) _sumRules.insert_or_assign(row->effectType, *row);
    } catch (const std::exception& error) {
        engine::Log::Warn("chip summing rules: {}", error.what());
    }
}

// ---------------------------------------------------------------- mode

bool ChipEffectManager::IsArkMode() const {
    // The search runs once and its result is kept, found or not; the mode itself is asked afresh
    // on each call.
    if (!_arkLookedUp) {
        auto& self = const_cast<ChipEffectManager&>(*this);
        self.CachedArkManager = Managers::Find<ArkManager>();
        self._arkLookedUp = true;
    }
    return CachedArkManager && CachedArkManager->IsArkMode();
}

// VanguardStagePlayService::IsVanguardMode, through a kept handle: the chip queries come many
// times a hit.
bool ChipEffectManager::IsDuelMode() const {
    if (!_scenes) _scenes = Managers::Find<SceneManager>();
    return _scenes && _scenes->CurrentGameMode == GameModeType::Vanguard;
}

ChipEffectManager::ModeStamp ChipEffectManager::CurrentMode() const {
    return ModeStamp{IsArkMode(), IsDuelMode()};
}

// A rebuild made in the Ark mode, or while the duel was still on, would otherwise stay in force
// after the mode ends, and later battles would have no chip effects.
void ChipEffectManager::EnsureCurrent() const {
    // The stamp keeps this cheap: queries rebuild only when the Ark or duel state has changed.
    // That rebuild also emits OnChipEffectsChanged, so listeners can run in the middle of a query
    // that is const.
    if (CurrentMode() == _lastMode) return;
    const_cast<ChipEffectManager&>(*this).RefreshAllEffects();
}

uint64_t ChipEffectManager::ListsVersion() const {
    // A mode change that no query has noticed yet must bump the version first, or a caller
    // comparing versions would keep stale results.
    EnsureCurrent();
    return _listsVersion.Value();
}

// ---------------------------------------------------------------- building

void ChipEffectManager::Build(const Chip& chip, EquipmentType slotType, int32_t slotIndex, Side& side) {
    if (chip.effectType == EChipEffectType::None) return;
    AppliedChipEffect effect{chip.effectType, chip.effectValue, chip.subEffectValue, chip.chipId,
                             slotType,        slotIndex,        chip.description};
    // No targets means the effect is global and is stored once. Otherwise each target gets its own
    // copy: a chip aimed at two units adds one entry under each.
    if (chip.targetUnits.empty()) {
        side.global.push_back(effect);
        return;
    }
    for (EUnitType unit : chip.targetUnits) side.units[unit].push_back(effect);
}

void ChipEffectManager::RaiseChanged() {
    // A global effect can reach any unit, so every unit type is announced rather than only those
    // named by chips.
    for (EUnitType unit : engine::EnumValues<EUnitType>()) OnChipEffectsChanged.Emit(unit);
}

void ChipEffectManager::ClearLists() {
    _own.Clear();
    _opponent.Clear();
    // Each refresh passes through here once, so the version moves even if the rebuilt lists turn
    // out the same.
    _listsVersion.Bump();
    ++s_listChanges;
}

void ChipEffectManager::RefreshAllEffects() {
    ClearLists();
    // The stamp is stored before anything is emitted. A listener that queries from the signal
    // would otherwise find the old mode in EnsureCurrent and start another refresh inside this
    // one.
    _lastMode = CurrentMode();
    // In the Ark mode the lists stay empty, but the duel contexts are kept, and listeners still
    // hear that the effects are gone.
    if (_lastMode.ark) {
        RaiseChanged();
        return;
    }
    // Contexts don't survive outside a duel. SetVanguardChipContext must therefore be called once
    // the scene manager already reports the Vanguard mode, or this refresh drops the copies it has
    // just stored.
    if (!_lastMode.duel) {
        _vanguardChipContext.reset();
        _vanguardOpponentChipContext.reset();
        OpponentFieldActive = false;
    }
    if (_vanguardOpponentChipContext)
        for (const Chip& chip : *_vanguardOpponentChipContext) Build(chip, chip.slotType, 0, _opponent);
    // A context replaces the equipped chips even when it is empty. Its chips carry no socket
    // number, so they are all recorded under index 0.
    if (_vanguardChipContext) {
        for (const Chip& chip : *_vanguardChipContext) Build(chip, chip.slotType, 0, _own);
        RaiseChanged();
        return;
    }
    // A duel whose context has not been set yet doesn't fall back on the equipped chips: the
    // player's lists stay empty until it arrives.
    if (!_lastMode.duel) {
        ChipManager* chips = Chips();
        if (!chips) return;
        for (const auto& [type, slots] : chips->EquippedChips())
            for (const auto& [index, chip] : slots)
                if (chip) Build(*chip, type, index, _own);
    }
    RaiseChanged();
}

void ChipEffectManager::SetVanguardChipContext(const std::vector<Chip>* myChips,
                                               const std::vector<Chip>* opponentChips) {
    // A null list is stored as an empty one, not as "no context". For the opponent this matters:
    // SideFor then answers with an empty side instead of the player's own.
    _vanguardChipContext = myChips ? *myChips : std::vector<Chip>{};
    _vanguardOpponentChipContext = opponentChips ? *opponentChips : std::vector<Chip>{};
    RefreshAllEffects();
}

void ChipEffectManager::ClearVanguardChipContext() {
    // Without a context there is nothing to undo, so a needless rebuild and its signals are
    // spared.
    if (!_vanguardChipContext && !_vanguardOpponentChipContext) return;
    _vanguardChipContext.reset();
    _vanguardOpponentChipContext.reset();
    OpponentFieldActive = false;
    RefreshAllEffects();
}

// ---------------------------------------------------------------- queries

const ChipEffectManager::Side& ChipEffectManager::SideFor(bool isOpponent) const {
    // Asking for the opponent while no opponent context is set yields the player's side.
    return isOpponent && _vanguardOpponentChipContext ? _opponent : _own;
}

const ChipEffectManager::EffectList& ChipEffectManager::GlobalChipEffects() const {
    return GetGlobalChipEffects(OpponentFieldActive);
}

const ChipEffectManager::EffectList& ChipEffectManager::GetGlobalChipEffects(bool isOpponent) const {
    // This must run before the side is chosen, since a refresh can drop the opponent context and
    // so change what SideFor returns.
    EnsureCurrent();
    if (_lastMode.ark) return EmptyEffects();
    return SideFor(isOpponent).global;
}

const ChipEffectManager::EffectList& ChipEffectManager::GetAppliedEffects(EUnitType unitType) const {
    return GetAppliedEffects(unitType, OpponentFieldActive);
}

// Joins the unit's own effects with the global ones, own first: two own and one global give a list
// of three. The result is kept in the array slot for unit types within its range and in the map
// for the others.
const ChipEffectManager::EffectList& ChipEffectManager::GetAppliedEffects(EUnitType unitType,
                                                                          bool isOpponent) const {
    EnsureCurrent();
    if (_lastMode.ark) return EmptyEffects();
    const Side& side = SideFor(isOpponent);
    std::optional<EffectList>* kept = side.KeptApplied(unitType);
    // The outer test asks whether a slot exists, the inner one whether it has been filled. An
    // empty list counts as filled, so a unit without effects is not worked out again.
    if (kept && *kept) return **kept;
    if (!kept)
        if (auto cached = side.applied.find(unitType); cached != side.applied.end()) return cached->second;
    EffectList list;
    if (auto own = side.units.find(unitType); own != side.units.end()) list = own->second;
    list.insert(list.end(), side.global.begin(), side.global.end());
    if (kept) return kept->emplace(std::move(list));
    return side.applied.emplace(unitType, std::move(list)).first->second;
}

const ChipEffectManager::EffectList& ChipEffectManager::GetEffectsOfType(EUnitType unitType,
                                                                         EChipEffectType type,
                                                                         bool isOpponent) const {
    // This call also brings the lists up to date, so it has to come before `_lastMode` and the
    // side are read.
    const EffectList& applied = GetAppliedEffects(unitType, isOpponent);
    if (_lastMode.ark) return EmptyEffects();
    const Side& side = SideFor(isOpponent);
    const auto key = std::make_pair(unitType, type);
    if (auto cached = side.byType.find(key); cached != side.byType.end()) return cached->second;
    EffectList list;
    for (const AppliedChipEffect& effect : applied)
        if (effect.effectType == type) list.push_back(effect);
    // Empty results are cached as well, which makes repeated questions about an absent effect a
    // plain lookup.
    return side.byType.emplace(key, std::move(list)).first->second;
}

float ChipEffectManager::GetTotalEffectValue(EUnitType unitType, EChipEffectType type) const {
    return GetTotalEffectValue(unitType, type, OpponentFieldActive);
}
float ChipEffectManager::GetTotalEffectValue(EUnitType unitType, EChipEffectType type,
                                             bool isOpponent) const {
    return SumOf(GetEffectsOfType(unitType, type, isOpponent), false);
}
float ChipEffectManager::GetTotalSubEffectValue(EUnitType unitType, EChipEffectType type) const {
    return GetTotalSubEffectValue(unitType, type, OpponentFieldActive);
}
float ChipEffectManager::GetTotalSubEffectValue(EUnitType unitType, EChipEffectType type,
                                                bool isOpponent) const {
    return SumOf(GetEffectsOfType(unitType, type, isOpponent), true);
}
bool ChipEffectManager::HasEffect(EUnitType unitType, EChipEffectType type) const {
    return HasEffect(unitType, type, OpponentFieldActive);
}
bool ChipEffectManager::HasEffect(EUnitType unitType, EChipEffectType type, bool isOpponent) const {
    // Presence is what counts: an effect whose value is 0 still answers true.
    return !GetEffectsOfType(unitType, type, isOpponent).empty();
}

std::vector<std::pair<EChipEffectType, ChipEffectManager::EffectList>> ChipEffectManager::GetGroupedEffects(
    EUnitType unitType) const {
    std::vector<std::pair<EChipEffectType, EffectList>> groups;
    for (const AppliedChipEffect& effect : GetAppliedEffects(unitType)) {
        // Groups keep the order in which their kinds first appear: effects of kinds A, B, A give A
        // with two entries, then B with one.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& entry) { return entry.first == effect.effectType; });
        if (group == groups.end()) group = groups.insert(groups.end(), {effect.effectType, {}});
        group->second.push_back(effect);
    }
    return groups;
}

// ---------------------------------------------------------------- summing rules

const ChipEffectSumDataData* ChipEffectManager::GetSumRule(EChipEffectType type) const {
    auto found = _sumRules.find(type);
    return found == _sumRules.end() ? nullptr : &found->second;
}

bool ChipEffectManager::ShouldSumValue(EChipEffectType type) const {
    const ChipEffectSumDataData* rule = GetSumRule(type);
    // A kind without a rule is summed, and the same holds for its sub value.
    return !rule || rule->isValueSum;
}

bool ChipEffectManager::ShouldSumSubValue(EChipEffectType type) const {
    const ChipEffectSumDataData* rule = GetSumRule(type);
    return !rule || rule->isSubValueSum;
}

void ChipEffectManager::GetEffectValuesWithSumRule(EUnitType unitType, EChipEffectType type,
                                                   float& summedValue, float& summedSubValue,
                                                   EffectList& individualEffects) const {
    const EffectList& effects = GetEffectsOfType(unitType, type, OpponentFieldActive);
    const bool sumValue = ShouldSumValue(type);
    const bool sumSub = ShouldSumSubValue(type);
    // With values 5 and 3 and both parts summed, `summedValue` is 8 and the individual list is
    // empty. If only the main value is summed, it is still 8, `summedSubValue` is 0 and the list
    // holds both effects in full, so a caller must not add their main values again.
    summedValue = sumValue ? SumOf(effects, false) : 0;
    summedSubValue = sumSub ? SumOf(effects, true) : 0;
    individualEffects = sumValue && sumSub ? EffectList{} : effects;
}

}  // namespace cb
