// The slots of the player's side: initialisation, rows, placing a unit in the next free slot or a
// chosen one, creating it from its template, hanging it on the hero, the deploy limit, the family
// record, the stage start and the clean-up.
#include "battle/units/spawn/unit_spawn_manager.h"

#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/airman/airman_controller.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/ninja/ninja_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/turret/turret_controller.h"
#include "battle/units/unit_controller.h"
#include "battle/units/unit_data_so.h"
#include "battle/units/vessel/vessel_controller.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "engine/device/outside_world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/minions/minion_manager.h"

namespace cb {

namespace {

const ManagerRegistration<UnitSpawnManager> kRow("UnitSpawnManager");

constexpr const char* kBreadcrumbCategory = "unit.spawn";

// One counter for the whole process, so a number is not handed out again by a later battle or
// another manager. The increment comes before the use, so the first battle gets 1 and 0 stays free
// to mean that no battle runs.
uint64_t& BattleCounter() {
    static uint64_t counter = 0;
    return counter;
}

// To be asked before an index is cast to size_t: a negative one would turn into a huge position.
bool ValidSlot(int32_t slot) { return slot >= 0 && slot < UnitSpawnManager::SLOT_COUNT; }

}  // namespace

// The order matters: the rows are loaded before any unit is made, because CreateKindAsync takes
// them from the cache, and the base class's initialisation runs last, after the mode's first units
// have been placed.
engine::Task<> UnitSpawnManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    _battleToken = ++BattleCounter();
    co_await LoadUnitDataAsync();
    // This drops the references without destroying any unit's node; ClearPlayerUnits is the one
    // that destroys.
    for (auto& slot : _unitSlots) slot = {};
    _reservedSlots = {};
    // Both subscriptions stand before the first unit is spawned, and Cleanup has to take back the
    // same two.
    EventManager::Subscribe<std::string>(GameEventType::SceneUnload, this,
                                         &UnitSpawnManager::HandleSceneUnload);
    EventManager::Subscribe<StageEventData>(GameEventType::StageStarted, this,
                                            &UnitSpawnManager::HandleStageStarted);
    const GameModeType mode = SceneManager::GameModeNow();
    const bool duelMode = VanguardStagePlayService::IsVanguardMode();
    // A chip context left by an earlier duel must not reach into a battle of another kind.
    if (!duelMode)
        if (auto chips = Managers::Find<ChipEffectManager>()) chips->ClearVanguardChipContext();
    // The first branch that fits decides. The race tower and the guild raid are tested before the
    // duel, so they get no units here even if duel mode were on as well.
    if (BattleModes::IsOn(GameModeType::Ark)) {
        co_await SpawnArkEquippedUnitsAsync();
    } else if (mode == GameModeType::RaceTower || mode == GameModeType::GuildRaid) {
        // The race tower's stage flow and the guild raid's set-up place their own units.
    } else if (duelMode) {
        // The chip context is applied before the first round's units are made, so it is already in
        // place when they initialise.
        if (auto chips = Managers::Find<ChipEffectManager>()) {
            BattleModes::Of(GameModeType::Vanguard).ApplyChipContext(*chips);
        }
        co_await SpawnVanguardRoundUnitsAsync(1);
    } else {
        co_await SpawnInitialUnitsAsync();
    }
    co_await BaseManager::InitializeAsync();
}

// Every row of the kind's folder is loaded; the first one is the kind's row for this battle.
template <class Row>
engine::Task<> UnitSpawnManager::LoadUnitTypeDataAsync(engine::Ref<ResourceManager> resources,
                                                       EUnitType unitType, std::string folderPath) {
    std::vector<std::shared_ptr<Row>> rows = co_await resources->LoadAllAsync<Row>(folderPath);
    // An empty folder or a null first row adds no entry; GetUnitData then answers null for the
    // kind and its creator returns no unit.
    if (!rows.empty() && rows.front())
        _unitDataCache[unitType] = UnitRow(unitType, std::shared_ptr<const Row>(rows.front()));
}

// One kind after the other, in the battle's fixed order; a kind whose folder yields nothing keeps
// no row, and no unit of it can be made.
engine::Task<> UnitSpawnManager::LoadUnitDataAsync() {
    auto resources = Managers::Find<ResourceManager>();
    // Without the resource manager the cache stays empty and the initialisation goes on; every
    // creation from a row then yields none.
    if (!resources) co_return;
    auto folder = [](EUnitType type) { return std::string(UnitRow::Folder(type)); };
    // The row type named here must be the one the kind's creator asks for, or As in
    // CreateKindAsync finds nothing and the kind cannot be made. A new kind needs a line here, a
    // creator and a case in CreateUnitAsync.
    co_await LoadUnitTypeDataAsync<MarineDataSO>(resources, EUnitType::Marine, folder(EUnitType::Marine));
    co_await LoadUnitTypeDataAsync<ArchonDataSO>(resources, EUnitType::Archon, folder(EUnitType::Archon));
    co_await LoadUnitTypeDataAsync<TurretDataSO>(resources, EUnitType::Turret, folder(EUnitType::Turret));
    co_await LoadUnitTypeDataAsync<VesselDataSO>(resources, EUnitType::Vessel, folder(EUnitType::Vessel));
    co_await LoadUnitTypeDataAsync<DrFrostDataSO>(resources, EUnitType::DrFrost, folder(EUnitType::DrFrost));
    co_await LoadUnitTypeDataAsync<DragoonDataSO>(resources, EUnitType::Dragoon, folder(EUnitType::Dragoon));
    co_await LoadUnitTypeDataAsync<CarrierDataSO>(resources, EUnitType::Carrier, folder(EUnitType::Carrier));
    co_await LoadUnitTypeDataAsync<MarauderDataSO>(resources, EUnitType::Marauder,
                                                   folder(EUnitType::Marauder));
    co_await LoadUnitTypeDataAsync<TemplerDataSO>(resources, EUnitType::Templer, folder(EUnitType::Templer));
    co_await LoadUnitTypeDataAsync<NinjaDataSO>(resources, EUnitType::Ninja, folder(EUnitType::Ninja));
    co_await LoadUnitTypeDataAsync<ThorDataSO>(resources, EUnitType::Thor, folder(EUnitType::Thor));
    co_await LoadUnitTypeDataAsync<AirManDataSO>(resources, EUnitType::AirMan, folder(EUnitType::AirMan));
}

// An index outside 0 to 4 counts as not empty, so callers may pass any index without checking it
// first.
bool UnitSpawnManager::IsSlotEmpty(int32_t slotIndex) const {
    return ValidSlot(slotIndex) && !_unitSlots[static_cast<size_t>(slotIndex)] &&
           !_reservedSlots[static_cast<size_t>(slotIndex)];
}

// Counts units already in their slots; a placement still in flight shows up in the reservations
// instead.
int32_t UnitSpawnManager::SpawnedUnitCount() const {
    int32_t count = 0;
    for (const auto& slot : _unitSlots)
        if (slot) ++count;
    return count;
}

// The deploy limit plays no part here. With a limit of 3 and three units placed this still answers
// 2, while HasAvailableSlot is already false.
int32_t UnitSpawnManager::GetAvailableSlotCount() const {
    int32_t count = 0;
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (IsSlotEmpty(i)) ++count;
    return count;
}

bool UnitSpawnManager::IsHordeDungeonContext() const { return BattleModes::IsOn(GameModeType::Horde); }

// The full five slots hold unless the horde mode is on, its buffs are initialised and a reduction
// is active. A reduction of 2 leaves 3; one of 7 would give -2 and is raised to 1, so that the
// hero's slot can still be filled.
int32_t UnitSpawnManager::GetMaxAllowedDeploySlots() const {
    if (!IsHordeDungeonContext()) return kMaxDeploySlots;
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    if (!horde.IsBuffSystemInitialized()) return kMaxDeploySlots;
    std::optional<int32_t> buff = horde.ActiveBuffValue(HordeBuffEffectType::DeploySlotReduction);
    if (!buff) return kMaxDeploySlots;
    return std::max(kMaxDeploySlots - *buff, 1);
}

// Placements in flight count against the limit as well, since they are sure to take their slot.
int32_t UnitSpawnManager::GetNextAvailableSlotIndex() const {
    int32_t reserved = 0;
    for (bool r : _reservedSlots)
        if (r) ++reserved;
    // With a limit of 3, two units placed and one on its way, 2 + 1 reaches the limit and the
    // answer is -1, although slots are still empty.
    if (SpawnedUnitCount() + reserved >= GetMaxAllowedDeploySlots()) return -1;
    // Slots fill from the centre, then the two outer ones, then the inner pair. With slot 2 taken
    // and slot 0 reserved, the next is 4.
    for (int slot : SPAWN_ORDER)
        if (IsSlotEmpty(slot)) return slot;
    return -1;
}

// Takes the next slot in the spawn order within the deploy limit. The slot is found and handed to
// PlaceInSlotAsync, which reserves it at once, with no other wait in between; a wait added there
// could let a second placement choose the same slot.
engine::Task<engine::Ref<UnitController>> UnitSpawnManager::SpawnUnitAsync(EUnitType unitType) {
    const int32_t slot = GetNextAvailableSlotIndex();
    if (slot == -1) {
        // The reason is told from the placed units alone. With a limit of 5, four placed and one
        // reserved, the count 4 is below 5 and the line says no_empty_slot; with all five placed
        // it says slot_limit_reached.
        const int32_t limit = GetMaxAllowedDeploySlots();
        AddBreadcrumb("unit_spawn_denied_auto",
                      {{"unitType", std::string(engine::EnumName(unitType))},
                       {"reason", SpawnedUnitCount() < limit ? "no_empty_slot" : "slot_limit_reached"},
                       {"spawnedUnitCount", std::to_string(SpawnedUnitCount())},
                       {"maxAllowedSlots", std::to_string(limit)},
                       {"isHordeContext", IsHordeDungeonContext() ? "True" : "False"}},
                      1);
        co_return engine::Ref<UnitController>();
    }
    co_return co_await PlaceInSlotAsync(unitType, slot);
}

// For a slot chosen by the caller. Only that slot has to be free; the deploy limit is not asked.
engine::Task<engine::Ref<UnitController>> UnitSpawnManager::SpawnUnitAsync(EUnitType unitType,
                                                                           int32_t targetSlotIndex) {
    if (!IsSlotEmpty(targetSlotIndex)) co_return engine::Ref<UnitController>();
    co_return co_await PlaceInSlotAsync(unitType, targetSlotIndex);
}

// The slot is held from the start of the placement: the card service starts several placements
// without waiting, and two of them must never be handed the same slot.
engine::Task<engine::Ref<UnitController>> UnitSpawnManager::PlaceInSlotAsync(EUnitType unitType,
                                                                             int32_t slotIndex) {
    const size_t slot = static_cast<size_t>(slotIndex);
    _reservedSlots[slot] = true;
    engine::Ref<UnitController> unit;
    try {
        unit = co_await CreateUnitAsync(unitType, slotIndex, std::nullopt, false);
    } catch (...) {
        // The reservation must go on failure too, or the slot would stay blocked with no unit in
        // it. The exception then travels on to whoever awaits the placement.
        _reservedSlots[slot] = false;
        throw;
    }
    // Nothing waits between this release and the storing of the unit below, so no other placement
    // can be resumed in the gap and find the slot free. If no unit was made, the slot is simply
    // open again.
    _reservedSlots[slot] = false;
    if (!unit) co_return unit;
    // The new unit is not in its slot yet. When it is itself bound for the centre slot,
    // CenterMarine therefore answers null and nothing is attached.
    AttachToMarine(unit.Get(), CenterMarine());
    // Stored before the announcement: listeners that ask for the slot must find the unit, and the
    // family record is built by scanning the slots.
    _unitSlots[slot] = unit;
    ApplyEdgeUnitsCooldownBuff(unit.Get(), slotIndex);
    PlayUnitSpawnEffect(unit.Get());
    SendUnitSpawnedEvent(unit.Get());
    co_return unit;
}

namespace {

// Builds a unit's object from its row's template and initialises the component on it. The row and
// the name are taken by value, so the coroutine holds its own while it waits and does not depend
// on the caller's or on the cache.
template <class Unit>
engine::Task<engine::Ref<UnitController>> CreateFromTemplateAsync(UnitRow row, std::string name,
                                                                  engine::Vec2 position, int32_t slotIndex,
                                                                  bool isOpponent) {
    const std::string path(row.Info().unitTemplate);
    if (path.empty() || !Managers::Find<ResourceManager>()) co_return engine::Ref<UnitController>();
    engine::Node* node = PrefabLibrary::Instantiate(path, position.x, position.y, true);
    if (!node) co_return engine::Ref<UnitController>();
    // Names count from 1: the hero in slot 2 becomes Marine_Slot3.
    node->SetName(engine::Compose("{0}_Slot{1}", name, slotIndex + 1));
    node->SetPosition(position);
    // A component already on the template is used; otherwise one is added.
    Unit* unit = node->GetOrAddComponent<Unit>();
    engine::Ref<UnitController> handle(unit);
    unit->GetNode()->SetPosition(position);
    // The side is set before the initialisation, which can then already tell whom the unit fights
    // for.
    unit->IsOpponent = isOpponent;
    co_await unit->InitializeAsync(row, slotIndex);
    // Placed once more, so that a move made during the initialisation does not stay. The handle is
    // tested first because the wait lies between its making and this use.
    if (handle) handle->GetNode()->SetPosition(position);
    co_return handle;
}

}  // namespace

engine::Task<engine::Ref<UnitController>> UnitSpawnManager::CreateUnitAsync(
    EUnitType unitType, int32_t slotIndex, std::optional<engine::Vec2> position, bool isOpponent) {
    // A given position wins over the slot's own. The clamp keeps the table lookup in range, so -1
    // reads slot 0 and 7 reads slot 4, while the creators still receive the index as it was
    // passed. The 4 must follow SLOT_COUNT if that ever changes.
    const engine::Vec2 at =
        position ? *position : SLOT_POSITIONS[static_cast<size_t>(std::clamp(slotIndex, 0, 4))];
    switch (unitType) {
        case EUnitType::Marine:
            co_return co_await CreateMarineAsync(at, slotIndex, isOpponent);
        case EUnitType::Turret:
            co_return co_await CreateTurretAsync(at, slotIndex, isOpponent);
        case EUnitType::Archon:
            co_return co_await CreateArchonAsync(at, slotIndex, isOpponent);
        case EUnitType::DrFrost:
            co_return co_await CreateDrFrostAsync(at, slotIndex, isOpponent);
        case EUnitType::Marauder:
            co_return co_await CreateMarauderAsync(at, slotIndex, isOpponent);
        case EUnitType::Templer:
            co_return co_await CreateTemplerAsync(at, slotIndex, isOpponent);
        case EUnitType::Dragoon:
            co_return co_await CreateDragoonAsync(at, slotIndex, isOpponent);
        case EUnitType::Vessel:
            co_return co_await CreateVesselAsync(at, slotIndex, isOpponent);
        case EUnitType::Carrier:
            co_return co_await CreateCarrierAsync(at, slotIndex, isOpponent);
        case EUnitType::Ninja:
            co_return co_await CreateNinjaAsync(at, slotIndex, isOpponent);
        case EUnitType::Thor:
            co_return co_await CreateThorAsync(at, slotIndex, isOpponent);
        case EUnitType::AirMan:
            co_return co_await CreateAirManAsync(at, slotIndex, isOpponent);
        default:
            co_return engine::Ref<UnitController>();  // the bunker and unknown kinds
    }
}

// Each kind's creator: its row from the cache, which must be of the kind's own row type.
template <class Unit, class Row>
engine::Task<engine::Ref<UnitController>> UnitSpawnManager::CreateKindAsync(
    EUnitType unitType, std::string name, engine::Vec2 position, int32_t slotIndex, bool isOpponent) {
    auto found = _unitDataCache.find(unitType);
    // Both tests end in an empty result instead of an exception: a kind without a row, and a row
    // of another type than the creator expects.
    if (found == _unitDataCache.end() || !found->second.As<Row>()) co_return engine::Ref<UnitController>();
    co_return co_await CreateFromTemplateAsync<Unit>(found->second, name, position, slotIndex, isOpponent);
}

// The hero's object is switched on after its creation; the other kinds stay as created.
engine::Task<engine::Ref<UnitController>> UnitSpawnManager::CreateMarineAsync(engine::Vec2 position,
                                                                              int32_t slotIndex,
                                                                              bool isOpponent) {
    engine::Ref<UnitController> hero = co_await CreateKindAsync<MarineController, MarineDataSO>(
        EUnitType::Marine, "Marine", position, slotIndex, isOpponent);
    if (hero) hero->GetNode()->SetActive(true);
    co_return hero;
}

// Builds a creator from the kind's name alone: Turret gives CreateTurretAsync, TurretController,
// TurretDataSO, EUnitType::Turret and the object name "Turret". All of these must follow the one
// spelling. The hero is left out because his creator also switches the object on.
#define CB_UNIT_CREATOR(Kind)                                                                               \
    engine::Task<engine::Ref<UnitController>> UnitSpawnManager::Create##Kind##Async(                        \
        engine::Vec2 position, int32_t slotIndex, bool isOpponent) {                                        \
        return CreateKindAsync<Kind##Controller, Kind##DataSO>(EUnitType::Kind, #Kind, position, slotIndex, \
                                                               isOpponent);                                 \
    }
CB_UNIT_CREATOR(Turret)
CB_UNIT_CREATOR(Archon)
CB_UNIT_CREATOR(DrFrost)
CB_UNIT_CREATOR(Marauder)
CB_UNIT_CREATOR(Templer)
CB_UNIT_CREATOR(Dragoon)
CB_UNIT_CREATOR(Vessel)
CB_UNIT_CREATOR(Carrier)
CB_UNIT_CREATOR(Ninja)
CB_UNIT_CREATOR(Thor)
CB_UNIT_CREATOR(AirMan)
#undef CB_UNIT_CREATOR

void UnitSpawnManager::AttachToMarine(UnitController* unit, MarineController* marine) {
    // Without a hero the unit stays where it was created. The hero himself is turned away, since
    // he cannot hang on his own muzzle.
    if (!unit || !marine || static_cast<UnitController*>(marine) == unit) return;
    engine::Node* node = unit->GetNode();
    // The node is off while it changes parent and loses its sprites, so it is not active in a
    // half-finished state. It is switched on at the end whatever its state was before.
    node->SetActive(false);
    node->SetParent(marine->MuzzleTransform(), false);
    // The slot position from the creation is given up here: an attached unit sits exactly on the
    // muzzle, and its slot index alone still tells where it belongs.
    node->SetLocalPosition({0, 0});
    std::vector<engine::SpriteRenderer*> sprites;
    // The search starts at the children, so a sprite renderer on the unit's own node is not
    // reached by this list.
    for (engine::Node* child : node->Children()) child->GetComponentsInChildren(sprites, true);
    for (engine::SpriteRenderer* sprite : sprites) sprite->SetEnabled(false);
    node->SetActive(true);
}

void UnitSpawnManager::AttachToCenterMarine(UnitController* unit) { AttachToMarine(unit, CenterMarine()); }

// Touches the two outermost slots, 0 and 4, and only under an active horde buff. The acceleration
// is set for the unit's type, not for the slot or the single unit.
void UnitSpawnManager::ApplyEdgeUnitsCooldownBuff(UnitController* unit, int32_t slotIndex) {
    if (!IsHordeDungeonContext() || (slotIndex != 0 && slotIndex != 4)) return;
    const BattleMode& horde = BattleModes::Of(GameModeType::Horde);
    if (!horde.IsBuffSystemInitialized()) return;
    std::optional<int32_t> buff = horde.ActiveBuffValue(HordeBuffEffectType::EdgeUnitsCooldown);
    if (!buff) return;
    if (auto cooldowns = Managers::Find<CooldownAccelerationManager>())
        cooldowns->SetUnitAcceleration(unit->UnitType(), horde_buffs::Acceleration(*buff));
}

// Nobody waits for the effect, so a placement completes without it. PlaceInSlotAsync attaches the
// unit beforehand, so with a hero in place the effect appears at his muzzle and not at the slot.
void UnitSpawnManager::PlayUnitSpawnEffect(UnitController* unit) {
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_Unit_Spawn, unit->GetNode()->Position());
}

// One payload object serves every announcement, and each call overwrites the last one's values; a
// listener that needs them later should keep its own copy. The family record is updated after the
// dispatch, so a listener running inside it still sees the record without this unit.
void UnitSpawnManager::SendUnitSpawnedEvent(UnitController* unit) {
    _unitEventData.UnitController = engine::Ref<UnitController>(unit);
    _unitEventData.UnitType = unit->UnitType();
    _unitEventData.SlotIndex = unit->SlotIndex;
    _unitEventData.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::UnitSpawned, _unitEventData);
    UpdateFamilyTwoDeployLatch();
}

// Goes through all the slots again on each spawn and notes each type once under its race, up to
// two per race. A third type of the same race is left out, and a removed unit's type stays noted
// until ClearPlayerUnits, so the effect's targets do not change in mid-battle.
void UnitSpawnManager::UpdateFamilyTwoDeployLatch() {
    for (const auto& slot : _unitSlots) {
        UnitController* unit = slot.Get();
        if (!unit) continue;
        std::vector<EUnitType>& types = _familyEffectUnitTypes[unit->UnitRace()];
        if (static_cast<int>(types.size()) < FamilyEffectMaxUnitTypes &&
            std::find(types.begin(), types.end(), unit->UnitType()) == types.end())
            types.push_back(unit->UnitType());
    }
}

bool UnitSpawnManager::IsFamilyEffectTarget(EUnitRaceType race, EUnitType unitType) const {
    // Looked up with find, because the index operator would add an empty entry for the race, and
    // HasAnyFamilyTwoDeployLatched counts entries.
    auto found = _familyEffectUnitTypes.find(race);
    return found != _familyEffectUnitTypes.end() &&
           std::find(found->second.begin(), found->second.end(), unitType) != found->second.end();
}

// Null when the centre slot is empty or holds another kind, so every caller has to test the
// result.
MarineController* UnitSpawnManager::CenterMarine() const {
    return dynamic_cast<MarineController*>(_unitSlots[CENTER_SLOT_INDEX].Get());
}

UnitController* UnitSpawnManager::GetUnit(int32_t slotIndex) const {
    return ValidSlot(slotIndex) ? _unitSlots[static_cast<size_t>(slotIndex)].Get() : nullptr;
}

// The pointer leads into the cache and holds until Cleanup clears it; it should not be kept beyond
// the battle.
const UnitRow* UnitSpawnManager::GetUnitData(EUnitType unitType) const {
    auto found = _unitDataCache.find(unitType);
    return found == _unitDataCache.end() ? nullptr : &found->second;
}

// Goes by slot index, not by spawn order: if a type stands in slots 0 and 4, the unit in 0 is
// returned. GetUnitSlotIndex searches the same way, so the two agree.
UnitController* UnitSpawnManager::GetSpawnedUnit(EUnitType unitType) const {
    for (const auto& slot : _unitSlots)
        if (UnitController* unit = slot.Get(); unit && unit->UnitType() == unitType) return unit;
    return nullptr;
}

int32_t UnitSpawnManager::GetUnitSlotIndex(EUnitType unitType) const {
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (UnitController* unit = _unitSlots[static_cast<size_t>(i)].Get();
            unit && unit->UnitType() == unitType)
            return i;
    return -1;
}

// The player's units in slot order, without gaps, so a position in this list is not a slot index.
std::vector<UnitController*> UnitSpawnManager::GetAllSpawnedUnits() const {
    std::vector<UnitController*> out;
    for (const auto& slot : _unitSlots)
        if (UnitController* unit = slot.Get()) out.push_back(unit);
    return out;
}

// Three steps: the row's name, the built-in name if that is empty, and the enum's own name if the
// kind has no row.
std::string UnitSpawnManager::GetUnitDisplayName(EUnitType unitType) const {
    const UnitRow* row = GetUnitData(unitType);
    if (!row) return std::string(engine::EnumName(unitType));
    std::string name(row->Info().unitName);
    return name.empty() ? GetDefaultUnitName(unitType) : name;
}

std::string UnitSpawnManager::GetDefaultUnitName(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Marine:
            return "우주해병";
        case EUnitType::Turret:
            return "미사일포탑";
        case EUnitType::Archon:
            return "정화자";
        case EUnitType::DrFrost:
            return "눈사람";
        case EUnitType::Marauder:
            return "핵주먹";
        case EUnitType::Templer:
            return "사도";
        case EUnitType::Dragoon:
            return "거북이";
        case EUnitType::Vessel:
            return "지우개";
        case EUnitType::Carrier:
            return "우주모함";
        case EUnitType::Ninja:
            return "닌자";
        case EUnitType::Thor:
            return "토르";
        case EUnitType::AirMan:
            return "에어맨";
        default:
            return std::string(engine::EnumName(unitType));
    }
}

void UnitSpawnManager::HandleStageStarted(const StageEventData&) {
    auto stages = Managers::Find<StageManager>();
    // Without the stage manager nothing is touched, not even the battle's number.
    if (!stages) return;
    // Each stage start is a battle of its own: a rental reply of an earlier one places nothing.
    _battleToken = ++BattleCounter();
    // Started without waiting, and after the new number is set, so that the request belongs to
    // this stage. It stands before the test for the hero and runs even when he is missing.
    TrySpawnRentalMinionsAsync().Forget();
    auto minions = Managers::Find<MinionManager>();
    MarineController* hero = CenterMarine();
    if (!hero) return;
    // Set on every stage start in both directions, so a normal stage after one with attacks from
    // all sides turns the mode off again.
    hero->SetIs360AttackMode(stages->Is360AttackModeEnabled);
    if (stages->Is360AttackModeEnabled) {
        hero->GetNode()->SetPosition({0, 0});
        if (minions)
            for (const auto& minion : minions->GetSpawnedControllers())
                if (minion) minion->SetPosition({0, 0});
    } else {
        // Back to the centre slot at (0, -5.783), since an earlier stage may have left the hero at
        // the origin.
        hero->GetNode()->SetPosition(SLOT_POSITIONS[CENTER_SLOT_INDEX]);
    }
    // Comes last, when the mode and the position are both those of the new stage.
    hero->RefreshMovementBounds();
}

// Units are stopped here, not destroyed; that is left to Cleanup.
void UnitSpawnManager::HandleSceneUnload(const std::string&) { ForceStopAllUnitActions(); }

void UnitSpawnManager::ForceStopAllUnitActions() {
    for (int i = 0; i < SLOT_COUNT; ++i)
        for (auto* slots : {&_unitSlots, &_opponentUnitSlots})
            if (UnitController* unit = (*slots)[static_cast<size_t>(i)].Get()) try {
                    unit->ForceStopAllActions();
                } catch (const std::exception&) {
                    // One unit that fails to stop does not keep the others going.
                }
}

// Removes a player's unit; an empty slot or an index out of range is ignored. The family record
// keeps the unit's type.
void UnitSpawnManager::RemoveUnit(int32_t slotIndex) {
    if (!ValidSlot(slotIndex) || !_unitSlots[static_cast<size_t>(slotIndex)]) return;
    DestroyUnit(_unitSlots[static_cast<size_t>(slotIndex)]);
}

// Takes the slot itself by reference in order to empty it. An empty slot passes through unharmed,
// which lets ClearPlayerUnits hand over all five.
void UnitSpawnManager::DestroyUnit(engine::Ref<UnitController>& slot) {
    // A Carrier's drones are recalled with it, so that none flies on without its owner.
    if (auto* carrier = dynamic_cast<CarrierController*>(slot.Get())) carrier->ForceCleanupAllInterceptors();
    if (UnitController* unit = slot.Get()) unit->GetNode()->Destroy();
    slot = {};
}

void UnitSpawnManager::ClearPlayerUnits() {
    for (auto& slot : _unitSlots) DestroyUnit(slot);
    _familyEffectUnitTypes.clear();
}

// The subscriptions go first, so that no stage start or scene change is handled while the units
// are being taken down. The rows are cleared after the units, and the number returns to 0, which
// no running battle has.
void UnitSpawnManager::Cleanup() {
    EventManager::Unsubscribe<std::string>(GameEventType::SceneUnload, this,
                                           &UnitSpawnManager::HandleSceneUnload);
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageStarted, this,
                                              &UnitSpawnManager::HandleStageStarted);
    ClearPlayerUnits();
    ClearOpponentUnits();
    _unitDataCache.clear();
    _battleToken = 0;
    BaseManager::Cleanup();
}

// The hero comes first because the equipped minions are given his node; if he could not be made,
// they are not spawned at all.
engine::Task<> UnitSpawnManager::SpawnInitialUnitsAsync() {
    co_await SpawnInitialMarineAsync();
    co_await UseSkinSkillUnitsAsync();
    if (auto minions = Managers::Find<MinionManager>())
        if (MarineController* hero = CenterMarine()) minions->SpawnEquippedMinions(hero->GetNode());
}

// Does without PlaceInSlotAsync: the hero has no one to hang on, and slot 2 gets no edge buff. No
// reservation is held during the wait either, so this belongs in the set-up, before other
// placements start.
engine::Task<> UnitSpawnManager::SpawnInitialMarineAsync() {
    engine::Ref<UnitController> hero =
        co_await CreateUnitAsync(EUnitType::Marine, CENTER_SLOT_INDEX, std::nullopt, false);
    if (!hero) co_return;
    _unitSlots[CENTER_SLOT_INDEX] = hero;
    PlayUnitSpawnEffect(hero.Get());
    SendUnitSpawnedEvent(hero.Get());
}

// Writes one line to the crash report log, with the data in the map's key order, such as
// "[unit.spawn] warning unit_spawn_denied_auto isHordeContext=False maxAllowedSlots=5" and so on.
// Levels out of range are clamped: -1 becomes info and 7 becomes error.
void UnitSpawnManager::AddBreadcrumb(const std::string& message,
                                     const std::map<std::string, std::string>& data, int level) const {
    try {
        static constexpr const char* kLevels[] = {"info", "warning", "error"};
        std::string line =
            std::string("[") + kBreadcrumbCategory + "] " + kLevels[std::clamp(level, 0, 2)] + " " + message;
        for (const auto& [key, value] : data) line += " " + key + "=" + value;
        engine::OutsideWorld::CrashReports().Log(line);
    } catch (const std::exception&) {
        // A breadcrumb that cannot be left changes nothing.
    }
}

}  // namespace cb
